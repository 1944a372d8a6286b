#pragma once

#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/CoupledOscillator.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>

namespace vantrix
{

/** The "808 Analog Emulation" toms and congas: one voice per part (LT, MT, HT), each switching
    between its tom and its conga with `SetType`.

    A coupled-form sine whose pitch glides from the type's start frequency towards its end
    frequency, under an amplitude envelope; the toms add low-passed shared noise under an envelope
    of their own. Both envelopes start at 0.4 plus the accent's lift, settle back towards 0.4 for
    200 ticks and then fall exponentially; two one-pole stages smooth the output.

    Types (even: tom with noise, odd: conga without):

        type  part  start Hz  end Hz  sounding pitch at tune 0 (0.8 x end x 0.998113)
        0     LT    105       100      79.9 Hz
        1     LC    235       230     183.7 Hz
        2     MT    162       155     123.8 Hz
        3     MC    330       322     257.1 Hz
        4     HT    228       220     175.7 Hz
        5     HC    479       474.2   378.7 Hz

    Tune 0..1 raises the pitch by up to a third of an octave; decay 0..1 makes the envelopes fall
    twice as fast (0) to half as fast (1) as their base rates. A strong hit of velocity v adds
    (v - 1) x accent to the start pitch (in steps of the type's accent frequency) and to the
    envelopes' start (in steps of the type's accent level).

    Envelopes, glide and noise run on the fixed 44.1 kHz tick; the oscillator and the output
    smoothing run per output sample with rate-matched coefficients, so pitch, decay and tone are
    the same at every sample rate. The voice goes idle 3 s after a hit, by then below -120 dB.

    Thread: audio thread (see `Generator`). */
class Perc808 final : public DrumVoice<Perc808>
{
public:
    /** Number of types: tom and conga for each of the three parts. */
    static constexpr int kTypeCount = 6;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 3.0;
    /** The oscillator runs at this fraction of the glide frequency. */
    static constexpr double kPitchScale = 0.8;
    /** Largest velocity the accent follows: the step trigger's (accent lane + 1) x lane value
        with both two-bit lanes at their largest, (3 + 1) x 3. Larger values act as this one. */
    static constexpr int kMaxVelocity = 12;
    /** Level both envelopes settle towards during the accent settle, and start from on a plain
        hit. */
    static constexpr float kEnvelopeBase = 0.4f;
    /** Length of the accent settle, in ticks. */
    static constexpr int kSettleTicks = 200;

    /** Builds an idle low tom (type 0) reading `context`. Message thread. */
    explicit Perc808(VoiceContext& context) noexcept;

    /** Tune 0..1 ("LT/LC tuning", "MT/MC tuning", "HT/HC tuning"): the pitch is multiplied by
        2^(tune / 3), in 1/128-octave steps. Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** The tune last set. */
    float GetTune() const noexcept { return tune; }

    /** Selects the type 0..5 (table above) and returns its start frequency in Hz. A change of
        type takes effect at once, also while the voice sounds, and jumps the pitch to the new
        start frequency. Other values select the default constants (479 Hz gliding to 474.2 Hz)
        without noise and keep the output gain. Audio thread; cheap when the type is unchanged. */
    float SetType(int t) noexcept
    {
        if (t != type)
            ApplyType(t);
        return startFrequency;
    }

    /** The type last set. */
    int GetType() const noexcept { return type; }

    /** Decay 0..1 ("LT/LC decay" and so on): the envelopes fall 2^(2 x (0.5 - decay)) times their
        base rate. Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    // Read-only views for tests and displays.
    /** Current glide frequency in Hz (before the tune factor and the 0.8 scale). */
    float GetFrequency() const noexcept { return state.frequency; }
    float GetStartFrequency() const noexcept { return startFrequency; }
    float GetEndFrequency() const noexcept { return endFrequency; }
    float GetOutputGain() const noexcept { return outputGain; }
    bool HasNoise() const noexcept { return hasNoise; }
    float GetAmpEnvelope() const noexcept { return state.ampEnv; }
    float GetNoiseEnvelope() const noexcept { return state.noiseEnv; }

private:
    friend class DrumVoice<Perc808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;
    static constexpr bool kTriggerBeforeRefresh = true;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void ApplyType(int t) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kStageHold = -1;
    static constexpr int kStageSettle = 0;
    static constexpr int kStageDecay = 1;

    float tune = 0.5f;
    float decay = 0.5f;
    float accentAmount = 0.0f;

    // The type's constants.
    int type = 0;
    float startFrequency = 105.0f;
    float endFrequency = 100.0f;
    float accentFrequency = 20.0f;
    float ampDecay = 0.00027272728f;
    float noiseDecay = 0.00022727273f;
    float glide = 0.0002f;
    float accentLevel = 1.0f;
    float outputGain = 3.0f;
    bool hasNoise = true;

    // Derived from the settings, the type and the rate, refreshed only on change.
    /** 0.8 x 2^(tune / 3) x the oscillator calibration: the step per Hz at 44.1 kHz. */
    double stepPerHz = 0.0;
    /** Per-tick falls of the two envelopes: the decay factor times the type's rates. */
    float ampFallPerTick = 0.0f;
    float noiseFallPerTick = 0.0f;
    /** Per-sample coefficient of the output smoothing at the current rate. */
    float smoothStep = 0.4f;

    /** What each sample steps. */
    struct State
    {
        CoupledOscillator<double> osc;
        int stage = kStageHold;
        float ampEnv = 0.0f;
        float noiseEnv = 0.0f;
        float frequency = 50.0f;
        /** The denormal offset of the two envelopes and the pitch glide. They step on every tick
            of a sounding voice (a hit starts the settle, which the decay follows), so one
            offset, flipped after each tick, serves all three. */
        float tickOffset = 1e-5f;
        SvfState noiseFilter;
        float smooth1 = 0.0f;
        float smooth2 = 0.0f;
        /** The denormal offset of the two smoothing stages, which both step on every sample. */
        float sampleOffset = 1e-8f;
    };
    State state;
};

} // namespace vantrix
