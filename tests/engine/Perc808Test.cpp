#include "engine/voices/Perc808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** The constants of each type that the measurements check against. */
struct TypeCase
{
    int type;
    const char* name;
    double startHz;
    double endHz;
    double glidePerTick;
    double ampDecayPerTick;
    double noiseDecayPerTick; // 0: no noise
};

constexpr TypeCase kTypes[] = {
    { 0, "LT", 105.0, 100.0, 0.0002, 0.00027272728, 0.00022727273 },
    { 1, "LC", 235.0, 230.0, 0.0007, 0.00035, 0.0 },
    { 2, "MT", 162.0, 155.0, 0.0006, 0.0006, 0.00048 },
    { 3, "MC", 330.0, 322.0, 0.001, 0.0004, 0.0 },
    { 4, "HT", 228.0, 220.0, 0.00084, 0.0006, 0.0005 },
    { 5, "HC", 479.0, 474.2, 0.001, 0.0007, 0.0 },
};

/** The oscillator's calibration: a nominal frequency f sounds at 0.998113 f. */
constexpr double kCalibration = 0.000142207053469852 * 44100.0 / (2.0 * 3.14159265358979323846);

/** The pitch heard once the glide has settled: 0.8 x end frequency x tune factor x calibration,
    plus the coupled oscillator's slight sharpening at its step size. */
double SettledPitchHz(double endHz, double tuneFactor)
{
    const double w = endHz * 0.8 * tuneFactor * 0.000142207053469852;
    return 2.0 * std::asin(0.5 * w) * 44100.0 / (2.0 * 3.14159265358979323846);
}

struct Settings
{
    int type = 0;
    float tune = 0.0f;
    float decay = 1.0f;
    float level = 1.0f;
    float accent = 0.0f;
};

/** One hit on a fresh voice. Without noise the context's noise is never drawn and reads 0, which
    removes the toms' noise and leaves the oscillator alone. */
std::vector<float> RenderHit(const Settings& s, double rate, double seconds, int velocity = 1, bool withNoise = true)
{
    VoiceContext context;
    context.SetVoiceSampleRate(rate);
    Perc808 voice(context);
    voice.Trigger(velocity);
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    for (float& sample : out)
    {
        if (withNoise)
            context.AdvanceNoise();
        voice.SetLevel(s.level);
        voice.SetAccent(s.accent);
        voice.SetTune(s.tune);
        voice.SetDecay(s.decay);
        voice.SetType(s.type);
        float pair[2] = { 0.0f, 0.0f };
        voice.RenderInto(pair);
        sample = pair[0];
    }
    return out;
}

/** Five glide time constants after the hit the pitch is within 0.7 % of its end value's
    distance from the start, i.e. settled to better than 0.05 %. */
double SettledFromSeconds(const TypeCase& c)
{
    return 5.0 / (c.glidePerTick * 44100.0);
}

TEST(Perc808, SoundingPitchOfEveryTypeAtEveryRate)
{
    // At tune 0: LT 79.9, LC 183.7, MT 123.8, MC 257.1, HT 175.7, HC 378.7 Hz.
    for (const TypeCase& c : kTypes)
    {
        const double expected = SettledPitchHz(c.endHz, 1.0);
        EXPECT_NEAR(expected, 0.8 * c.endHz * kCalibration, 0.0003 * expected) << c.name;
        Settings s;
        s.type = c.type;
        for (double rate : kTestRates)
        {
            const double from = SettledFromSeconds(c);
            const std::vector<float> x = RenderHit(s, rate, from + 0.2, 1, false);
            EXPECT_NEAR(FrequencyByZeroCrossings(x, rate, from, from + 0.2), expected, 0.0005 * expected)
                << c.name << " at " << rate;
        }
    }
}

TEST(Perc808, TuneRaisesThePitchByUpToAThirdOfAnOctave)
{
    // Tune 1 is 2^(1/3) in 1/128-octave steps: 2^(42/128).
    const struct
    {
        float tune;
        double factor;
    } cases[] = { { 0.0f, 1.0 }, { 0.5f, std::exp2(21.0 / 128.0) }, { 1.0f, std::exp2(42.0 / 128.0) } };
    for (const auto& t : cases)
        for (int type : { 1, 4 })
        {
            const TypeCase& c = kTypes[type];
            Settings s;
            s.type = type;
            s.tune = t.tune;
            const double from = SettledFromSeconds(c);
            const std::vector<float> x = RenderHit(s, 44100.0, from + 0.2, 1, false);
            const double expected = SettledPitchHz(c.endHz, t.factor);
            EXPECT_NEAR(FrequencyByZeroCrossings(x, 44100.0, from, from + 0.2), expected, 0.0005 * expected)
                << c.name << " tune " << t.tune;
        }
}

TEST(Perc808, PitchGlidesFromTheStartFrequency)
{
    // Each half period's frequency follows 0.8 x (end + (start - end) e^(-t / tau)) x calibration.
    for (const TypeCase& c : kTypes)
    {
        Settings s;
        s.type = c.type;
        const std::vector<float> x = RenderHit(s, 44100.0, 0.1, 1, false);
        const double tauSeconds = -1.0 / (44100.0 * std::log(1.0 - c.glidePerTick));
        for (const TimedValue& p : HalfPeriodFrequencies(x, 44100.0, 0.01, 0.1))
        {
            const double glideHz = c.endHz + (c.startHz - c.endHz) * std::exp(-p.timeSeconds / tauSeconds);
            ASSERT_NEAR(p.value, 0.8 * glideHz * kCalibration, 0.004 * p.value) << c.name << " at " << p.timeSeconds;
        }
    }
}

TEST(Perc808, TonesFallAtTheirRateTimesTheDecayFactor)
{
    // After the 200-tick settle the envelope falls by decayFactor x ampDecay per tick, with
    // decayFactor = 2^(2 x (0.5 - decay)): 2 at decay 0, 1 at 0.5, 0.5 at 1.
    for (const TypeCase& c : kTypes)
        for (float decay : { 0.0f, 0.5f, 1.0f })
        {
            const double perTick = std::exp2(2.0 * (0.5 - decay)) * c.ampDecayPerTick;
            const double expectedDbPerSecond = 20.0 * std::log10(1.0 - perTick) * 44100.0;
            Settings s;
            s.type = c.type;
            s.decay = decay;
            for (double rate : kTestRates)
            {
                const std::vector<float> x = RenderHit(s, rate, 2.5, 1, false);
                const double slope = DecaySlopeDbPerSecond(HalfCyclePeakEnvelope(x, rate), 10.0, 50.0);
                EXPECT_NEAR(slope, expectedDbPerSecond, 0.02 * std::fabs(expectedDbPerSecond))
                    << c.name << " decay " << decay << " at " << rate;
            }
        }
}

TEST(Perc808, TomsAddNoiseThatFallsAtItsOwnRateAndCongasNone)
{
    for (const TypeCase& c : kTypes)
    {
        Settings s;
        s.type = c.type;
        s.decay = 0.5f;
        const std::vector<float> tone = RenderHit(s, 44100.0, 2.0, 1, false);
        const std::vector<float> noise = Difference(RenderHit(s, 44100.0, 2.0, 1, true), tone);
        if (c.noiseDecayPerTick == 0.0)
        {
            EXPECT_TRUE(IsExactlySilent(noise)) << c.name;
            continue;
        }
        // The noise is a low rumble under the tone: present, well below it.
        const double noiseRms = Rms(noise, 0, 44100);
        EXPECT_GT(noiseRms, 0.02 * Rms(tone, 0, 44100)) << c.name;
        EXPECT_LT(noiseRms, 0.3 * Rms(tone, 0, 44100)) << c.name;
        const double expected = 20.0 * std::log10(1.0 - c.noiseDecayPerTick) * 44100.0;
        const double slope = DecaySlopeDbPerSecond(EnergyDecayCurve(noise, 44100.0, 0.002), 10.0, 40.0);
        EXPECT_NEAR(slope, expected, 0.1 * std::fabs(expected)) << c.name;
    }
}

TEST(Perc808, SetTypeReturnsTheStartFrequencyAndSwitchingBackRestoresTheType)
{
    // Each part switches between its tom and its conga; going to the other type and back must
    // give exactly the sound of the type (the conga of MT writes a different output gain).
    for (int tom : { 0, 2, 4 })
    {
        Settings s;
        s.type = tom;
        const std::vector<float> direct = RenderHit(s, 44100.0, 0.3);

        VoiceContext context;
        Perc808 voice(context);
        EXPECT_FLOAT_EQ(voice.SetType(tom + 1), static_cast<float>(kTypes[tom + 1].startHz));
        EXPECT_FLOAT_EQ(voice.SetType(tom), static_cast<float>(kTypes[tom].startHz));
        EXPECT_EQ(voice.GetType(), tom);
        voice.Trigger(1);
        std::vector<float> switched(direct.size());
        for (float& sample : switched)
        {
            context.AdvanceNoise();
            voice.SetLevel(s.level);
            voice.SetAccent(s.accent);
            voice.SetTune(s.tune);
            voice.SetDecay(s.decay);
            voice.SetType(tom);
            float pair[2] = { 0.0f, 0.0f };
            voice.RenderInto(pair);
            sample = pair[0];
        }
        EXPECT_EQ(switched, direct) << tom;
    }
}

TEST(Perc808, AStrongHitRaisesStartPitchAndLevelByTheAccent)
{
    // Velocity 3 with accent 0.5: accent amount (3 - 1) x 0.5 = 1. The low tom then starts at
    // 105 + 20 = 125 Hz with both envelopes at 0.4 + 1.0, settling back towards 0.4.
    Settings s;
    s.type = 0;
    s.accent = 0.5f;
    const std::vector<float> plain = RenderHit(s, 44100.0, 0.5, 1, false);
    const std::vector<float> strong = RenderHit(s, 44100.0, 0.5, 3, false);

    const double tauSeconds = -1.0 / (44100.0 * std::log(1.0 - kTypes[0].glidePerTick));
    auto glideAt = [&](double startHz, double t) {
        return 0.8 * (100.0 + (startHz - 100.0) * std::exp(-t / tauSeconds)) * kCalibration;
    };
    for (const TimedValue& p : HalfPeriodFrequencies(strong, 44100.0, 0.004, 0.03))
        EXPECT_NEAR(p.value, glideAt(125.0, p.timeSeconds), 0.004 * p.value) << p.timeSeconds;
    for (const TimedValue& p : HalfPeriodFrequencies(plain, 44100.0, 0.004, 0.03))
        EXPECT_NEAR(p.value, glideAt(105.0, p.timeSeconds), 0.004 * p.value) << p.timeSeconds;

    // The level starts 1.4 / 0.4 = 3.5 times higher; the settle covers 1 % of the distance per
    // tick for 201 ticks, so the fall starts from 0.4 + 1.0 x 0.99^201 rather than from 0.4.
    const double startRatio = Peak(strong, 0, 441) / Peak(plain, 0, 441);
    EXPECT_NEAR(startRatio, 3.5, 0.35);
    const double laterRatio = RmsBetween(strong, 44100.0, 0.3, 0.5) / RmsBetween(plain, 44100.0, 0.3, 0.5);
    EXPECT_NEAR(laterRatio, (0.4 + std::pow(0.99, 201.0)) / 0.4, 0.03);

    // A plain hit ignores the accent; velocities beyond the strongest step act as the strongest.
    Settings loud = s;
    loud.accent = 1.0f;
    EXPECT_EQ(RenderHit(loud, 44100.0, 0.2, 1), RenderHit(Settings { 0, 0.0f, 1.0f, 1.0f, 0.0f }, 44100.0, 0.2, 1));
    EXPECT_EQ(RenderHit(loud, 44100.0, 0.2, 1000), RenderHit(loud, 44100.0, 0.2, Perc808::kMaxVelocity));
}

TEST(Perc808, LevelAndShapeAgreeAtEveryRate)
{
    for (const TypeCase& c : kTypes)
    {
        Settings s;
        s.type = c.type;
        s.decay = 0.3f;
        const std::vector<float> reference = RenderHit(s, 44100.0, 1.0, 1, false);
        const double referencePeak = Peak(reference);
        const double referenceRms = RmsBetween(reference, 44100.0, 0.0, 0.3);
        for (double rate : kTestRates)
        {
            const std::vector<float> x = RenderHit(s, rate, 1.0, 1, false);
            EXPECT_LT(RelativeError(Peak(x), referencePeak), 0.01) << c.name << " at " << rate;
            EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.3), referenceRms), 0.01) << c.name << " at " << rate;
        }
    }
}

TEST(Perc808, RetriggerRestartsPitchAndEnvelope)
{
    VoiceRig<Perc808> rig;
    auto setup = [](Perc808& v, std::size_t) {
        v.SetType(3);
        v.SetTune(0.0f);
        v.SetDecay(0.0f);
    };
    rig.voice.Trigger(1);
    const std::vector<float> first = rig.Render(0.3, setup);
    rig.voice.Trigger(1);
    const std::vector<float> second = rig.Render(0.3, setup);
    // Same start level and pitch as the first hit (the smoothing states carry over, so only
    // nearly the same at the very start).
    EXPECT_NEAR(Peak(second, 0, 441), Peak(first, 0, 441), 0.02 * Peak(first, 0, 441));
    EXPECT_GT(RmsBetween(second, 44100.0, 0.0, 0.02), 20.0 * RmsBetween(first, 44100.0, 0.28, 0.3));
}

} // namespace
} // namespace vantrix
