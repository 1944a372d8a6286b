#include "engine/voices/BassDrum909.h"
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

/** The test body: one cycle of a sine over 882 samples, so the body loops at 50 Hz at 44.1 kHz
    (tune 0) once the sweep has ended. */
constexpr int kBodyLength = 882;
constexpr double kBodyHz = 44100.0 / kBodyLength;

std::vector<float> BodyCycle()
{
    std::vector<float> body(kBodyLength);
    for (int i = 0; i < kBodyLength; ++i)
        body[static_cast<std::size_t>(i)] =
            static_cast<float>(0.9 * std::sin(2.0 * std::numbers::pi * i / kBodyLength));
    return body;
}

/** The test click: 4.5 ms of a decaying 2 kHz burst. */
std::vector<float> Click()
{
    std::vector<float> click(200);
    for (std::size_t i = 0; i < click.size(); ++i)
    {
        const double t = static_cast<double>(i) / 44100.0;
        click[i] = static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * 2000.0 * t) * std::exp(-t / 0.001));
    }
    return click;
}

struct Settings
{
    float tune = 0.0f;
    float clickLevel = 0.0f;
    float decay = 1.0f;
    float pitchDecay = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](BassDrum909& v, std::size_t) {
        v.SetLevel(s.level);
        v.SetDecay(s.decay);
        v.SetClickLevel(s.clickLevel);
        v.SetPitchDecay(s.pitchDecay);
        v.SetTune(s.tune);
        v.SetAccent(s.accent);
    };
}

/** A bass drum with the test recordings (either may be left out). */
struct DrumRig : VoiceRig<BassDrum909>
{
    explicit DrumRig(double rate = 44100.0, bool withBody = true, bool withClick = true)
        : VoiceRig<BassDrum909>(rate)
    {
        if (withBody)
            *voice.GetRecording(BassDrum909::kBody) = { BodyCycle(), 44100, true };
        if (withClick)
            *voice.GetRecording(BassDrum909::kClick) = { Click(), 44100, true };
    }
};

std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 1.0)
{
    DrumRig rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** The pitch envelope's fall per 44.1 kHz sample at the start of a hit (sweep speed 1). */
double SweepFall(double pitchDecay)
{
    return (1.0 - pitchDecay) * 0.0015 + pitchDecay * 0.000504;
}

TEST(BassDrum909, AttackRisesInTenSamplesOf44kAtEveryRate)
{
    for (double rate : kTestRates)
    {
        DrumRig rig(rate);
        rig.voice.Trigger(1);
        std::size_t samplesToTop = 0;
        rig.Render(0.01, [&](BassDrum909& v, std::size_t i) {
            Apply(Settings {})(v, i);
            if (samplesToTop == 0 && v.GetStage() == 1)
                samplesToTop = i;
        });
        // 0.1 x the rate ratio per sample: past 1 after 10 samples of 44.1 kHz, 0.23 ms (at
        // 44.1 kHz the eleventh, as ten steps of 0.1 add up to just below 1).
        EXPECT_NEAR(static_cast<double>(samplesToTop) / rate, 10.0 / 44100.0, 1.0 / rate + 1.0 / 44100.0) << rate;
    }
}

TEST(BassDrum909, BodySweepsDownFromSeveralTimesItsPitch)
{
    // The body rate is 1 + (2 + 2 x pitch decay) x the pitch envelope times its base; the pitch
    // envelope starts at 1 and, early on, falls by SweepFall per 44.1 kHz sample.
    for (float pitchDecay : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.pitchDecay = pitchDecay;
        const std::vector<float> x = RenderHit(s);
        const double depth = 2.0 + 2.0 * pitchDecay;
        const std::vector<TimedValue> halfPeriods = HalfPeriodFrequencies(x, 44100.0, 0.003, 0.06);
        ASSERT_GT(halfPeriods.size(), 6u);
        for (const TimedValue& p : halfPeriods)
        {
            const double envelope = std::exp(-SweepFall(pitchDecay) * p.timeSeconds * 44100.0);
            const double expected = kBodyHz * (1.0 + depth * envelope);
            ASSERT_NEAR(p.value, expected, expected * 0.05) << "pitch decay " << pitchDecay << " at " << p.timeSeconds;
        }
    }
}

TEST(BassDrum909, TuneMovesTheSettledBodyPitchInOctaves)
{
    // The loop restarts from 0 on the first sample past the recording's end, so a cycle lasts
    // one read step longer than the recording: 883 samples at tune 0.
    for (float tune : { -1.0f, 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.tune = tune;
        s.pitchDecay = 0.0f; // the shortest sweep: over after 0.2 s
        const std::vector<float> x = RenderHit(s, 44100.0, 1, 0.5);
        const double step = std::exp2(tune);
        const double expected = step * 44100.0 / (kBodyLength + step);
        EXPECT_NEAR(FrequencyByZeroCrossings(x, 44100.0, 0.2, 0.4), expected, expected * 0.003) << tune;
    }
}

TEST(BassDrum909, ReleaseFollowsTheDecayAfter2500Samples)
{
    // The release falls by (1 - e) x 0.003 + e x 0.0002 per 44.1 kHz sample, e = 2 (1 - 1 / (d + 1)).
    for (float decay : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.decay = decay;
        s.pitchDecay = 0.0f;
        const std::vector<float> x = RenderHit(s, 44100.0, 1, 2.0);
        const double e = 2.0 * (1.0 - 1.0 / (decay + 1.0));
        const double fall = (1.0 - e) * 0.003 + e * 0.0002;
        const double expected = 20.0 * std::log10(1.0 - fall) * 44100.0;
        // From the release's start (57 ms), over 30 dB.
        std::vector<TimedValue> envelope;
        for (const TimedValue& p : HalfCyclePeakEnvelope(x, 44100.0))
            if (p.timeSeconds > 0.065)
                envelope.push_back(p);
        EXPECT_NEAR(DecaySlopeDbPerSecond(envelope, 0.0, 30.0), expected, std::fabs(expected) * 0.04)
            << "decay " << decay;
    }
    // Before the release (decay stage, 0.0001 per sample) the level barely moves: under 2 dB.
    Settings s;
    s.decay = 0.0f;
    const std::vector<float> x = RenderHit(s);
    EXPECT_GT(Peak(x, static_cast<std::size_t>(0.045 * 44100.0), static_cast<std::size_t>(0.055 * 44100.0)),
              0.79 * Peak(x, static_cast<std::size_t>(0.01 * 44100.0), static_cast<std::size_t>(0.02 * 44100.0)));
}

TEST(BassDrum909, ClickLevelAddsTheClickAtTheStart)
{
    Settings s;
    const std::vector<float> plain = RenderHit(s);
    s.clickLevel = 1.0f;
    const std::vector<float> clicked = RenderHit(s);
    const std::vector<float> click = Difference(clicked, plain);
    EXPECT_GT(RmsBetween(click, 44100.0, 0.0, 0.005), 0.05);
    EXPECT_LT(RmsBetween(click, 44100.0, 0.02, 0.1), 0.01 * RmsBetween(click, 44100.0, 0.0, 0.005));
}

TEST(BassDrum909, MissingRecordingsPlaySilenceAndTheNoiseBurstStillSounds)
{
    // No click recording: the same as a click level of 0.
    Settings s;
    s.clickLevel = 1.0f;
    DrumRig withoutClick(44100.0, true, false);
    withoutClick.voice.Trigger(1);
    Settings noClick = s;
    noClick.clickLevel = 0.0f;
    EXPECT_EQ(withoutClick.Render(0.3, Apply(s)), RenderHit(noClick, 44100.0, 1, 0.3));

    // Neither recording: only the short noise burst, quiet and gone within 30 ms.
    DrumRig empty(44100.0, false, false);
    empty.voice.Trigger(2);
    const std::vector<float> x = empty.Render(0.3, Apply(s));
    EXPECT_GT(Peak(x), 1e-4);
    EXPECT_LT(Peak(x), 0.05);
    EXPECT_LT(Peak(x, static_cast<std::size_t>(0.03 * 44100.0)), 1e-3 * Peak(x));
    for (float y : x)
        ASSERT_TRUE(std::isfinite(y));

    // Recordings of one or a few samples are read nowhere out of range.
    for (std::size_t count : { 1u, 4u, 11u, 12u })
    {
        DrumRig tiny(44100.0, false, false);
        *tiny.voice.GetRecording(BassDrum909::kBody) = { std::vector<float>(count, 0.5f), 44100, true };
        *tiny.voice.GetRecording(BassDrum909::kClick) = { std::vector<float>(count, 0.5f), 44100, true };
        tiny.voice.Trigger(1);
        for (float y : tiny.Render(0.1, Apply(s)))
            ASSERT_TRUE(std::isfinite(y)) << count;
    }
    EXPECT_EQ(empty.voice.GetRecording(2), nullptr);
}

TEST(BassDrum909, AccentSetsTheGainAndAPlainHitKeepsATenthOfDecay)
{
    // Velocity 2: accent state 2, gain 4 x accent + 1. Everything but the gain is the same.
    Settings s;
    s.accent = 0.5f;
    const double plain = Rms(RenderHit(s, 44100.0, 1, 0.3), 0, 13230);
    EXPECT_NEAR(Rms(RenderHit(s, 44100.0, 2, 0.3), 0, 13230) / plain, 3.0, 1e-4);

    // A plain hit after it keeps 0.1 x decay of the state: 0.2 at decay 1, gain 1.2.
    DrumRig rig;
    rig.voice.Trigger(2);
    rig.Render(2.0, Apply(s));
    rig.voice.Trigger(1);
    rig.Render(0.001, Apply(s));
    EXPECT_NEAR(rig.voice.GetAccentState(), 0.2f, 1e-6f);
    s.decay = 0.0f;
    rig.voice.Trigger(1);
    rig.Render(0.001, Apply(s));
    EXPECT_EQ(rig.voice.GetAccentState(), 0.0f);
}

TEST(BassDrum909, RetriggerRestartsTheSweep)
{
    Settings s;
    DrumRig rig;
    rig.voice.Trigger(1);
    rig.Render(0.3, Apply(s));
    rig.voice.Trigger(1);
    const std::vector<float> x = rig.Render(0.2, Apply(s));
    EXPECT_GT(FrequencyByZeroCrossings(x, 44100.0, 0.003, 0.02), 2.5 * kBodyHz);
    EXPECT_NEAR(rig.voice.GetPitchEnvelope(), std::exp(-SweepFall(0.5) * 0.2 * 44100.0), 0.01);
}

TEST(BassDrum909, AttackSweepAndReleaseAgreeAtEveryRate)
{
    Settings s;
    s.decay = 0.5f;
    s.clickLevel = 0.5f;
    const std::vector<float> reference = RenderHit(s, 44100.0, 1, 1.0);
    auto sweep = [](const std::vector<float>& x, double rate) { return FrequencyByZeroCrossings(x, rate, 0.01, 0.05); };
    auto release = [](const std::vector<float>& x, double rate) {
        std::vector<TimedValue> envelope;
        for (const TimedValue& p : HalfCyclePeakEnvelope(x, rate))
            if (p.timeSeconds > 0.065)
                envelope.push_back(p);
        return DecaySlopeDbPerSecond(envelope, 0.0, 30.0);
    };
    for (double rate : kTestRates)
    {
        const std::vector<float> x = RenderHit(s, rate, 1, 1.0);
        EXPECT_LT(RelativeError(sweep(x, rate), sweep(reference, 44100.0)), 0.005) << rate;
        EXPECT_LT(RelativeError(release(x, rate), release(reference, 44100.0)), 0.01) << rate;
        EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.1), RmsBetween(reference, 44100.0, 0.0, 0.1)), 0.01) << rate;
        // Attack and click: the upper-band emphasis reaches higher at high rates, so the click
        // comes out up to 0.7 dB brighter there.
        EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.003), RmsBetween(reference, 44100.0, 0.0, 0.003)), 0.08)
            << rate;
    }
}

} // namespace
} // namespace vantrix
