#include "engine/dsp/Tanh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace vantrix
{
namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();

/** Bit patterns of non-negative floats are ordered like their values, so their difference counts
    the float steps (units in the last place) between two of them. */
std::uint32_t StepsApart(float a, float b)
{
    const std::uint32_t bitsA = std::bit_cast<std::uint32_t>(a);
    const std::uint32_t bitsB = std::bit_cast<std::uint32_t>(b);
    return bitsA > bitsB ? bitsA - bitsB : bitsB - bitsA;
}

/** Checks TanhOfFloat at the non-negative floats whose bit patterns run from `firstBits` to
    `lastBits` in steps of `stride`: within one float step of the exact tanh (computed in double,
    rounded once), within two of the C library's tanhf, exactly x itself below 2^-12, and odd to
    the bit. */
void ExpectAccurateOver(std::uint32_t firstBits, std::uint32_t lastBits, std::uint32_t stride)
{
    const float tinyLimit = std::ldexp(1.0f, -12);
    for (std::uint64_t bits = firstBits; bits <= lastBits; bits += stride)
    {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const float fast = TanhOfFloat(x);
        const float exact = static_cast<float>(std::tanh(static_cast<double>(x)));
        ASSERT_LE(StepsApart(fast, exact), 1u)
            << "x = " << std::hexfloat << x << ": " << fast << " against the exact " << exact;
        ASSERT_LE(StepsApart(fast, std::tanh(x)), 2u)
            << "x = " << std::hexfloat << x << ": " << fast << " against the library's " << std::tanh(x);
        if (x < tinyLimit)
        {
            ASSERT_EQ(fast, x) << "x = " << std::hexfloat << x;
        }
        ASSERT_EQ(std::bit_cast<std::uint32_t>(TanhOfFloat(-x)), std::bit_cast<std::uint32_t>(-fast))
            << "x = " << std::hexfloat << x;
    }
}

std::uint32_t BitsOf(float x)
{
    return std::bit_cast<std::uint32_t>(x);
}

/** Every float up to the saturation point would take a minute; every 127th (8.7 million, spread
    over all octaves) takes a fraction of a second, and the places where the computation changes
    course are swept float by float. */
TEST(TanhOfFloat, StaysWithinOneStepOfTheExactValueAndTwoOfTheLibrary)
{
    ExpectAccurateOver(0, BitsOf(9.1f), 127);

    // The smallest floats and the end of the range where tanh rounds to x itself.
    ExpectAccurateOver(0, 1u << 16, 1);
    const std::uint32_t tinyLimitBits = BitsOf(std::ldexp(1.0f, -12));
    ExpectAccurateOver(tinyLimitBits - (1u << 16), tinyLimitBits + (1u << 16), 1);

    // Around each switch of the integer k in 2|x| = k ln2 + r, at |x| = (k + 1/2) ln2 / 2, where
    // the remainder r jumps from +ln2 / 2 to -ln2 / 2 (the last one below the saturation is k = 25).
    for (int k = 0; k <= 25; ++k)
    {
        const float knee = static_cast<float>((k + 0.5) * std::numbers::ln2 / 2.0);
        const std::uint32_t kneeBits = BitsOf(knee);
        ExpectAccurateOver(kneeBits - (1u << 12), kneeBits + (1u << 12), 1);
    }

    // From 9 on, through the point where tanh rounds to 1, to past the saturation.
    ExpectAccurateOver(BitsOf(9.0f), BitsOf(9.2f), 1);
}

/** The whole range, float by float (under a minute): run with --gtest_also_run_disabled_tests
    after changing the computation. */
TEST(TanhOfFloat, DISABLED_EveryFloatUpToSaturation)
{
    ExpectAccurateOver(0, BitsOf(9.1f), 1);
}

TEST(TanhOfFloat, SpecialValuesComeOutExactly)
{
    const float smallestNormal = std::numeric_limits<float>::min();
    const float smallestDenormal = std::numeric_limits<float>::denorm_min();
    const float belowTiny = std::nextafter(std::ldexp(1.0f, -12), 0.0f);
    const struct
    {
        float x;
        float expected;
    } cases[] = {
        { 0.0f, 0.0f },
        { -0.0f, -0.0f },
        { smallestDenormal, smallestDenormal },
        { -smallestDenormal, -smallestDenormal },
        { smallestNormal, smallestNormal },
        { belowTiny, belowTiny },
        { -belowTiny, -belowTiny },
        { 9.1f, 1.0f },
        { -9.1f, -1.0f },
        { std::nextafter(9.1f, 0.0f), 1.0f },
        { 1e30f, 1.0f },
        { -std::numeric_limits<float>::max(), -1.0f },
        { kInf, 1.0f },
        { -kInf, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(TanhOfFloat(c.x)), BitsOf(c.expected))
            << "x = " << std::hexfloat << c.x << " gave " << TanhOfFloat(c.x);

    EXPECT_TRUE(std::isnan(TanhOfFloat(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(TanhOfFloat(-std::numeric_limits<float>::quiet_NaN())));
}

/** The stereo form gives each channel exactly what the single form gives it: pairs from every
    range (the sum, the identity below 2^-12, saturation, infinities, NaN, zeros of both signs),
    each value paired with every other. */
TEST(TanhOfFloat, PairMatchesTheSingleFormBitForBit)
{
    std::vector<float> values = { 0.0f,
                                  -0.0f,
                                  1e-30f,
                                  -0x1p-13f,
                                  0x1p-12f,
                                  9.0999f,
                                  -9.1f,
                                  1e30f,
                                  kInf,
                                  -kInf,
                                  std::numeric_limits<float>::quiet_NaN() };
    for (std::uint32_t bits = 0x39000000u; bits < 0x41200000u; bits += 0x00031337u) // 1.2e-4 .. 10
    {
        const float x = std::bit_cast<float>(bits);
        values.push_back(x);
        values.push_back(-x * 0.75f);
    }
    for (const float a : values)
        for (const float b : values)
        {
            float left = a;
            float right = b;
            TanhOfFloatPair(left, right);
            const float singleLeft = TanhOfFloat(a);
            const float singleRight = TanhOfFloat(b);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(left), std::bit_cast<std::uint32_t>(singleLeft)) << a << ", " << b;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(right), std::bit_cast<std::uint32_t>(singleRight)) << a << ", " << b;
        }
}

} // namespace
} // namespace vantrix
