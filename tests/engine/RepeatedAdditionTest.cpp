// AddWhileBelow against the loop it stands for: the same count and the same bits, for the step
// clock's phases and for the cases where one rounding differs from the next (increments that are
// ties in some binade, increments lost in the rounding, bounds that are not powers of two, counts
// beyond 2^53), and for inputs the shortcut leaves to the loop.

#include "engine/dsp/RepeatedAddition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace vantrix
{
namespace
{

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Addition
{
    double value;
    double increment;
    double bound;
    int maxCount;
};

/** The loop AddWhileBelow stands for. */
int AddOneAtATime(double& value, double increment, double bound, int maxCount)
{
    int count = 0;
    while (count < maxCount && value + increment < bound)
    {
        value += increment;
        ++count;
    }
    return count;
}

/** Expects AddWhileBelow to end with the loop's count and bits; returns false when it does not. */
bool ExpectSameAsLoop(const Addition& a, const std::string& name)
{
    double loopValue = a.value;
    const int loopCount = AddOneAtATime(loopValue, a.increment, a.bound, a.maxCount);
    double value = a.value;
    const int count = AddWhileBelow(value, a.increment, a.bound, a.maxCount);
    const bool same =
        count == loopCount && std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(loopValue);
    EXPECT_TRUE(same) << name << ": value " << a.value << " increment " << a.increment << " bound " << a.bound
                      << " at most " << a.maxCount << ": " << count << " additions to " << value << ", the loop "
                      << loopCount << " to " << loopValue;
    return same;
}

TEST(AddWhileBelow, TakesTheLoopsRoundingsInEveryCase)
{
    const double clockIncrement = 1.0 / 5512.5;
    const double third = 1.0 / 3.0; // an odd mantissa: a tie in the binade just above it
    const double halfUlpOfThreeQuarters = std::ldexp(1.0, -54);
    const struct
    {
        const char* name;
        Addition addition;
    } cases[] = {
        { "a step at 120 BPM and 44.1 kHz from its start", { 0.0, clockIncrement, 1.0, 10000 } },
        { "a step from the remainder a wrap leaves", { 3.7e-5, clockIncrement, 1.0, 10000 } },
        { "double speed at 48 kHz and 300 BPM", { 0.0, 2.0 / 2400.0, 1.0, 4000 } },
        { "three-quarter speed at 96 kHz and 40 BPM", { 0.25, 0.75 / 36000.0, 1.0, 60000 } },
        { "the count runs out before the bound", { 0.1, clockIncrement, 1.0, 37 } },
        { "a bound that is not a power of two", { 0.0, clockIncrement, 0.3, 10000 } },
        { "a bound at the value", { 0.5, clockIncrement, 0.5, 100 } },
        { "a bound below the value", { 0.5, clockIncrement, 0.25, 100 } },
        { "a tie in the binade above the increment", { 2.0 * third, third, 1e6, 100000 } },
        { "a tie from an odd start", { 2.0 * third + std::ldexp(1.0, -52), third, 1e6, 100000 } },
        { "a power of two that rounds nowhere", { 0.0, std::ldexp(1.0, -12), 1.0, 5000 } },
        { "an increment lost in the rounding", { 0.75, 1e-17, 1.0, 1000 } },
        { "half an ulp from an even value", { 0.75, halfUlpOfThreeQuarters, 1.0, 1000 } },
        { "half an ulp from an odd value", { 0.75 + std::ldexp(1.0, -53), halfUlpOfThreeQuarters, 1.0, 1000 } },
        { "whole numbers counted", { 0.0, 1.0, kInfinity, 100000 } },
        { "whole numbers across 2^53", { std::ldexp(1.0, 53) - 5.0, 1.0, kInfinity, 20 } },
        { "a subnormal value", { std::numeric_limits<double>::denorm_min(), clockIncrement, 1.0, 100 } },
        { "a subnormal increment", { 0.0, std::numeric_limits<double>::denorm_min(), 1.0, 1000 } },
        { "no count", { 0.0, clockIncrement, 1.0, 0 } },
        { "a negative value", { -0.5, clockIncrement, 1.0, 10000 } },
        { "a zero increment", { 0.5, 0.0, 1.0, 100 } },
        { "a negative increment", { 0.5, -clockIncrement, 1.0, 100 } },
        { "an increment that is not a number", { 0.5, std::nan(""), 1.0, 100 } },
        { "a bound that is not a number", { 0.5, clockIncrement, std::nan(""), 100 } },
        { "an infinite value", { kInfinity, clockIncrement, kInfinity, 100 } },
    };
    for (const auto& c : cases)
        ExpectSameAsLoop(c.addition, c.name);
}

TEST(AddWhileBelow, MatchesTheLoopOverRandomPhasesIncrementsAndBounds)
{
    // Values over many binades (0 among them), increments of real clocks (samples per step from 16
    // to a million at each speed factor) and short dyadic ones that make ties, bounds of 1 and
    // others, counts up to a long step.
    std::mt19937_64 random(20260412);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr double kSpeedFactors[] = { 0.75, 1.0, 1.5, 2.0 };
    int failures = 0;
    for (int trial = 0; trial < 4000 && failures < 5; ++trial)
    {
        Addition a {};
        a.value = trial % 7 == 0 ? 0.0 : std::ldexp(unit(random), -static_cast<int>(random() % 48));
        if (trial % 3 == 0)
        {
            const auto oddMantissa = static_cast<double>((random() % (1u << 20)) | 1u);
            a.increment = std::ldexp(oddMantissa, -20 - static_cast<int>(random() % 40));
        }
        else
        {
            const double samplesPerStep = 16.0 * std::pow(62500.0, unit(random));
            a.increment = kSpeedFactors[random() % 4] / samplesPerStep;
        }
        a.bound = trial % 2 == 0 ? 1.0 : a.value + unit(random) * 4096.0 * a.increment;
        a.maxCount = static_cast<int>(random() % 20000);
        if (!ExpectSameAsLoop(a, "trial " + std::to_string(trial)))
            ++failures;
    }
}

} // namespace
} // namespace vantrix
