#pragma once

#include <cmath>

namespace vantrix
{

/** tanh of a float (the C library's tanhf), skipping the library call where the result is
    exactly +-1: from |x| = 9.011 on, 1 - tanh |x| is below half a float step under 1, so tanhf
    rounds to +-1 (checked over every float for the C library we build with; any library accurate
    to within one step returns +-1 from 9.1 as well, or at worst the next float, 6e-8 away).
    Saturating drives (12 x white noise) land there a quarter of the time. NaN stays NaN.
    Audio thread; no allocation. */
inline float TanhOfFloat(float x) noexcept
{
    static constexpr float kFullSaturation = 9.1f;
    if (std::fabs(x) >= kFullSaturation)
        return std::copysign(1.0f, x);
    return std::tanh(x);
}

} // namespace vantrix
