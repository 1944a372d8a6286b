#pragma once

#include <algorithm>
#include <cmath>

namespace vantrix
{

/** State of a one-pole smoother: the value and a tiny offset whose sign flips at each step, so
    the two added offsets cancel over two steps and the state never decays into denormals. */
struct OnePoleState
{
    /** The offset most smoothers start with. */
    static constexpr double kDefaultOffset = 1e-8;

    double y = 0.0;
    double offset = kDefaultOffset;
};

/** Per-step coefficient of a one-pole that covers the fraction `b` of the distance per 44.1 kHz
    sample, when one step lasts `c` 44.1 kHz samples. Returns 1 - (1 - b)^c. Callers pass
    c = the context's `RateRatio` so the time constant holds at every sample rate, or 1.0 for a
    plain per-sample step. `b` is clamped to 0..1 and a non-finite or negative `c` is treated as
    0 (no movement), so the result always lies in 0..1.

    Computes exp and log: call it when a setting or the sample rate changes, not per sample. */
inline double OnePoleCoefficient(double b, double c) noexcept
{
    if (!(b > 0.0))
        return 0.0; // also catches NaN
    if (b >= 1.0)
        return (c > 0.0) ? 1.0 : 0.0;
    if (!(c > 0.0) || !std::isfinite(c))
        return 0.0;
    return 1.0 - std::exp(c * std::log(1.0 - b));
}

/** One step of a one-pole with a ready coefficient k (from `OnePoleCoefficient`):
    y := y + k x (x + offset - y), then the offset flips. Returns the new y. Audio thread. */
inline double OnePoleStepWith(OnePoleState& state, double x, double k) noexcept
{
    state.y += k * (x + state.offset - state.y);
    state.offset = -state.offset;
    return state.y;
}

/** One step of the rate-corrected one-pole: y := y + (1 - (1 - b)^c) x (x + offset - y), then
    the offset flips; returns the new y. Computes exp and log on every call; voices that step with
    fixed settings cache `OnePoleCoefficient` and call `OnePoleStepWith` instead. Audio thread. */
inline double OnePoleStep(OnePoleState& state, double x, double b, double c) noexcept
{
    return OnePoleStepWith(state, x, OnePoleCoefficient(b, c));
}

} // namespace vantrix
