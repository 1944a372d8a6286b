#pragma once

#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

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
class Perc606 final : public DrumVoice<Perc606>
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

    /** Tune 0..1 ("LT/LC tuning" or "HT/HC tuning"), 0.5 the base pitch. Audio thread. */
    void SetTune(float x) noexcept;

    /** Decay 0..1 ("LT/LC decay" or "HT/HC decay"). Audio thread. */
    void SetDecay(float x) noexcept;

    /** Type 0 (low tom) or 1 (high tom): switches pitches, amplitude fall and attack at once,
        also while sounding. Other values only store the type. Audio thread (the engine sets it
        every sample); cheap when unchanged. */
    void SetType(int newType) noexcept
    {
        if (newType != type)
            ApplyType(newType);
    }

    /** The type last set. */
    int GetType() const noexcept { return type; }

    // Read-only views for tests and displays.
    float GetAmplitudeEnvelope() const noexcept { return state.amplitudeEnvelope; }
    float GetStartFrequency() const noexcept { return tone.startFrequency; }
    float GetEndFrequency() const noexcept { return tone.endFrequency; }

private:
    friend class DrumVoice<Perc606>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    int ActiveLimit() const noexcept { return activeLimit; }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void ApplyType(int newType) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kStageAttack = 0;
    static constexpr int kStageDecay = 1;

    int type = -1;
    float tune = 0.5f;
    float decay = 0.5f;
    float accentAmount = 0.0f;
    int activeLimit = 0;

    /** What the kernel reads: the type's pitches, falls and attack, and the factors derived from
        the settings. */
    struct Tone
    {
        float amplitudeDecay = 0.0003f;
        float noiseDecay = 0.0002f;
        float pitchDecay = 0.001f;
        float startFrequency = 196.0f;
        float endFrequency = 141.0f;
        const std::int16_t* table = nullptr;
        int tableCount = 0;
        float tuneFactor = 1.0f;
        float decayFactor = 1.0f;
    };
    Tone tone;

    /** What each sample steps. */
    struct State
    {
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
        /** Per-sample share of the output glide for the current fade (rate-corrected), computed
            again when the fade or the rate moved. */
        float fadeStep = 0.0f;
        bool fadeChanged = true;
    };
    State state;
};

} // namespace vantrix
