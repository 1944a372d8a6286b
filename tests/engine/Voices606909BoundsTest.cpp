// What every 606 and 909 drum model keeps, checked the same way for each: silent until its first
// trigger, finite and bounded whatever its settings and velocity, audible again with sane
// settings after abuse, unaffected by Choke, and exactly silent once it has gone idle.

#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Sd606.h"
#include "tests/engine/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** Per voice: how to set every control to one value, what sane settings are, the largest output
    the voice can reach at level 1 (whatever the settings and velocity), and by when it is idle
    after a hit with its longest sane settings. */
struct Bd606Traits
{
    using Voice = Bd606;
    static constexpr double kLimit = 7.0; // click 2 x 0.6 x 3 plus the body's 3
    // ExactlySilentOnceIdle renders this long plus 0.1 s with sane settings, then requires the
    // voice to be inactive, so it must cover the longest sound the sane settings give at every
    // rate in kRates.
    static constexpr double kIdleSeconds = 4.0;
    // Only BassDrum909 loads anything here; the 606 voices and the other 909 voices need no set-up
    // before their first hit.
    static void Prepare(Voice&) {}
    // The context is passed even where it is unused, so every traits struct offers the same SetAll
    // signature to the typed tests; the bounds test calls this before every sample with one value,
    // NaN and infinities included.
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetTune(x);
        v.SetTone(x);
        v.SetDecay(x);
        v.SetAccent(x);
    }
    // Sane means every control at 1, exactly what SetAll gives for 1.
    static void SetSane(Voice& v, VoiceContext& c) { SetAll(v, c, 1.0f); }
};

struct Sd606Traits
{
    using Voice = Sd606;
    static constexpr double kLimit = 12.0; // clipper 1 / 0.5 x 3 x 2
    static constexpr double kIdleSeconds = 2.0;
    static void Prepare(Voice&) {}
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetTune(x);
        v.SetTone(x);
        v.SetSnappy(x);
        v.SetDecay(x);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c) { SetAll(v, c, 1.0f); }
};

struct Perc606Traits
{
    using Voice = Perc606;
    static constexpr double kLimit = 10.0; // (clipper 1 + attack 1) x 5
    static constexpr double kIdleSeconds = 3.0;
    static void Prepare(Voice&) {}
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetTune(x);
        v.SetDecay(x);
        // The type is an int, so non-finite values become 0, and fmod keeps huge finite values
        // within int range before the cast: 1e30 becomes a remainder below 1000, while -100 stays
        // -100.
        v.SetType(std::isfinite(x) ? static_cast<int>(std::fmod(x, 1000.0f)) : 0);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c)
    {
        SetAll(v, c, 1.0f);
        // SetAll(1) would select type 1; the sane set-up replaces it with the low tom.
        v.SetType(Perc606::kLowTom);
    }
};

struct Cy606Traits
{
    using Voice = Cy606;
    static constexpr double kLimit = 3.0; // the cymbal's 2 x 1.5
    static constexpr double kIdleSeconds = 5.0;
    static void Prepare(Voice&) {}
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetType(std::isfinite(x) ? static_cast<int>(std::fmod(x, 1000.0f)) : 0);
        v.SetDecay(x);
        v.SetTone(x);
        v.SetMetalInput(x);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c)
    {
        v.SetType(Cy606::kCymbal);
        v.SetDecay(1.0f);
        v.SetTone(1.0f);
        // Render advances the noise before the set-up runs, so each sample feeds the cymbal a
        // freshly drawn noise value.
        v.SetMetalInput(c.NoiseSample()); // any metallic-enough source
        v.SetAccent(1.0f);
    }
};

struct Clap909Traits
{
    using Voice = Clap909;
    static constexpr double kLimit = 64.0; // (accent state 12 + 1) x 4 x the filtered bursts
    static constexpr double kIdleSeconds = 7.0;
    static void Prepare(Voice&) {}
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetReverbAttack(x);
        v.SetSpareValue(x);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c) { SetAll(v, c, 1.0f); }
};

struct Noise909Traits
{
    using Voice = Noise909;
    static constexpr double kLimit = 64.0; // gain 4 x 0.25 x the shaped noise of a peak up to 52
    static constexpr double kIdleSeconds = 2.0;
    static void Prepare(Voice&) {}
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetNoiseGain(x);
        v.SetDecay(x);
        v.SetEnvelopeLevel(x);
        v.SetOutputGains(x, x);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c)
    {
        SetAll(v, c, 1.0f);
        // The sane set-up differs from SetAll(1) only in this noise gain of 2.
        v.SetNoiseGain(2.0f);
    }
};

struct BassDrum909Traits
{
    using Voice = BassDrum909;
    static constexpr double kLimit = 128.0; // 0.75 x gain 25 x the emphasised body
    static constexpr double kIdleSeconds = 3.0;
    static void Prepare(Voice& v)
    {
        // 882 samples at 44100 Hz last 0.02 s, so the body is one full sine cycle (50 Hz); the
        // click is 300 samples held at 1.
        std::vector<float> body(882);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 882.0));
        *v.GetRecording(BassDrum909::kBody) = { body, 44100, true };
        *v.GetRecording(BassDrum909::kClick) = { std::vector<float>(300, 1.0f), 44100, true };
    }
    static void SetAll(Voice& v, VoiceContext&, float x)
    {
        v.SetTune(x);
        v.SetClickLevel(x);
        v.SetDecay(x);
        v.SetPitchDecay(x);
        v.SetAccent(x);
    }
    static void SetSane(Voice& v, VoiceContext& c) { SetAll(v, c, 1.0f); }
};

// An empty fixture; TypeParam is one of the traits structs, and each typed test reads Voice, the
// limits and the set-up functions from it.
template <typename Traits>
class Voices606909 : public ::testing::Test
{};

using AllTraits = ::testing::Types<Bd606Traits, Sd606Traits, Perc606Traits, Cy606Traits, Clap909Traits, Noise909Traits,
                                   BassDrum909Traits>;
TYPED_TEST_SUITE(Voices606909, AllTraits);

// Each test builds a fresh context and voice for every rate, from 8 kHz to 192 kHz.
constexpr double kRates[] = { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0 };

// The sample count truncates seconds × rate, e.g. 0.25 s at 22050 Hz gives 5512. Each sample
// follows the engine's order: advance the noise, run the set-up, then render into a cleared pair.
// The loop stops at the first channel mismatch, so a failing voice reports once, and the remaining
// outputs stay 0.
template <typename Traits, typename Setup>
std::vector<float> Render(VoiceContext& context, typename Traits::Voice& voice, double seconds, Setup&& setup)
{
    std::vector<float> out(static_cast<std::size_t>(seconds * context.VoiceSampleRate()));
    for (float& y : out)
    {
        context.AdvanceNoise();
        setup(voice, context);
        float pair[2] = { 0.0f, 0.0f };
        voice.RenderInto(pair);
        y = pair[0]; // what is heard (the snare noise weighs its channels: equal weights here)
        EXPECT_EQ(pair[1], pair[0]);
        if (pair[1] != pair[0]) [[unlikely]]
            break;
    }
    return out;
}

TYPED_TEST(Voices606909, SilentUntilTheFirstTrigger)
{
    using Voice = typename TypeParam::Voice;
    for (double rate : kRates)
    {
        VoiceContext context;
        context.SetVoiceSampleRate(rate);
        Voice voice(context);
        TypeParam::Prepare(voice);
        // One second without any trigger, settings and level reapplied each sample. The pair
        // starts non-zero, so any value the voice adds would show, and RenderInto must also return
        // exactly 0.
        for (long i = 0; i < static_cast<long>(rate); ++i)
        {
            context.AdvanceNoise();
            TypeParam::SetSane(voice, context);
            voice.SetLevel(1.0f);
            float pair[2] = { 0.25f, -0.5f };
            ASSERT_EQ(voice.RenderInto(pair), 0.0f) << rate << " at " << i;
            ASSERT_EQ(pair[0], 0.25f);
            ASSERT_EQ(pair[1], -0.5f);
        }
        EXPECT_FALSE(voice.IsActive()) << rate;
    }
}

TYPED_TEST(Voices606909, AnySettingAndVelocityStaysFiniteAndBounded)
{
    using Voice = typename TypeParam::Voice;
    // Every rate, value and velocity combination gets its own voice: 3 × 8 × 4 = 96 renders of
    // 0.25 s, with the value reapplied every sample.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (double rate : { 8000.0, 44100.0, 192000.0 })
        for (float value : { nan, inf, -inf, -100.0f, 0.0f, 1.0f, 100.0f, 1e30f })
            for (int velocity : { 1, 2, 12, 1000 })
            {
                VoiceContext context;
                context.SetVoiceSampleRate(rate);
                Voice voice(context);
                TypeParam::Prepare(voice);
                voice.Trigger(velocity);
                // The first render holds the level at 1, so kLimit bounds the output at level 1
                // while the other controls take the abused value.
                const std::vector<float> x = Render<TypeParam>(context, voice, 0.25, [&](Voice& v, VoiceContext& c) {
                    TypeParam::SetAll(v, c, value);
                    v.SetLevel(1.0f);
                });
                for (float y : x)
                {
                    ASSERT_TRUE(std::isfinite(y)) << value << " velocity " << velocity << " at " << rate;
                    ASSERT_LE(std::fabs(y), TypeParam::kLimit) << value << " velocity " << velocity << " at " << rate;
                }
                // A level that is not a number, or enormous, still gives numbers.
                voice.Trigger(velocity);
                for (float y : Render<TypeParam>(context, voice, 0.02, [&](Voice&v, VoiceContext&c) {
                         TypeParam::SetAll(v, c, value);
                         v.SetLevel(value);
                     }))
                    ASSERT_TRUE(std::isfinite(y)) << value << " as level, at " << rate;
                // And afterwards the voice plays normally again.
                voice.Trigger(2);
                // A retrigger at velocity 2 with sane settings must peak above 0.01 within 0.1 s,
                // so a NaN or overflow left in the voice's state by the abuse fails here.
                const std::vector<float> after = Render<TypeParam>(context, voice, 0.1, [](Voice& v, VoiceContext& c) {
                    TypeParam::SetSane(v, c);
                    v.SetLevel(1.0f);
                });
                ASSERT_GT(Peak(after), 0.01) << value << " velocity " << velocity << " at " << rate;
            }
}

TYPED_TEST(Voices606909, ChokeChangesNothing)
{
    using Voice = typename TypeParam::Voice;
    // Each call builds a fresh voice on a context whose rate is never set. Choke is applied once
    // after the trigger and again before every sample, and the result must equal an unchoked
    // render element for element.
    auto hit = [](bool choke) {
        VoiceContext context;
        Voice voice(context);
        TypeParam::Prepare(voice);
        voice.Trigger(2);
        if (choke)
            voice.Choke(1);
        const std::vector<float> x = Render<TypeParam>(context, voice, 0.1, [&](Voice& v, VoiceContext& c) {
            TypeParam::SetSane(v, c);
            v.SetLevel(1.0f);
            if (choke)
                v.Choke(1);
        });
        return x;
    };
    // Vector equality compares every float, so any change Choke makes to the sound fails the test.
    EXPECT_EQ(hit(true), hit(false));
}

TYPED_TEST(Voices606909, ExactlySilentOnceIdle)
{
    using Voice = typename TypeParam::Voice;
    for (double rate : kRates)
    {
        VoiceContext context;
        context.SetVoiceSampleRate(rate);
        Voice voice(context);
        TypeParam::Prepare(voice);
        voice.Trigger(2);
        auto sane = [](Voice& v, VoiceContext& c) {
            TypeParam::SetSane(v, c);
            v.SetLevel(1.0f);
        };
        // The first 0.1 s must peak above 0.01 so the voice really sounded. The voice must then be
        // inactive, and a further 0.5 s must be exactly silent.
        const std::vector<float> x = Render<TypeParam>(context, voice, TypeParam::kIdleSeconds + 0.1, sane);
        EXPECT_GT(Peak(x, 0, static_cast<std::size_t>(0.1 * rate)), 0.01) << rate;
        EXPECT_FALSE(voice.IsActive()) << rate;
        EXPECT_TRUE(IsExactlySilent(Render<TypeParam>(context, voice, 0.5, sane))) << rate;
        // And it wakes up for the next hit.
        voice.Trigger(1);
        // A plain hit (velocity 1) after idling must sound again within 0.1 s.
        EXPECT_GT(Peak(Render<TypeParam>(context, voice, 0.1, sane)), 0.01) << rate;
    }
}

} // namespace
} // namespace vantrix
