#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "606 Analog Emulation" snare drum.

    A sine body whose pitch jumps up from 215 Hz towards 450 Hz and falls back within a few
    milliseconds, plus the engine's white noise through a one-pole and a band-pass under its own
    envelope, scaled by the snappy control; both through a soft clipper.

    - Tune 0..1 moves the body by a quarter octave either way and also scales the noise's fall.
    - Tone 0..1 sets how fast the noise falls: by 0.00075 of its value per tick at tone 0.5,
      2^0.58 times faster at tone 0 and slower at tone 1.
    - The body envelope rises in 10 ticks and falls by 0.0011 per tick; the noise envelope rises
      by 0.003 per tick (about 7.5 ms to its peak); the pitch envelope rises in 10 ticks and falls
      by 0.002 per tick.
    - A strong hit (velocity 2 or more) raises the noise term by 0.5 x accent + 1 before the
      clipper and the whole voice by 2 x accent + 1 after it.
    - The voice goes idle 2 s after a hit.

    Envelopes and the noise path run on the fixed 44.1 kHz tick (the noise is held between
    ticks); the oscillator advances per output sample with a rate-corrected step.

    Thread: audio thread (see `Generator`). */
class Sd606 final : public DrumVoice<Sd606>
{
public:
    static constexpr float kLowFrequencyHz = 215.0f;
    static constexpr float kHighFrequencyHz = 450.0f;
    /** The voice goes idle this long after a hit. */
    static constexpr double kActiveSeconds = 2.0;

    /** Builds an idle snare reading `context`. Message thread. */
    explicit Sd606(VoiceContext& context) noexcept;

    /** Tone 0..1 ("SD tone"): higher is a longer rattle. Audio thread; stores only. */
    void SetTone(float x) noexcept;

    /** Accepted for symmetry with the other snare models; this snare has no such control and
        ignores the value. */
    void SetDecay(float /*x*/) noexcept {}

    /** Tune 0..1 ("SD tuning"), 0.5 the base pitch. Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Noise amount 0..1 ("SD snappy"); 0 leaves the body alone. Audio thread; stores only. */
    void SetSnappy(float x) noexcept;

    // Read-only views for tests and displays.
    float GetNoiseEnvelope() const noexcept { return state.envelopeNoise.value; }
    float GetPitchEnvelope() const noexcept { return state.envelopePitch.value; }

private:
    friend class DrumVoice<Sd606>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    int ActiveLimit() const noexcept { return activeLimit; }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    float tone = 0.5f;
    float tune = 0.5f;
    float snappy = 0.0f;
    float accentAmount = 0.0f;

    // Derived from the settings and the sample rate, refreshed only on change.
    float tuneFactor = 1.0f;
    float noiseDecay = 0.00075f;
    int activeLimit = 0;

    /** What each sample steps. */
    struct State
    {
        /** The body oscillator; its v is the sine that is heard. */
        CoupledOscillator<float> body;
        float noisePre = 0.0f;
        float noisePreOffset = 1e-8f;
        SvfState noiseFilter;
        AttackDecayEnvelope envelopeBody;
        AttackDecayEnvelope envelopeNoise;
        AttackDecayEnvelope envelopePitch;
    };
    State state;
};

} // namespace vantrix
