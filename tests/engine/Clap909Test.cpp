#include "engine/voices/Clap909.h"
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
    float level = 1.0f;
    float accent = 0.0f;
    float reverbAttack = 1.0f;
};

auto Apply(const Settings& s)
{
    return [s](Clap909& v, std::size_t) {
        v.SetLevel(s.level);
        v.SetReverbAttack(s.reverbAttack);
        v.SetAccent(s.accent);
    };
}

/** Mean power of a clap over `realisations` claps, each with the noise stream started at a
    different point, so the strike pattern shows without the chance shape of one stretch of
    noise. `play(rig)` triggers and renders one clap and returns it. */
template <typename Play>
std::vector<double> MeanPower(double rate, Play&& play, int realisations = 24)
{
    std::vector<double> power;
    for (int r = 0; r < realisations; ++r)
    {
        VoiceRig<Clap909> rig(rate);
        for (int i = 0; i < 977 * r; ++i)
            rig.context.AdvanceNoise();
        const std::vector<float> x = play(rig);
        power.resize(x.size(), 0.0);
        for (std::size_t i = 0; i < x.size(); ++i)
            power[i] += static_cast<double>(x[i]) * x[i] / realisations;
    }
    return power;
}

double RmsOfPower(const std::vector<double>& power, double rate, double fromSeconds, double toSeconds)
{
    const std::size_t begin = IndexAt(fromSeconds, rate, power.size());
    const std::size_t end = IndexAt(toSeconds, rate, power.size());
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += power[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

/** Times (seconds) at which the sound jumps: where the RMS of the next 0.6 ms is more than four
    times that of the 1.2 ms before, taking the strongest jump within 2 ms. */
std::vector<double> Onsets(const std::vector<double>& power, double rate, double untilSeconds)
{
    constexpr double kAfter = 0.0006;
    constexpr double kBefore = 0.0012;
    constexpr double kStep = 0.00005;
    constexpr double kThreshold = 4.0;
    constexpr double kNeighbourhood = 0.002;
    std::vector<TimedValue> ratios;
    for (double t = 0.0; t < untilSeconds; t += kStep)
    {
        const double after = RmsOfPower(power, rate, t, t + kAfter);
        const double before = RmsOfPower(power, rate, std::max(0.0, t - kBefore), t);
        ratios.push_back({ t, before > 0.0 ? after / before : (after > 0.0 ? 1e9 : 0.0) });
    }
    std::vector<double> onsets;
    for (std::size_t i = 0; i < ratios.size(); ++i)
    {
        if (ratios[i].value < kThreshold)
            continue;
        bool strongest = true;
        for (std::size_t j = 0; j < ratios.size() && strongest; ++j)
            if (j != i && std::fabs(ratios[j].timeSeconds - ratios[i].timeSeconds) < kNeighbourhood
                && (ratios[j].value > ratios[i].value || (ratios[j].value == ratios[i].value && j < i)))
                strongest = false;
        if (strongest)
            onsets.push_back(ratios[i].timeSeconds);
    }
    return onsets;
}

constexpr double kStrikeSeconds[4] = { 0.0, 516.0 / 44100.0, 1066.0 / 44100.0, 1441.0 / 44100.0 };

void ExpectStrikesAt(const std::vector<double>& onsets, double offsetSeconds, const std::string& where)
{
    ASSERT_EQ(onsets.size(), 4u) << where;
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(onsets[static_cast<std::size_t>(k)], offsetSeconds + kStrikeSeconds[k], 0.0003)
            << where << " strike " << k;
}

TEST(Clap909, StrikesAtTicks0And516And1066And1441AtEveryRate)
{
    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const std::vector<double> power = MeanPower(rate, [](VoiceRig<Clap909>& rig) {
            rig.voice.Trigger(1);
            return rig.Render(0.06, Apply(Settings {}));
        });
        ExpectStrikesAt(Onsets(power, rate, 0.045), 0.0, "rate " + std::to_string(rate));
    }
}

TEST(Clap909, ARetriggerRestartsTheStrikesFromTickZero)
{
    const std::vector<double> power = MeanPower(44100.0, [](VoiceRig<Clap909>& rig) {
        rig.voice.Trigger(1);
        rig.Render(0.02, Apply(Settings {})); // the first clap is between its second and third strike
        rig.voice.Trigger(1);
        return rig.Render(0.06, Apply(Settings {}));
    });
    // The first clap's remaining strikes (at 24.2 and 32.7 ms) do not come.
    ExpectStrikesAt(Onsets(power, 44100.0, 0.045), 0.0, "retrigger");
}

TEST(Clap909, AccentRaisesTheClapAndAPlainHitKeepsAFifthOfIt)
{
    Settings s;
    s.accent = 0.5f;
    VoiceRig<Clap909> plain;
    VoiceRig<Clap909> strong;
    plain.voice.Trigger(1);
    strong.voice.Trigger(2);
    // Before the fourth strike (whose decay the accent also slows) the two differ only by the
    // gain (accent state + 1): state 2 x 0.5 = 1.
    const double plainRms = RmsBetween(plain.Render(0.5, Apply(s)), 44100.0, 0.0, 0.03);
    const double strongRms = RmsBetween(strong.Render(0.5, Apply(s)), 44100.0, 0.0, 0.03);
    EXPECT_NEAR(strongRms / plainRms, 2.0, 1e-4);

    // A plain hit after the strong one keeps 20 % of its state: gain 1.2.
    plain.voice.Trigger(1);
    strong.voice.Trigger(1);
    const double plainAgain = RmsBetween(plain.Render(0.5, Apply(s)), 44100.0, 0.0, 0.03);
    const double afterStrong = RmsBetween(strong.Render(0.5, Apply(s)), 44100.0, 0.0, 0.03);
    EXPECT_NEAR(strong.voice.GetAccentState(), 0.2f, 1e-6f);
    EXPECT_NEAR(afterStrong / plainAgain, 1.2, 0.01); // the tails of the first claps differ a little
}

TEST(Clap909, TheTailCarriesTheSoundAfterTheStrikes)
{
    // After tick 2000 the bursts fade and the mix is halved; the tail envelope (falling 0.00005
    // per tick, 19 dB per second) keeps a soft, long decay.
    VoiceRig<Clap909> rig;
    rig.voice.Trigger(1);
    const std::vector<float> x = rig.Render(2.0, Apply(Settings {}));
    const double strikes = RmsBetween(x, 44100.0, 0.0, 0.04);
    const double tail = RmsBetween(x, 44100.0, 0.2, 0.3);
    const double lateTail = RmsBetween(x, 44100.0, 1.0, 1.1);
    EXPECT_GT(strikes, 10.0 * tail);
    EXPECT_GT(tail, 0.002 * strikes);
    EXPECT_GT(lateTail, 0.0);
    EXPECT_LT(lateTail, tail);
    // A reverb attack of 0 holds the tail at 0: no sound at all.
    Settings silentTail;
    silentTail.reverbAttack = 0.0f;
    VoiceRig<Clap909> muted;
    muted.voice.Trigger(1);
    EXPECT_LT(Peak(muted.Render(0.3, Apply(silentTail))), 1e-6);
}

TEST(Clap909, LevelAgreesAtEveryRate)
{
    // Noise statistics over several claps, so one stretch of noise does not decide.
    auto levels = [](double rate) {
        VoiceRig<Clap909> rig(rate);
        double strikes = 0.0;
        double tail = 0.0;
        for (int hit = 0; hit < 8; ++hit)
        {
            rig.voice.Trigger(1);
            const std::vector<float> x = rig.Render(0.4, Apply(Settings {}));
            strikes += RmsBetween(x, rate, 0.0, 0.04);
            tail += RmsBetween(x, rate, 0.1, 0.4);
        }
        return std::pair { strikes, tail };
    };
    const auto reference = levels(44100.0);
    for (double rate : kTestRates)
    {
        const auto m = levels(rate);
        EXPECT_LT(RelativeError(m.first, reference.first), 0.08) << rate;
        EXPECT_LT(RelativeError(m.second, reference.second), 0.08) << rate;
    }
}

} // namespace
} // namespace vantrix
