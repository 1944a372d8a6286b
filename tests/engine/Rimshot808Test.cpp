#include "engine/voices/Rimshot808.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

constexpr double kPi = 3.14159265358979323846;

struct Settings
{
    float tune = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

std::vector<float> RenderHit(const Settings& s, double rate, double seconds = 0.2, int velocity = 1)
{
    VoiceRig<Rimshot808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, [&](Rimshot808& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    });
}

/** The attack as the voice reads it: the generated table converted to 16-bit values. */
std::vector<std::int16_t> AttackTable()
{
    std::vector<std::int16_t> table(Rimshot808::kAttackLength);
    ToInt16Table(tables::kRimshot808Attack, Rimshot808::kAttackLength, table.data());
    return table;
}

/** Amplitude of the component at `hz` over a window (Goertzel, Hann-windowed). */
double AmplitudeAt(const std::vector<float>& x, double rate, double fromSeconds, double toSeconds, double hz)
{
    const std::size_t begin = IndexAt(fromSeconds, rate, x.size());
    const std::size_t end = IndexAt(toSeconds, rate, x.size());
    const double coefficient = 2.0 * std::cos(2.0 * kPi * hz / rate);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
    {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i - begin) / static_cast<double>(end - begin));
        windowSum += w;
        const double s0 = x[i] * w + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

TEST(Rimshot808, TheRecordedAttackPlaysFirst)
{
    // At tune 0.5 the table is read at its own speed: at 44.1 kHz sample i is entry i, at
    // 88.2 kHz sample i is halfway between entries i / 2 and i / 2 + 1 for odd i.
    const std::vector<std::int16_t> table = AttackTable();
    for (double rate : { 44100.0, 88200.0 })
    {
        Settings s;
        s.level = 0.8f;
        const std::vector<float> x = RenderHit(s, rate, 0.01);
        const double step = 44100.0 / rate;
        for (std::size_t i = 0; static_cast<double>(i) * step < Rimshot808::kAttackLength - 2; ++i)
        {
            const float expected =
                Interp16(static_cast<float>(static_cast<double>(i) * step), table.data(), Rimshot808::kAttackLength);
            ASSERT_NEAR(x[i], expected * 0.8f, 1e-6f) << i << " at " << rate;
        }
        // Its peak is about full scale.
        EXPECT_NEAR(Peak(x, 0, static_cast<std::size_t>(0.0036 * rate)), 0.8, 0.05) << rate;
    }
}

TEST(Rimshot808, ResonatorsRingAtTheirFrequenciesTimesTheTuneFactor)
{
    // After the attack the three resonators stand out against frequencies between them. Tune 1
    // (the engine's master tune at its top) doubles them.
    for (float tune : { 0.5f, 1.0f })
    {
        Settings s;
        s.tune = tune;
        const double factor = std::exp2(2.0 * (tune - 0.5));
        const std::vector<float> x = RenderHit(s, 44100.0);
        // (The highest, 1744 Hz, falls by 20 dB in 5 ms, mostly under the attack, and its clipped
        // partner tones crowd it; the rate test below measures it.)
        for (double hz : { 450.0, 861.0 })
        {
            const double f = hz * factor * 0.998113;
            const double on = AmplitudeAt(x, 44100.0, 0.0037, 0.024, f);
            const double off = AmplitudeAt(x, 44100.0, 0.0037, 0.024, f * 1.25);
            EXPECT_GT(on, 3.0 * off) << hz << " tune " << tune;
        }
    }
}

TEST(Rimshot808, DecayKeepsItsTimeAtEveryRate)
{
    // The resonator weights fall by 20 dB in 20, 45 and 5 ms and the click envelope by 0.7 % per
    // tick, at every rate: the sound is 40 dB down after about 18 ms and 60 dB after 25 ms.
    const std::vector<float> reference = RenderHit(Settings {}, 44100.0);
    const double referenceT40 = TimeToFall(RmsEnvelope(reference, 44100.0, 0.001), 40.0);
    const double referenceT60 = TimeToFall(RmsEnvelope(reference, 44100.0, 0.001), 60.0);
    EXPECT_GT(referenceT40, 0.012);
    EXPECT_LT(referenceT60, 0.035);
    for (double rate : kTestRates)
    {
        const std::vector<float> x = RenderHit(Settings {}, rate);
        EXPECT_LT(RelativeError(TimeToFall(RmsEnvelope(x, rate, 0.001), 40.0), referenceT40), 0.03) << rate;
        EXPECT_LT(RelativeError(TimeToFall(RmsEnvelope(x, rate, 0.001), 60.0), referenceT60), 0.03) << rate;
        // The ringing after the attack has the same level and spectrum. (The clipped resonators'
        // highest harmonics fold back at low rates, hence the looser level match.)
        EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.004, 0.02), RmsBetween(reference, 44100.0, 0.004, 0.02)), 0.06)
            << rate;
        for (double hz : { 450.0, 861.0, 1744.0 })
            EXPECT_LT(RelativeError(AmplitudeAt(x, rate, 0.004, 0.024, hz * 0.998113),
                                    AmplitudeAt(reference, 44100.0, 0.004, 0.024, hz * 0.998113)),
                      0.06)
                << hz << " at " << rate;
    }
}

TEST(Rimshot808, AStrongHitLiftsTheAttackByTwiceTheAccentPlusOne)
{
    for (float accent : { 0.25f, 1.0f })
    {
        Settings s;
        s.accent = accent;
        const std::vector<float> plain = RenderHit(s, 44100.0, 0.2, 1);
        const std::vector<float> strong = RenderHit(s, 44100.0, 0.2, 2);
        // The attack is the table times the lift, sample for sample.
        for (std::size_t i = 0; i < Rimshot808::kAttackLength - 2; ++i)
            ASSERT_NEAR(strong[i], (2.0f * accent + 1.0f) * plain[i], 1e-6f) << i;
        // The ringing after it is raised further (the weights start at accent + 1) and lasts
        // longer (the click envelope falls more slowly).
        EXPECT_GT(RmsBetween(strong, 44100.0, 0.005, 0.03),
                  (2.0 * accent + 1.0) * RmsBetween(plain, 44100.0, 0.005, 0.03));
        EXPECT_GT(TimeToFall(RmsEnvelope(strong, 44100.0, 0.001), 40.0),
                  TimeToFall(RmsEnvelope(plain, 44100.0, 0.001), 40.0));
    }
    // A plain hit ignores the accent.
    Settings loud;
    loud.accent = 1.0f;
    EXPECT_EQ(RenderHit(loud, 44100.0, 0.1, 1), RenderHit(Settings {}, 44100.0, 0.1, 1));
}

} // namespace
} // namespace vantrix
