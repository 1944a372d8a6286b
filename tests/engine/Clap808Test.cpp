#include "engine/voices/Clap808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/EnsembleMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** The burst starts in seconds: 0, 488, 1025 and 1369 ticks after the hit. */
constexpr double kBurstSeconds[] = { 0.0, 488.0 / 44100.0, 1025.0 / 44100.0, 1369.0 / 44100.0 };
/** Hits averaged for a burst envelope, and how closely a burst start is found. */
constexpr int kHits = 200;
constexpr double kBurstToleranceSeconds = 0.00025;

void EngineSettings(Clap808& v, std::size_t)
{
    v.SetTune(0.5f);
    v.SetDecay(0.5f);
}

std::vector<float> RenderHit(double rate, double seconds, int velocity = 1, float accent = 0.0f, float tune = 0.5f)
{
    VoiceRig<Clap808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, [&](Clap808& v, std::size_t) {
        v.SetTune(tune);
        v.SetDecay(0.5f);
        v.SetAccent(accent);
    });
}

TEST(Clap808, BurstsStartAtTheirTimesAtEveryRate)
{
    // 0, 11.1, 23.2 and 31.0 ms after the hit, whatever the rate.
    for (double rate : kTestRates)
    {
        const std::vector<double> envelope = EnsembleRms<Clap808>(
            rate, kHits, 0.04, [](Clap808& v) { v.Trigger(1); }, EngineSettings);
        for (double burst : kBurstSeconds)
            EXPECT_NEAR(RiseStartSeconds(envelope, rate, burst), burst, kBurstToleranceSeconds)
                << burst << " at " << rate;
    }
}

TEST(Clap808, ARetriggerRestartsTheBurstSequence)
{
    // A second hit 15 ms after the first: its bursts come at 15, 26.1, 38.2 and 46.0 ms, and the
    // first hit's bursts at 23.2 and 31.0 ms never come (the sound is falling there).
    const double retrigger = 0.015;
    const double rate = 44100.0;
    const auto retriggerIndex = static_cast<std::size_t>(retrigger * rate);
    const std::vector<double> envelope = EnsembleRms<Clap808>(
        rate, kHits, 0.06, [](Clap808& v) { v.Trigger(1); },
        [&](Clap808& v, std::size_t i) {
            if (i == retriggerIndex)
                v.Trigger(1);
            EngineSettings(v, i);
        });
    for (double burst : kBurstSeconds)
        EXPECT_NEAR(RiseStartSeconds(envelope, rate, retrigger + burst), retrigger + burst, kBurstToleranceSeconds)
            << burst;
    for (double missing : { kBurstSeconds[2], kBurstSeconds[3] })
        EXPECT_LT(MeanBetween(envelope, rate, missing + 0.0003, missing + 0.0013),
                  MeanBetween(envelope, rate, missing - 0.001, missing))
            << missing;
}

TEST(Clap808, AStrongHitIsLouderByTheAccentPlusOneAndHasALongerTail)
{
    // Until the fourth burst both hits share their envelopes, so the strong one is exactly
    // (accent + 1) times the plain one; from then on its tail falls more slowly.
    const std::vector<float> plain = RenderHit(44100.0, 3.0, 1, 1.0f);
    const std::vector<float> strong = RenderHit(44100.0, 3.0, 2, 1.0f);
    for (std::size_t i = 0; i < 1369; ++i)
        ASSERT_EQ(strong[i], 2.0f * plain[i]) << i;
    const double plainT60 = TimeToFall(EnergyDecayCurve(plain, 44100.0, 0.002), 60.0);
    const double strongT60 = TimeToFall(EnergyDecayCurve(strong, 44100.0, 0.002), 60.0);
    EXPECT_GT(strongT60, 1.05 * plainT60);
    // A plain hit ignores the accent.
    EXPECT_EQ(RenderHit(44100.0, 0.2, 1, 1.0f), RenderHit(44100.0, 0.2, 1, 0.0f));
}

TEST(Clap808, TailAndLevelAgreeAtEveryRate)
{
    // The reverberant tail falls by 0.07 % per tick easing towards 0.002 %: the clap's energy is
    // 60 dB down after about two and a half seconds.
    const std::vector<float> reference = RenderHit(44100.0, 4.0);
    const double referenceT60 = TimeToFall(EnergyDecayCurve(reference, 44100.0, 0.002), 60.0);
    EXPECT_GT(referenceT60, 1.5);
    EXPECT_LT(referenceT60, 3.5);
    for (double rate : kTestRates)
    {
        const std::vector<float> x = RenderHit(rate, 4.0);
        EXPECT_LT(RelativeError(TimeToFall(EnergyDecayCurve(x, rate, 0.002), 60.0), referenceT60), 0.06) << rate;
    }

    auto ensemble = [](double rate) {
        return EnsembleRms<Clap808>(
            rate, kHits, 0.05, [](Clap808& v) { v.Trigger(1); }, EngineSettings);
    };
    const std::vector<double> referenceEnvelope = ensemble(44100.0);
    for (double rate : kTestRates)
    {
        const std::vector<double> envelope = ensemble(rate);
        for (double burst : kBurstSeconds)
            EXPECT_LT(RelativeError(MeanBetween(envelope, rate, burst, burst + 0.004),
                                    MeanBetween(referenceEnvelope, 44100.0, burst, burst + 0.004)),
                      0.06)
                << burst << " at " << rate;
    }
}

} // namespace
} // namespace vantrix
