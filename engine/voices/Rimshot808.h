#pragma once

#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "808 Analog Emulation" rim shot.

    A recorded 3.7 ms attack (161 samples at 44.1 kHz, read at the tune's speed) followed by three
    coupled-form resonators at 450, 861 and 1744 Hz (times the tune factor) whose weights fall by
    20 dB in 20, 45 and 5 ms. Their sum is soft-clipped, shaped by a click envelope (rising for
    100 ticks, then falling by 0.7 % per tick) and sharpened by two high-pass stages. A strong hit
    raises the weights by accent + 1, slows the click envelope, and lifts the whole output by
    2 x accent + 1.

    Envelopes and weights run on the fixed 44.1 kHz tick; the resonators, the high-pass stages and
    the table read run per output sample with rate-matched steps, so the pitch, the decay times
    and the tone are the same at every sample rate, also while the tune moves under a ringing
    hit (see `RateMatchedTuning`). The voice goes idle 3 s after a hit.

    Thread: audio thread (see `Generator`). */
class Rimshot808 final : public DrumVoice<Rimshot808>
{
public:
    /** Samples in the attack table (about 3.7 ms at 44.1 kHz). */
    static constexpr int kAttackLength = 161;
    /** The resonators' frequencies in Hz at tune 0.5. */
    static constexpr double kResonatorHz[3] = { 450.0, 861.0, 1744.0 };
    /** Time in seconds in which each resonator's weight falls by a factor of 10. */
    static constexpr double kWeightFallSeconds[3] = { 0.02, 0.045, 0.005 };
    /** The voice goes idle this long after a hit (counted in output samples). */
    static constexpr double kActiveSeconds = 3.0;

    /** Builds an idle rim shot reading `context`. Message thread. */
    explicit Rimshot808(VoiceContext& context) noexcept;

    /** Stores a type number; the model does not use it. */
    void SetType(int t) noexcept { typeNumber = t; }

    /** The type number last stored. */
    int GetType() const noexcept { return typeNumber; }

    /** Accepted for symmetry with the other models; the rim shot has no decay control and ignores
        the value. */
    void SetDecay(float /*x*/) noexcept {}

    /** Tune around 0.5 (the engine passes 0.5 + (2 x master tune - 1), so 0.5 +- 1): pitch and
        attack speed are multiplied by 2^(2 x tune - 1), in 1/128-octave steps. Audio thread;
        stores only. */
    void SetTune(float x) noexcept;

    // Read-only views for tests and displays.
    /** Current weight of resonator 0..2. */
    float GetWeight(int index) const noexcept { return state.weights[index].value; }
    float GetClickEnvelope() const noexcept { return state.clickEnv; }

private:
    friend class DrumVoice<Rimshot808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;
    static constexpr bool kTriggerBeforeRefresh = true;

    int ActiveLimit() const noexcept { return activeLimit; }
    /** The kernel (see `DrumVoice`); the rim shot takes no noise. */
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    /** Derives the coefficients; a ringing hit's resonators are carried over to a new tuning
        (see `CarryOver`). */
    void UpdateCoefficients() noexcept;
    void StartHit(int hitVelocity) noexcept;

    static constexpr int kStageHold = -1;
    static constexpr int kStageRise = 0;
    static constexpr int kStageFall = 1;

    const std::int16_t* attackTable;

    float tune = 0.5f;
    int typeNumber = 0;
    float accentAmount = 0.0f;

    // Derived from the tune and the rate, refreshed only on change.
    /** 2^(2 x tune - 1). */
    float tuneFactor = 1.0f;
    /** Each resonator's step at the current rate and tune, and its 44.1 kHz level. */
    RateMatchedTuning resonatorTuning[3];
    /** Per-sample coefficient of the high-pass stages at the current rate. */
    float highPassStep = 0.05f;
    int activeLimit = 0;

    /** A value with its own flipping anti-denormal offset. */
    struct Smoothed
    {
        float value = 0.0f;
        float offset = 1e-5f;
    };

    /** What each sample steps. */
    struct State
    {
        CoupledOscillator<float> resonators[3];
        Smoothed weights[3];
        Smoothed highPass1;
        Smoothed highPass2;
        float clickEnv = 0.0f;
        float clickEnvOffset = 1e-5f;
        int clickStage = kStageHold;
        double tablePosition = 0.0;
    };
    State state;
};

} // namespace vantrix
