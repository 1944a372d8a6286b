#pragma once

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/OnePole.h"
#include "engine/voices/Generator.h"

#include <array>
#include <cstdint>

namespace vantrix
{

/** The filter effect: a resonant state-variable filter (low-pass, band-pass or high-pass) with a
    drive stage and its own attack-decay envelope that moves the cutoff. The engine runs one per
    output channel over the sum of the parts switched to the effect path.

    Signal path, per sample:
    - Drive: below drive 0.5 the clean input is blended with a conditioned, soft-clipped copy (DC
      removed by two high-passes, highs softened by two low-passes, gain 1 + 100 x drive); from
      0.5 on only the clipped copy, at half level. Drive 0 passes the input unchanged.
    - Cutoff: the position (smoothed cutoff + envelope x envelope amount) reads an exponential
      curve, so equal steps of the control are roughly equal musical steps: cutoff 0.5 lies
      near 1 kHz at resonance 0. Resonance raises the cutoff by up to 1 / 0.7 and narrows the
      filter down to a damping of 0.1.
    - Output: the chosen response (band-pass doubled), times 2 - the curve value, so a closed
      filter gains up to 6 dB; type 3 and above return the driven input.
    - Envelope: a trigger restarts it from 0; it rises by `SetAttackTime` (90 % of the way in 5 ms
      to 1 s), and once above 0.9 falls by `SetDecayTime` (to a tenth in 5 ms to 1 s) towards
      0.00001, where it stays until the next trigger.

    Sample rates. Every time constant (cutoff and drive smoothing, input conditioning, attack and
    decay) is given per 44.1 kHz sample and corrected for the engine's rate, and the filter's
    frequency factor is mapped to the frequency it has at 44.1 kHz, so cutoff, resonance and
    envelope times are the same at every rate. Below 44.1 kHz cutoffs that would pass the filter's
    limit are held at it (about 49 % of the sample rate).

    Stability. The cutoff position is clamped to the curve, every control is held to its range
    (NaN reads as its default), the damping is kept 10 % inside the filter's stability bound and
    an input that is not finite is read as 0, so no setting or input makes the filter unstable or
    produce NaN.

    Thread: audio thread (see `Generator`). Setters only store numbers; a changed attack or decay
    time is converted to a coefficient at its next use. */
class PCF final : public Generator
{
public:
    static constexpr int kLowPass = 0;
    static constexpr int kBandPass = 1;
    static constexpr int kHighPass = 2;
    /** Controls are held to 0..this. */
    static constexpr float kMaxControl = 1.0f;
    /** Entries of the cutoff curve. */
    static constexpr int kCurveSize = 2048;

    /** Builds an idle filter reading `context`. Message thread. */
    explicit PCF(VoiceContext& context) noexcept;

    /** Filters one sample and returns it. Audio thread. */
    float FilterSample(float x) noexcept;

    /** Cutoff position 0..1 ("PCF Cutoff"). Audio thread; stores only. */
    void SetCutoff(float x) noexcept { cutoff = ClampControl(x, 0.0f, kMaxControl, 0.0f); }

    /** Resonance 0..1 ("PCF Resonance"). Audio thread; stores only. */
    void SetResonance(float x) noexcept { resonance = ClampControl(x, 0.0f, kMaxControl, 0.0f); }

    /** How far the envelope moves the cutoff position, 0..1 ("PCF Amount"). Audio thread. */
    void SetEnvelopeAmount(float x) noexcept { envelopeAmount = ClampControl(x, 0.0f, kMaxControl, 0.0f); }

    /** Drive 0..1 ("PCF Mangle"). Audio thread; stores only. */
    void SetDrive(float x) noexcept { drive = ClampControl(x, 0.0f, kMaxControl, 0.0f); }

    /** Attack time 0..1: the envelope covers 90 % of its rise in (1 - x) x 5 ms + x x 1 s.
        Audio thread; stores only. */
    void SetAttackTime(float x) noexcept
    {
        x = ClampControl(x, 0.0f, kMaxControl, 0.0f);
        if (x != attackTime)
        {
            attackTime = x;
            timesChanged = true;
        }
    }

    /** Decay time 0..1: the envelope falls to a tenth in (1 - x) x 5 ms + x x 1 s. Audio thread;
        stores only. */
    void SetDecayTime(float x) noexcept
    {
        x = ClampControl(x, 0.0f, kMaxControl, 0.0f);
        if (x != decayTime)
        {
            decayTime = x;
            timesChanged = true;
        }
    }

    /** 0 low-pass, 1 band-pass, 2 high-pass, any other value passes the driven input. */
    void SetFilterType(int type) noexcept { filterType = type; }

    // Read-only views for tests and displays.
    float GetEnvelope() const noexcept { return envelope; }
    int GetStage() const noexcept { return stage; }
    /** Attack and decay shares per output sample at the current rate. */
    float GetAttackCoefficient() const noexcept { return attackStep; }
    float GetDecayCoefficient() const noexcept { return decayStep; }
    /** The cutoff curve entry i (0..kCurveSize - 1), for tests. */
    static float CurveAt(int i) noexcept;

private:
    void UpdateRate() noexcept;
    void UpdateTimes() noexcept;
    double ResonanceDamping() noexcept;
    double FrequencyFactor(double factorAt44k) const noexcept;

    static constexpr int kStageIdle = -1;
    static constexpr int kStageAttack = 0;
    static constexpr int kStageDecay = 1;
    /** Entries of the table that maps a 44.1 kHz frequency factor to this rate's. */
    static constexpr int kWarpSize = 256;
    /** 2 (1 - sqrt(0)): the damping at resonance 0. */
    static constexpr double kMaxDampingValue = 2.0;

    // Controls.
    double cutoff = 0.0;
    double resonance = 0.0;
    double envelopeAmount = 0.0;
    float drive = 0.0f;
    float attackTime = 0.0f;
    float decayTime = 0.0f;
    int filterType = kLowPass;

    // State.
    float envelope = 0.0f;
    int stage = kStageIdle;
    OnePoleState cutoffSmooth;
    OnePoleState driveSmooth;
    OnePoleState dcBlock1;
    OnePoleState dcBlock2;
    OnePoleState smooth1;
    OnePoleState smooth2;
    double low = 0.0;
    double band = 0.0;
    double high = 0.0;

    // Derived from the sample rate and the times, refreshed only on change.
    bool timesChanged = true;
    std::uint32_t rateSerial = 0;
    float attackStep = 0.0f;
    float decayStep = 0.0f;
    double controlSmoothStep = 0.0;
    double dcBlockStep = 0.0;
    double softenStep = 0.0;
    /** Frequency factor at this rate for 44.1 kHz factors 0 .. kMaxFactor in kWarpSize steps,
        filled for the rate `warpSerial` (a table: rebuilt only when the rate changes, also while
        the reference rendering is on). */
    std::array<double, kWarpSize + 1> warp {};
    std::uint32_t warpSerial = 0;
    /** The damping that resonance and filter type ask for, 2 (1 - sqrt(rho)), and the settings
        it was computed from (type -1: none yet). */
    double resonanceDamping = kMaxDampingValue;
    double dampingResonance = 0.0;
    int dampingType = -1;
};

} // namespace vantrix
