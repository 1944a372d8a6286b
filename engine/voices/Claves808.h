#pragma once

#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>

namespace vantrix
{

/** The "808 Analog Emulation" claves: the rim-shot part's alternate voice.

    One coupled-form sine at 2426 Hz times 2^(2 x (tune - 0.5)) (it sounds at about 2433 Hz at
    tune 0.5), under a click envelope that starts at 1.0, jumps to 1.8 at the first tick and then
    falls by 0.25 % per tick times 2^(2 x (decay - 0.5)), so at the engine's decay 0 it is 60 dB
    down about 0.125 s after the hit. A strong hit lifts the output by 2 x accent + 1 and slows
    the fall by 0.1 % per tick per unit of accent.

    The envelope runs on the fixed 44.1 kHz tick; the oscillator runs per output sample with a
    rate-matched step and level, so pitch, level and decay are the same at every sample rate, also
    while the tune moves under a ringing hit (see `RateMatchedTuning`). The voice goes idle 2 s
    after a hit.

    Thread: audio thread (see `Generator`). */
class Claves808 final : public DrumVoice<Claves808>
{
public:
    /** Oscillator frequency in Hz at tune 0.5, before the calibration and the coupled form's
        sharpening. */
    static constexpr double kFrequencyHz = 2426.0;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 2.0;

    /** Builds idle claves reading `context`. Message thread. */
    explicit Claves808(VoiceContext& context) noexcept;

    /** Tune around 0.5 (the engine passes the rim shot's value, 0.5 +- 1): the pitch is
        multiplied by 2^(2 x (tune - 0.5)). Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Decay 0..1 (the engine passes 0): the envelope falls 2^(2 x (decay - 0.5)) times its base
        rate. Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    // Read-only views for tests and displays.
    float GetClickEnvelope() const noexcept { return state.clickEnv; }

private:
    friend class DrumVoice<Claves808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    /** Derives the coefficients; a ringing oscillator is carried over to the new tuning (see
        `CarryOver`). */
    void UpdateCoefficients() noexcept;
    void StartHit(int hitVelocity) noexcept;

    static constexpr int kStageHold = -1;
    static constexpr int kStageJump = 0;
    static constexpr int kStageFall = 1;

    float accentAmount = 0.0f;
    float tune = 0.5f;
    float decay = 0.5f;

    /** The oscillator's step at the current rate and tune, and its 44.1 kHz level. */
    RateMatchedTuning tuning;
    float decayFactor = 1.0f;

    /** What each sample steps. */
    struct State
    {
        CoupledOscillator<float> osc;
        float clickEnv = 0.0f;
        float clickEnvOffset = 1e-5f;
        int clickStage = kStageHold;
    };
    State state;
};

} // namespace vantrix
