#include "engine/voices/Hihat808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** The rates the hats are checked at, including 88.2 kHz where every tick falls on a sample
    pair. */
constexpr double kRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

struct Settings
{
    int type = Hihat808::kOpen;
    float decay = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

using Event = std::function<void(Hihat808&, std::size_t)>;

/** One hit, with an optional event (a choke, a second hit) run before each sample. */
std::vector<float> RenderHit(const Settings& s, double rate, double seconds, int velocity = 1, const Event& event = {})
{
    VoiceRig<Hihat808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, [&](Hihat808& v, std::size_t i) {
        if (event)
            event(v, i);
        v.SetType(s.type);
        v.SetDecay(s.decay);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    });
}

/** Time of the last sample that is not exactly 0. */
double LastSoundSeconds(const std::vector<float>& x, double rate)
{
    for (std::size_t i = x.size(); i-- > 0;)
        if (x[i] != 0.0f)
            return static_cast<double>(i) / rate;
    return 0.0;
}

/** Ticks from a hit (from silence) until the open hat's envelope is back at 0: about 25 to rise,
    decay / 0.00004 to lose the decay value, then (1 - decay) / 0.0004. */
double OpenHatTicks(double decay)
{
    return 25.0 + decay / 0.00004 + (1.0 - decay) / 0.0004;
}

/** How closely the end of a sound is found: the float envelope's rounding over 25000 steps
    moves it by a few ticks; plus one output sample. */
double EndTolerance(double rate)
{
    return 5.0 / 44100.0 + 1.0 / rate;
}

TEST(Hihat808, OpenHatReachesZeroAtItsTimesAtEveryRate)
{
    // 57 ms at decay 0 (straight into the fast fall), 0.31 s at 0.5, 0.57 s at 1.
    for (float decay : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (double rate : kRates)
        {
            Settings s;
            s.decay = decay;
            const std::vector<float> x = RenderHit(s, rate, 0.7);
            EXPECT_NEAR(LastSoundSeconds(x, rate), OpenHatTicks(decay) / 44100.0, EndTolerance(rate))
                << decay << " at " << rate;
        }
}

TEST(Hihat808, AClosedHatChokesTheOpenHatAtEveryRate)
{
    // A closed hat's hit 0.1 s into an open hat at decay 1 moves it to the fast fall: it is at 0
    // (1 - 0.00004 x (4410 - 25)) / 0.0004 ticks later. The hit arrives at every sample position
    // relative to the ticks, and is never lost.
    for (double rate : kRates)
        for (std::size_t offset = 0; offset < 4; ++offset)
        {
            Settings s;
            s.decay = 1.0f;
            const auto chokeAt = static_cast<std::size_t>(0.1 * rate) + offset;
            const double chokeSeconds = static_cast<double>(chokeAt) / rate;
            const double levelAtChoke = 1.0 - 0.00004 * (chokeSeconds * 44100.0 - 25.0);
            const std::vector<float> x = RenderHit(s, rate, 0.7, 1, [&](Hihat808& v, std::size_t i) {
                if (i == chokeAt)
                    v.SetClosedHatHit(1);
            });
            EXPECT_NEAR(LastSoundSeconds(x, rate), chokeSeconds + levelAtChoke / 0.0004 / 44100.0, EndTolerance(rate))
                << rate << " offset " << offset;
        }
}

TEST(Hihat808, AChokeDuringTheRiseWaitsForTheFallAndOneWithTheHitIsCleared)
{
    for (double rate : kRates)
    {
        Settings s;
        s.decay = 1.0f;
        // During the rise: the open hat goes to the fast fall right after its peak.
        const std::vector<float> early = RenderHit(s, rate, 0.7, 1, [](Hihat808& v, std::size_t i) {
            if (i == 3)
                v.SetClosedHatHit(1);
        });
        EXPECT_NEAR(LastSoundSeconds(early, rate), (25.0 + 2500.0) / 44100.0, EndTolerance(rate)) << rate;

        // Given with the hit, as a step with both hats does: the hit clears it.
        VoiceRig<Hihat808> rig(rate);
        rig.voice.Trigger(1);
        rig.voice.SetClosedHatHit(1);
        const std::vector<float> both = rig.Render(0.7, [](Hihat808& v, std::size_t) {
            v.SetType(Hihat808::kOpen);
            v.SetDecay(1.0f);
        });
        EXPECT_NEAR(LastSoundSeconds(both, rate), OpenHatTicks(1.0) / 44100.0, EndTolerance(rate)) << rate;
    }
    // A choke on a silent hat is forgotten at its next hit.
    VoiceRig<Hihat808> rig;
    rig.voice.SetClosedHatHit(1);
    rig.Render(0.1);
    EXPECT_FALSE(rig.voice.IsActive());
    rig.voice.Trigger(1);
    const std::vector<float> later = rig.Render(0.7, [](Hihat808& v, std::size_t) { v.SetDecay(1.0f); });
    EXPECT_NEAR(LastSoundSeconds(later, 44100.0), OpenHatTicks(1.0) / 44100.0, EndTolerance(44100.0));
}

TEST(Hihat808, ClosedHatFallsAtItsRate)
{
    // After 21 ticks of rise the envelope loses 0.0012 x 2^(1 - decay) of itself per tick (in
    // 1/128-octave steps): 60 dB in 0.13 s at decay 1, 65 ms at decay 0.
    for (float decay : { 0.0f, 0.5f, 1.0f })
    {
        const double perTick = 0.0012 * std::exp2(std::floor(128.0 * (1.0 - decay)) / 128.0);
        const double expected = 20.0 * std::log10(1.0 - perTick) * 44100.0;
        for (double rate : kRates)
        {
            Settings s;
            s.type = Hihat808::kClosed;
            s.decay = decay;
            const std::vector<float> x = RenderHit(s, rate, 0.4);
            const double slope = DecaySlopeDbPerSecond(EnergyDecayCurve(x, rate, 0.001), 10.0, 50.0);
            EXPECT_NEAR(slope, expected, 0.05 * std::fabs(expected)) << decay << " at " << rate;
        }
    }
}

TEST(Hihat808, AHitClimbsFromTheCurrentLevel)
{
    // Open hat at decay 1, hit again after 0.1 s (envelope near 0.83): the second hit climbs back
    // to 1 in a few ticks instead of 25 from silence, and lasts the full slow fall from there.
    Settings s;
    s.decay = 1.0f;
    const auto secondHit = static_cast<std::size_t>(0.1 * 44100.0);
    const std::vector<float> x = RenderHit(s, 44100.0, 0.8, 1, [&](Hihat808& v, std::size_t i) {
        if (i == secondHit)
            v.Trigger(1);
    });
    // No dip at the second hit: the level just after it is at least that just before.
    EXPECT_GT(RmsBetween(x, 44100.0, 0.1, 0.101), 0.8 * RmsBetween(x, 44100.0, 0.099, 0.1));
    EXPECT_NEAR(LastSoundSeconds(x, 44100.0), 0.1 + (5.0 + 25000.0) / 44100.0, EndTolerance(44100.0));
}

TEST(Hihat808, AStrongHitIsLouderByTheAccentSquaredPlusOne)
{
    for (int type : { Hihat808::kOpen, Hihat808::kClosed })
        for (float accent : { 0.5f, 1.0f })
        {
            Settings s;
            s.type = type;
            s.accent = accent;
            const std::vector<float> plain = RenderHit(s, 44100.0, 0.3, 1);
            const std::vector<float> strong = RenderHit(s, 44100.0, 0.3, 2);
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_FLOAT_EQ(strong[i], (accent * accent + 1.0f) * plain[i]) << i;
            Settings quiet = s;
            quiet.accent = 0.0f;
            EXPECT_EQ(RenderHit(s, 44100.0, 0.3, 1), RenderHit(quiet, 44100.0, 0.3, 1));
        }
}

TEST(Hihat808, BothHatsGoIdleOnceSilent)
{
    for (int type : { Hihat808::kOpen, Hihat808::kClosed })
        for (double rate : kRates)
        {
            VoiceRig<Hihat808> rig(rate);
            rig.voice.Trigger(1);
            rig.Render(0.7, [type](Hihat808& v, std::size_t) {
                v.SetType(type);
                v.SetDecay(1.0f);
            });
            EXPECT_FALSE(rig.voice.IsActive()) << type << " at " << rate;
        }
}

} // namespace
} // namespace vantrix
