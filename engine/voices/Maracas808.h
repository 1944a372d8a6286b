#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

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
class Maracas808 final : public DrumVoice<Maracas808>
{
public:
    /** Envelope rise per tick and fall per tick. */
    static constexpr float kAttackStep = 0.0009f;
    static constexpr float kDecayCoefficient = 0.004f;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 2.0;

    /** Builds idle maracas reading `context`. Message thread. */
    explicit Maracas808(VoiceContext& context) noexcept;

    /** Accepted for symmetry with the other models; the maracas have no control of their own and
        ignore the value. */
    void SetDecay(float /*x*/) noexcept {}

    // Read-only views for tests and displays.
    float GetEnvelope() const noexcept { return state.envelope.value; }

private:
    friend class DrumVoice<Maracas808>;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;

    static constexpr float kSvfQ = 0.47f;
    static constexpr float kSvfF = 0.66f;
    static constexpr float kLow1Coefficient = 0.25f;
    static constexpr float kLow2Coefficient = 0.57f;

    float accentAmount = 0.0f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        SvfState svf;
        float low1 = 0.0f;
        float low1Offset = 1e-8f;
        float low2 = 0.0f;
        float low2Offset = 1e-8f;
        AttackDecayEnvelope envelope { AttackDecayEnvelope::kHold, 0.0f, kAttackStep, kDecayCoefficient, 1e-8f };
    };
    State state;
};

} // namespace vantrix
