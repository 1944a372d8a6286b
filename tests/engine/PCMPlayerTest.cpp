// The sample voice measured from its output: silence before a hit, the level law, the pan law,
// the pitch of a known sine at several tunes, file rates and host rates, attack, decay and choke
// times at several host rates, and the note range rules.

#include "PCMPlayerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** The DC level the tests play: the output is then the voice's gain times this. */
constexpr float kDc = 0.25f;
/** Output of a full-level note at the centre without accent: sample x 0.7 x 2. */
constexpr double kCentreGain = 1.4;

/** A DC sample of `seconds` at 44.1 kHz on both channels. */
std::vector<std::vector<float>> DcStereo(double seconds)
{
    const auto count = static_cast<std::size_t>(seconds * 44100.0);
    return { Constant(kDc, count), Constant(kDc, count) };
}

/** Holds the level once the attack is over: decay 1 with the default long rate 0. */
void Hold(PCMPlayer& player)
{
    player.SetDecay(1.0f);
}

} // namespace

TEST(PCMPlayer, IsSilentUntilTriggered)
{
    PlayerRig rig;
    rig.Load(DcStereo(1.0), 44100);
    const StereoTake before = rig.Render(0.2, [](PCMPlayer& p, std::size_t) {
        p.SetLevel(1.0f);
        p.SetPitch(0.3f);
        p.SetPan(0.5f);
    });
    EXPECT_TRUE(IsExactlySilent(before.left));
    EXPECT_TRUE(IsExactlySilent(before.right));
    EXPECT_FALSE(rig.player.IsActive());

    rig.player.Trigger(1);
    const StereoTake after = rig.Render(0.1);
    EXPECT_GT(Peak(after.left), 0.1);
    EXPECT_TRUE(rig.player.IsActive());
}

TEST(PCMPlayer, LevelFollowsTheSquareOfTheLevelTimesGainAndAccent)
{
    const struct
    {
        const char* name;
        float level;
        float gain;
        int velocity;
        float accent;
        double expectedGain; // output / sample value
    } cases[] = {
        { "full level", 1.0f, 1.0f, 1, 0.0f, kCentreGain },
        { "half level is a quarter", 0.5f, 1.0f, 1, 0.0f, kCentreGain * 0.25 },
        { "quarter level is a sixteenth", 0.25f, 1.0f, 1, 0.0f, kCentreGain / 16.0 },
        { "loader gain multiplies", 1.0f, 1.2f, 1, 0.0f, kCentreGain * 1.2 },
        // A strong hit moves the accent state 85 % of the way to velocity x accent = 1.0, and the
        // amplitude is multiplied by 2 x state + 1.
        { "strong hit with accent 0.5", 1.0f, 1.0f, 2, 0.5f, kCentreGain * (2.0 * 0.85 + 1.0) },
        { "plain hit ignores the accent", 1.0f, 1.0f, 1, 1.0f, kCentreGain },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        rig.Load(DcStereo(1.0), 44100);
        rig.player.SetGain(c.gain);
        rig.player.Trigger(c.velocity);
        const StereoTake take = rig.Render(0.4, [&](PCMPlayer& p, std::size_t) {
            p.SetLevel(c.level);
            p.SetAccent(c.accent);
            Hold(p);
        });
        const double expected = c.expectedGain * Quantised16(kDc);
        EXPECT_NEAR(MeanBetween(take.left, rig.Rate(), 0.1, 0.3), expected, expected * 1e-3);
        EXPECT_NEAR(MeanBetween(take.right, rig.Rate(), 0.1, 0.3), expected, expected * 1e-3);
    }
}

TEST(PCMPlayer, PanIsABalanceWithFullGainAtTheCentre)
{
    const struct
    {
        float pan;
        double left;
        double right;
    } cases[] = {
        { 0.0f, 1.0, 0.0 }, { 0.25f, 1.0, 0.5 }, { 0.5f, 1.0, 1.0 }, { 0.75f, 0.5, 1.0 }, { 1.0f, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pan);
        PlayerRig rig;
        rig.Load(DcStereo(1.0), 44100);
        rig.player.Trigger(1);
        const StereoTake take = rig.Render(0.4, [&](PCMPlayer& p, std::size_t) {
            p.SetPan(c.pan);
            Hold(p);
        });
        const double centre = kCentreGain * Quantised16(kDc);
        EXPECT_NEAR(MeanBetween(take.left, rig.Rate(), 0.2, 0.3) / centre, c.left, 2e-3);
        EXPECT_NEAR(MeanBetween(take.right, rig.Rate(), 0.2, 0.3) / centre, c.right, 2e-3);
    }
}

TEST(PCMPlayer, ASinePlaysAtItsPitchTimesTheTuneAtAnyFileAndHostRate)
{
    constexpr double kToneHz = 441.0;
    for (const int fileRate : { 44100, 48000 })
        for (const double hostRate : { 22050.0, 44100.0, 48000.0, 96000.0 })
        {
            PlayerRig rig(hostRate);
            const std::vector<float> tone = Sine(kToneHz, fileRate, 2.0, 0.5f);
            rig.Load({ tone, tone }, fileRate);
            EXPECT_EQ(rig.player.GetSampleRate(), fileRate);
            for (const float octaves : { 0.0f, 1.0f, -0.5f, 0.25f })
            {
                SCOPED_TRACE(::testing::Message()
                             << "file " << fileRate << " Hz, host " << hostRate << " Hz, pitch " << octaves);
                rig.player.Trigger(1);
                const StereoTake take = rig.Render(0.6, [&](PCMPlayer& p, std::size_t) {
                    p.SetPitch(octaves);
                    Hold(p);
                });
                const double expected = kToneHz * std::exp2(octaves);
                EXPECT_NEAR(FrequencyByZeroCrossings(take.left, hostRate, 0.1, 0.5), expected, expected * 1e-3);
            }
        }
}

TEST(PCMPlayer, ALatchedPitchIsTakenAtTheTriggerAndAFreeOneFollowsAtOnce)
{
    for (const bool latched : { true, false })
    {
        SCOPED_TRACE(latched ? "latched" : "free");
        PlayerRig rig;
        const std::vector<float> tone = Sine(441.0, 44100, 2.0, 0.5f);
        rig.Load({ tone, tone }, 44100);
        rig.player.SetLatchPitch(latched);
        rig.player.SetPitch(0.0f);
        rig.player.Trigger(1);
        // One octave up from the second sample on.
        const StereoTake take = rig.Render(0.5, [&](PCMPlayer& p, std::size_t i) {
            p.SetPitch(i == 0 ? 0.0f : 1.0f);
            Hold(p);
        });
        const double expected = latched ? 441.0 : 882.0;
        EXPECT_NEAR(FrequencyByZeroCrossings(take.left, rig.Rate(), 0.1, 0.4), expected, expected * 1e-3);
    }
}

TEST(PCMPlayer, AttackRisesOverTheAttackTimeAtAnyHostRate)
{
    for (const double hostRate : { 44100.0, 96000.0 })
        for (const float attack : { 0.1f, 0.5f })
        {
            SCOPED_TRACE(::testing::Message() << "host " << hostRate << " Hz, attack " << attack);
            PlayerRig rig(hostRate);
            rig.Load(DcStereo(2.0), 44100);
            rig.player.Trigger(1);
            const StereoTake take = rig.Render(1.0, [&](PCMPlayer& p, std::size_t) {
                p.SetAttack(attack);
                Hold(p);
            });
            const double full = kCentreGain * Quantised16(kDc);
            // The envelope rises linearly to 1 in attack x 44100 + (1 - attack) samples at 44.1 kHz.
            const double riseSeconds = (attack * 44100.0 + (1.0 - attack)) / 44100.0;
            EXPECT_NEAR(FirstTimeAtOrAbove(take.left, hostRate, 0.5 * full), 0.5 * riseSeconds, 1e-3);
            EXPECT_NEAR(FirstTimeAtOrAbove(take.left, hostRate, 0.999 * full), riseSeconds, 2e-3);
        }
}

TEST(PCMPlayer, DecayTimesHoldAtAnyHostRate)
{
    // Per 44.1 kHz sample the exponential decay multiplies the level by 1 - coefficient, the
    // coefficient being (1 - decay) x 0.0003 + decay x 0 with the default rates.
    auto slopeDbPerSecond = [](double coefficient) { return 20.0 * std::log10(1.0 - coefficient) * 44100.0; };
    for (const double hostRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const float decay : { 0.0f, 0.5f })
        {
            SCOPED_TRACE(::testing::Message() << "exponential, host " << hostRate << " Hz, decay " << decay);
            PlayerRig rig(hostRate);
            rig.Load(DcStereo(6.0), 44100);
            rig.player.Trigger(1);
            const StereoTake take = rig.Render(2.0, [&](PCMPlayer& p, std::size_t) { p.SetDecay(decay); });
            const double expected = slopeDbPerSecond((1.0 - decay) * 0.0003);
            const double measured = DecaySlopeDbPerSecond(SampledEnvelope(take.left, hostRate, 0.001), 3.0, 40.0);
            EXPECT_NEAR(measured, expected, std::fabs(expected) * 0.01);
        }
        {
            SCOPED_TRACE(::testing::Message() << "linear, host " << hostRate << " Hz");
            PlayerRig rig(hostRate);
            rig.Load(DcStereo(2.0), 44100);
            rig.player.Trigger(1);
            // The engine sets linear decay before every sample (a trigger clears it).
            const StereoTake take = rig.Render(0.5, [&](PCMPlayer& p, std::size_t) {
                p.SetDecay(0.5f);
                p.SetLinearDecay(true);
            });
            const double full = kCentreGain * Quantised16(kDc);
            // A full level falls to 0 in 1 / ((1 - decay) x 0.0003) samples at 44.1 kHz.
            const double fallSeconds = 1.0 / (0.5 * 0.0003) / 44100.0;
            EXPECT_NEAR(FirstTimeBelow(take.left, hostRate, 0.01, 0.5 * full), 0.5 * fallSeconds, 1e-3);
            EXPECT_NEAR(FirstTimeBelow(take.left, hostRate, 0.01, 1e-4 * full), fallSeconds, 2e-3);
        }
    }
}

TEST(PCMPlayer, HoldKeepsFullLevelBeforeTheDecay)
{
    PlayerRig rig(48000.0);
    rig.Load(DcStereo(2.0), 44100);
    rig.player.Trigger(1);
    const StereoTake take = rig.Render(0.5, [](PCMPlayer& p, std::size_t) {
        p.SetDecay(0.0f);
        p.SetHold(4410.0f); // 0.1 s in 44.1 kHz samples
    });
    const double full = kCentreGain * Quantised16(kDc);
    EXPECT_NEAR(MeanBetween(take.left, rig.Rate(), 0.09, 0.1), full, full * 1e-3);
    // Then the exponential decay of decay 0: -115 dB/s, so -11.5 dB 0.1 s later.
    EXPECT_NEAR(ToDb(MeanBetween(take.left, rig.Rate(), 0.199, 0.201) / full), -11.5, 0.3);
}

TEST(PCMPlayer, AChokeReleasesAtTheReleaseRateEvenDuringTheAttack)
{
    const double expectedSlope = 20.0 * std::log10(1.0 - 0.001) * 44100.0; // about -38.3 dB/s
    for (const double hostRate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE(hostRate);
        PlayerRig rig(hostRate);
        rig.Load(DcStereo(4.0), 44100);
        rig.player.Trigger(1);
        rig.Render(0.2, [](PCMPlayer& p, std::size_t) { Hold(p); });
        rig.player.Choke(1);
        const StereoTake take = rig.Render(1.5, [](PCMPlayer& p, std::size_t) { Hold(p); });
        EXPECT_EQ(rig.player.GetStage(), PCMPlayer::kStageRelease);
        EXPECT_NEAR(DecaySlopeDbPerSecond(SampledEnvelope(take.left, hostRate, 0.001), 3.0, 40.0), expectedSlope,
                    std::fabs(expectedSlope) * 0.01);
    }

    // During a one-second attack a choke goes straight to release: the level never grows again.
    PlayerRig rig;
    rig.Load(DcStereo(4.0), 44100);
    rig.player.Trigger(1);
    const StereoTake rising = rig.Render(0.1, [](PCMPlayer& p, std::size_t) { p.SetAttack(1.0f); });
    rig.player.Choke(1);
    const StereoTake choked = rig.Render(0.5, [](PCMPlayer& p, std::size_t) { p.SetAttack(1.0f); });
    EXPECT_LE(Peak(choked.left, 10), std::fabs(rising.left.back()));
    EXPECT_LT(std::fabs(choked.left.back()), 0.9 * std::fabs(rising.left.back()));
}

TEST(PCMPlayer, NoteRangeRules)
{
    {
        SCOPED_TRACE("a length below 1 % is raised to 1 % at the trigger");
        PlayerRig rig;
        rig.Load(DcStereo(1.0), 44100);
        rig.player.SetLength(0.005f);
        rig.player.SetPitch(0.0f); // one sample of the recording per output sample
        rig.player.Trigger(1);
        const StereoTake take = rig.Render(0.1, [](PCMPlayer& p, std::size_t) { Hold(p); });
        EXPECT_FLOAT_EQ(rig.player.GetLength(), 0.01f);
        EXPECT_EQ(rig.player.GetEndIndex(), 441);
        // Samples are produced while the index is below endIndex - 3 = 438.
        EXPECT_NE(take.left[430], 0.0f);
        EXPECT_TRUE(IsExactlySilent(take.left, 440));
    }
    {
        SCOPED_TRACE("a six-sample recording still runs a range of 10");
        PlayerRig rig;
        rig.Load({ Constant(kDc, 6), Constant(kDc, 6) }, 44100);
        rig.player.Trigger(1);
        const StereoTake take = rig.Render(0.01);
        EXPECT_EQ(rig.player.GetEndIndex(), 10);
        EXPECT_TRUE(IsExactlySilent(take.left, 7));
    }
    {
        SCOPED_TRACE("the start point skips part of the sample");
        PlayerRig rig;
        rig.Load(DcStereo(1.0), 44100);
        rig.player.SetStart(0.5f);
        rig.player.Trigger(1);
        rig.Render(0.001);
        EXPECT_EQ(rig.player.GetStartIndex(), 22050);
        EXPECT_EQ(rig.player.GetEndIndex(), 44100);
    }
    {
        SCOPED_TRACE("a looping single pair restarts; the layered mode ends");
        for (const bool isLayered : { false, true })
        {
            PlayerRig rig;
            rig.Load(DcStereo(0.05), 44100);
            rig.player.Trigger(1);
            const StereoTake take = rig.Render(0.3, [&](PCMPlayer& p, std::size_t) {
                Hold(p);
                p.SetLoop(1.0f);
                p.SetLayered(isLayered);
            });
            if (isLayered)
                EXPECT_TRUE(IsExactlySilent(take.left, IndexAt(0.06, rig.Rate(), take.left.size())));
            else
                EXPECT_GT(MeanBetween(take.left, rig.Rate(), 0.25, 0.3), 0.9 * kCentreGain * kDc);
        }
    }
    {
        SCOPED_TRACE("a position past the sample silences until the next trigger");
        PlayerRig rig;
        rig.Load(DcStereo(2.0), 44100);
        rig.player.Trigger(1);
        rig.Render(0.05, [](PCMPlayer& p, std::size_t) { Hold(p); });
        rig.player.SetPosition(static_cast<float>(PCMPlayer::kSilentPosition));
        EXPECT_TRUE(IsExactlySilent(rig.Render(0.2).left));
        rig.player.Trigger(1);
        EXPECT_GT(Peak(rig.Render(0.05).left), 0.1);
    }
}

TEST(PCMPlayer, TheAccentStateFollowsTheHits)
{
    const struct
    {
        const char* name;
        int firstVelocity;
        int secondVelocity;
        bool accentGlide;
        float expected;
    } cases[] = {
        { "a strong hit moves 85 % towards velocity x accent", 2, 0, false, 0.85f },
        { "a second strong hit moves 85 % of the rest", 2, 2, false, 0.85f + 0.15f * 0.85f },
        { "a plain hit drops the state", 2, 1, false, 0.0f },
        { "with accent glide a plain hit moves 85 % towards 0", 2, 1, true, 0.85f * 0.15f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        rig.Load(DcStereo(0.1), 44100);
        rig.player.SetAccent(0.5f);
        if (c.accentGlide)
            rig.player.SetFlags(PCMPlayer::kFlagAccentGlide);
        rig.player.Trigger(c.firstVelocity);
        rig.Render(0.001);
        rig.player.Trigger(c.secondVelocity);
        rig.Render(0.001);
        EXPECT_NEAR(rig.player.GetAccentState(), c.expected, 1e-6);
    }
}

TEST(PCMPlayer, SilenceStopsARingingNoteAndDropsAPendingHit)
{
    PlayerRig rig;
    rig.Load(DcStereo(2.0), 44100);
    rig.player.Trigger(1);
    rig.Render(0.1, [](PCMPlayer& p, std::size_t) { Hold(p); });
    rig.player.Silence();
    EXPECT_TRUE(IsExactlySilent(rig.Render(0.2).left));

    rig.player.Trigger(2);
    rig.player.Silence(); // after the hit, before it started: the hit is dropped
    EXPECT_TRUE(IsExactlySilent(rig.Render(0.2).left));

    rig.player.Silence();
    rig.player.Trigger(1); // a hit after the reset plays
    EXPECT_GT(Peak(rig.Render(0.1).left), 0.1);
}

TEST(PCMPlayer, ExtremeSettingsKeepTheOutputFinite)
{
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const double hostRate : { 8000.0, 44100.0, 768000.0 })
    {
        SCOPED_TRACE(hostRate);
        PlayerRig rig(hostRate);
        const std::vector<float> tone = Sine(1000.0, 44100, 0.5, 1.0f);
        rig.Load({ tone, tone }, 44100);
        int sample = 0;
        const float values[] = { 0.0f, 1.0f, -1.0f, 1e30f, -1e30f, kNan, kInf, -kInf };
        const StereoTake take = rig.Render(0.5, [&](PCMPlayer& p, std::size_t i) {
            const float v = values[(i / 97) % std::size(values)];
            p.SetLevel(v);
            p.SetPitch(v);
            p.SetPan(v);
            p.SetDecay(v);
            p.SetAttack(v);
            p.SetStart(v);
            p.SetLength(v);
            p.SetLoop(v);
            p.SetNoiseLevel(v);
            p.SetNoiseFilter(v);
            p.SetNoiseDecay(v);
            p.SetPitchEnvelopeAmount(v);
            p.SetPitchEnvelopeAccent(v);
            p.SetPitchEnvelopeDecay(v);
            p.SetDecayRateShort(v);
            p.SetDecayRateLong(v);
            p.SetLayerMix(v);
            p.SetLayerGains(v, -v);
            p.SetHold(v);
            p.SetAccent(v);
            p.SetGain(v);
            p.SelectSlot(static_cast<int>(i % 40) - 10);
            p.SelectSecondSlot(static_cast<int>(i % 33) - 5);
            p.SetLayered((i / 500) % 2 == 0);
            if ((i / 211) % 2 == 0)
                p.SetFlags(PCMPlayer::kFlagBrighten | PCMPlayer::kFlagAccentGlide);
            else
                p.ClearFlags();
            if (i % 300 == 0)
                p.Trigger(1 + (sample++ % 6));
            if (i % 1700 == 0)
                p.SetPosition(v);
        });
        for (std::size_t i = 0; i < take.left.size(); ++i)
            ASSERT_TRUE(std::isfinite(take.left[i]) && std::isfinite(take.right[i])) << "sample " << i;
    }
}

// --- The layered mode, the noise layer, the pitch envelope and the brightening stage ----------

namespace
{

/** A record holding `values`. */
SampleBuffer Record(const std::vector<float>& values)
{
    SampleBuffer record;
    float* samples = record.Allocate(values.size());
    std::copy(values.begin(), values.end(), samples);
    record.sampleRate = 44100;
    return record;
}

/** Puts `left` and `right` into the records of slot `slot` (records slot and slot + 1). */
void LoadPair(PCMPlayer& player, int slot, const std::vector<float>& left, const std::vector<float>& right)
{
    ASSERT_TRUE(player.SetBuffer(slot, Record(left)));
    ASSERT_TRUE(player.SetBuffer(slot + 1, Record(right)));
}

constexpr std::size_t kLongSample = 44100;

/** `seconds` of a plain hit over a silent two-second sample: the noise layer alone. */
StereoTake PlayNoiseLayer(double rate, double seconds, float level, float filter, float decay)
{
    PlayerRig rig(rate);
    LoadPair(rig.player, 0, Constant(0.0f, 2 * kLongSample), Constant(0.0f, 2 * kLongSample));
    rig.player.Trigger(1);
    return rig.Render(seconds, [&](PCMPlayer& p, std::size_t) {
        Hold(p);
        p.SetNoiseLevel(level);
        p.SetNoiseFilter(filter);
        p.SetNoiseDecay(decay);
    });
}

} // namespace

TEST(PCMPlayer, TheLayeredModeCrossFadesTwoPairsWithTheirGains)
{
    // Slot 0 holds 0.2 (left) and 0.3 (right), slot 2 holds 0.5 and -0.4. Layered, each channel is
    // (1 - mix) x first pair x gain 1 + mix x second pair x gain 2, here through the full-level
    // gain 1.4 at the centre.
    const struct
    {
        float mix, gain1, gain2;
    } cases[] = { { 0.0f, 0.4875f, 0.75f }, { 0.3f, 0.4875f, 0.75f }, { 1.0f, 0.4875f, 0.75f }, { 0.5f, 1.0f, 2.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix << ", gains " << c.gain1 << " and " << c.gain2);
        PlayerRig rig;
        LoadPair(rig.player, 0, Constant(0.2f, kLongSample), Constant(0.3f, kLongSample));
        LoadPair(rig.player, 2, Constant(0.5f, kLongSample), Constant(-0.4f, kLongSample));
        rig.player.Trigger(1);
        const StereoTake take = rig.Render(0.3, [&](PCMPlayer& p, std::size_t) {
            Hold(p);
            p.SelectSlot(0);
            p.SelectSecondSlot(2);
            p.SetLayered(true);
            p.SetLayerMix(c.mix);
            p.SetLayerGains(c.gain1, c.gain2);
        });
        const double left = kCentreGain * ((1.0 - c.mix) * 0.2 * c.gain1 + c.mix * 0.5 * c.gain2);
        const double right = kCentreGain * ((1.0 - c.mix) * 0.3 * c.gain1 + c.mix * -0.4 * c.gain2);
        EXPECT_NEAR(MeanBetween(take.left, rig.Rate(), 0.2, 0.3), left, 1e-4);
        EXPECT_NEAR(MeanBetween(take.right, rig.Rate(), 0.2, 0.3), right, 1e-4);
    }
}

TEST(PCMPlayer, TheNoiseLayerIsLowPassedNoiseFallingAtItsRate)
{
    // Over a silent sample the output is the noise layer alone: the shared white noise (uniform
    // in -1..1, variance 1/3) through a one-pole low-pass of coefficient c has the variance
    // c / (2 - c) / 3; times the noise level and the full-level gain 1.4, the same on both
    // channels (once the pan has settled at the centre). Its envelope falls by the noise decay
    // per 44.1 kHz sample.
    for (const float filter : { 0.02f, 0.3f, 1.0f })
        for (const float level : { 0.5f, 1.8f })
        {
            SCOPED_TRACE(testing::Message() << "filter " << filter << ", level " << level);
            const StereoTake take = PlayNoiseLayer(44100.0, 1.5, level, filter, 0.0f); // no fall
            const double expected = kCentreGain * level * std::sqrt(filter / (2.0f - filter) / 3.0);
            EXPECT_NEAR(RmsBetween(take.left, 44100.0, 0.5, 1.5), expected, 0.05 * expected);
            const std::size_t settled = IndexAt(0.5, 44100.0, take.left.size());
            for (std::size_t i = settled; i < take.left.size(); ++i)
                ASSERT_NEAR(take.left[i], take.right[i], 1e-6f) << "sample " << i;
        }

    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE(rate);
        constexpr float kDecay = 0.0005f;
        const StereoTake take = PlayNoiseLayer(rate, 0.5, 1.0f, 0.3f, kDecay);
        // From 0.05-0.1 s to 0.25-0.3 s the envelope falls by (1 - decay)^(0.2 s x 44100).
        const double ratio = RmsBetween(take.left, rate, 0.25, 0.3) / RmsBetween(take.left, rate, 0.05, 0.1);
        EXPECT_NEAR(ToDb(ratio), ToDb(std::pow(1.0 - kDecay, 0.2 * 44100.0)), 0.5);
    }
}

TEST(PCMPlayer, ThePitchEnvelopeSpeedsThePlayUpAndFallsAtItsRate)
{
    // The left channel plays a ramp (sample i holds i / kLongSample), the right a constant 1, so
    // their ratio reads the play position. Each sample the position moves by
    // 1 + amount x envelope x (1 + accent share x accent state); the envelope starts at 1 and falls
    // toward 0 by c = (1 - decay) x 0.002 + decay x 0.0002 per 44.1 kHz sample. So after n
    // samples the position is n + amount x (1 + share x state) x (1 - (1 - c)^n) / c.
    std::vector<float> ramp(kLongSample);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / static_cast<float>(kLongSample);
    const struct
    {
        float amount, decay, share;
        int velocity;
        float accent;
        double state; // the accent state the hit leaves
    } cases[] = {
        { 0.5f, 1.0f, 0.0f, 1, 0.0f, 0.0 },
        { 0.5f, 0.0f, 0.0f, 1, 0.0f, 0.0 },
        { 0.2f, 0.5f, 1.0f, 2, 0.5f, 0.85 }, // a strong hit: 85 % of the way to 2 x 0.5
        { 0.0f, 0.5f, 1.0f, 2, 0.5f, 0.85 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << ", decay " << c.decay << ", share " << c.share);
        PlayerRig rig;
        LoadPair(rig.player, 0, ramp, Constant(1.0f, kLongSample));
        rig.player.Trigger(c.velocity);
        const StereoTake take = rig.Render(0.4, [&](PCMPlayer& p, std::size_t) {
            Hold(p);
            p.SetPitch(0.0f);
            p.SetAccent(c.accent);
            p.SetPitchEnvelopeAmount(c.amount);
            p.SetPitchEnvelopeDecay(c.decay);
            p.SetPitchEnvelopeAccent(c.share);
        });
        const double k = (1.0 - c.decay) * 0.002 + c.decay * 0.0002;
        for (const std::size_t n : { 2000u, 6000u, 12000u })
        {
            // Sample n plays the position the n steps before it reached.
            const double expected =
                static_cast<double>(n) + c.amount * (1.0 + c.share * c.state) * (1.0 - std::pow(1.0 - k, n)) / k;
            const double position = take.left[n] / take.right[n] * static_cast<double>(kLongSample);
            EXPECT_NEAR(position, expected, 0.5) << "after " << n << " samples";
        }
    }
}

TEST(PCMPlayer, TheBrighteningStageLiftsHighFrequenciesUpToThreeTimes)
{
    // Brightening adds 3 x (x - one-pole of x with coefficient 0.5), the one-pole matched to the
    // rate: the gain is |1 + 3 x (1 - c / (1 - (1 - c) / z))| for c = 1 - 0.5^(44100 / rate), so 1
    // at DC and at most 3 at the Nyquist frequency of 44.1 kHz.
    for (const double rate : { 44100.0, 96000.0 })
        for (const double hz : { 200.0, 2000.0, 10000.0 })
        {
            SCOPED_TRACE(testing::Message() << hz << " Hz at " << rate);
            const std::vector<float> tone = Sine(hz, 44100, 1.0, 0.25f);
            const auto play = [&](bool brighten) {
                PlayerRig rig(rate);
                LoadPair(rig.player, 0, tone, tone);
                rig.player.Trigger(1);
                return rig.Render(0.4, [&](PCMPlayer& p, std::size_t) {
                    Hold(p);
                    p.SetPitch(0.0f);
                    p.ClearFlags();
                    if (brighten)
                        p.SetFlags(PCMPlayer::kFlagBrighten);
                });
            };
            const double plain = RmsBetween(play(false).left, rate, 0.2, 0.4);
            const double bright = RmsBetween(play(true).left, rate, 0.2, 0.4);
            const double c = 1.0 - std::pow(0.5, 44100.0 / rate);
            const std::complex<double> zInverse = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
            const double expected = std::abs(1.0 + 3.0 * (1.0 - c / (1.0 - (1.0 - c) * zInverse)));
            EXPECT_NEAR(bright / plain, expected, 0.01 * expected);
        }
}
