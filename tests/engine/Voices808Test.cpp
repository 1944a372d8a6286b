// What every 808 voice of the toms-to-hats family must do, checked on each of them: silence before
// the first hit and after the last, output bounds at the loudest settings the engine can send,
// finite output whatever the controls, no subnormal numbers, and (for the voices that compute
// only on the 44.1 kHz tick and use no noise) exactly the 44.1 kHz sound at every rate.

#include "engine/voices/Clap808.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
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

/** Control positions, each 0..1, mapped per voice onto the values the engine sends: a tune, a
    tone or decay, and a type or second control. */
struct Controls
{
    float x = 0.5f;
    float y = 0.5f;
    float z = 0.0f;
};

/** Per voice: the engine's set-up for given control positions, how long after a hit it may still
    sound (its limit, or longer than any envelope for the hats), and the largest output the
    loudest settings give (level 1, accent 1, the strongest step velocity 6). */
template <typename Voice>
struct VoiceTraits;

template <>
struct VoiceTraits<Perc808>
{
    static void SetUp(Perc808& v, const Controls& c)
    {
        v.SetTune(c.x);
        v.SetDecay(c.y);
        // Positions outside 0..1 (the extreme-value test) select a type outside 0..5.
        v.SetType(c.z >= 0.0f && c.z <= 1.0f ? static_cast<int>(c.z * 5.99f) : 7);
    }
    static constexpr double kSoundsAtMostSeconds = 3.0;
    // Accent amount 5 lifts the envelopes to 0.4 + 1.5 x 5 before they settle.
    static constexpr double kBound = 30.0;
};

template <>
struct VoiceTraits<Rimshot808>
{
    static void SetUp(Rimshot808& v, const Controls& c) { v.SetTune(MasterTune(c.x)); }
    static constexpr double kSoundsAtMostSeconds = 3.0;
    static constexpr double kBound = 6.0;
};

template <>
struct VoiceTraits<Claves808>
{
    static void SetUp(Claves808& v, const Controls& c)
    {
        v.SetTune(MasterTune(c.x));
        v.SetDecay(c.y);
    }
    static constexpr double kSoundsAtMostSeconds = 2.0;
    static constexpr double kBound = 6.0;
};

template <>
struct VoiceTraits<Clap808>
{
    static void SetUp(Clap808& v, const Controls& c)
    {
        v.SetTune(MasterTune(c.x, 1.2f));
        v.SetDecay(c.y);
    }
    static constexpr double kSoundsAtMostSeconds = 7.0;
    static constexpr double kBound = 8.0;
};

template <>
struct VoiceTraits<Maracas808>
{
    static void SetUp(Maracas808&, const Controls&) {}
    static constexpr double kSoundsAtMostSeconds = 2.0;
    static constexpr double kBound = 6.0;
};

template <>
struct VoiceTraits<CowBell808>
{
    static void SetUp(CowBell808& v, const Controls& c)
    {
        v.SetTune(MasterTune(c.x));
        v.SetTone(c.y);
        v.SetDecay(c.z);
    }
    // 3 s worth of table samples; at the lowest tune (speed 1/4) that is 12 s.
    static constexpr double kSoundsAtMostSeconds = 12.0;
    // Both resonances at full emphasis, times the strong hit's gain of 3.
    static constexpr double kBound = 60.0;
};

template <>
struct VoiceTraits<Cymbal808>
{
    static void SetUp(Cymbal808& v, const Controls& c)
    {
        v.SetTone(c.x);
        v.SetDecay(c.y);
        v.SetMode(0);
    }
    static constexpr double kSoundsAtMostSeconds = 12.0;
    static constexpr double kBound = Cymbal808::kOutputScale;
};

template <>
struct VoiceTraits<Hihat808>
{
    static void SetUp(Hihat808& v, const Controls& c)
    {
        v.SetType(c.z < 0.5f ? Hihat808::kOpen : Hihat808::kClosed);
        v.SetDecay(c.y);
    }
    // The longest envelope, the open hat at decay 1, is over after 0.57 s.
    static constexpr double kSoundsAtMostSeconds = 0.6;
    static constexpr double kBound = 2.0;
};

template <typename Voice>
class Voices808 : public ::testing::Test
{
protected:
    using Traits = VoiceTraits<Voice>;

    static auto Apply(const Controls& c, float level = 1.0f, float accent = 0.0f)
    {
        return [c, level, accent](Voice& v, std::size_t) {
            Traits::SetUp(v, c);
            v.SetLevel(level);
            v.SetAccent(accent);
        };
    }
};

using AllVoices =
    ::testing::Types<Perc808, Rimshot808, Claves808, Clap808, Maracas808, CowBell808, Cymbal808, Hihat808>;
TYPED_TEST_SUITE(Voices808, AllVoices);

TYPED_TEST(Voices808, SilentUntilTheFirstHit)
{
    for (double rate : kTestRates)
    {
        VoiceRig<TypeParam> rig(rate);
        const std::vector<float> x = rig.Render(0.1, this->Apply(Controls {}));
        EXPECT_TRUE(IsExactlySilent(x)) << rate;
        EXPECT_FALSE(rig.voice.IsActive()) << rate;
        // A choke, where the model has one, wakes nothing either.
        rig.voice.Choke(1);
        EXPECT_TRUE(IsExactlySilent(rig.Render(0.01, this->Apply(Controls {})))) << rate;
    }
}

TYPED_TEST(Voices808, ChokeChangesNothingAudible)
{
    // Only the sample voices and the filter read the choke flag. (The open hat's choke is the
    // closed hat's hit, a separate call.)
    auto render = [](bool choke) {
        VoiceRig<TypeParam> rig;
        rig.voice.Trigger(2);
        return rig.Render(0.3, [&](TypeParam& v, std::size_t i) {
            if (choke && i % 100 == 50)
                v.Choke(1);
            TestFixture::Traits::SetUp(v, Controls {});
            v.SetAccent(0.5f);
        });
    };
    EXPECT_EQ(render(true), render(false));
}

TYPED_TEST(Voices808, ExactlySilentAndIdleOnceTheSoundIsOver)
{
    // The slowest settings: tune 0 (the cowbell at a quarter speed), decay 1.
    const Controls slow { 0.0f, 1.0f, 1.0f };
    for (double rate : kTestRates)
    {
        VoiceRig<TypeParam> rig(rate);
        rig.voice.Trigger(2);
        const std::vector<float> x = rig.Render(0.05, this->Apply(slow, 1.0f, 1.0f));
        EXPECT_GT(Peak(x), 1e-3) << rate;
        rig.Render(TestFixture::Traits::kSoundsAtMostSeconds, this->Apply(slow, 1.0f, 1.0f));
        EXPECT_FALSE(rig.voice.IsActive()) << rate;
        // From then on: exact zeros, and no state moves (the counter stands still).
        const int counter = rig.voice.GetCounter();
        EXPECT_TRUE(IsExactlySilent(rig.Render(0.2, this->Apply(slow, 1.0f, 1.0f)))) << rate;
        EXPECT_EQ(rig.voice.GetCounter(), counter) << rate;
        // And the next hit sounds again.
        rig.voice.Trigger(1);
        EXPECT_GT(Peak(rig.Render(0.05, this->Apply(Controls {}))), 1e-3) << rate;
    }
}

TYPED_TEST(Voices808, OutputStaysWithinItsBoundAndNeverSubnormal)
{
    for (double rate : { 22050.0, 44100.0, 192000.0 })
        for (int velocity : { 1, 2, 6 })
            for (float x : { 0.0f, 1.0f })
                for (float y : { 0.0f, 1.0f })
                    for (float z : { 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f })
                    {
                        VoiceRig<TypeParam> rig(rate);
                        rig.voice.Trigger(velocity);
                        const std::vector<float> out = rig.Render(0.5, this->Apply(Controls { x, y, z }, 1.0f, 1.0f));
                        EXPECT_LE(Peak(out), TestFixture::Traits::kBound)
                            << rate << " velocity " << velocity << " controls " << x << " " << y << " " << z;
                        for (float sample : out)
                            ASSERT_NE(std::fpclassify(sample), FP_SUBNORMAL) << rate;
                    }
}

TYPED_TEST(Voices808, ExtremeControlValuesStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : { nan, inf, -inf, -100.0f, 100.0f, 1e30f })
        for (double rate : { 8000.0, 192000.0 })
        {
            VoiceRig<TypeParam> rig(rate);
            rig.voice.Trigger(2);
            const std::vector<float> x = rig.Render(0.3, this->Apply(Controls { value, value, value }, value, value));
            for (float sample : x)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            // The voice recovers: a normal hit afterwards sounds and stays finite.
            rig.voice.Trigger(1);
            const std::vector<float> y = rig.Render(0.1, this->Apply(Controls {}));
            for (float sample : y)
                ASSERT_TRUE(std::isfinite(sample)) << value << " at " << rate;
            EXPECT_GT(Peak(y), 1e-3) << value << " at " << rate;
        }
}

/** Run-length collapse: consecutive equal samples become one. A voice that holds each 44.1 kHz
    tick's value until the next gives the same collapsed sequence at every rate. */
std::vector<float> Collapse(const std::vector<float>& x)
{
    std::vector<float> runs;
    for (float sample : x)
        if (runs.empty() || sample != runs.back())
            runs.push_back(sample);
    return runs;
}

/** Cymbal and hats compute everything on the 44.1 kHz tick and use no noise: above 44.1 kHz they
    hold each tick's sample (nothing alternates between ticks, so nothing buzzes), and the held
    sequence is exactly the 44.1 kHz sound. */
template <typename Voice>
void ExpectTheFortyFourKiloHertzSoundAtEveryRate(const Controls& c)
{
    auto render = [&](double rate) {
        VoiceRig<Voice> rig(rate);
        rig.voice.Trigger(2);
        std::vector<float> x = rig.Render(0.5, [&](Voice& v, std::size_t) {
            VoiceTraits<Voice>::SetUp(v, c);
            v.SetLevel(0.9f);
            v.SetAccent(0.5f);
        });
        // Before the first tick at a higher rate the voice holds what it held before the hit.
        const auto firstTick = static_cast<std::size_t>(std::ceil(rate / 44100.0)) - 1;
        x.erase(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(firstTick));
        return Collapse(x);
    };
    const std::vector<float> reference = render(44100.0);
    ASSERT_GT(reference.size(), 5000u); // a real sound, not a handful of values
    for (double rate : { 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        std::vector<float> x = render(rate);
        // Compare what both cover (the higher rate's last tick may fall a sample later).
        const std::size_t common = std::min(x.size(), reference.size()) - 1;
        x.resize(common);
        EXPECT_EQ(x, std::vector<float>(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(common)))
            << rate;
    }
}

TEST(Voices808Ticked, CymbalIsTheFortyFourKiloHertzSoundAtEveryRate)
{
    ExpectTheFortyFourKiloHertzSoundAtEveryRate<Cymbal808>(Controls { 0.7f, 0.3f, 0.0f });
}

TEST(Voices808Ticked, HiHatsAreTheFortyFourKiloHertzSoundAtEveryRate)
{
    ExpectTheFortyFourKiloHertzSoundAtEveryRate<Hihat808>(Controls { 0.0f, 0.6f, 0.0f }); // open
    ExpectTheFortyFourKiloHertzSoundAtEveryRate<Hihat808>(Controls { 0.0f, 0.6f, 1.0f }); // closed
}

} // namespace
} // namespace vantrix
