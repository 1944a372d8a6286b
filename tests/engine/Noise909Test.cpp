#include "engine/voices/Noise909.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

struct Settings
{
    float level = 1.0f;
    float gain = 1.0f;
    float peak = 1.0f;
    float decay = 0.5f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Noise909& v, std::size_t) {
        v.SetLevel(s.level);
        v.SetEnvelopeLevel(s.peak);
        v.SetNoiseGain(s.gain);
        v.SetDecay(s.decay);
        v.SetOutputGains(1.0f, 1.0f);
        v.SetAccent(s.accent);
    };
}

/** The envelope after every output sample of one note. */
std::vector<double> EnvelopeTrace(const Settings& s, double rate, double seconds)
{
    VoiceRig<Noise909> rig(rate);
    rig.voice.Trigger(1);
    std::vector<double> trace;
    rig.Render(seconds, [&](Noise909& v, std::size_t i) {
        if (i > 0)
            trace.push_back(v.GetEnvelope());
        Apply(s)(v, i);
    });
    return trace;
}

/** Seconds until the envelope first reaches exactly 0 after its peak; -1 if it never does. */
double ReleaseEnd(const std::vector<double>& trace, double rate)
{
    bool started = false;
    for (std::size_t i = 0; i < trace.size(); ++i)
    {
        started = started || trace[i] > 0.0;
        if (started && trace[i] <= 0.0)
            return static_cast<double>(i + 1) / rate;
    }
    return -1.0;
}

/** The designed release: from the hold's end value e0, e := e + k (0 - e) - 0.005 k per tick
    reaches 0 after ln((e0 + 0.005) / 0.005) / -ln(1 - k) ticks. */
double ExpectedReleaseEnd(float decay)
{
    const double m = std::sqrt(decay);
    const double k = (1.0 - m) * 0.004 + m * 0.00035;
    const double holdEnd = std::pow(1.0 - 0.0002, 2000.0); // 2000 hold ticks after the peak
    const double releaseTicks = std::log((holdEnd + 0.005) / 0.005) / -std::log(1.0 - k);
    return (2002.0 + releaseTicks) / 44100.0;
}

TEST(Noise909, EnvelopeHoldsFor2000TicksThenReleasesAtEveryRate)
{
    for (double rate : { 22050.0, 44100.0, 88200.0, 96000.0, 192000.0 })
    {
        const std::vector<double> trace = EnvelopeTrace(Settings {}, rate, 1.0);
        // Hold: the peak comes at the first tick, and 2000 ticks later the envelope has eased
        // down by only 0.02 % per tick.
        const auto at = [&](double seconds) { return trace[static_cast<std::size_t>(seconds * rate)]; };
        EXPECT_NEAR(at(0.001), std::pow(1.0 - 0.0002, 0.001 * 44100.0 - 1.0), 0.0005) << rate;
        EXPECT_NEAR(at(0.045), std::pow(1.0 - 0.0002, 0.045 * 44100.0), 0.002) << rate;
        // Release: from tick 2001 the fall speeds up and reaches 0.
        for (float decay : { 0.0f, 0.5f, 1.0f })
        {
            Settings s;
            s.decay = decay;
            const double expected = ExpectedReleaseEnd(decay);
            EXPECT_NEAR(ReleaseEnd(EnvelopeTrace(s, rate, 1.0), rate), expected, 2.0 / rate + 2.0 / 44100.0)
                << rate << " decay " << decay;
        }
    }
}

TEST(Noise909, HeardHoldIsSteadyAndTheReleaseFollowsTheDecay)
{
    // Before the release the decay makes no difference at all; after it, a short decay is gone
    // long before a long one.
    Settings shortDecay;
    shortDecay.decay = 0.0f;
    Settings longDecay;
    longDecay.decay = 1.0f;
    VoiceRig<Noise909> a;
    VoiceRig<Noise909> b;
    a.voice.Trigger(1);
    b.voice.Trigger(1);
    const std::vector<float> x = a.Render(0.4, Apply(shortDecay));
    const std::vector<float> y = b.Render(0.4, Apply(longDecay));
    const std::size_t holdEnd = 2000;
    EXPECT_TRUE(std::equal(x.begin(), x.begin() + holdEnd, y.begin()));
    // The hold, as heard: the tanh of three times the envelope keeps the level within 1.5 dB
    // while the burst at the start fades.
    EXPECT_GT(RmsBetween(y, 44100.0, 0.03, 0.045), 0.84 * RmsBetween(y, 44100.0, 0.005, 0.02));
    EXPECT_LT(RmsBetween(x, 44100.0, 0.1, 0.15), 0.1 * RmsBetween(y, 44100.0, 0.1, 0.15));
}

TEST(Noise909, AWeakerHitDuringALouderNoteOnlyUpdatesTheAccent)
{
    // A strong hit: accent state 0.8 x 2 = 1.6, peak (1.6 x accent + 1) x level 1 = 2.6.
    Settings s;
    s.accent = 1.0f;
    VoiceRig<Noise909> rig;
    rig.voice.Trigger(2);
    rig.Render(0.01, Apply(s));
    EXPECT_NEAR(rig.voice.GetEnvelope(), 2.6 * std::pow(1.0 - 0.0002, 440.0), 1e-3);
    EXPECT_NEAR(rig.voice.GetAccentState(), 1.6f, 1e-6f);

    // A plain hit keeps a fifth of the state (0.32): its peak 1.32 is below the envelope, so the
    // note goes on.
    rig.voice.Trigger(1);
    rig.Render(0.01, Apply(s));
    EXPECT_NEAR(rig.voice.GetAccentState(), 0.32f, 1e-6f);
    EXPECT_NEAR(rig.voice.GetEnvelope(), 2.6 * std::pow(1.0 - 0.0002, 881.0), 1e-3);

    // Without accent: a hit of level 0.5 during a note of level 1 goes on; one of level 2
    // restarts at 2.
    Settings plain;
    VoiceRig<Noise909> second;
    second.voice.Trigger(1);
    second.Render(0.01, Apply(plain));
    plain.peak = 0.5f;
    second.voice.Trigger(1);
    second.Render(0.001, Apply(plain));
    EXPECT_NEAR(second.voice.GetEnvelope(), std::pow(1.0 - 0.0002, 484.0), 1e-3);
    plain.peak = 2.0f;
    second.voice.Trigger(1);
    second.Render(0.001, Apply(plain));
    EXPECT_NEAR(second.voice.GetEnvelope(), 2.0 * std::pow(1.0 - 0.0002, 43.0), 1e-3);
}

TEST(Noise909, OutputGainsWeighTheChannels)
{
    VoiceContext context;
    Noise909 voice(context);
    voice.Trigger(1);
    double left = 0.0;
    double right = 0.0;
    for (int i = 0; i < 4410; ++i)
    {
        context.AdvanceNoise();
        Apply(Settings {})(voice, 0);
        voice.SetOutputGains(1.0f, 0.25f);
        float pair[2] = { 0.0f, 0.0f };
        const float value = voice.RenderInto(pair);
        ASSERT_EQ(pair[0], value);
        ASSERT_EQ(pair[1], 0.25f * value);
        left += std::fabs(pair[0]);
        right += std::fabs(pair[1]);
    }
    EXPECT_GT(left, 0.0);
    EXPECT_NEAR(right / left, 0.25, 1e-6);
}

TEST(Noise909, GainLevelAndPeakScaleTheLayer)
{
    // The output is gain x 0.25 x level x the shaped noise; the peak goes through the tanh.
    Settings s;
    VoiceRig<Noise909> reference;
    reference.voice.Trigger(1);
    const double base = RmsBetween(reference.Render(0.2, Apply(s)), 44100.0, 0.0, 0.1);
    s.gain = 2.0f;
    s.level = 0.5f;
    VoiceRig<Noise909> scaled;
    scaled.voice.Trigger(1);
    EXPECT_NEAR(RmsBetween(scaled.Render(0.2, Apply(s)), 44100.0, 0.0, 0.1) / base, 1.0, 1e-4);
    s = Settings {};
    s.peak = 0.0f; // no peak: nothing starts
    VoiceRig<Noise909> silent;
    silent.voice.Trigger(1);
    EXPECT_TRUE(IsExactlySilent(silent.Render(0.2, Apply(s))));
}

TEST(Noise909, LevelAgreesAtEveryRate)
{
    auto levels = [](double rate) {
        VoiceRig<Noise909> rig(rate);
        double hold = 0.0;
        double release = 0.0;
        for (int hit = 0; hit < 8; ++hit)
        {
            rig.voice.Trigger(1);
            const std::vector<float> x = rig.Render(0.4, Apply(Settings {}));
            hold += RmsBetween(x, rate, 0.0, 0.045);
            release += RmsBetween(x, rate, 0.06, 0.12);
        }
        return std::pair { hold, release };
    };
    const auto reference = levels(44100.0);
    for (double rate : kTestRates)
    {
        const auto m = levels(rate);
        EXPECT_LT(RelativeError(m.first, reference.first), 0.05) << rate;
        EXPECT_LT(RelativeError(m.second, reference.second), 0.05) << rate;
    }
}

} // namespace
} // namespace vantrix
