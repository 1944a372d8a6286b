/*
 * Checks the Maracas808 voice against its designed envelope and levels: the rise and fall times
 * measured on an ensemble RMS envelope at each test rate, the exact scaling of a velocity-2 hit by
 * the accent, and an equal mean level across rates. RenderHit builds a fresh rig for each call, so
 * two calls with equal arguments give equal samples, which the exact comparisons below rely on.
 */
#include "engine/voices/Maracas808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/EnsembleMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

std::vector<float> RenderHit(double rate, double seconds, int velocity = 1, float accent = 0.0f)
{
    VoiceRig<Maracas808> rig(rate);
    rig.voice.Trigger(velocity);
    // The accent is set from inside the render callback rather than once before rendering.
    return rig.Render(seconds, [&](Maracas808& v, std::size_t) { v.SetAccent(accent); });
}

TEST(Maracas808, RiseAndFallKeepTheirTimesAtEveryRate)
{
    // The envelope rises by 0.0009 per tick to its peak after 1100 ticks (24.9 ms), then falls by
    // 0.4 % per tick: 60 dB in 39 ms.
    const double expectedPeakSeconds = 1100.0 / 44100.0;
    // log10(0.996) is about -0.00174, so each tick loses about 0.0348 dB. Times 44100 ticks, that
    // is roughly -1535 dB/s at the reference rate.
    const double expectedDbPerSecond = 20.0 * std::log10(1.0 - 0.004) * 44100.0;
    for (double rate : kTestRates)
    {
        const std::vector<double> envelope = EnsembleRms<Maracas808>(
            rate, 100, 0.12, [](Maracas808& v) { v.Trigger(1); }, [](Maracas808&, std::size_t) {});
        // The peak of the envelope, smoothed over 2 ms.
        double bestMean = 0.0;
        double bestTime = 0.0;
        // Scans 15 to 35 ms in 0.2 ms steps, averaging the envelope over ±1 ms around each point
        // so that one noisy sample cannot decide the peak. The expected 24.9 ms lies well inside
        // this range.
        for (double t = 0.015; t < 0.035; t += 0.0002)
        {
            const double mean = MeanBetween(envelope, rate, t - 0.001, t + 0.001);
            if (mean > bestMean)
            {
                bestMean = mean;
                bestTime = t;
            }
        }
        EXPECT_NEAR(bestTime, expectedPeakSeconds, 0.0015) << rate;

        std::vector<TimedValue> points;
        for (std::size_t i = 0; i < envelope.size(); ++i)
            points.push_back({ static_cast<double>(i) / rate, envelope[i] });
        EXPECT_NEAR(DecaySlopeDbPerSecond(points, 6.0, 40.0), expectedDbPerSecond,
                    0.05 * std::fabs(expectedDbPerSecond))
            << rate;
    }
}

TEST(Maracas808, AStrongHitIsLouderByHalfTheAccentPlusOne)
{
    for (float accent : { 0.5f, 1.0f })
    {
        const std::vector<float> plain = RenderHit(44100.0, 0.2, 1, accent);
        const std::vector<float> strong = RenderHit(44100.0, 0.2, 2, accent);
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_FLOAT_EQ(strong[i], (0.5f * accent + 1.0f) * plain[i]) << i;
        // A plain hit ignores the accent entirely: its samples equal those rendered with accent 0.
        EXPECT_EQ(RenderHit(44100.0, 0.2, 1, accent), RenderHit(44100.0, 0.2, 1, 0.0f));
    }
}

TEST(Maracas808, LevelAgreesAtEveryRate)
{
    const std::vector<double> reference = EnsembleRms<Maracas808>(
        44100.0, 50, 0.08, [](Maracas808& v) { v.Trigger(1); }, [](Maracas808&, std::size_t) {});
    const double referenceMean = MeanBetween(reference, 44100.0, 0.0, 0.08);
    // Guards the relative comparison below, since a near-silent reference would let any rate pass.
    EXPECT_GT(referenceMean, 0.2);
    for (double rate : kTestRates)
    {
        const std::vector<double> envelope = EnsembleRms<Maracas808>(
            rate, 50, 0.08, [](Maracas808& v) { v.Trigger(1); }, [](Maracas808&, std::size_t) {});
        EXPECT_LT(RelativeError(MeanBetween(envelope, rate, 0.0, 0.08), referenceMean), 0.05) << rate;
    }
}

} // namespace
} // namespace vantrix
