#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/dsp/Simd.h"

namespace vantrix
{

namespace tanh_detail
{
inline constexpr float kFullSaturation = 9.1f;
/** Below this |x|, tanh x = x (1 - x^2 / 3 + ...) rounds to x itself. */
inline constexpr float kIdentityLimit = 0x1p-12f;
/** 1 / ln 2 and ln 2, rounded to double. */
inline constexpr double kInverseLn2 = 0x1.71547652b82fep+0;
inline constexpr double kLn2 = 0x1.62e42fefa39efp-1;
/** 1.5 x 2^52: adding it rounds a double of magnitude below 2^51 to an integer, which then
    sits in the low bits of the sum's mantissa. Relies on strict IEEE arithmetic: -ffast-math
    may fold the add and the subtract away. */
inline constexpr double kRoundingShift = 0x1.8p52;
/** Exponent bias of a double, and the position of its exponent field. */
inline constexpr std::uint64_t kExponentBias = 1023;
inline constexpr int kExponentShift = 52;
/** q(r) = c0 + c1 r + ... + c7 r^7, near (e^r - 1 - r) / r^2 for |r| <= ln2 / 2 (Chebyshev
    interpolation; the Taylor coefficients 1/2!, 1/3!, ... slightly adjusted). */
inline constexpr double kC0 = 0x1.fffffffffe06dp-2;
inline constexpr double kC1 = 0x1.555555555502dp-3;
inline constexpr double kC2 = 0x1.55555565c49fep-5;
inline constexpr double kC3 = 0x1.11111116ef7aep-7;
inline constexpr double kC4 = 0x1.6c166be91cdeep-10;
inline constexpr double kC5 = 0x1.a019c3c68f0dcp-13;
inline constexpr double kC6 = 0x1.a136ae11f0d1ep-16;
inline constexpr double kC7 = 0x1.72aceee9ee82ep-19;

/** True when |x| needs the sum (neither end range applies); false for NaN. */
inline bool NeedsSum(float x) noexcept
{
    const float a = std::fabs(x);
    return a >= kIdentityLimit && a < kFullSaturation;
}
} // namespace tanh_detail

/** tanh of a float without the C library: within one step (unit in the last place) of the exact
    value, and so within two of the library's tanhf, which itself strays up to two steps. Checked
    over every float from 0 to the saturation point against the C library we build with.

    For a = |x| the sum is done in double, with the sign put back at the end:
        tanh a = m / (m + 2),  m = e^(2a) - 1.
    m comes from u = 2a = k ln2 + r with |r| <= ln2 / 2 and an integer k (at most 26 here):
        m = 2^k (e^r - 1) + (2^k - 1),
    where e^r - 1 = r + r^2 q(r) and q is a degree-7 polynomial fitted to (e^r - 1 - r) / r^2 over
    that range (relative error of e^r - 1 below 2e-13). Nothing cancels: for small a, k = 0 and m
    is r + r^2 q(r) itself, so the result keeps its relative precision however small x is. 2^k is
    built from exponent bits, and k is rounded by adding and removing 1.5 x 2^52, which leaves k
    in the sum's low bits. The error of the double sum (about 1e-13 relative) is far below the
    half step the final rounding to float adds, so the result is the correctly rounded tanh but
    where the exact value lies within that error of a rounding midpoint (a few dozen floats), and
    then one step off.

    Two ranges skip the sum. Below |x| = 2^-12, tanh x rounds to x itself and x is returned: the
    master chain's decaying tails pass through there on their way to silence.
    From |x| = 9.011 on, 1 - tanh |x| is below half a float step under 1, so tanh rounds to +-1;
    from 9.1 on (infinities included) +-1 is returned. Saturating drives (12 x white noise) land
    there a quarter of the time. tanh(-x) = -tanh(x) exactly, the sign of a zero is kept, and NaN
    stays NaN (the sum propagates it; the bit arithmetic on it is unsigned, so well defined).

    Audio thread; no allocation, no library call. */
inline float TanhOfFloat(float x) noexcept
{
    using namespace tanh_detail;
    if (std::fabs(x) >= kFullSaturation)
        return std::copysign(1.0f, x);
    if (std::fabs(x) < kIdentityLimit)
        return x;

    const double u = 2.0 * std::fabs(static_cast<double>(x));
    const double shifted = u * kInverseLn2 + kRoundingShift;
    const double k = shifted - kRoundingShift;
    const double r = u - k * kLn2;

    // Estrin's scheme: shorter dependency chains than Horner's.
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double q = (kC0 + kC1 * r) + r2 * (kC2 + kC3 * r) + r4 * ((kC4 + kC5 * r) + r2 * (kC6 + kC7 * r));
    const double expm1OfR = r + r2 * q;

    // 2^k: k + bias into the exponent field (the low bits of `shifted` hold k, 0 <= k <= 26).
    const std::uint64_t kBits = std::bit_cast<std::uint64_t>(shifted);
    const double scale = std::bit_cast<double>((kBits + kExponentBias) << kExponentShift);
    const double m = scale * expm1OfR + (scale - 1.0);
    return std::copysign(static_cast<float>(m / (m + 2.0)), x);
}

/** `TanhOfFloat` of two values at once (the two channels of a stereo sample), bit for bit the
    same: where both need the sum, the two lanes take it side by side with SSE2 (the same double
    operations in the same order, so the same roundings), sharing one division. */
inline void TanhOfFloatPair(float& first, float& second) noexcept
{
#if VANTRIX_SIMD_SSE2
    using namespace tanh_detail;
    if (NeedsSum(first) && NeedsSum(second))
    {
        const __m128 signMask = _mm_set1_ps(-0.0f);
        const __m128 x = _mm_setr_ps(first, second, 0.0f, 0.0f);
        const __m128d u = _mm_mul_pd(_mm_set1_pd(2.0), _mm_cvtps_pd(_mm_andnot_ps(signMask, x)));
        const __m128d shifted = _mm_add_pd(_mm_mul_pd(u, _mm_set1_pd(kInverseLn2)), _mm_set1_pd(kRoundingShift));
        const __m128d k = _mm_sub_pd(shifted, _mm_set1_pd(kRoundingShift));
        const __m128d r = _mm_sub_pd(u, _mm_mul_pd(k, _mm_set1_pd(kLn2)));

        const __m128d r2 = _mm_mul_pd(r, r);
        const __m128d r4 = _mm_mul_pd(r2, r2);
        const auto linear = [&](double c0, double c1) noexcept {
            return _mm_add_pd(_mm_set1_pd(c0), _mm_mul_pd(_mm_set1_pd(c1), r));
        };
        const __m128d q = _mm_add_pd(_mm_add_pd(linear(kC0, kC1), _mm_mul_pd(r2, linear(kC2, kC3))),
                                     _mm_mul_pd(r4, _mm_add_pd(linear(kC4, kC5), _mm_mul_pd(r2, linear(kC6, kC7)))));
        const __m128d expm1OfR = _mm_add_pd(r, _mm_mul_pd(r2, q));

        const __m128i bits =
            _mm_add_epi64(_mm_castpd_si128(shifted), _mm_set1_epi64x(static_cast<long long>(kExponentBias)));
        const __m128d scale = _mm_castsi128_pd(_mm_slli_epi64(bits, kExponentShift));
        const __m128d m = _mm_add_pd(_mm_mul_pd(scale, expm1OfR), _mm_sub_pd(scale, _mm_set1_pd(1.0)));
        const __m128 t = _mm_cvtpd_ps(_mm_div_pd(m, _mm_add_pd(m, _mm_set1_pd(2.0))));
        // copysign: the magnitude's bits with the input's sign bit.
        const __m128 result = _mm_or_ps(_mm_andnot_ps(signMask, t), _mm_and_ps(signMask, x));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, result);
        first = lanes[0];
        second = lanes[1];
        return;
    }
#endif
    first = TanhOfFloat(first);
    second = TanhOfFloat(second);
}

} // namespace vantrix
