#include "engine/voices/Cymbal808.h"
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
    float tone = 0.5f;
    float decay = 0.5f;
    int mode = 0; // what the engine passes
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](Cymbal808& v, std::size_t) {
        v.SetTone(s.tone);
        v.SetDecay(s.decay);
        v.SetMode(s.mode);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

std::vector<float> RenderHit(const Settings& s, double seconds, int velocity = 1, double rate = 44100.0)
{
    VoiceRig<Cymbal808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

TEST(Cymbal808, TheTailFallsAtTheRecordingEnvelopesRate)
{
    // The recording's envelope lasts longest: it falls by 0.00001 x 2^(2 - decay) per tick (plus
    // a tiny floor step), so the tail loses 15.3 dB per second at decay 0 and 7.7 at decay 1.
    for (float decay : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.tone = 0.0f;
        s.decay = decay;
        const std::vector<float> x = RenderHit(s, 6.0);
        const double expected = 20.0 * std::log10(1.0 - 0.00001 * std::exp2(2.0 - decay)) * 44100.0;
        const double slope = DecaySlopeDbPerSecond(RmsEnvelope(x, 44100.0, 0.02), 30.0, 60.0);
        EXPECT_NEAR(slope, expected, 0.12 * std::fabs(expected)) << decay;
    }
}

TEST(Cymbal808, ToneBrightensAndShortens)
{
    // Tone brings in the short, bright path B and takes the recording down to 0.3 of its weight.
    Settings dark;
    dark.tone = 0.0f;
    Settings bright;
    bright.tone = 1.0f;
    const std::vector<float> a = RenderHit(dark, 4.0);
    const std::vector<float> b = RenderHit(bright, 4.0);
    EXPECT_GT(RmsBetween(b, 44100.0, 0.0, 0.1), 1.3 * RmsBetween(a, 44100.0, 0.0, 0.1));
    EXPECT_LT(TimeToFall(RmsEnvelope(b, 44100.0, 0.02), 60.0), 0.8 * TimeToFall(RmsEnvelope(a, 44100.0, 0.02), 60.0));
}

TEST(Cymbal808, AStrongHitIsLiftedByTheAccentMemoryWithinTheClamp)
{
    // A strong hit with accent 1 on a fresh voice moves the accent memory 0.9 of the way to 1:
    // a lift of 4 x 0.9 + 1 = 4.6 wherever the output is below its clamp.
    Settings s;
    s.accent = 1.0f;
    const std::vector<float> plain = RenderHit(s, 3.0, 1);
    const std::vector<float> strong = RenderHit(s, 3.0, 2);
    int compared = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        if (std::fabs(strong[i]) > 0.99f * Cymbal808::kOutputScale || std::fabs(plain[i]) < 1e-4f)
            continue;
        ASSERT_NEAR(strong[i], 4.6f * plain[i], 1e-5f + 1e-5f * std::fabs(strong[i])) << i;
        ++compared;
    }
    EXPECT_GT(compared, 44100);
    // The clamp keeps even the loudest hit within 6.75 x level.
    s.level = 0.5f;
    s.tone = 1.0f;
    const std::vector<float> loud = RenderHit(s, 1.0, 2);
    EXPECT_LE(Peak(loud), 0.5 * Cymbal808::kOutputScale * (1.0 + 1e-6));
    EXPECT_GT(Peak(loud), 0.5 * 0.9 * Cymbal808::kOutputScale);
    // A plain hit ignores the accent.
    EXPECT_EQ(RenderHit(s, 0.5, 1), RenderHit(Settings { 1.0f, 0.5f, 0, 0.5f, 0.0f }, 0.5, 1));
}

TEST(Cymbal808, IdleAfterTwelveSecondsAndTheCounterStops)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        VoiceRig<Cymbal808> rig(rate);
        rig.voice.Trigger(1);
        const std::vector<float> x = rig.Render(12.1, Apply(Settings {}));
        EXPECT_FALSE(IsExactlySilent(x, static_cast<std::size_t>(11.9 * rate), static_cast<std::size_t>(11.95 * rate)))
            << rate;
        EXPECT_TRUE(IsExactlySilent(x, static_cast<std::size_t>(12.0 * rate) + 2)) << rate;
        EXPECT_FALSE(rig.voice.IsActive());
        // Idle, it counts no further: a session of any length cannot overflow the counter.
        const int counter = rig.voice.GetCounter();
        rig.Render(1.0, Apply(Settings {}));
        EXPECT_EQ(rig.voice.GetCounter(), counter) << rate;
    }
}

TEST(Cymbal808, TheLoopRunsOnFromHitToHit)
{
    // A second hit does not rewind the recording: it carries on where the first left it.
    VoiceRig<Cymbal808> rig;
    rig.voice.Trigger(1);
    rig.Render(0.5, Apply(Settings {}));
    const int before = rig.voice.GetLoopIndex();
    EXPECT_EQ(before, static_cast<int>(0.5 * 44100.0));
    rig.voice.Trigger(1);
    rig.Render(1.0 / 44100.0, Apply(Settings {}));
    EXPECT_EQ(rig.voice.GetLoopIndex(), before + 1);
    // And wraps around at its end.
    rig.Render(2.0, Apply(Settings {}));
    EXPECT_EQ(rig.voice.GetLoopIndex(), (before + 1 + 88200) % Cymbal808::kLoopLength);
}

TEST(Cymbal808, ModesKeepOnlyTheirPaths)
{
    // Mode 1 keeps path A alone, mode 2 path B alone; each differs from the full mix and sounds.
    const std::vector<float> full = RenderHit(Settings {}, 0.5);
    for (int mode : { 1, 2 })
    {
        Settings s;
        s.mode = mode;
        const std::vector<float> x = RenderHit(s, 0.5);
        EXPECT_GT(Rms(x, 0, x.size()), 0.01) << mode;
        EXPECT_GT(Rms(Difference(x, full), 0, x.size()), 0.1 * Rms(full, 0, full.size())) << mode;
    }
}

} // namespace
} // namespace vantrix
