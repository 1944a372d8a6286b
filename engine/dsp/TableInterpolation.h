#pragma once

#include <cstdint>

namespace vantrix
{

/** Full scale of the 16-bit tables: a stored value v stands for v / 32767. */
static constexpr double kInt16TableScale = 32767.0;

/** Linear interpolation at `position` in a 16-bit table of `count` entries, scaled to about
    -1..+1. Positions whose whole part is count - 2 or more, negative positions and NaN give 0.0,
    so a read position that runs past the end is silence; the position is range-checked before it
    is converted to an integer. Audio thread; no allocation. */
inline float Interp16(float position, const std::int16_t* table, int count) noexcept
{
    // NaN fails the first comparison; anything at or past count - 2 is silence.
    if (!(position >= 0.0f) || !(position < static_cast<float>(count - 2)))
        return 0.0f;
    const int i = static_cast<int>(position);
    const double f = static_cast<double>(position) - static_cast<double>(i);
    return static_cast<float>((table[i] * (1.0 - f) + table[i + 1] * f) * (1.0 / kInt16TableScale));
}

/** Converts `count` floats to 16-bit entries: the whole part (towards zero) of value x 32767,
    clamped to the int16 range; NaN becomes 0. Runs at construction, never on the audio thread. */
void ToInt16Table(const float* source, int count, std::int16_t* destination) noexcept;

} // namespace vantrix
