#pragma once

namespace vantrix
{

/** Soft clipper: a rational approximation of tanh that reaches exactly +-1 at +-3 and stays there.
    x (x^2 + 27) / (9 x^2 + 27) inside -3..3, computed in double. NaN passes through as NaN.
    Audio thread; no allocation. */
inline float SoftClip(float x) noexcept
{
    static constexpr float kKnee = 3.0f; // where the curve meets +-1 with zero slope
    if (x < -kKnee)
        return -1.0f;
    if (x > kKnee)
        return 1.0f;
    const double d = x;
    const double d2 = d * d;
    return static_cast<float>(d * (d2 + 27.0) / (9.0 * d2 + 27.0));
}

} // namespace vantrix
