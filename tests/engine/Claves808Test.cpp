#include "engine/voices/Claves808.h"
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
    float tune = 0.5f;
    float decay = 0.0f; // what the engine passes
    float level = 1.0f;
    float accent = 0.0f;
};

std::vector<float> RenderHit(const Settings& s, double rate, double seconds = 0.4, int velocity = 1)
{
    VoiceRig<Claves808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, [&](Claves808& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetDecay(s.decay);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    });
}

/** The claves' pitch at 44.1 kHz: 2426 Hz x 2^(2 x (tune - 0.5)) through the coupled oscillator,
    which turns 2 asin(w / 2) per sample for a step w (2433.6 Hz at tune 0.5). */
double ExpectedPitchHz(float tune)
{
    const double w = 2426.0 * std::exp2(2.0 * (tune - 0.5)) * 0.000142207053469852;
    return 2.0 * std::asin(0.5 * w) * 44100.0 / (2.0 * 3.14159265358979323846);
}

TEST(Claves808, PitchFollowsTheTuneAndIsTheSameAtEveryRate)
{
    for (float tune : { 0.0f, 0.5f, 1.0f })
        for (double rate : kTestRates)
        {
            Settings s;
            s.tune = tune;
            const std::vector<float> x = RenderHit(s, rate, 0.06);
            EXPECT_NEAR(FrequencyByZeroCrossings(x, rate, 0.002, 0.05), ExpectedPitchHz(tune),
                        0.0005 * ExpectedPitchHz(tune))
                << "tune " << tune << " at " << rate;
        }
    EXPECT_NEAR(ExpectedPitchHz(0.5f), 2433.6, 0.1);
}

TEST(Claves808, DecayFollowsTheControlAndTheAccentAtEveryRate)
{
    // After its jump to 1.8 the envelope falls by (0.0025 - 0.001 x accent) x 2^(2 x (decay - 0.5))
    // per tick: at the engine's decay 0 it is 60 dB down 0.125 s after the hit.
    const struct
    {
        float decay;
        float accent;
        int velocity;
    } cases[] = { { 0.0f, 0.0f, 1 }, { 0.5f, 0.0f, 1 }, { 1.0f, 0.0f, 1 }, { 0.0f, 1.0f, 2 }, { 0.0f, 1.0f, 1 } };
    for (const auto& c : cases)
    {
        const double accentAmount = c.velocity >= 2 ? c.accent : 0.0;
        const double perTick = (0.0025 - 0.001 * accentAmount) * std::exp2(2.0 * (c.decay - 0.5));
        const double expected = 20.0 * std::log10(1.0 - perTick) * 44100.0;
        for (double rate : kTestRates)
        {
            Settings s;
            s.decay = c.decay;
            s.accent = c.accent;
            const std::vector<float> x = RenderHit(s, rate, 1.0, c.velocity);
            const double slope = DecaySlopeDbPerSecond(HalfCyclePeakEnvelope(x, rate), 5.0, 60.0);
            EXPECT_NEAR(slope, expected, 0.015 * std::fabs(expected))
                << "decay " << c.decay << " accent " << c.accent << " at " << rate;
        }
    }
    const std::vector<float> engine = RenderHit(Settings {}, 44100.0);
    EXPECT_NEAR(TimeToFall(HalfCyclePeakEnvelope(engine, 44100.0), 60.0), 0.125, 0.005);
}

TEST(Claves808, TheClickJumpsAtTheFirstTickAndAStrongHitIsLouder)
{
    for (double rate : kTestRates)
    {
        // 0.7 x the envelope: 0.7 before the first tick, 1.26 right after it.
        const std::vector<float> plain = RenderHit(Settings {}, rate, 0.01);
        EXPECT_NEAR(Peak(plain), 1.26, 0.015) << rate;

        Settings s;
        s.accent = 0.5f;
        const std::vector<float> strong = RenderHit(s, rate, 0.01, 2);
        // 2 x accent + 1 over the first millisecond (the slower fall adds under 1 % by then).
        EXPECT_NEAR(RmsBetween(strong, rate, 0.0, 0.001) / RmsBetween(plain, rate, 0.0, 0.001), 2.0, 0.02) << rate;
    }
    Settings loud;
    loud.accent = 1.0f;
    EXPECT_EQ(RenderHit(loud, 44100.0, 0.1, 1), RenderHit(Settings {}, 44100.0, 0.1, 1));
}

} // namespace
} // namespace vantrix

namespace vantrix
{
namespace
{

/** Amplitude of a coupled-form oscillator's u for step `w`: the form keeps u^2 + v^2 - w u v
    constant, and u peaks where v = w u / 2. */
double AmplitudeOfU(const CoupledOscillator<float>& oscillator, double w)
{
    const double u = oscillator.u;
    const double v = oscillator.v;
    return std::sqrt((u * u + v * v - w * u * v) / (1.0 - 0.25 * w * w));
}

TEST(CoupledOscillator, ACarriedOverOscillatorKeepsTheLevelOfTheFortyFourKiloHertzOne)
{
    // One oscillator at 44.1 kHz and one at a quarter or half of that rate, from the same hit,
    // ringing at twice the claves' pitch; at the same moment both move to another pitch: the one
    // at 44.1 kHz keeps its state and takes the new step, the other is carried over. Heard
    // through its level, the lower one then rings exactly as loud as the 44.1 kHz one, for
    // changes down and up and at several moments of the cycle. (Kept as it was, it would ring at
    // its old amplitude.)
    const double radiansPerHz = CoupledOscillator<float>::kRadiansPerHz;
    const double fromAt44k = 2.0 * 2426.0 * radiansPerHz;
    for (const double toAt44k : { 2426.0 / 4.0 * radiansPerHz, 2426.0 * radiansPerHz, 1.5 * 2426.0 * radiansPerHz })
        for (const int samplesPerLowSample : { 2, 4 })
            for (const int lowSamples : { 3, 10, 57 })
            {
                SCOPED_TRACE(testing::Message()
                             << "to " << toAt44k << ", rate 44100/" << samplesPerLowSample << ", after " << lowSamples);
                const RateMatchedTuning fromHigh = RateMatchedTuning::For(fromAt44k, 1.0);
                const RateMatchedTuning toHigh = RateMatchedTuning::For(toAt44k, 1.0);
                const RateMatchedTuning fromLow = RateMatchedTuning::For(fromAt44k, samplesPerLowSample);
                const RateMatchedTuning toLow = RateMatchedTuning::For(toAt44k, samplesPerLowSample);
                CoupledOscillator<float> high;
                CoupledOscillator<float> low;
                for (int i = 0; i < lowSamples * samplesPerLowSample; ++i)
                    high.Step(fromHigh.step);
                for (int i = 0; i < lowSamples; ++i)
                    low.Step(fromLow.step);
                const double before = AmplitudeOfU(high, fromHigh.step);
                EXPECT_NEAR(fromLow.level * AmplitudeOfU(low, fromLow.step), before, 1e-3 * before);

                CarryOver(high, fromHigh, toHigh); // at 44.1 kHz: the state as it is
                CarryOver(low, fromLow, toLow);
                const double after = AmplitudeOfU(high, toHigh.step);
                EXPECT_NEAR(toLow.level * AmplitudeOfU(low, toLow.step), after, 1e-3 * after);
            }
}

} // namespace
} // namespace vantrix
