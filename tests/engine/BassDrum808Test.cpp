#include "engine/voices/BassDrum808.h"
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

/** The pitch glide as heard: start frequency, settled frequency and time constant. */
struct Glide
{
    double startHz;
    double settledHz;
    double tauSeconds;
};

/** Measures the glide of a hit that starts at time 0 and rings for at least a second. The
    settled frequency comes from 0.5..1 s; the start and time constant from an exponential fit of
    the half-period frequencies between the end of the click (7 ms) and 80 ms. */
Glide MeasureGlide(const std::vector<float>& x, double rate)
{
    Glide glide {};
    glide.settledHz = FrequencyByZeroCrossings(x, rate, 0.5, 1.0);
    const std::vector<TimedValue> points = HalfPeriodFrequencies(x, rate, 0.007, 0.08);
    double n = 0.0, st = 0.0, sy = 0.0, stt = 0.0, sty = 0.0;
    for (const TimedValue& p : points)
    {
        const double y = std::log(p.value - glide.settledHz);
        n += 1.0;
        st += p.timeSeconds;
        sy += y;
        stt += p.timeSeconds * p.timeSeconds;
        sty += p.timeSeconds * y;
    }
    const double slope = (n * sty - st * sy) / (n * stt - st * st);
    const double intercept = (sy - slope * st) / n;
    glide.startHz = glide.settledHz + std::exp(intercept);
    glide.tauSeconds = -1.0 / slope;
    return glide;
}

struct Settings
{
    float tune = 0.5f;
    float tone = 0.0f;
    float decay = 1.0f;
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](BassDrum808& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetTone(s.tone);
        v.SetDecay(s.decay);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

/** Plays the very first hit for one sample, so the hit that follows is an ordinary one. */
void WarmUp(VoiceRig<BassDrum808>& rig, const Settings& s)
{
    rig.voice.Trigger(1);
    rig.Render(1.0 / rig.Rate(), Apply(s));
}

std::vector<float> RenderHit(VoiceRig<BassDrum808>& rig, const Settings& s, int velocity, double seconds)
{
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** The designed glide: 65 Hz falling towards 48 Hz covering 0.0005221281 of the distance per
    44.1 kHz sample. */
const double kGlideTauSeconds = -1.0 / (44100.0 * std::log(1.0 - 0.0005221281));

TEST(BassDrum808, PitchStartsAt65AndSettlesAt48HzTimesTheTuneFactor)
{
    // "BD tuning" 0..1 and beyond it, as the part's pitch offset adds octaves.
    for (float tune : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f })
    {
        Settings s;
        s.tune = tune;
        VoiceRig<BassDrum808> rig;
        WarmUp(rig, s);
        const Glide glide = MeasureGlide(RenderHit(rig, s, 1, 1.2), rig.Rate());
        const double factor = std::exp2(tune - 0.5);
        // The period skew moves single periods by 0.15 %; averaged, the settled pitch is exact.
        EXPECT_NEAR(glide.settledHz, 48.0 * factor, 48.0 * factor * 0.003) << "tune " << tune;
        EXPECT_NEAR(glide.startHz, 65.0 * factor, 65.0 * factor * 0.01) << "tune " << tune;
        EXPECT_NEAR(glide.tauSeconds, kGlideTauSeconds, kGlideTauSeconds * 0.03) << "tune " << tune;
    }
}

TEST(BassDrum808, TheFirstHitEverStartsAt85Hz)
{
    Settings s;
    VoiceRig<BassDrum808> rig;
    const Glide first = MeasureGlide(RenderHit(rig, s, 1, 1.2), rig.Rate());
    EXPECT_NEAR(first.startHz, 85.0, 85.0 * 0.01);
    EXPECT_NEAR(first.settledHz, 48.0, 48.0 * 0.003);
    const Glide second = MeasureGlide(RenderHit(rig, s, 1, 1.2), rig.Rate());
    EXPECT_NEAR(second.startHz, 65.0, 65.0 * 0.01);
}

/** Time from the hit to -60 and -20 dB below the peak, from the half-cycle peaks. */
struct DecayTimes
{
    double t20;
    double t60;
};

DecayTimes MeasureDecay(const std::vector<float>& x, double rate)
{
    const std::vector<TimedValue> envelope = HalfCyclePeakEnvelope(x, rate);
    return { TimeToFall(envelope, 20.0), TimeToFall(envelope, 60.0) };
}

TEST(BassDrum808, DecayFallsTenfoldPerDecaySpan)
{
    // The envelope falls by 20 dB in (1 - d) x 0.1 + d seconds: -60 dB about three spans after
    // the hit (a little earlier, as the click lifts the peak slightly above the tone's).
    struct Case
    {
        float decay;
        double spanSeconds;
    };
    for (const Case c : { Case { 0.0f, 0.1 }, Case { 0.5f, 0.55 }, Case { 1.0f, 1.0 } })
    {
        Settings s;
        s.decay = c.decay;
        VoiceRig<BassDrum808> rig;
        WarmUp(rig, s);
        const DecayTimes d = MeasureDecay(RenderHit(rig, s, 1, 4.0), rig.Rate());
        EXPECT_NEAR(d.t60, 3.0 * c.spanSeconds, 3.0 * c.spanSeconds * 0.03) << "decay " << c.decay;
        EXPECT_NEAR(d.t60 - d.t20, 2.0 * c.spanSeconds, 2.0 * c.spanSeconds * 0.01) << "decay " << c.decay;
    }
}

TEST(BassDrum808, StrongHitsAreRaisedByTwiceTheAccentPlusOne)
{
    for (float accent : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.accent = accent;
        VoiceRig<BassDrum808> plainRig;
        VoiceRig<BassDrum808> strongRig;
        WarmUp(plainRig, s);
        WarmUp(strongRig, s);
        const double plain = RmsBetween(RenderHit(plainRig, s, 1, 0.3), 44100.0, 0.0, 0.3);
        const double strong = RmsBetween(RenderHit(strongRig, s, 2, 0.3), 44100.0, 0.0, 0.3);
        EXPECT_NEAR(strong / plain, 2.0 * accent + 1.0, 1e-3) << "accent " << accent;
    }
}

TEST(BassDrum808, APlainHitIgnoresTheAccent)
{
    Settings quiet;
    Settings accented;
    accented.accent = 1.0f;
    VoiceRig<BassDrum808> a;
    VoiceRig<BassDrum808> b;
    EXPECT_EQ(RenderHit(a, quiet, 1, 0.3), RenderHit(b, accented, 1, 0.3));
}

TEST(BassDrum808, HitGainRecoversNinetyTwoPercentTowardsOneAtEachHit)
{
    // Plain hit (gain 1), then with accent 0.5: strong (2.0), strong (1.08 x 2 = 2.16), plain
    // (2.16 + (1 - 2.16) x 0.92 = 1.0928). Each hit has a second to die away (decay 0).
    Settings s;
    s.decay = 0.0f;
    s.accent = 0.5f;
    VoiceRig<BassDrum808> rig;
    WarmUp(rig, s);
    rig.Render(1.0, Apply(s)); // let the warm-up's envelope die, so the reference starts from 0
    auto level = [&](int velocity) { return RmsBetween(RenderHit(rig, s, velocity, 1.0), 44100.0, 0.0, 0.3); };
    const double reference = level(1);
    for (double expected : { 2.0, 2.16 })
        EXPECT_NEAR(level(2) / reference, expected, expected * 0.005);
    EXPECT_NEAR(level(1) / reference, 1.0928, 1.0928 * 0.005);
}

TEST(BassDrum808, RetriggerWhileSoundingRestartsThePitch)
{
    Settings s;
    VoiceRig<BassDrum808> rig;
    WarmUp(rig, s);
    RenderHit(rig, s, 1, 0.3); // pitch has glided close to 48 Hz
    const Glide glide = MeasureGlide(RenderHit(rig, s, 1, 1.2), rig.Rate());
    EXPECT_NEAR(glide.startHz, 65.0, 65.0 * 0.01);
}

TEST(BassDrum808, ToneBrightensTheClick)
{
    auto clickEdge = [](float tone) {
        Settings s;
        s.tone = tone;
        VoiceRig<BassDrum808> rig;
        WarmUp(rig, s);
        const std::vector<float> x = RenderHit(rig, s, 1, 0.006);
        std::vector<float> slope;
        for (std::size_t i = 1; i < x.size(); ++i)
            slope.push_back(x[i] - x[i - 1]);
        return Rms(slope, 0, slope.size());
    };
    EXPECT_GT(clickEdge(1.0f), 2.0 * clickEdge(0.0f));
    EXPECT_GT(clickEdge(0.5f), clickEdge(0.0f));
}

TEST(BassDrum808, ExactlySilentOnceIdleSevenSecondsAfterTheHit)
{
    for (double rate : kTestRates)
    {
        Settings s;
        VoiceRig<BassDrum808> rig(rate);
        const std::vector<float> x = RenderHit(rig, s, 2, 7.2);
        const auto limit = static_cast<std::size_t>(7.0 * rate);
        EXPECT_NE(x[limit - 1], 0.0f) << rate; // still (very quietly) sounding just before
        EXPECT_TRUE(IsExactlySilent(x, limit + 2)) << rate;
        EXPECT_FALSE(rig.voice.IsActive()) << rate;
        float pair[2] = { 0.5f, 0.5f };
        EXPECT_EQ(rig.voice.RenderInto(pair), 0.0f);
        EXPECT_EQ(pair[0], 0.5f);
        EXPECT_EQ(pair[1], 0.5f);
    }
}

TEST(BassDrum808, PitchDecayAndLevelAgreeAtEveryRate)
{
    Settings s;
    s.decay = 0.5f;
    struct Measured
    {
        Glide glide;
        DecayTimes decay;
        double peak;
        double rms;
    };
    auto measure = [&](double rate) {
        VoiceRig<BassDrum808> rig(rate);
        WarmUp(rig, s);
        const std::vector<float> x = RenderHit(rig, s, 1, 2.0);
        return Measured { MeasureGlide(x, rate), MeasureDecay(x, rate), Peak(x), RmsBetween(x, rate, 0.0, 0.3) };
    };
    const Measured reference = measure(44100.0);
    for (double rate : kTestRates)
    {
        const Measured m = measure(rate);
        EXPECT_LT(RelativeError(m.glide.startHz, reference.glide.startHz), 0.01) << rate;
        EXPECT_LT(RelativeError(m.glide.settledHz, reference.glide.settledHz), 0.002) << rate;
        EXPECT_LT(RelativeError(m.glide.tauSeconds, reference.glide.tauSeconds), 0.02) << rate;
        EXPECT_LT(RelativeError(m.decay.t60, reference.decay.t60), 0.01) << rate;
        EXPECT_LT(RelativeError(m.peak, reference.peak), 0.02) << rate;
        EXPECT_LT(RelativeError(m.rms, reference.rms), 0.01) << rate;
    }
}

TEST(BassDrum808, ExtremeSettingsStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : { nan, inf, -inf, -100.0f, 100.0f, 1e30f })
    {
        for (double rate : { 8000.0, 192000.0 })
        {
            VoiceRig<BassDrum808> rig(rate);
            rig.voice.Trigger(2);
            const std::vector<float> x = rig.Render(0.2, [&](BassDrum808& v, std::size_t) {
                v.SetTune(value);
                v.SetTone(value);
                v.SetDecay(value);
                v.SetAccent(value);
                v.SetLevel(value);
            });
            for (float sample : x)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            // Back to sane settings, the voice recovers: no NaN was stored in its states.
            rig.voice.Trigger(1);
            const std::vector<float> y = rig.Render(0.2, Apply(Settings {}));
            for (float sample : y)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            EXPECT_GT(Peak(y), 0.1);
        }
    }
}

} // namespace
} // namespace vantrix
