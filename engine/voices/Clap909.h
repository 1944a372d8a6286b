#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/Generator.h"

namespace vantrix
{

/** The "909 Analog Emulation" hand clap.

    Two band-limited noise bursts (a band-pass and a high-pass of the engine's white noise) are
    struck four times, at ticks 0, 516, 1066 and 1441 of 44.1 kHz (0, 11.7, 24.2 and 32.7 ms),
    which gives the clap its multiple attack; the fourth strike decays more slowly, and after
    tick 2000 the bursts fade further while a long tail envelope carries the sound.

    - Each burst rises in 10 ticks and falls by 0.005 of its value per tick; from the fourth
      strike burst B falls by 0.002 and burst A by 0.00065 (less still with accent), easing towards
      0.00002 after tick 2000.
    - The tail envelope rises by the reverb attack per tick (the engine passes 1.0: at once) and
      falls by 0.00005 per tick.
    - Accent: a strong hit (velocity v of 2 or more) sets the accent state to v x accent; a plain
      hit keeps 20 % of the previous state. The output is (accent state + 1) x level x 4 x the
      filtered mix.
    - The voice goes idle 7 s after a hit.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks; below 44.1 kHz several
    ticks run in one sample, so the strikes fall at the same times at every rate.

    Thread: audio thread (see `Generator`). */
class Clap909 final : public Generator
{
public:
    /** Ticks after a hit at which both bursts are struck again. */
    static constexpr int kStrikeTicks[4] = { 0, 516, 1066, 1441 };
    /** After this tick the bursts fade further and the mix is halved. */
    static constexpr int kFadeTick = 2000;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 7.0;

    /** Builds an idle clap reading `context`. Message thread. */
    explicit Clap909(VoiceContext& context) noexcept;

    /** Renders one sample, adds it to both channels of `pair` (two floats) and returns it. An idle
        voice returns 0.0 and leaves `pair` alone. Audio thread. */
    virtual float RenderInto(float* pair) noexcept
    {
        if (IsResting())
            return 0.0f;
        return RenderSounding(pair);
    }

    /** Renders `count` samples into the pairs `firstPair + s x stride`, exactly as `count` calls
        of `RenderInto` with each sample's noise selected would (see
        `RenderRunInSteadyStretches`). Audio thread. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept;

    /** Rise per tick of the tail envelope, 0..1 (the engine passes 1.0). Audio thread. */
    virtual void SetReverbAttack(float x) noexcept;

    /** Stores a value that nothing reads. */
    virtual void SetSpareValue(float x) noexcept { spareValue = x; }

    // Read-only views for tests and displays.
    float GetAccentState() const noexcept { return accentState; }
    float GetBurstA() const noexcept { return burstA.value; }
    float GetTail() const noexcept { return tail.value; }

private:
    float RenderSounding(float* pair) noexcept;
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;

    float reverbAttack = 1.0f;
    float spareValue = 1.0f;
    SvfState sectionA;
    SvfState sectionB;
    float smoother = 0.0f;
    float output = 0.0f;
    /** The denormal offset of the smoother, the output low-pass and the value, which all take it
        once per tick; its sign flips after each tick. */
    float tickOffset = 1e-8f;
    AttackDecayEnvelope burstA;
    AttackDecayEnvelope burstB;
    AttackDecayEnvelope tail;
    float burstAAttack = 0.01f;
    float burstADecay = 0.01f;
    float burstBAttack = 0.01f;
    float burstBDecay = 0.01f;
    float mixGain = 1.0f;
    float accentState = 0.0f;
};

} // namespace vantrix
