#include "engine/voices/Bd606.h"
#include "generated/SoundTables.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** The oscillators run 0.19 % below their nominal frequency. */
constexpr double kPitchScale = 0.000142207053469852 * 44100.0 / (2.0 * std::numbers::pi);

struct Settings
{
    float tune = 0.5f;
    float tone = 0.5f;
    float decay = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Bd606& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetTone(s.tone);
        v.SetDecay(s.decay);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 1.0)
{
    VoiceRig<Bd606> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** Amplitude of the component at `hz` over a window (a single-bin Fourier sum). */
double AmplitudeAt(const std::vector<float>& x, double rate, double hz, double fromSeconds, double toSeconds)
{
    const std::size_t begin = IndexAt(fromSeconds, rate, x.size());
    const std::size_t end = IndexAt(toSeconds, rate, x.size());
    std::complex<double> sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum +=
            static_cast<double>(x[i]) * std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    return 2.0 * std::abs(sum) / static_cast<double>(end - begin);
}

TEST(Bd606, ToneIsTheLoudnessOfTheClickAlone)
{
    // The click is added after everything else: tone 1 minus tone 0 is the click table, doubled,
    // at its recorded rate; tone 0 has no click at all.
    Settings s;
    s.tone = 0.0f;
    const std::vector<float> body = RenderHit(s);
    s.tone = 1.0f;
    const std::vector<float> withClick = RenderHit(s);
    const std::vector<float> click = Difference(withClick, body);
    for (int i = 0; i < tables::kBassDrum606ClickLength - 2; ++i)
        ASSERT_NEAR(click[static_cast<std::size_t>(i)], 2.0f * tables::kBassDrum606Click[i], 1e-4f) << i;
    EXPECT_LT(Peak(click, tables::kBassDrum606ClickLength), 1e-6);
    EXPECT_NEAR(Peak(click), 2.0 * 0.6, 1e-3); // the click's peak of 0.6, doubled
}

TEST(Bd606, TwoOscillatorsAnOctaveApartTheUpperDyingFirst)
{
    Settings s;
    s.tone = 0.0f;
    const std::vector<float> x = RenderHit(s);
    const double low = 65.0 * kPitchScale;
    const double high = 130.0 * kPitchScale;
    // Early both sound; 30 ms later the octave has fallen 15 dB further than the fundamental
    // (0.002 against 0.0007 per tick over 1323 ticks).
    const double earlyRatio = AmplitudeAt(x, 44100.0, high, 0.0, 0.03) / AmplitudeAt(x, 44100.0, low, 0.0, 0.03);
    const double lateRatio = AmplitudeAt(x, 44100.0, high, 0.03, 0.06) / AmplitudeAt(x, 44100.0, low, 0.03, 0.06);
    EXPECT_GT(earlyRatio, 0.3);
    EXPECT_LT(lateRatio, 0.3 * earlyRatio);
    // What rings on is the lower oscillator.
    EXPECT_NEAR(FrequencyByZeroCrossings(x, 44100.0, 0.06, 0.3), low, low * 0.003);
}

TEST(Bd606, TuneMovesBothOscillatorsByUpToTheTuneRange)
{
    struct Case
    {
        float tune;
        float rangeSemitones;
        double factor;
    };
    for (const Case c : { Case { 0.0f, 12.0f, 0.5 }, Case { 1.0f, 12.0f, 2.0 }, Case { 0.75f, 12.0f, std::sqrt(2.0) },
                          Case { 1.0f, 24.0f, std::exp2(255.0 / 128.0) } }) // limited by the gain curve
    {
        Settings s;
        s.tone = 0.0f;
        s.tune = c.tune;
        VoiceRig<Bd606> rig;
        rig.voice.SetTuneRange(c.rangeSemitones);
        rig.voice.Trigger(1);
        const std::vector<float> x = rig.Render(0.5, Apply(s));
        const double expected = 65.0 * kPitchScale * c.factor;
        EXPECT_NEAR(FrequencyByZeroCrossings(x, 44100.0, 0.08, 0.3), expected, expected * 0.006)
            << "tune " << c.tune << " range " << c.rangeSemitones;
    }
}

/** The decay of the ringing tone in dB per second: the half-cycle envelope from the time the
    lower oscillator's envelope (falling by `fallPerTick`) is 15 dB down, where neither the
    clipper nor the octave shapes the tone any more, over the next 30 dB. */
double RingingSlope(const std::vector<float>& x, double rate, double fallPerTick)
{
    const double startSeconds = std::log(std::pow(10.0, 0.75)) / (fallPerTick * 44100.0);
    std::vector<TimedValue> envelope;
    for (const TimedValue& p : HalfCyclePeakEnvelope(x, rate))
        if (p.timeSeconds >= startSeconds)
            envelope.push_back(p);
    return DecaySlopeDbPerSecond(envelope, 0.0, 30.0);
}

TEST(Bd606, DecayScalesTheEnvelopeFallByUpToEightEitherWay)
{
    // The lower oscillator's envelope falls by d x 0.0007 per tick, d = 2^(3 - 6 decay).
    for (float decay : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.tone = 0.0f;
        s.decay = decay;
        const std::vector<float> x = RenderHit(s, 44100.0, 1, 4.0);
        const double fall = std::exp2(3.0 - 6.0 * decay) * 0.0007;
        const double expected = 20.0 * std::log10(1.0 - fall) * 44100.0;
        EXPECT_NEAR(RingingSlope(x, 44100.0, fall), expected, std::fabs(expected) * 0.02) << "decay " << decay;
    }
}

TEST(Bd606, AStrongHitIsTwiceTheAccentPlusOneLouder)
{
    for (float accent : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.accent = accent;
        const double plain = Rms(RenderHit(s, 44100.0, 1, 0.5), 0, 22050);
        const double strong = Rms(RenderHit(s, 44100.0, 2, 0.5), 0, 22050);
        EXPECT_NEAR(strong / plain, 2.0 * accent + 1.0, 1e-4) << accent;
    }
    // A plain hit ignores the accent.
    Settings quiet;
    Settings accented;
    accented.accent = 1.0f;
    EXPECT_EQ(RenderHit(quiet), RenderHit(accented));
}

TEST(Bd606, PitchDecayAndLevelAgreeAtEveryRate)
{
    for (float tone : { 0.0f, 1.0f })
    {
        Settings s;
        s.tone = tone;
        const std::vector<float> reference = RenderHit(s, 44100.0, 1, 1.5);
        const double referencePitch = FrequencyByZeroCrossings(reference, 44100.0, 0.06, 0.3);
        const double referenceSlope = RingingSlope(reference, 44100.0, 0.0007);
        const double referenceRms = RmsBetween(reference, 44100.0, 0.0, 0.05);
        for (double rate : kTestRates)
        {
            const std::vector<float> x = RenderHit(s, rate, 1, 1.5);
            EXPECT_LT(RelativeError(FrequencyByZeroCrossings(x, rate, 0.06, 0.3), referencePitch), 0.002) << rate;
            EXPECT_LT(RelativeError(RingingSlope(x, rate, 0.0007), referenceSlope), 0.01) << rate;
            EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.05), referenceRms), 0.01) << rate << " tone " << tone;
        }
    }
}

} // namespace
} // namespace vantrix
