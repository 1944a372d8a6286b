#pragma once

#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/Generator.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "606 Analog Emulation" toms: type 0 is the low tom, type 1 the high tom.

    A sine that glides from a start pitch down to the drum's pitch, plus low-passed white noise,
    each under its own envelope, through a soft clipper, plus a short synthesised stick attack
    read at the tom's pitch. The output glides in over the first ten ticks of each hit, from
    wherever it stood, so a retrigger never clicks.

    | type | start | settles at | amplitude fall per tick | attack table |
    |------|-------|------------|-------------------------|--------------|
    | 0    | 196 Hz | 141 Hz    | 0.0003                  | 278 samples  |
    | 1    | 210 Hz | 200 Hz    | 0.0004                  | 243 samples  |

    - Tune 0..1 moves the pitch and the attack by up to two octaves either way; decay 0..1 scales
      the envelope falls by 3.98 (decay 0) to 0.25 (decay 1), the limits of the gain curve.
    - The envelopes rise by 0.01 per tick (about 2.3 ms); the noise falls by 0.0002 and the
      pitch glide by 0.001 of its distance per tick.
    - A strong hit (velocity 2 or more) raises the voice by 4 x accent + 1.
    - The voice goes idle 3 s after a hit.

    Envelopes, the glide and the noise run on the fixed 44.1 kHz tick (the noise is held between
    ticks); the oscillator, the attack's read position and the output glide advance per output
    sample with rate-corrected steps.

    Thread: audio thread (see `Generator`). */
class Perc606 final : public Generator
{
public:
    static constexpr int kLowTom = 0;
    static constexpr int kHighTom = 1;
    static constexpr int kLowAttackLength = 278;
    static constexpr int kHighAttackLength = 243;
    /** The voice goes idle this long after a hit. */
    static constexpr double kActiveSeconds = 3.0;

    /** Builds an idle low tom reading `context`. Message thread. */
    explicit Perc606(VoiceContext& context) noexcept;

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

    /** Tune 0..1 ("LT/LC tuning" or "HT/HC tuning"), 0.5 the base pitch. Audio thread. */
    virtual void SetTune(float x) noexcept;

    /** Decay 0..1 ("LT/LC decay" or "HT/HC decay"). Audio thread. */
    virtual void SetDecay(float x) noexcept;

    /** Type 0 (low tom) or 1 (high tom): switches pitches, amplitude fall and attack at once,
        also while sounding. Other values only store the type. Audio thread (the engine sets it
        every sample); cheap when unchanged. */
    virtual void SetType(int newType) noexcept
    {
        if (newType != type)
            ApplyType(newType);
    }

    /** The type last set. */
    virtual int GetType() const noexcept { return type; }

    // Read-only views for tests and displays.
    float GetAmplitudeEnvelope() const noexcept { return amplitudeEnvelope; }
    float GetStartFrequency() const noexcept { return startFrequency; }
    float GetEndFrequency() const noexcept { return endFrequency; }

private:
    float RenderSounding(float* pair) noexcept;
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void ApplyType(int newType) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kStageAttack = 0;
    static constexpr int kStageDecay = 1;

    int type = -1;
    float tune = 0.5f;
    float decay = 0.5f;
    float amplitudeDecay = 0.0003f;
    float noiseDecay = 0.0002f;
    float pitchDecay = 0.001f;
    float startFrequency = 196.0f;
    float endFrequency = 141.0f;
    const std::int16_t* table = nullptr;
    int tableCount = 0;
    float tablePosition = 0.0f;
    /** The drum's oscillator; its v is the sine that is heard. */
    CoupledOscillator<float> oscillator;
    float frequency = 141.0f;
    float noiseLow1 = 0.0f;
    float noiseLow1Offset = 1e-8f;
    float noiseLow2 = 0.0f;
    float noiseLow2Offset = 1e-8f;
    int amplitudeStage = -1;
    float amplitudeEnvelope = 0.0f;
    int noiseStage = -1;
    float noiseEnvelope = 0.0f;
    int pitchStage = -1;
    float pitchEnvelope = 0.0f;
    float pitchOffset = 1e-8f;
    float fade = 0.0f;
    float output = 0.0f;
    float accentAmount = 0.0f;

    // Derived from the settings and the sample rate, refreshed only on change.
    bool settingsChanged = true;
    std::uint32_t rateSerial = 0;
    float tuneFactor = 1.0f;
    float decayFactor = 1.0f;
    /** Per-sample share of the output glide for the current fade (rate-corrected). */
    float fadeStep = 0.0f;
    bool fadeChanged = true;
    int activeLimit = 0;
};

} // namespace vantrix
