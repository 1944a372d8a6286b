#pragma once

#include <array>

namespace vantrix
{

/** The gain curve: 512 factors, entry i = 2^((i - 256) / 128), i.e. 1/128-octave steps from
    0.25 (entry 0) through 1.0 (entry 256) to 2^(255/128), about 3.98 (entry 511). */
static constexpr int kGainCurveSize = 512;
static constexpr int kGainCurveUnity = 256; // entry holding exactly 1.0
static constexpr float kGainCurveStepsPerOctave = 128.0f;

/** The constant table, computed once on first use (thread-safe static initialisation). Voices
    touch it in their constructors so the audio thread never pays for the first fill. */
const std::array<float, kGainCurveSize>& GainCurve() noexcept;

/** Factor 2^octaves rounded down to 1/128 octave and limited to 0.25 .. 2^(255/128).
    The index is clamped before it is converted to an integer, so NaN (treated as 0 octaves,
    factor 1) or huge values never reach an undefined conversion. Audio thread; no allocation. */
float GainAt(float octaves) noexcept;

} // namespace vantrix
