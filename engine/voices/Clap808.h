#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/Generator.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vantrix
{

/** The "808 Analog Emulation" hand clap.

    The engine's shared white noise through a band-pass and a high-pass state-variable filter, each
    under its own envelope, and two low-pass stages. Both envelopes restart at the ticks in
    `kBurstTicks` (0, 11.1, 23.2 and 31.0 ms after the hit): each burst rises linearly for 100
    ticks; the first three fall quickly (1 % per tick times the decay factor), the fourth slowly
    (0.07 % per tick, easing towards 0.002 %): the reverberant tail. Tune scales both filters'
    frequencies by 2^(2 x (tune - 0.5)); decay scales every fall by 2^(1 - 2 x decay). A strong hit
    lifts the output by accent + 1 and lengthens the tail.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks, so the bursts come at
    the same times at every sample rate. The voice goes idle 7 s after a hit, when the tail is
    about 100 dB down.

    Thread: audio thread (see `Generator`). */
class Clap808 final : public Generator
{
public:
    /** Ticks after the hit at which the envelopes restart: the four hands of the clap. */
    static constexpr int kBurstTicks[4] = { 0, 488, 1025, 1369 };
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 7.0;

    /** Builds an idle clap reading `context`. Message thread. */
    explicit Clap808(VoiceContext& context) noexcept;

    /** Tune around 0.5 (the engine passes 0.5 + 1.2 x (2 x master tune - 1)): the filter
        frequencies are multiplied by 2^(2 x (tune - 0.5)). Audio thread; stores only. */
    virtual void SetTune(float x) noexcept
    {
        if (x != tuneInput) // the renderer repeats the same value every sample
        {
            tuneInput = x;
            settingsChanged = true;
        }
    }

    /** Decay 0..1 (the engine passes 0.5): the envelopes fall 2^(1 - 2 x decay) times their base
        rates. Audio thread; stores only. */
    virtual void SetDecay(float x) noexcept
    {
        if (x != decayInput)
        {
            decayInput = x;
            settingsChanged = true;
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
        of `RenderInto` with each sample's noise selected would (see
        `RenderRunInSteadyStretches`). Audio thread. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept;

    // Read-only views for tests and displays.
    float GetEnvelope1() const noexcept { return env1.value; }
    float GetEnvelope2() const noexcept { return env2.value; }

private:
    float RenderSounding(float* pair) noexcept;
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void UpdateCoefficients() noexcept;
    void StartHit(int hitVelocity) noexcept;

    float tune = 0.5f;
    float decay = 0.5f;
    SvfState svf1;
    float svf1Q = 0.42f;
    float svf1F = 0.0836f;
    SvfState svf2;
    float svf2Q = 0.42f;
    float svf2F = 0.187f;
    float outLow2 = 0.0f;
    float outLow2Coefficient = 0.25f;
    float outLow2Offset = 1e-8f;
    float outLow1 = 0.0f;
    float outLow1Coefficient = 0.11f;
    float outLow1Offset = 1e-8f;
    AttackDecayEnvelope env1;
    AttackDecayEnvelope env2;
    float env1Decay = 0.01f;
    float env2Decay = 0.01f;
    float env1Attack = 0.01f;
    float env2Attack = 0.01f;
    float accentAmount = 0.0f;

    float tuneInput = 0.5f;
    float decayInput = 0.5f;
    bool settingsChanged = true;
    /** 2^(1 - 2 x decay). */
    float decayFactor = 1.0f;
};

} // namespace vantrix
