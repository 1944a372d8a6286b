#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/Generator.h"

#include <cstddef>

namespace vantrix
{

/** The "808 Analog Emulation" maracas: the clap part's alternate voice.

    The engine's shared white noise through a high-pass state-variable filter and two low-pass
    stages, under an envelope that rises linearly for about 25 ms (0.0009 per tick) and then falls
    by 0.4 % per tick, 60 dB in about 39 ms. A strong hit lifts the output by 0.5 x accent + 1.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks, so the sound is the same
    at every sample rate. The voice goes idle 2 s after a hit.

    Thread: audio thread (see `Generator`). */
class Maracas808 final : public Generator
{
public:
    /** Envelope rise per tick and fall per tick. */
    static constexpr float kAttackStep = 0.0009f;
    static constexpr float kDecayCoefficient = 0.004f;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 2.0;

    /** Builds idle maracas reading `context`. Message thread. */
    explicit Maracas808(VoiceContext& context) noexcept;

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

    /** Accepted for symmetry with the other models; the maracas have no control of their own and
        ignore the value. */
    virtual void SetDecay(float /*x*/) noexcept {}

    // Read-only views for tests and displays.
    float GetEnvelope() const noexcept { return envelope.value; }

private:
    float RenderSounding(float* pair) noexcept;
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;

    SvfState svf;
    float svfQ = 0.47f;
    float svfF = 0.66f;
    float outLow2 = 0.0f;
    float outLow2Coefficient = 0.57f;
    float outLow2Offset = 1e-8f;
    float outLow1 = 0.0f;
    float outLow1Coefficient = 0.25f;
    float outLow1Offset = 1e-8f;
    AttackDecayEnvelope envelope { AttackDecayEnvelope::kHold, 0.0f, kAttackStep, kDecayCoefficient, 1e-8f };
    float accentAmount = 0.0f;
};

} // namespace vantrix
