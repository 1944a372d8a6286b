#include "soundgen/Sounds606.h"
#include "soundgen/Synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace vantrix::soundgen
{
namespace
{

TEST(Sounds606, ClickAndTomAttacksHaveTheirLengthsPeaksAndSilentEnds)
{
    struct Case
    {
        std::vector<float> (*make)();
        std::size_t length;
        double peak;
    };
    for (const Case& c : { Case { &BassDrum606Click, 832, 0.60 }, Case { &LowTom606Attack, 278, 1.0 },
                           Case { &HighTom606Attack, 243, 1.0 } })
    {
        const std::vector<float> x = c.make();
        ASSERT_EQ(x.size(), c.length);
        EXPECT_NEAR(PeakOf(x), c.peak, 1e-6);
        EXPECT_EQ(x.front(), 0.0f); // soft onset from silence
        EXPECT_EQ(x.back(), 0.0f);  // and back to it, so the end of the table is seamless
        // A transient: the energy sits in the first third.
        double early = 0.0;
        double total = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            total += static_cast<double>(x[i]) * x[i];
            if (i < x.size() / 3)
                early += static_cast<double>(x[i]) * x[i];
        }
        EXPECT_GT(early, 0.8 * total) << c.length;
    }
}

TEST(Sounds606, TomAttacksAtFullScaleReachTheLargest16BitValue)
{
    // The voices convert with value x 32767 truncated: a peak of exactly 1.0 gives 32767.
    for (const std::vector<float>& x : { LowTom606Attack(), HighTom606Attack() })
    {
        double peak = 0.0;
        for (float s : x)
            peak = std::max(peak, std::fabs(static_cast<double>(s)));
        EXPECT_EQ(static_cast<int>(peak * 32767.0), 32767);
    }
}

/** Mean frequency of a periodic table from its rising zero crossings, wrapping at the end. */
double LoopFrequency(const std::vector<float>& x)
{
    int rising = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const float previous = x[(i + x.size() - 1) % x.size()];
        if (previous < 0.0f && x[i] >= 0.0f)
            ++rising;
    }
    return rising * 44100.0 / static_cast<double>(x.size());
}

TEST(Sounds606, MetallicLoopsArePitchedSquaresThatJoinSeamlessly)
{
    double sumOfPeaks = 0.0;
    for (int i = 0; i < kMetal606LoopCount; ++i)
    {
        const std::vector<float> x = Metal606Loop(i);
        const LoopShape shape = Metal606LoopShape(i);
        ASSERT_EQ(static_cast<int>(x.size()), shape.length) << i;
        EXPECT_GE(shape.length, 600) << i;
        EXPECT_LE(shape.length, 2048) << i;
        EXPECT_NEAR(PeakOf(x), 0.20, 1e-6) << i;
        sumOfPeaks += PeakOf(x);

        const double hz = LoopFrequency(x);
        EXPECT_NEAR(hz, shape.periods * 44100.0 / shape.length, 1e-9) << i;
        EXPECT_NEAR(hz, kMetal606LoopHz[i], kMetal606LoopHz[i] * 0.005) << i;

        // Seamless: the step from the last sample back to the first is no larger than the
        // largest step inside the table.
        double largestStep = 0.0;
        for (std::size_t j = 1; j < x.size(); ++j)
            largestStep = std::max(largestStep, std::fabs(static_cast<double>(x[j]) - x[j - 1]));
        EXPECT_LE(std::fabs(static_cast<double>(x.front()) - x.back()), largestStep * 1.0001) << i;

        // A square: it spends most of its time near its plateaus.
        int nearPlateau = 0;
        for (float s : x)
            if (std::fabs(s) > 0.5 * 0.20)
                ++nearPlateau;
        EXPECT_GT(nearPlateau, static_cast<int>(0.8 * x.size())) << i;
    }
    EXPECT_LE(sumOfPeaks, 1.2 + 1e-6); // the six together stay near full scale
}

} // namespace
} // namespace vantrix::soundgen
