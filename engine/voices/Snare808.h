#pragma once

#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "808 Analog Emulation" snare drum.

    Two synthesised snare bodies, crossfaded by the tune control (0 plays body A only, 1 body B
    only), plus the engine's shared white noise through a band-pass and two low-pass stages under
    its own envelope, scaled by the snappy control. The bodies are 44.1 kHz tables read at
    `RateRatio` per sample, so they keep their pitch at every rate; the noise path runs on the
    fixed 44.1 kHz tick and is held between ticks.

    The noise envelope rises by 0.005 per tick (its peak comes after 199 ticks, about 4.5 ms) and
    then falls by 0.000525 (tone 1) to 0.0021 (tone 0) of its value per tick, so the noise reaches
    -60 dB about 0.3 s (tone 1) to 75 ms (tone 0) after its peak. A strong hit (velocity 2 or more)
    raises the whole voice by 2 x accent + 1 and the noise by a further 0.6 x accent + 1.
    The voice goes idle 2 s after a hit.

    Thread: audio thread (see `Generator`). */
class Snare808 final : public DrumVoice<Snare808>
{
public:
    /** Samples in each body table (about 176 ms at 44.1 kHz). */
    static constexpr int kBodyLength = 7781;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 2.0;
    /** Noise filter: frequency coefficient and damping of the state-variable band-pass. */
    static constexpr float kNoiseFilterF = 0.319f;
    static constexpr float kNoiseFilterQ = 0.85f;
    /** Noise envelope rise per tick, and base fall per tick before the tone scaling. */
    static constexpr float kNoiseAttack = 0.005f;
    static constexpr float kNoiseDecay = 0.0007f;
    /** The snappy control's largest value (the engine's 0..1 times 10). */
    static constexpr float kMaxSnappy = 10.0f;

    /** Builds an idle snare reading `context`. Message thread. */
    explicit Snare808(VoiceContext& context) noexcept;

    /** Crossfade between the two bodies, 0..1 ("SD tuning"). Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Accepted for symmetry with the other snare models; the 808 snare has no decay control and
        ignores the value. */
    void SetDecay(float /*x*/) noexcept {}

    /** Noise amount, 0..10 (the engine passes "SD snappy" x 10). Audio thread; stores only. */
    void SetSnappy(float x) noexcept;

    /** Tone 0..1 ("SD tone"): a lower tone makes the noise fall faster. Audio thread; stores only. */
    void SetTone(float x) noexcept;

    // Read-only views for tests and displays.
    /** Noise envelope fall per 44.1 kHz tick for the current tone. */
    float GetNoiseDecayPerTick() const noexcept { return noiseDecayPerTick; }
    float GetNoiseEnvelope() const noexcept { return state.noiseEnv; }

private:
    friend class DrumVoice<Snare808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kTriggerBeforeRefresh = true;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kEnvelopeHold = -1;
    static constexpr int kEnvelopeAttack = 0;
    static constexpr int kEnvelopeDecay = 1;

    const std::int16_t* bodyA;
    const std::int16_t* bodyB;

    float tone = 0.5f;
    float snappy = 0.0f;
    float tune = 0.5f;
    float accentAmount = 0.0f;

    /** Noise envelope fall per tick, derived from the tone when it changes. */
    float noiseDecayPerTick = 0.0f;

    /** What each sample steps. */
    struct State
    {
        /** Read position in the body tables; starts far past the end, so silent until a hit. */
        double bodyPosition = 10000000.0;
        SvfState noiseFilter;
        float noiseLow1 = 0.0f;
        float noiseLow1Offset = 1e-8f;
        float noiseLow2 = 0.0f;
        float noiseLow2Offset = 1e-8f;
        float noiseEnv = 0.0f;
        float noiseEnvOffset = 1e-5f;
        int noiseEnvStage = kEnvelopeHold;
    };
    State state;
};

} // namespace vantrix
