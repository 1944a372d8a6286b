#include "engine/voices/Snare808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

struct Settings
{
    float tune = 0.5f;
    float tone = 0.5f;
    float snappy = 5.0f; // the engine passes "SD snappy" x 10
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Snare808& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetTone(s.tone);
        v.SetSnappy(s.snappy);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

/** One hit on a fresh voice and context. */
std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 0.6)
{
    VoiceRig<Snare808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** The two parts of a hit, separated: the output is linear in the snappy amount, so the same hit
    with snappy 0 is the body alone and the difference is the noise alone (the fresh contexts make
    the noise identical). */
struct Parts
{
    std::vector<float> body;
    std::vector<float> noise;
};

Parts RenderParts(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 0.6)
{
    Settings bodyOnly = s;
    bodyOnly.snappy = 0.0f;
    Parts parts;
    parts.body = RenderHit(bodyOnly, rate, velocity, seconds);
    parts.noise = Difference(RenderHit(s, rate, velocity, seconds), parts.body);
    return parts;
}

/** Noise statistics over several hits in a row on one voice, so that the level and decay are
    measured over different stretches of the noise rather than one chance realisation. */
struct NoiseMeasure
{
    double rms;        // over the first 50 ms of each hit
    double t60Seconds; // from the energy decay curve's slope between -5 and -35 dB
};

NoiseMeasure MeasureNoise(const Settings& s, double rate, int hits = 10)
{
    Settings bodyOnly = s;
    bodyOnly.snappy = 0.0f;
    VoiceRig<Snare808> withNoise(rate);
    VoiceRig<Snare808> without(rate);
    double energy = 0.0;
    double slope = 0.0;
    for (int hit = 0; hit < hits; ++hit)
    {
        withNoise.voice.Trigger(1);
        without.voice.Trigger(1);
        const std::vector<float> noise =
            Difference(withNoise.Render(0.6, Apply(s)), without.Render(0.6, Apply(bodyOnly)));
        const double rms = RmsBetween(noise, rate, 0.0, 0.05);
        energy += rms * rms;
        slope += DecaySlopeDbPerSecond(EnergyDecayCurve(noise, rate, 0.0005), 5.0, 35.0);
    }
    return { std::sqrt(energy / hits), -60.0 / (slope / hits) };
}

TEST(Snare808, TuneCrossfadesFromBodyAToBodyB)
{
    // Snappy 0 leaves the bodies alone: body A peaks at 0.50 and body B at 0.64, times the
    // output gain of 3; B is the higher tuning.
    Settings s;
    s.snappy = 0.0f;
    s.tune = 0.0f;
    const std::vector<float> a = RenderHit(s);
    s.tune = 1.0f;
    const std::vector<float> b = RenderHit(s);
    s.tune = 0.5f;
    const std::vector<float> mix = RenderHit(s);

    EXPECT_NEAR(Peak(a), 1.5, 0.01);
    EXPECT_NEAR(Peak(b), 1.92, 0.01);
    const double pitchA = FrequencyByAutocorrelation(a, 44100.0, 0.004, 0.03, 120.0, 320.0);
    const double pitchB = FrequencyByAutocorrelation(b, 44100.0, 0.004, 0.03, 120.0, 320.0);
    EXPECT_GT(pitchB, 1.15 * pitchA);
    EXPECT_GT(pitchA, 150.0);
    EXPECT_LT(pitchB, 300.0);
    // Halfway is the average of the two.
    for (std::size_t i = 0; i < mix.size(); i += 97)
        ASSERT_NEAR(mix[i], 0.5f * (a[i] + b[i]), 1e-5f) << i;
}

TEST(Snare808, BodyDiesAwayWithinItsTable)
{
    for (float tune : { 0.0f, 1.0f })
    {
        Settings s;
        s.snappy = 0.0f;
        s.tune = tune;
        const std::vector<float> body = RenderHit(s);
        const double t60 = TimeToFall(HalfCyclePeakEnvelope(body, 44100.0), 60.0);
        EXPECT_GT(t60, 0.02) << tune;
        EXPECT_LT(t60, 0.176 / 4.0 + 0.005) << tune;
        EXPECT_TRUE(IsExactlySilent(body, static_cast<std::size_t>(0.177 * 44100.0))) << tune; // past the table
    }
}

TEST(Snare808, SnappyScalesTheNoiseLinearlyAndZeroRemovesIt)
{
    Settings s;
    s.snappy = 10.0f;
    const double full = Rms(RenderParts(s).noise, 0, 44100);
    s.snappy = 5.0f;
    const double half = Rms(RenderParts(s).noise, 0, 44100);
    s.snappy = 0.0f;
    const Parts none = RenderParts(s);
    EXPECT_NEAR(full / half, 2.0, 1e-3);
    EXPECT_TRUE(IsExactlySilent(none.noise));
}

TEST(Snare808, NoiseAndBodyBalance)
{
    // At the middle settings body and noise are heard together in the first 20 ms, neither more
    // than 6 dB above the other; a strong hit lifts the noise by a further 0.6 x accent + 1.
    Settings s;
    const Parts plain = RenderParts(s);
    const double bodyRms = RmsBetween(plain.body, 44100.0, 0.0, 0.02);
    const double noiseRms = RmsBetween(plain.noise, 44100.0, 0.0, 0.02);
    EXPECT_GT(noiseRms, 0.5 * bodyRms);
    EXPECT_LT(noiseRms, 2.0 * bodyRms);
    // After the body has died the rattle is what remains.
    EXPECT_GT(RmsBetween(plain.noise, 44100.0, 0.05, 0.1), 10.0 * RmsBetween(plain.body, 44100.0, 0.05, 0.1));

    s.accent = 0.5f;
    const Parts strong = RenderParts(s, 44100.0, 2);
    const double bodyGain = Rms(strong.body, 0, 44100) / Rms(plain.body, 0, 44100);
    const double noiseGain = Rms(strong.noise, 0, 44100) / Rms(plain.noise, 0, 44100);
    EXPECT_NEAR(bodyGain, 2.0 * 0.5 + 1.0, 1e-3);
    EXPECT_NEAR(noiseGain, (2.0 * 0.5 + 1.0) * (0.6 * 0.5 + 1.0), 1e-3);
}

TEST(Snare808, APlainHitIgnoresTheAccent)
{
    Settings quiet;
    Settings accented;
    accented.accent = 1.0f;
    EXPECT_EQ(RenderHit(quiet), RenderHit(accented));
}

TEST(Snare808, NoiseRisesForAboutFourAndAHalfMilliseconds)
{
    // The attack adds 0.005 per tick up to 0.99: 199 ticks.
    Settings s;
    s.tone = 1.0f;
    const std::vector<float> noise = RenderParts(s).noise;
    const std::vector<TimedValue> envelope = RmsEnvelope(noise, 44100.0, 0.0015);
    const double early = RmsBetween(noise, 44100.0, 0.0, 0.0015);
    const double atPeak = RmsBetween(noise, 44100.0, 0.0045, 0.0075);
    EXPECT_LT(early, 0.5 * atPeak);
    EXPECT_GT(TimeToFall(envelope, 3.0), 0.0045);
}

TEST(Snare808, NoiseDecayFollowsTheTone)
{
    // The envelope falls by 0.0007 x 0.75 x (2^(1 - tone))^2 of its value per 44.1 kHz tick:
    // -60 dB after ln(1000) / -ln(1 - c) ticks.
    for (float tone : { 0.0f, 0.5f, 1.0f })
    {
        const double g = std::exp2(1.0 - tone);
        const double c = 0.0007 * 0.75 * g * g;
        const double expected = std::log(1000.0) / -std::log(1.0 - c) / 44100.0;
        Settings s;
        s.tone = tone;
        const NoiseMeasure m = MeasureNoise(s, 44100.0);
        EXPECT_NEAR(m.t60Seconds, expected, expected * 0.03) << "tone " << tone;
    }
}

TEST(Snare808, ToneBodyAndNoiseAgreeAtEveryRate)
{
    for (float tone : { 0.0f, 1.0f })
    {
        Settings s;
        s.tone = tone;
        const NoiseMeasure reference = MeasureNoise(s, 44100.0);
        const Parts referenceParts = RenderParts(s);
        const double referenceBodyT60 = TimeToFall(HalfCyclePeakEnvelope(referenceParts.body, 44100.0), 60.0);
        for (double rate : kTestRates)
        {
            const NoiseMeasure m = MeasureNoise(s, rate);
            EXPECT_LT(RelativeError(m.t60Seconds, reference.t60Seconds), 0.03) << rate << " tone " << tone;
            EXPECT_LT(RelativeError(m.rms, reference.rms), 0.03) << rate << " tone " << tone;

            const Parts parts = RenderParts(s, rate);
            EXPECT_LT(RelativeError(Peak(parts.body), Peak(referenceParts.body)), 0.02) << rate;
            EXPECT_LT(RelativeError(RmsBetween(parts.body, rate, 0.0, 0.05),
                                    RmsBetween(referenceParts.body, 44100.0, 0.0, 0.05)),
                      0.01)
                << rate;
            const double bodyT60 = TimeToFall(HalfCyclePeakEnvelope(parts.body, rate), 60.0);
            EXPECT_LT(RelativeError(bodyT60, referenceBodyT60), 0.03) << rate;
            EXPECT_LT(RelativeError(FrequencyByZeroCrossings(parts.body, rate, 0.006, 0.03),
                                    FrequencyByZeroCrossings(referenceParts.body, 44100.0, 0.006, 0.03)),
                      0.005)
                << rate;
        }
    }
}

TEST(Snare808, ExactlySilentOnceIdleTwoSecondsAfterTheHit)
{
    for (double rate : kTestRates)
    {
        Settings s;
        s.tone = 1.0f;
        VoiceRig<Snare808> rig(rate);
        rig.voice.Trigger(2);
        const std::vector<float> x = rig.Render(2.1, Apply(s));
        EXPECT_FALSE(IsExactlySilent(x, static_cast<std::size_t>(1.99 * rate), static_cast<std::size_t>(2.0 * rate)))
            << rate;
        // Idle from the first sample after the 88200th tick.
        const auto lastTickSample = static_cast<std::size_t>(std::ceil(88201.0 * rate / 44100.0));
        EXPECT_TRUE(IsExactlySilent(x, lastTickSample + 1)) << rate;
        EXPECT_FALSE(rig.voice.IsActive()) << rate;
    }
}

TEST(Snare808, ExtremeSettingsStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : { nan, inf, -inf, -100.0f, 100.0f, 1e30f })
        for (double rate : { 8000.0, 192000.0 })
        {
            VoiceRig<Snare808> rig(rate);
            rig.voice.Trigger(2);
            const std::vector<float> x = rig.Render(0.3, [&](Snare808& v, std::size_t) {
                v.SetTune(value);
                v.SetTone(value);
                v.SetSnappy(value);
                v.SetDecay(value);
                v.SetAccent(value);
                v.SetLevel(value);
            });
            for (float sample : x)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            rig.voice.Trigger(1);
            const std::vector<float> y = rig.Render(0.1, Apply(Settings {}));
            for (float sample : y)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            EXPECT_GT(Peak(y), 0.5);
        }
}

} // namespace
} // namespace vantrix
