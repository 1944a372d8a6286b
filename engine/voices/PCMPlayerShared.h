#pragma once

// What the sample voice's per-sample render (PCMPlayer.cpp) and its run render (PCMPlayerRun.cpp)
// share: the voice's fixed settings and the few steps both take. Include only from those two.

#include "engine/SampleBuffer.h"
#include "engine/dsp/RateCorrectedMemo.h"

#include <cmath>
#include <cstdint>

namespace vantrix::pcm_player
{

/** Smoothing of the level, the pan and the pitch factor, per 44.1 kHz sample. */
inline constexpr double kLevelSmoothing = 0.01;
inline constexpr double kPanSmoothing = 0.01;
inline constexpr double kPitchGlide = 0.1;
/** Pitch-envelope fall per 44.1 kHz sample at pitch-envelope decay 0 and 1. */
inline constexpr double kPitchEnvelopeFast = 0.002;
inline constexpr double kPitchEnvelopeSlow = 0.0002;
/** Release coefficient per 44.1 kHz sample after a choke. */
inline constexpr double kReleaseCoefficient = 0.001;
/** Linear decay per 44.1 kHz sample at decay 0. */
inline constexpr double kLinearDecayStep = 0.0003;
/** The brighten stage adds this much of the signal above a half-way one-pole. */
inline constexpr double kBrightenAmount = 3.0;
inline constexpr double kBrightenSmoothing = 0.5;
/** The output glide's coefficient rises towards this, covering kOutputRise of the rest per
    44.1 kHz sample. */
inline constexpr float kOutputSmoothingLimit = 0.99999f;
inline constexpr double kOutputRise = 0.05;
/** Fixed gain stage, and the share of it the pan stage applies. */
inline constexpr double kOutputGain = 2.0;
inline constexpr double kPanStageGain = 0.7;
/** A strong hit moves the accent state this far towards velocity x accent. */
inline constexpr float kAccentApproach = 0.85f;
/** Largest velocity the step trigger produces ((accent + 1) x lane value); larger ones count as
    this, so no stray velocity can blow up the accent state. */
inline constexpr int kMaxVelocity = 12;
/** Samples of 44.1 kHz in one second (attack 1 rises over one second). */
inline constexpr double kTickRateHz = 44100.0;
/** The shortest play length, as a fraction of the sample. */
inline constexpr float kMinLength = 0.01f;
/** A note's range is never shorter than this many samples. */
inline constexpr int kMinEndIndex = 10;
/** A sample is produced while the index is this far before the end of the range... */
inline constexpr int kEndMargin = 3;
/** ...and a looping note restarts once the index passes this far before the end. */
inline constexpr int kLoopMargin = 10;

/** Largest output gain multiplier a loader may set. */
inline constexpr float kGainLimit = 16.0f;
/** Largest level^2 x gain the level smoother follows. */
inline constexpr double kMaxLevelTarget = 1.0e4;
/** Read positions are held inside +-2^40 samples, so the index arithmetic never overflows. */
inline constexpr double kMaxPosition = 1099511627776.0;
/** The lowest and highest playback rates a set takes, in Hz. */
inline constexpr double kMinSampleRateHz = 1.0;
inline constexpr double kMaxSampleRateHz = 768000.0;

/** 1 - (1 - b)^r (see RateCorrectedShare). */
inline double RateCorrected(double b, double ratio) noexcept
{
    return RateCorrectedShare(b, ratio);
}

/** Linear interpolation between samples i and i + 1 of the `n` samples at `s`; samples outside
    them (all of them when `s` is null) read as 0. */
inline float Interpolate(const float* s, std::int64_t n, std::int64_t i, float fraction) noexcept
{
    if (s == nullptr)
        return 0.0f;
    const float s0 = (i >= 0 && i < n) ? s[i] : 0.0f;
    const float s1 = (i + 1 >= 0 && i + 1 < n) ? s[i + 1] : 0.0f;
    return s0 * (1.0f - fraction) + s1 * fraction;
}

/** `Interpolate` over a record (none: 0). */
inline float ValueAt(const SampleBuffer* record, std::int64_t i, float fraction) noexcept
{
    if (record == nullptr)
        return 0.0f;
    return Interpolate(record->samples.get(), record->count, i, fraction);
}

} // namespace vantrix::pcm_player
