#pragma once

#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/Generator.h"

#include <cstddef>
#include <cstdint>
#include <limits>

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
class Rimshot808 final : public Generator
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
    virtual void SetType(int t) noexcept { typeNumber = t; }

    /** The type number last stored. */
    virtual int GetType() const noexcept { return typeNumber; }

    /** Accepted for symmetry with the other models; the rim shot has no decay control and ignores
        the value. */
    virtual void SetDecay(float /*x*/) noexcept {}

    /** Tune around 0.5 (the engine passes 0.5 + (2 x master tune - 1), so 0.5 +- 1): pitch and
        attack speed are multiplied by 2^(2 x tune - 1), in 1/128-octave steps. Audio thread;
        stores only. */
    virtual void SetTune(float x) noexcept
    {
        if (x != tuneInput) // the renderer repeats the same value every sample
        {
            tuneInput = x;
            tuneChanged = true;
        }
    }

    /** Renders one sample, adds it to both channels of `pair` (two floats) and returns it. An idle
        voice returns 0.0 and leaves `pair` alone. Audio thread. */
    float RenderInto(float* pair) noexcept
    {
        if (IsResting())
            return 0.0f;
        return RenderSounding(pair);
    }

    /** Renders `count` samples into the pairs `firstPair + s x stride`, exactly as `count` calls
        of `RenderInto` would (see `RenderRunInSteadyStretches`). Audio thread. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept;

    // Read-only views for tests and displays.
    /** Current weight of resonator 0..2. */
    float GetWeight(int index) const noexcept { return weights[index].value; }
    float GetClickEnvelope() const noexcept { return clickEnv; }

private:
    float RenderSounding(float* pair) noexcept;
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept;
    /** Derives the coefficients; with `ringing`, the resonators are carried over to a new
        tuning (see `CarryOver`). */
    void UpdateCoefficients(bool ringing) noexcept;
    void StartHit(int hitVelocity) noexcept;

    static constexpr int kStageHold = -1;
    static constexpr int kStageRise = 0;
    static constexpr int kStageFall = 1;

    /** A value with its own flipping anti-denormal offset. */
    struct Smoothed
    {
        float value = 0.0f;
        float offset = 1e-5f;
    };

    const std::int16_t* attackTable;

    CoupledOscillator<float> resonators[3];
    Smoothed weights[3];
    Smoothed highPass1;
    Smoothed highPass2;
    float clickEnv = 0.0f;
    float clickEnvOffset = 1e-5f;
    int clickStage = kStageHold;
    float accentAmount = 0.0f;
    double tablePosition = 0.0;
    float tune = 0.5f;
    int typeNumber = 0;

    // Derived on change of tune or rate.
    float tuneInput = std::numeric_limits<float>::quiet_NaN();
    bool tuneChanged = true;
    std::uint32_t rateSerial = 0;
    /** 2^(2 x tune - 1). */
    float tuneFactor = 1.0f;
    /** Each resonator's step at the current rate and tune, and its 44.1 kHz level. */
    RateMatchedTuning resonatorTuning[3];
    /** Per-sample coefficient of the high-pass stages at the current rate. */
    float highPassStep = 0.05f;
    /** Per-tick fall of each weight. */
    float weightFall[3] = { 0.0f, 0.0f, 0.0f };
    int activeLimit = 0;
};

} // namespace vantrix
