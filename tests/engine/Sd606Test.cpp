#include "engine/voices/Sd606.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** The oscillator runs 0.19 % below its nominal frequency. */
constexpr double kPitchScale = 0.000142207053469852 * 44100.0 / (2.0 * std::numbers::pi);

struct Settings
{
    float tune = 0.5f;
    float tone = 0.5f;
    float snappy = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Sd606& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetTone(s.tone);
        v.SetSnappy(s.snappy);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 0.5)
{
    VoiceRig<Sd606> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** The body's pitch envelope: up to 1 in 10 ticks, then falling by 0.002 per tick. */
double PitchEnvelopeAt(double seconds)
{
    const double ticks = seconds * 44100.0;
    return ticks < 10.0 ? ticks / 10.0 : std::pow(1.0 - 0.002, ticks - 10.0);
}

TEST(Sd606, BodyJumpsUpTowards450HzAndFallsBackTo215)
{
    // Snappy 0: the body alone. Its pitch is (215 + 235 x pitch envelope) x the tune factor.
    for (float tune : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.snappy = 0.0f;
        s.tune = tune;
        const std::vector<float> x = RenderHit(s);
        const double factor = std::exp2((tune - 0.5) * 0.5); // a quarter octave either way
        for (const TimedValue& p : HalfPeriodFrequencies(x, 44100.0, 0.0015, 0.04))
        {
            const double expected = (215.0 + 235.0 * PitchEnvelopeAt(p.timeSeconds)) * factor * kPitchScale;
            ASSERT_NEAR(p.value, expected, expected * 0.04) << "tune " << tune << " at " << p.timeSeconds;
        }
        const double settled = 215.0 * factor * kPitchScale;
        EXPECT_NEAR(FrequencyByZeroCrossings(x, 44100.0, 0.05, 0.12), settled, settled * 0.01) << tune;
    }
}

TEST(Sd606, SnappyAddsTheNoiseAndZeroLeavesTheBodyAlone)
{
    // With snappy 0 the noise does not reach the output at all: a voice whose noise stream is
    // somewhere else renders the very same samples.
    Settings s;
    s.snappy = 0.0f;
    const std::vector<float> body = RenderHit(s);
    VoiceRig<Sd606> shifted;
    for (int i = 0; i < 1000; ++i)
        shifted.context.AdvanceNoise();
    shifted.voice.Trigger(1);
    EXPECT_EQ(shifted.Render(0.5, Apply(s)), body);

    s.snappy = 1.0f;
    const std::vector<float> full = RenderHit(s);
    // The rattle outlasts the body: 100 ms in, it is most of the sound.
    EXPECT_GT(RmsBetween(full, 44100.0, 0.1, 0.15), 3.0 * RmsBetween(body, 44100.0, 0.1, 0.15));
    s.snappy = 0.5f;
    const std::vector<float> half = RenderHit(s);
    const double fullNoise = RmsBetween(Difference(full, body), 44100.0, 0.1, 0.15);
    const double halfNoise = RmsBetween(Difference(half, body), 44100.0, 0.1, 0.15);
    EXPECT_NEAR(fullNoise / halfNoise, 2.0, 0.05); // the clipper is nearly linear this late
}

TEST(Sd606, NoiseRisesForSevenAndAHalfMillisecondsAndToneSetsItsFall)
{
    // The noise envelope rises by 0.003 per tick (above 0.99 after 330 ticks, 7.5 ms), then falls
    // by 0.00075 x 2^((0.5 - tone) x 7/6) of its value per tick.
    for (float tone : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.tone = tone;
        VoiceRig<Sd606> rig;
        rig.voice.Trigger(1);
        std::vector<float> envelope;
        rig.Render(0.3, [&](Sd606& v, std::size_t i) {
            Apply(s)(v, i);
            envelope.push_back(v.GetNoiseEnvelope());
        });
        const auto peakAt = std::max_element(envelope.begin(), envelope.end()) - envelope.begin();
        EXPECT_NEAR(static_cast<double>(peakAt), 331.0, 1.0) << tone;
        const double fall = 0.00075 * std::exp2((0.5 - tone) * 7.0 / 6.0);
        const double measured = 1.0 - envelope[1331] / envelope[331];
        EXPECT_NEAR(measured, 1.0 - std::pow(1.0 - fall, 1000.0), 0.002) << tone;
    }
    // Heard: the higher tone rings longer.
    Settings shortTone;
    shortTone.tone = 0.0f;
    Settings longTone;
    longTone.tone = 1.0f;
    EXPECT_GT(RmsBetween(RenderHit(longTone), 44100.0, 0.1, 0.2),
              3.0 * RmsBetween(RenderHit(shortTone), 44100.0, 0.1, 0.2));
}

TEST(Sd606, AccentRaisesTheVoiceThreefoldAndTheNoiseByAHalfMore)
{
    Settings s;
    s.snappy = 0.0f;
    s.accent = 1.0f;
    // The body: exactly 2 x accent + 1 after the clipper.
    const double plainBody = RmsBetween(RenderHit(s, 44100.0, 1), 44100.0, 0.0, 0.1);
    EXPECT_NEAR(RmsBetween(RenderHit(s, 44100.0, 2), 44100.0, 0.0, 0.1) / plainBody, 3.0, 1e-4);
    // The noise late in the sound, where the clipper is linear: 3 x 1.5.
    s.snappy = 1.0f;
    s.tone = 1.0f;
    const double plain = RmsBetween(RenderHit(s, 44100.0, 1), 44100.0, 0.15, 0.3);
    EXPECT_NEAR(RmsBetween(RenderHit(s, 44100.0, 2), 44100.0, 0.15, 0.3) / plain, 4.5, 0.1);
}

TEST(Sd606, BodyAndNoiseAgreeAtEveryRate)
{
    Settings body;
    body.snappy = 0.0f;
    const std::vector<float> referenceBody = RenderHit(body);
    const double referencePitch = FrequencyByZeroCrossings(referenceBody, 44100.0, 0.05, 0.12);
    const double referenceBodyRms = RmsBetween(referenceBody, 44100.0, 0.0, 0.05);
    Settings noisy;
    noisy.snappy = 1.0f;
    noisy.tone = 1.0f;
    // Noise level and fall from several hits, so one stretch of noise does not decide.
    auto noiseStats = [&](double rate) {
        VoiceRig<Sd606> rig(rate);
        double early = 0.0;
        double late = 0.0;
        for (int hit = 0; hit < 8; ++hit)
        {
            rig.voice.Trigger(1);
            const std::vector<float> x = rig.Render(0.4, Apply(noisy));
            early += RmsBetween(x, rate, 0.05, 0.1);
            late += RmsBetween(x, rate, 0.2, 0.25);
        }
        return std::pair { early, late / early };
    };
    const auto reference = noiseStats(44100.0);
    for (double rate : kTestRates)
    {
        const std::vector<float> x = RenderHit(body, rate);
        EXPECT_LT(RelativeError(FrequencyByZeroCrossings(x, rate, 0.05, 0.12), referencePitch), 0.003) << rate;
        EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.05), referenceBodyRms), 0.01) << rate;
        const auto m = noiseStats(rate);
        EXPECT_LT(RelativeError(m.first, reference.first), 0.05) << rate;
        EXPECT_LT(RelativeError(m.second, reference.second), 0.05) << rate;
    }
}

} // namespace
} // namespace vantrix
