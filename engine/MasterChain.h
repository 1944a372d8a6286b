#pragma once

#include "engine/dsp/OnePole.h"
#include "engine/dsp/Tanh.h"

#include <cmath>

namespace vantrix
{

/** The master chain of one output channel: a presence lift, a DC-blocking high-pass, the master
    volume and a tanh saturator.

    For an input D: h = D - lowpassA(D) and y = D + h lift everything above the low-pass corner
    (about 1.6 kHz) by up to 6 dB; z = y - lowpassB(y) removes what lies below about 35 Hz; the
    output is tanh(m x z x 0.25) x 1.32, with m the squared master volume, so it can never exceed
    `kOutputBound` in magnitude.

    The two low-passes cover 0.2 and 0.005 of the distance per 44.1 kHz sample and are corrected
    for the engine's rate, so the corners stay put at every sample rate. Unlike the voices' smoothers
    they add no denormal offset: an input of exact silence gives exact silence out. Instead a state
    that has decayed below `kSnapToZero` is set to 0, which keeps denormal numbers out as well.

    Thread: audio thread; no allocation. */
class MasterChain
{
public:
    /** Largest output magnitude: tanh never reaches 1, times 0.33 x 4. */
    static constexpr float kOutputBound = 1.32f;

    /** Sets the per-sample coefficients for a rate ratio 44100 / sample rate. Computes exp and
        log: call it when the rate changes, not per sample. */
    void SetRateRatio(double rateRatio) noexcept
    {
        presenceStep = OnePoleCoefficient(static_cast<double>(kPresenceCoefficient), rateRatio);
        dcBlockStep = OnePoleCoefficient(static_cast<double>(kDcBlockCoefficient), rateRatio);
    }

    /** Processes one sample of input `d` with the squared master volume `volumeSquared`. */
    float Process(float d, float volumeSquared) noexcept { return Saturate(Drive(d, volumeSquared)); }

    /** The first half of `Process`: moves the filters by one sample of input `d` and returns the
        saturator's input (0 at rest, where the chain stays exactly as it is). */
    float Drive(float d, float volumeSquared) noexcept
    {
        if (d == 0.0f && presenceLow == 0.0 && dcLow == 0.0)
            return 0.0f; // at rest: the saturator then gives exactly 0
        const double input = d;
        presenceLow += presenceStep * (input - presenceLow);
        const double lifted = input + (input - presenceLow);
        dcLow += dcBlockStep * (lifted - dcLow);
        const double z = lifted - dcLow;
        if (std::fabs(presenceLow) < kSnapToZero)
            presenceLow = 0.0;
        if (std::fabs(dcLow) < kSnapToZero)
            dcLow = 0.0;
        return volumeSquared * static_cast<float>(z) * kDrive;
    }

    /** The second half of `Process`: the saturator's output for its input `drive`. */
    static float Saturate(float drive) noexcept { return TanhOfFloat(drive) * kOutputGain; }

    /** `Saturate` of both channels' drives at once (the same values). */
    static void SaturatePair(float& left, float& right) noexcept
    {
        TanhOfFloatPair(left, right);
        left *= kOutputGain;
        right *= kOutputGain;
    }

    /** True while both filter states are exactly 0: an input of 0 then gives 0 and changes
        nothing. */
    bool AtRest() const noexcept { return presenceLow == 0.0 && dcLow == 0.0; }

    /** Forgets the filter states. */
    void Reset() noexcept
    {
        presenceLow = 0.0;
        dcLow = 0.0;
    }

private:
    /** Low-pass coefficients per 44.1 kHz sample, single-precision values as the chain was
        tuned with. */
    static constexpr float kPresenceCoefficient = 0.2f;
    static constexpr float kDcBlockCoefficient = 0.005f;
    /** Input scale of the saturator and its output gain (0.33 x 4). */
    static constexpr float kDrive = 0.25f;
    static constexpr float kOutputGain = 0.33f * 4.0f;
    /** States below this (about -400 dB) are treated as silence. */
    static constexpr double kSnapToZero = 1e-20;

    double presenceStep = static_cast<double>(kPresenceCoefficient);
    double dcBlockStep = static_cast<double>(kDcBlockCoefficient);
    double presenceLow = 0.0;
    double dcLow = 0.0;
};

} // namespace vantrix
