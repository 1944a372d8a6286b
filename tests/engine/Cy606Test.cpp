#include "engine/voices/Cy606.h"
#include "engine/voices/Metal606.h"
#include "generated/SoundTables.h"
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

// --- The metallic source ------------------------------------------------------------------

TEST(Metal606, EmptyRecordsGiveSilence)
{
    VoiceContext context;
    Metal606 metal(context);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(metal.Tick(), 0.0f);
    // A record with data but a count of 0 contributes nothing and keeps its index at 0.
    static const float data[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    *metal.GetSample(2) = { data, 0, 44100, true };
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(metal.Tick(), 0.0f);
    EXPECT_EQ(metal.GetReadIndex(2), 0);
    EXPECT_EQ(metal.GetSample(6), nullptr);
    EXPECT_EQ(metal.GetSample(-1), nullptr);
}

TEST(Metal606, AdvancingByManySamplesEqualsTickingEach)
{
    // Built-in loops, plus one record that shrank under its read index and one of count 0.
    static const float shortData[3] = { 0.25f, -0.5f, 0.125f };
    for (const double rate : { 44100.0, 48000.0, 96000.0, 22050.0, 8000.0 })
        for (const int samples : { 0, 1, 2, 3, 100, 4409, 100000 })
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << samples << " samples");
            VoiceContext steppedContext;
            VoiceContext jumpedContext;
            steppedContext.SetVoiceSampleRate(rate);
            jumpedContext.SetVoiceSampleRate(rate);
            Metal606 stepped(steppedContext);
            Metal606 jumped(jumpedContext);
            for (Metal606* metal : { &stepped, &jumped })
            {
                metal->AttachBuiltInLoops();
                for (int i = 0; i < 777; ++i)
                    metal->Tick();
                *metal->GetSample(4) = { shortData, 3, 44100, true }; // index 777 > 3: shrank
                *metal->GetSample(5) = { shortData, 0, 44100, true };
            }
            for (int i = 0; i < samples; ++i)
                stepped.Tick();
            jumped.AdvanceBy(samples);
            for (int loop = 0; loop < 6; ++loop)
                ASSERT_EQ(stepped.GetReadIndex(loop), jumped.GetReadIndex(loop)) << "loop " << loop;
            for (int i = 0; i < 50; ++i)
                ASSERT_EQ(stepped.Tick(), jumped.Tick()) << "sample " << i << " after";
        }
}

TEST(Metal606, SumsTheSixLoopsAtTheFixedTick)
{
    const float* loops[6] = { tables::kMetal606Loop1, tables::kMetal606Loop2, tables::kMetal606Loop3,
                              tables::kMetal606Loop4, tables::kMetal606Loop5, tables::kMetal606Loop6 };
    const int counts[6] = { tables::kMetal606Loop1Length, tables::kMetal606Loop2Length, tables::kMetal606Loop3Length,
                            tables::kMetal606Loop4Length, tables::kMetal606Loop5Length, tables::kMetal606Loop6Length };
    auto sumAt = [&](long tick) {
        float sum = 0.0f;
        for (int i = 0; i < 6; ++i)
            sum += loops[i][tick % counts[i]];
        return sum;
    };

    // At 44.1 kHz: one tick per sample, each loop wrapping at its own length.
    VoiceContext context;
    Metal606 metal(context);
    metal.AttachBuiltInLoops();
    for (long tick = 0; tick < 5000; ++tick)
        ASSERT_EQ(metal.Tick(), sumAt(tick)) << tick;

    // At 88.2 kHz every tick is held for two samples; at 22.05 kHz two ticks fall into each
    // sample and the second one is heard.
    VoiceContext fast;
    fast.SetVoiceSampleRate(88200.0);
    Metal606 held(fast);
    held.AttachBuiltInLoops();
    for (long sample = 0; sample < 2000; ++sample)
        ASSERT_EQ(held.Tick(), sumAt((sample - 1) / 2)) << sample;
    VoiceContext slow;
    slow.SetVoiceSampleRate(22050.0);
    Metal606 caughtUp(slow);
    caughtUp.AttachBuiltInLoops();
    for (long sample = 0; sample < 2000; ++sample)
        ASSERT_EQ(caughtUp.Tick(), sumAt(2 * sample + 1)) << sample;
}

// --- The cymbal and hats ------------------------------------------------------------------

struct Settings
{
    int type = Cy606::kCymbal;
    float decay = 0.5f;
    float tone = 0.5f;
    float level = 1.0f;
    float accent = 0.0f;
};

/** A cymbal or hat with its own metallic source, driven as the renderer drives them. */
struct MetalRig
{
    explicit MetalRig(double rate = 44100.0, bool loops = true)
    {
        context.SetVoiceSampleRate(rate);
        if (loops)
            metal.AttachBuiltInLoops();
    }

    double Rate() const { return context.VoiceSampleRate(); }

    std::vector<float> Render(const Settings& s, double seconds)
    {
        std::vector<float> out(static_cast<std::size_t>(seconds * Rate()));
        for (float& y : out)
        {
            context.AdvanceNoise();
            const float m = metal.Tick();
            voice.SetLevel(s.level);
            voice.SetDecay(s.decay);
            voice.SetType(s.type);
            voice.SetTone(s.tone);
            voice.SetMetalInput(m);
            voice.SetAccent(s.accent);
            float pair[2] = { 0.0f, 0.0f };
            y = voice.RenderInto(pair);
            if (pair[0] != y || pair[1] != y) [[unlikely]]
                ADD_FAILURE() << "channel mismatch";
        }
        return out;
    }

    VoiceContext context;
    Metal606 metal { context };
    Cy606 voice { context };
};

std::vector<float> RenderHit(const Settings& s, double rate = 44100.0, int velocity = 1, double seconds = 1.0)
{
    MetalRig rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(s, seconds);
}

TEST(Cy606, SilentWithoutTheMetallicSource)
{
    for (int type : { Cy606::kCymbal, Cy606::kOpenHat, Cy606::kClosedHat })
    {
        MetalRig rig(44100.0, false);
        rig.voice.Trigger(2);
        Settings s;
        s.type = type;
        EXPECT_LT(Peak(rig.Render(s, 0.5)), 1e-6) << type;
    }
}

TEST(Cy606, EachTypeHasItsLengthAndTheHatsAreShorter)
{
    // Time until the sound is 40 dB below its loudest (RMS over 5 ms windows).
    auto length = [](int type, float decay) {
        Settings s;
        s.type = type;
        s.decay = decay;
        return TimeToFall(RmsEnvelope(RenderHit(s, 44100.0, 1, 5.0), 44100.0, 0.005), 40.0);
    };
    const double cymbal = length(Cy606::kCymbal, 0.5f);
    const double open = length(Cy606::kOpenHat, 0.5f);
    const double closedShort = length(Cy606::kClosedHat, 0.0f);
    const double closedLong = length(Cy606::kClosedHat, 1.0f);
    EXPECT_GT(cymbal, 0.3);
    EXPECT_GT(open, 0.15);
    // The closed hat's smoothing of envelope A (0.0012 per tick, 19 ms) sets most of its length;
    // decay 1 adds the 23 ms linear second fall.
    EXPECT_LT(closedShort, 0.12);
    EXPECT_GT(closedLong, closedShort + 0.005);
    EXPECT_LT(closedLong, 0.5 * open);
    // Decay lengthens the cymbal: every fall is scaled by 2^(1 - decay).
    EXPECT_GT(length(Cy606::kCymbal, 1.0f), 1.3 * length(Cy606::kCymbal, 0.0f));
}

TEST(Cy606, ClosedHatFirstFallEndsAtTheDecayValue)
{
    // Decay 0 (k = 2): envelope A falls by 0.2 per tick and ends its first stage at 0. Decay 1
    // (k = 1): the first tick takes it below 1, so it is set back to 1, then falls by 0.001 per
    // tick.
    Settings s;
    s.type = Cy606::kClosedHat;
    s.decay = 0.0f;
    MetalRig shortRig;
    shortRig.voice.Trigger(1);
    shortRig.Render(s, 4.0 / 44100.0);
    EXPECT_NEAR(shortRig.voice.GetEnvelopeA(), 0.2f, 1e-6f);
    shortRig.Render(s, 2.0 / 44100.0);
    EXPECT_EQ(shortRig.voice.GetEnvelopeA(), 0.0f);

    s.decay = 1.0f;
    MetalRig longRig;
    longRig.voice.Trigger(1);
    longRig.Render(s, 1.0 / 44100.0);
    EXPECT_EQ(longRig.voice.GetEnvelopeA(), 1.0f);
    longRig.Render(s, 500.0 / 44100.0);
    EXPECT_NEAR(longRig.voice.GetEnvelopeA(), 0.5f, 1e-3f);
}

TEST(Cy606, AClosedHatHitCutsTheOpenHat)
{
    Settings s;
    s.type = Cy606::kOpenHat;
    s.decay = 1.0f;
    MetalRig uncut;
    MetalRig cut;
    uncut.voice.Trigger(1);
    cut.voice.Trigger(1);
    uncut.Render(s, 0.05);
    cut.Render(s, 0.05);
    cut.voice.SetClosedHatHit(1);
    const std::vector<float> a = uncut.Render(s, 0.3);
    const std::vector<float> b = cut.Render(s, 0.3);
    EXPECT_EQ(cut.voice.GetEnvelopeA(), 0.0f);
    // The main path's smoothing (15 ms) takes it down: 150 ms after the cut it is 50 dB down.
    EXPECT_LT(RmsBetween(b, 44100.0, 0.15, 0.25), 0.003 * RmsBetween(a, 44100.0, 0.15, 0.25));

    // A closed-hat hit while the open hat is idle cannot cut its next hit, whether or not the
    // idle voice is rendered in between.
    MetalRig later;
    later.voice.SetClosedHatHit(1);
    later.Render(s, 0.01);
    later.voice.SetClosedHatHit(1);
    later.voice.Trigger(1);
    MetalRig plain;
    plain.Render(s, 0.01);
    plain.voice.Trigger(1);
    EXPECT_EQ(later.Render(s, 0.2), plain.Render(s, 0.2));

    // Both lanes on one step: the open hat is triggered, then the closed hat's value written;
    // the open hat is cut at once.
    MetalRig both;
    both.voice.Trigger(1);
    both.voice.SetClosedHatHit(1);
    const std::vector<float> cutAtOnce = both.Render(s, 0.3);
    EXPECT_EQ(both.voice.GetEnvelopeA(), 0.0f);
    EXPECT_LT(RmsBetween(cutAtOnce, 44100.0, 0.15, 0.25), 0.003 * RmsBetween(a, 44100.0, 0.15, 0.25));
}

TEST(Cy606, OutputIsLimitedToOneAndAHalfTimesTheLevelAndTwiceThatForTheCymbal)
{
    for (int type : { Cy606::kCymbal, Cy606::kOpenHat, Cy606::kClosedHat })
    {
        Settings s;
        s.type = type;
        s.accent = 1.0f;
        s.level = 0.8f;
        MetalRig rig;
        rig.voice.Trigger(2);
        const std::vector<float> x = rig.Render(s, 0.3);
        const double limit = (type == Cy606::kCymbal ? 3.0 : 1.5) * s.level;
        EXPECT_LE(Peak(x), limit + 1e-6) << type;
        EXPECT_GT(Peak(x), 0.5 * limit) << type; // and it gets there: the clippers are driven hard
    }
}

TEST(Cy606, ToneWeighsTheCymbalsSecondPathOnly)
{
    Settings s;
    s.tone = 0.0f;
    const std::vector<float> dark = RenderHit(s, 44100.0, 1, 2.0);
    s.tone = 1.0f;
    const std::vector<float> bright = RenderHit(s, 44100.0, 1, 2.0);
    EXPECT_GT(Rms(Difference(dark, bright), 0, dark.size()), 1e-4);
    for (int hat : { Cy606::kOpenHat, Cy606::kClosedHat })
    {
        s.type = hat;
        s.tone = 0.0f;
        const std::vector<float> a = RenderHit(s, 44100.0, 1, 0.5);
        s.tone = 1.0f;
        EXPECT_EQ(a, RenderHit(s, 44100.0, 1, 0.5)) << hat;
    }
}

TEST(Cy606, AccentDrivesTheHitHarder)
{
    for (int type : { Cy606::kCymbal, Cy606::kOpenHat, Cy606::kClosedHat })
    {
        Settings s;
        s.type = type;
        s.accent = 1.0f;
        const double plain = RmsBetween(RenderHit(s, 44100.0, 1), 44100.0, 0.0, 0.05);
        const double strong = RmsBetween(RenderHit(s, 44100.0, 2), 44100.0, 0.0, 0.05);
        EXPECT_GT(strong, 1.2 * plain) << type;
        EXPECT_EQ(RenderHit(s, 44100.0, 1), RenderHit({ type, 0.5f, 0.5f, 1.0f, 0.0f }, 44100.0, 1)) << type;
    }
}

TEST(Cy606, LevelAndLengthAgreeAtEveryRate)
{
    for (int type : { Cy606::kCymbal, Cy606::kOpenHat, Cy606::kClosedHat })
    {
        Settings s;
        s.type = type;
        const std::vector<float> reference = RenderHit(s, 44100.0, 1, 2.0);
        const double referenceRms = RmsBetween(reference, 44100.0, 0.0, 0.05);
        const double referenceLength = TimeToFall(RmsEnvelope(reference, 44100.0, 0.005), 30.0);
        for (double rate : kTestRates)
        {
            const std::vector<float> x = RenderHit(s, rate, 1, 2.0);
            // Below 44.1 kHz only the last of the metallic source's ticks in each sample is heard
            // (the source is decimated), which takes up to 2 dB off the level.
            const bool decimated = rate < 44100.0;
            EXPECT_LT(RelativeError(RmsBetween(x, rate, 0.0, 0.05), referenceRms), decimated ? 0.25 : 0.03)
                << type << " at " << rate;
            EXPECT_LT(RelativeError(TimeToFall(RmsEnvelope(x, rate, 0.005), 30.0), referenceLength),
                      decimated ? 0.15 : 0.05)
                << type << " at " << rate;
        }
    }
}

} // namespace
} // namespace vantrix
