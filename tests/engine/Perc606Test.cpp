#include "engine/voices/Perc606.h"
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
    int type = Perc606::kLowTom;
    float tune = 0.5f;
    float decay = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Perc606& v, std::size_t) {
        v.SetLevel(s.level);
        v.SetDecay(s.decay);
        v.SetType(s.type);
        v.SetTune(s.tune);
        v.SetAccent(s.accent);
    };
}

std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 0.6)
{
    VoiceRig<Perc606> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** A tom on a context whose noise is never advanced (it stays 0): the tone and the attack alone,
    so pitch and decay can be read without the noise layer's jitter. */
struct NoiselessRig
{
    explicit NoiselessRig(double rate = 44100.0) { context.SetVoiceSampleRate(rate); }

    std::vector<float> Render(const Settings& s, double seconds)
    {
        std::vector<float> out(static_cast<std::size_t>(seconds * context.VoiceSampleRate()));
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            Apply(s)(voice, i);
            float pair[2] = { 0.0f, 0.0f };
            out[i] = voice.RenderInto(pair);
        }
        return out;
    }

    VoiceContext context;
    Perc606 voice { context };
};

std::vector<float> RenderTone(const Settings& s, double rate = 44100.0, double seconds = 0.6)
{
    NoiselessRig rig(rate);
    rig.voice.Trigger(1);
    return rig.Render(s, seconds);
}

/** Settled pitch: late enough that the glide has ended (its distance is below 0.0003 %). */
double SettledPitch(const std::vector<float>& x, double rate)
{
    return FrequencyByZeroCrossings(x, rate, 0.2, 0.4);
}

TEST(Perc606, TomsSettleOnTheirPitchesTimesTheTuneFactor)
{
    struct Case
    {
        int type;
        float tune;
        double hz;
    };
    for (const Case c : { Case { Perc606::kLowTom, 0.5f, 141.0 }, Case { Perc606::kHighTom, 0.5f, 200.0 },
                          Case { Perc606::kLowTom, 0.75f, 282.0 }, Case { Perc606::kHighTom, 0.25f, 100.0 },
                          Case { Perc606::kLowTom, 0.0f, 141.0 * 0.25 } }) // two octaves down
    {
        Settings s;
        s.type = c.type;
        s.tune = c.tune;
        const double expected = c.hz * kPitchScale;
        EXPECT_NEAR(SettledPitch(RenderTone(s), 44100.0), expected, expected * 0.001) << c.type << " tune " << c.tune;
    }
}

TEST(Perc606, PitchGlidesDownFromTheStartPitch)
{
    // The frequency is end + (start - end) x a glide that jumps to 1 at the first tick and
    // falls by 0.001 of itself per tick. Checked half period by half period after the attack.
    struct Case
    {
        int type;
        double startHz;
        double endHz;
    };
    for (const Case c : { Case { Perc606::kLowTom, 196.0, 141.0 }, Case { Perc606::kHighTom, 210.0, 200.0 } })
    {
        Settings s;
        s.type = c.type;
        const std::vector<float> x = RenderTone(s);
        const std::vector<TimedValue> halfPeriods = HalfPeriodFrequencies(x, 44100.0, 0.008, 0.1);
        ASSERT_GT(halfPeriods.size(), 20u);
        for (const TimedValue& p : halfPeriods)
        {
            const double expected =
                (c.endHz + (c.startHz - c.endHz) * std::pow(0.999, p.timeSeconds * 44100.0)) * kPitchScale;
            ASSERT_NEAR(p.value, expected, expected * 0.01) << c.type << " at " << p.timeSeconds;
        }
    }
}

TEST(Perc606, DecayScalesTheFallWithinTheGainCurvesLimits)
{
    // The amplitude envelope falls by the type's rate x d per tick, d from the gain curve:
    // 2^3 and 2^-3 are held at about 3.98 and 0.25.
    struct Case
    {
        int type;
        float decay;
        double d;
    };
    for (const Case c :
         { Case { Perc606::kLowTom, 0.5f, 1.0 }, Case { Perc606::kLowTom, 0.0f, std::exp2(255.0 / 128.0) },
           Case { Perc606::kLowTom, 1.0f, 0.25 }, Case { Perc606::kHighTom, 0.5f, 1.0 } })
    {
        Settings s;
        s.type = c.type;
        s.decay = c.decay;
        const std::vector<float> x = RenderTone(s, 44100.0, 2.5);
        const double fall = (c.type == Perc606::kLowTom ? 0.0003 : 0.0004) * c.d;
        const double expected = 20.0 * std::log10(1.0 - fall) * 44100.0;
        // From 10 dB below the peak (past the attack) over the next 30 dB.
        const double slope = DecaySlopeDbPerSecond(HalfCyclePeakEnvelope(x, 44100.0), 10.0, 40.0);
        EXPECT_NEAR(slope, expected, std::fabs(expected) * 0.01) << c.type << " decay " << c.decay;
    }
}

TEST(Perc606, TypeSwitchesPitchAtOnceAlsoWhileSounding)
{
    Settings s;
    VoiceRig<Perc606> rig;
    rig.voice.Trigger(1);
    rig.Render(0.1, Apply(s));
    s.type = Perc606::kHighTom;
    const std::vector<float> after = rig.Render(0.4, Apply(s));
    // Measured where the tone still stands well above the noise layer.
    EXPECT_NEAR(FrequencyByZeroCrossings(after, 44100.0, 0.05, 0.15), 200.0 * kPitchScale, 200.0 * kPitchScale * 0.005);
    EXPECT_EQ(rig.voice.GetType(), Perc606::kHighTom);
    EXPECT_EQ(rig.voice.GetStartFrequency(), 210.0f);
    // Other values only store the type.
    rig.voice.SetType(7);
    EXPECT_EQ(rig.voice.GetType(), 7);
    EXPECT_EQ(rig.voice.GetEndFrequency(), 200.0f);
}

TEST(Perc606, AStrongHitIsFourTimesTheAccentPlusOneLouder)
{
    for (int type : { Perc606::kLowTom, Perc606::kHighTom })
        for (float accent : { 0.5f, 1.0f })
        {
            Settings s;
            s.type = type;
            s.accent = accent;
            const double plain = RmsBetween(RenderHit(s, 44100.0, 1), 44100.0, 0.0, 0.3);
            const double strong = RmsBetween(RenderHit(s, 44100.0, 2), 44100.0, 0.0, 0.3);
            EXPECT_NEAR(strong / plain, 4.0 * accent + 1.0, 1e-3) << type << " accent " << accent;
        }
}

TEST(Perc606, ARetriggerGlidesFromWhereTheOutputStoodOverTenTicks)
{
    // A retriggered tom and a fresh one aim at the same sound; the retriggered output starts from
    // where the old sound stood and closes the gap by the fade (0.1, 0.2, ... per tick), so from
    // the tenth tick on the two are the same.
    Settings s;
    NoiselessRig retriggered;
    retriggered.voice.Trigger(1);
    const float last = retriggered.Render(s, 0.0503).back();
    ASSERT_GT(std::fabs(last), 0.05f);
    retriggered.voice.Trigger(1);
    NoiselessRig fresh;
    fresh.voice.Trigger(1);
    const std::vector<float> gap = Difference(retriggered.Render(s, 0.01), fresh.Render(s, 0.01));

    float expected = last;
    for (std::size_t tick = 0; tick < 12; ++tick)
    {
        expected *= 1.0f - std::min(0.1f * static_cast<float>(tick + 1), 1.0f);
        EXPECT_NEAR(gap[tick], expected, 1e-5f) << tick;
    }
    EXPECT_LT(Peak(gap, 10), 1e-6);

    // At 96 kHz the glide takes the same time: about a tenth of the gap closed per 44.1 kHz tick.
    NoiselessRig high(96000.0);
    high.voice.Trigger(1);
    const float highLast = high.Render(s, 0.0503).back();
    high.voice.Trigger(1);
    const std::vector<float> glide = high.Render(s, 0.01);
    EXPECT_NEAR(glide[0], highLast, 0.1f * std::fabs(highLast)); // still near the old sound
    NoiselessRig highFresh(96000.0);
    highFresh.voice.Trigger(1);
    const std::vector<float> highGap = Difference(glide, highFresh.Render(s, 0.01));
    EXPECT_GT(std::fabs(highGap[9]), 0.1f * std::fabs(highLast)); // 4 ticks in: still gliding
    EXPECT_LT(Peak(highGap, 26), 0.02 * std::fabs(highLast));     // 12 ticks in: arrived
}

TEST(Perc606, PitchDecayAndLevelAgreeAtEveryRate)
{
    for (int type : { Perc606::kLowTom, Perc606::kHighTom })
    {
        Settings s;
        s.type = type;
        const std::vector<float> reference = RenderTone(s, 44100.0, 1.0);
        const double referencePitch = SettledPitch(reference, 44100.0);
        const double referenceSlope = DecaySlopeDbPerSecond(HalfCyclePeakEnvelope(reference, 44100.0), 10.0, 40.0);
        const double referenceAttack = RmsBetween(reference, 44100.0, 0.0, 0.006);
        const double referenceRms = RmsBetween(RenderHit(s), 44100.0, 0.0, 0.1);
        for (double rate : kTestRates)
        {
            const std::vector<float> x = RenderTone(s, rate, 1.0);
            EXPECT_LT(RelativeError(SettledPitch(x, rate), referencePitch), 0.001) << rate;
            EXPECT_LT(RelativeError(DecaySlopeDbPerSecond(HalfCyclePeakEnvelope(x, rate), 10.0, 40.0), referenceSlope),
                      0.01)
                << rate;
            EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.006), referenceAttack), 0.03)
                << rate; // the stick attack
            EXPECT_LT(RelativeError(RmsBetween(RenderHit(s, rate), rate, 0.0, 0.1), referenceRms), 0.02) << rate;
        }
    }
}

} // namespace
} // namespace vantrix
