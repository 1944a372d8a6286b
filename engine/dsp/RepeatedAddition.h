#pragma once

// Many additions of one increment in a few steps, with every rounding the additions one at a time
// would take.
//
// A clock that moves its phase by a fixed increment per sample must land on the same bits however
// many samples it takes at once, so it cannot multiply the increment by the count: the sum of n
// rounded additions is not the rounded product. But the roundings follow a pattern. Inside one
// binade [2^e, 2^(e+1)) every double is a multiple of the binade's ulp u, so an addition that
// starts and ends in the binade adds the increment rounded to a multiple of u: the same amount
// every time, except that an increment lying exactly halfway between two multiples rounds toward
// the even sum. Such a tie makes the sum even (in units of u); from an even start the next tie
// rounds the same way again, so from the second addition in the binade on, every addition adds
// the same amount. That amount is read off two real additions, and the additions that surely
// stay inside the binade are then taken as one product, which is exact (a multiple of u below
// 2^(e+1)). The additions near the binade's top, and those that start below the increment, are
// made as they are. A phase that climbs from a small remainder to 1 crosses some dozen binades, a
// few real additions each, instead of thousands.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vantrix
{

namespace repeated_addition_detail
{

/** The power of two just above the binade of `x` (x >= 0, finite): 2^(e+1) for x in [2^e,
    2^(e+1)); for 0 and the subnormals, which share the smallest normal binade's ulp, 2^-1022. */
inline double BinadeTop(double x) noexcept
{
    constexpr std::uint64_t kExponentBits = 0x7FF0000000000000ull;
    constexpr std::uint64_t kExponentUnit = 0x0010000000000000ull;
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(x) & kExponentBits) + kExponentUnit);
}

} // namespace repeated_addition_detail

/** Adds `increment` to `value` up to `maxCount` times, as long as each sum stays below `bound`,
    and returns how many additions it made: exactly what

        while (count < maxCount && value + increment < bound) { value += increment; ++count; }

    does in double precision, bit for bit, rounding to nearest (the default mode), in a few dozen
    operations per binade the value passes instead of one per addition. Inputs outside what the
    shortcut covers (a negative or non-finite value, an increment that is not a positive finite
    number) run that loop itself. Real-time safe. */
inline int AddWhileBelow(double& value, double increment, double bound, int maxCount) noexcept
{
    using repeated_addition_detail::BinadeTop;
    int count = 0;
    double v = value;
    if (!(v >= 0.0 && std::isfinite(v) && increment > 0.0 && std::isfinite(increment)))
    {
        while (count < maxCount && v + increment < bound)
        {
            v += increment;
            ++count;
        }
        value = v;
        return count;
    }

    while (count < maxCount)
    {
        // Two additions. When both end below the top of the binade the first one started in, the
        // first rounded to that binade's ulp (and made the sum even if the increment is a tie
        // there), so the second shows the amount every further one inside the binade adds.
        const double top = BinadeTop(v);
        const double first = v + increment;
        if (!(first < bound))
            break;
        v = first;
        if (++count == maxCount)
            break;
        const double second = v + increment;
        if (!(second < bound))
            break;
        const double amount = second - v; // exact while both lie inside the binade
        v = second;
        ++count;
        if (amount == 0.0)
        {
            // The increment is lost in the rounding: the value stands while the count runs out.
            count = maxCount;
            break;
        }

        // The additions that surely end below the binade's top and the bound (none once the
        // value has left the binade): the estimate of how many fit is within one of the truth
        // (one rounding of an exact difference), and one more is left for the last one's
        // unrounded sum, which may exceed its rounded one by half an ulp. The rest go on two at
        // a time above.
        const double ceiling = std::min(top, bound);
        const double fits = std::floor((ceiling - v) / amount) - 2.0;
        if (fits >= 1.0)
        {
            const int jump = static_cast<int>(std::min(fits, static_cast<double>(maxCount - count)));
            v += static_cast<double>(jump) * amount; // exact: a multiple of the ulp below the top
            count += jump;
        }
    }
    value = v;
    return count;
}

} // namespace vantrix
