#include "soundgen/Sounds808Percussion.h"
#include "soundgen/Synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrix::soundgen
{
namespace
{

double RmsOf(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double PeakBetween(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double peak = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

TEST(Sounds808Percussion, RimAttackIsAFullScaleBurstThatEndsInSilence)
{
    const std::vector<float> attack = Rimshot808Attack();
    ASSERT_EQ(attack.size(), 161u);
    EXPECT_NEAR(PeakOf(attack), 1.0, 1e-6);
    EXPECT_EQ(attack.front(), 0.0f);
    EXPECT_EQ(attack.back(), 0.0f);
    // The crack is in its first millisecond.
    EXPECT_GT(PeakBetween(attack, 0, 44), 0.9);
}

TEST(Sounds808Percussion, CowBellPeaksEarlyAtFullScaleAndFallsSeventyDecibels)
{
    const std::vector<float> bell = CowBell808Recording();
    ASSERT_EQ(bell.size(), 66152u);
    EXPECT_NEAR(PeakOf(bell), 1.0, 1e-6);
    // Full scale within its first eighth, about 70 dB down at its end (before the last fade).
    EXPECT_NEAR(PeakBetween(bell, 0, bell.size() / 8), 1.0, 1e-6);
    const double endDb = 20.0 * std::log10(PeakBetween(bell, bell.size() - 1323, bell.size() - 441));
    EXPECT_LT(endDb, -64.0);
    EXPECT_GT(endDb, -76.0);
    EXPECT_EQ(bell.back(), 0.0f);
    // Its two oscillators: rising zero crossings in the first 50 ms between the lower one's rate
    // and a few times it.
    int rising = 0;
    for (std::size_t i = 1; i < 2205; ++i)
        if (bell[i - 1] <= 0.0f && bell[i] > 0.0f)
            ++rising;
    EXPECT_GT(rising / 0.05, 540.0);
    EXPECT_LT(rising / 0.05, 4000.0);
}

TEST(Sounds808Percussion, CymbalLoopIsSteadyBrightAndSeamless)
{
    const std::vector<float> loop = Cymbal808Loop();
    ASSERT_EQ(loop.size(), 63078u);
    EXPECT_NEAR(PeakOf(loop), 0.5, 1e-6);
    // Steady: every 100 ms stretch within 1.5 dB of the whole.
    const double whole = RmsOf(loop, 0, loop.size());
    for (std::size_t begin = 0; begin + 4410 <= loop.size(); begin += 4410)
        EXPECT_NEAR(20.0 * std::log10(RmsOf(loop, begin, begin + 4410) / whole), 0.0, 1.5) << begin;
    // Bright: thousands of zero crossings per second.
    const double crossingsPerSecond = CountZeroCrossings(loop) / (loop.size() / 44100.0);
    EXPECT_GT(crossingsPerSecond, 8000.0);
    // Seamless: the step from the last sample back to the first is an ordinary step of the loop,
    // within three times the typical (RMS) step.
    double stepEnergy = 0.0;
    for (std::size_t i = 1; i < loop.size(); ++i)
        stepEnergy += static_cast<double>(loop[i] - loop[i - 1]) * (loop[i] - loop[i - 1]);
    const double typicalStep = std::sqrt(stepEnergy / static_cast<double>(loop.size() - 1));
    EXPECT_LT(std::fabs(loop.front() - loop.back()), 3.0 * typicalStep);
}

} // namespace
} // namespace vantrix::soundgen
