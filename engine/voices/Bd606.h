#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "606 Analog Emulation" bass drum.

    Two sine oscillators an octave apart (65 and 130 Hz times the tune factor) under their own
    attack-decay envelopes, summed through a soft clipper and two smoothing stages, plus a short
    synthesised click whose loudness is the tone control.

    - Tune 0..1 moves both oscillators together by up to `GetTuneRange()` semitones either way
      (an octave with the default 12), in 1/128-octave steps of the gain curve.
    - The envelopes rise in 10 ticks of 44.1 kHz and then fall by 0.0007 (65 Hz) and 0.002
      (130 Hz) of their value per tick at decay 0.5; decay 0 makes the falls 8 times faster,
      decay 1 8 times slower.
    - A strong hit (velocity 2 or more) raises the whole voice by 2 x accent + 1.
    - The voice goes idle 4 s after a hit.

    Envelopes run on the fixed 44.1 kHz tick; the oscillators, the click read position and the
    smoothing stages advance per output sample with rate-corrected steps, so pitch, decay and tone
    are the same at every sample rate.

    Thread: audio thread (see `Generator`). */
class Bd606 final : public DrumVoice<Bd606>
{
public:
    /** Samples in the click table (about 19 ms at 44.1 kHz). */
    static constexpr int kClickLength = 832;
    static constexpr float kLowFrequencyHz = 65.0f;
    static constexpr float kHighFrequencyHz = 130.0f;
    /** Envelope falls per 44.1 kHz tick at decay 0.5. */
    static constexpr float kLowDecayBase = 0.0007f;
    static constexpr float kHighDecayBase = 0.002f;
    /** The voice goes idle this long after a hit. */
    static constexpr double kActiveSeconds = 4.0;

    /** Builds an idle bass drum reading `context`. Message thread. */
    explicit Bd606(VoiceContext& context) noexcept;

    /** Click loudness 0..1 ("BD tone"): 0 plays no click. Audio thread; stores only. */
    void SetTone(float x) noexcept;

    /** Decay 0..1 ("BD decay"): 0.5 keeps the envelope falls at their bases. Audio thread. */
    void SetDecay(float x) noexcept;

    /** Tune 0..1 ("BD tuning"), 0.5 the base pitch. Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Range of the tune control in semitones (12 by default). Audio thread; stores only. */
    void SetTuneRange(float value) noexcept override;

    // Read-only views for tests and displays.
    float GetLowEnvelope() const noexcept { return state.envelopeLow.value; }
    float GetHighEnvelope() const noexcept { return state.envelopeHigh.value; }

private:
    friend class DrumVoice<Bd606>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    int ActiveLimit() const noexcept { return activeLimit; }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    const std::int16_t* clickTable;

    float tune = 0.5f;
    float tone = 0.5f;
    float decay = 0.5f;
    float accentAmount = 0.0f;

    // Derived from the settings and the sample rate, refreshed only on change.
    float lowStep = 0.0f;
    float highStep = 0.0f;
    float smoothStep = 0.0f;
    int activeLimit = 0;

    /** What each sample steps. */
    struct State
    {
        float clickPosition = 0.0f;
        /** The two oscillators; their v is the sine that is heard. */
        CoupledOscillator<float> low;
        CoupledOscillator<float> high;
        AttackDecayEnvelope envelopeLow;
        AttackDecayEnvelope envelopeHigh;
        float smooth1 = 0.0f;
        float smooth1Offset = 1e-8f;
        float smooth2 = 0.0f;
        float smooth2Offset = 1e-8f;
    };
    State state;
};

} // namespace vantrix
