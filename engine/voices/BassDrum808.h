#pragma once

#include "engine/dsp/OnePole.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "808 Analog Emulation" bass drum.

    A sine oscillator whose pitch falls from a start frequency (85 Hz for the very first hit, 65 Hz
    after that, times the tune factor) towards 48 Hz with a time constant of about 43 ms, shaped by
    an attack-decay envelope and two smoothing stages, plus a short synthesised click that the tone
    control low-passes. Successive periods are alternately 0.15 % shorter and longer (period
    skew), like the analog circuit's slight asymmetry.

    Levels: a hit's gain moves 92 % of the way back to 1 from the previous hit's, and a strong hit
    (velocity 2 or more) multiplies it by 2 x accent + 1. The envelope rises for about 2.3 ms and
    then falls by a factor of 10 in 0.1 s (decay 0) to 1 s (decay 1), so -60 dB comes about
    three such spans after the hit. The voice goes idle 7 s after a hit.

    Every time constant is given per 44.1 kHz sample and converted to the engine's rate when the
    rate or a setting changes, so pitch, decay and level are the same at every sample rate.

    Thread: audio thread (see `Generator`). */
class BassDrum808 final : public DrumVoice<BassDrum808>
{
public:
    /** Samples in the click table (about 6 ms at 44.1 kHz). */
    static constexpr int kClickLength = 263;
    static constexpr float kFirstHitFrequencyHz = 85.0f;
    static constexpr float kHitFrequencyHz = 65.0f;
    static constexpr float kTargetFrequencyHz = 48.0f;
    /** Envelope rise per 44.1 kHz sample during the attack. */
    static constexpr double kAttackCoefficient = 0.010442562;
    /** Length of the attack in 44.1 kHz samples. */
    static constexpr double kAttackTicks = 100.0;
    /** Pitch glide per 44.1 kHz sample: a time constant of about 1915 samples (43 ms). */
    static constexpr double kGlideCoefficient = 0.0005221281;
    /** Each smoothing stage after the oscillator covers this much of the distance per 44.1 kHz
        sample. */
    static constexpr double kSmoothingCoefficient = 0.3;
    /** Period-to-period asymmetry of the oscillator. */
    static constexpr float kPeriodSkew = 1.0015f;
    /** The voice goes idle this long after a hit. */
    static constexpr double kActiveSeconds = 7.0;

    /** Builds an idle bass drum reading `context`. Message thread. */
    explicit BassDrum808(VoiceContext& context) noexcept;

    /** Tune in octaves around 0.5 ("BD tuning" plus the part's pitch offset): the pitch is
        multiplied by 2^(x - 0.5). Held inside -8..8. Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Tone 0..1 ("BD tone"): the click's low-pass covers 0.1 + 0.9 x t^2 of the distance per
        44.1 kHz sample. Audio thread; stores only. */
    void SetTone(float t) noexcept;

    /** Decay 0..1 ("BD decay"): the envelope falls by a factor of 10 in
        (1 - d) x 0.1 + d seconds. Audio thread; stores only. */
    void SetDecay(float d) noexcept;

    // Read-only views for tests and displays.
    /** Current pitch before the tune factor, in Hz. */
    float GetFrequency() const noexcept { return state.frequency; }
    /** Gain of the current hit. */
    float GetGain() const noexcept { return gain; }

private:
    friend class DrumVoice<BassDrum808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    /** The counter counts output samples. */
    int ActiveLimit() const noexcept { return activeLimit; }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    const std::int16_t* clickTable;

    float tune = 0.5f;
    /** Click low-pass coefficient per 44.1 kHz sample (set by `SetTone`). */
    float clickCoef = 0.5f;
    /** The decay; 1 until one is given. */
    float decay = 1.0f;
    float gain = 1.0f;

    // Derived from the settings and the sample rate, refreshed only on change.
    float tuneFactor = 1.0f;
    double clickStep = 0.0;
    double smoothStep = 0.0;
    double glideStep = 0.0;
    double attackStep = 0.0;
    double decayStep = 0.0;
    double attackSamples = kAttackTicks;
    int activeLimit = 0;

    /** What each sample steps. */
    struct State
    {
        double oscPhase = 0.0;
        float periodSkew = kPeriodSkew;
        float frequency = kFirstHitFrequencyHz;
        double clickPosition = 0.0;
        OnePoleState clickLow1 { 0.0, 1e-5 };
        OnePoleState clickLow2 { 0.0, 1e-5 };
        OnePoleState envelope { 0.0, 1e-5 };
        float smooth1 = 0.0f;
        float smooth1Offset = 1e-8f;
        float smooth2 = 0.0f;
        float smooth2Offset = 1e-8f;
        bool hasPlayed = false;
    };
    State state;
};

} // namespace vantrix
