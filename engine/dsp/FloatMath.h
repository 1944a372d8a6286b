#pragma once

// Single-precision sine and power of two whose every result is the same on every platform.
//
// C libraries round some results of sinf and exp2f differently (glibc's are one unit in the last
// place off for about one input in a hundred, where MinGW-w64's are right), and a voice that
// takes them sample by sample renders different bits on Windows than on Linux. These evaluate in
// double precision with plain additions and multiplications (the build keeps them unfused), by
// the method of Arm's optimized routines that glibc 2.28 and later use (MIT licence, Copyright
// (c) 2017-2018 Arm Limited): the same reductions, polynomials and tables. Checked over every
// float: Exp2Float equals glibc's exp2f for all |x| < 128, SinFloat equals glibc's sinf for all
// finite x (glibc's FMA build, picked on CPUs with FMA, rounds 12 inputs beyond |x| = 53 the
// other way). So renders made with glibc stay as they were. Finite inputs only.

#include <bit>
#include <cstdint>

namespace vantrix
{

namespace float_math_detail
{

/** The sign, exponent and top mantissa bits of |x|: coarse range tests on the bit pattern. */
constexpr std::uint32_t MagnitudeTop12(float x) noexcept
{
    return (std::bit_cast<std::uint32_t>(x) >> 20) & 0x7ffu;
}

/** Sine near 0 (n even) or cosine (n odd, `cosineSign` -1 for minus the cosine) of a reduced
    argument in double. */
inline float SinPolynomial(double x, double x2, int n, double cosineSign) noexcept
{
    if ((n & 1) == 0)
    {
        const double x3 = x * x2;
        const double s1 = 0x1.1107605230bc4p-7 + x2 * -0x1.994eb3774cf24p-13;
        const double x7 = x3 * x2;
        const double s = x + x3 * -0x1.555545995a603p-3;
        return static_cast<float>(s + x7 * s1);
    }
    const double x4 = x2 * x2;
    const double c2 = cosineSign * -0x1.6c087e89a359dp-10 + x2 * (cosineSign * 0x1.99343027bf8c3p-16);
    const double c1 = cosineSign * 0x1p0 + x2 * (cosineSign * -0x1.ffffffd0c621cp-2);
    const double x6 = x4 * x2;
    const double c = c1 + x4 * (cosineSign * 0x1.55553e1068f19p-5);
    return static_cast<float>(c + x6 * c2);
}

/** 2 / pi in overlapping 32-bit windows, 8 new bits each: the reduction of large arguments. */
inline constexpr std::uint32_t kTwoOverPi[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

/** x (as bits, |x| >= 120) minus the nearest multiple n of pi / 2, in fixed point. */
inline double ReduceLarge(std::uint32_t bits, int& n) noexcept
{
    const std::uint32_t* window = &kTwoOverPi[(bits >> 26) & 15];
    const int shift = static_cast<int>((bits >> 23) & 7);
    const std::uint32_t mantissa = ((bits & 0xffffffu) | 0x800000u) << shift;
    std::uint64_t high = static_cast<std::uint32_t>(mantissa * window[0]);
    const std::uint64_t middle = static_cast<std::uint64_t>(mantissa) * window[4];
    const std::uint64_t low = static_cast<std::uint64_t>(mantissa) * window[8];
    high = (low >> 32) | (high << 32);
    high += middle;
    const std::uint64_t quadrant = (high + (1ull << 61)) >> 62;
    high -= quadrant << 62;
    n = static_cast<int>(quadrant);
    return static_cast<double>(static_cast<std::int64_t>(high)) * 0x1.921fb54442d18p-62;
}

/** 2^(i/32) for i = 0..31, as bits, less i << 47 so that adding k << 47 for k = i + 32 m
    scales it by 2^m. */
inline constexpr std::uint64_t kExp2Table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};

} // namespace float_math_detail

/** sin(x) for finite x, the same bits on every platform. Audio thread. */
inline float SinFloat(float x) noexcept
{
    using namespace float_math_detail;
    const double xd = x;
    const std::uint32_t top = MagnitudeTop12(x);
    if (top < MagnitudeTop12(0.75f))
    {
        if (top < MagnitudeTop12(0x1p-12f))
            return x;
        return SinPolynomial(xd, xd * xd, 0, 1.0);
    }
    int n;
    double reduced;
    int quadrant;
    if (top < MagnitudeTop12(120.0f))
    {
        // n = the nearest whole number of x / (pi / 2): the rounding is done by the addition
        // of 0x800000 in 24.8 fixed point.
        const double scaled = xd * 0x1.45f306dc9c883p+23;
        n = (static_cast<std::int32_t>(scaled) + 0x800000) >> 24;
        reduced = xd - n * 0x1.921fb54442d18p0;
        quadrant = n;
    }
    else
    {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
        reduced = ReduceLarge(bits, n);
        quadrant = n + static_cast<int>(bits >> 31);
    }
    const double sign = (quadrant & 3) == 1 || (quadrant & 3) == 2 ? -1.0 : 1.0;
    const double cosineSign = (quadrant & 2) != 0 ? -1.0 : 1.0;
    const double r = reduced * sign;
    return SinPolynomial(r, reduced * reduced, n, cosineSign);
}

/** 2^x for finite x with |x| < 128, the same bits on every platform. Audio thread. */
inline float Exp2Float(float x) noexcept
{
    using namespace float_math_detail;
    // x = k / 32 + r with |r| <= 1 / 64: adding 1.5 x 2^47 rounds to a whole number of 32nds.
    constexpr double kShift = 0x1.8p+52 / 32;
    const double xd = x;
    double kd = xd + kShift;
    const std::uint64_t k = std::bit_cast<std::uint64_t>(kd);
    kd -= kShift;
    const double r = xd - kd;
    const double scale = std::bit_cast<double>(kExp2Table[k % 32] + (k << 47));
    const double z = 0x1.c6af84b912394p-5 * r + 0x1.ebfce50fac4f3p-3;
    const double r2 = r * r;
    double y = 0x1.62e42ff0c52d6p-1 * r + 1.0;
    y = z * r2 + y;
    return static_cast<float>(y * scale);
}

} // namespace vantrix
