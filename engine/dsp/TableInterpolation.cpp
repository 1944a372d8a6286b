/*
 * Converts float tables to the 16-bit form Interp16 reads, one entry per source value.
 */
#include "engine/dsp/TableInterpolation.h"

#include <cmath>

namespace vantrix
{

void ToInt16Table(const float* source, int count, std::int16_t* destination) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        double scaled = static_cast<double>(source[i]) * kInt16TableScale;
        if (std::isnan(scaled))
            scaled = 0.0;
        // For example, 1.5 scales to 49150.5 and is clamped to 32767.
        scaled = std::fmin(std::fmax(scaled, -32768.0), 32767.0);
        destination[i] = static_cast<std::int16_t>(scaled); // truncates towards zero
    }
}

} // namespace vantrix
