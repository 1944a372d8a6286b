/*
 * Tests the base contract that BassDrum808, Snare808 and a minimal probe voice share through
 * Generator: silence before the first trigger at rates from 8 kHz to 192 kHz, a tick clock that
 * keeps 44.1 kHz time at every rate, trigger and velocity handling (including a trigger from
 * another thread), setter guards, and choke and idle rendering that leave the drums' output
 * unchanged. ProbeVoice counts ticks and outputs 1.0 while active, so the length of its sound
 * measures the base's timing directly. VoiceRig renders a voice for a number of seconds and
 * returns its samples, calling an optional setup with the voice and sample index before each one.
 */
#include "engine/voices/BassDrum808.h"
#include "engine/voices/Generator.h"
#include "engine/voices/Snare808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace vantrix
{
namespace
{

using test::VoiceRig;

/** The smallest voice that keeps the base contract: it counts 44.1 kHz ticks and outputs 1.0
    while active for `kActiveSeconds`. It shows what every model gets from the base. */
class ProbeVoice : public Generator
{
public:
    static constexpr double kActiveSeconds = 0.5;

    using Generator::Generator;

    // A pending trigger is taken first, so a hit resets the tick count in that same sample. The
    // voice goes idle once the base counter passes TickLimit(kActiveSeconds). Otherwise it adds
    // the ticks due this sample to both its own count and the base counter, and adds 1.0 to both
    // channels of the pair.
    float RenderInto(float* pair) noexcept
    {
        if (TakeTrigger() != 0)
            ticks = 0;
        if (!active)
            return 0.0f;
        if (counter > TickLimit(kActiveSeconds))
        {
            GoIdle();
            return 0.0f;
        }
        const int due = AdvanceTickPhase();
        ticks += due;
        counter += due;
        pair[0] += 1.0f;
        pair[1] += 1.0f;
        return 1.0f;
    }

    // Ticks since the last trigger. After a quarter second the tick-rate test expects 11025 at
    // every rate.
    long ticks = 0;
};

/** Rates that include the ones where a counter limit of a few times the rate would overtake the
    initial counter (above 110 kHz), and the lowest rate the context accepts. */
constexpr double kIdleRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 110250.0, 176400.0, 192000.0 };

template <typename Voice>
void ExpectSilentUntilTriggered(double rate)
{
    VoiceContext context;
    context.SetVoiceSampleRate(rate);
    Voice voice(context);
    // For example, 80000 samples at 8 kHz.
    const auto count = static_cast<long>(10.0 * rate); // longer than these models are ever active
    for (long i = 0; i < count; ++i)
    {
        // There is no rig here, so the loop advances the context's noise itself, once per sample.
        context.AdvanceNoise();
        // The pair starts nonzero so the checks prove an idle voice adds nothing, not just that it
        // writes zeros.
        float pair[2] = { 0.25f, -0.5f };
        ASSERT_EQ(voice.RenderInto(pair), 0.0f) << "sample " << i << " at " << rate;
        ASSERT_EQ(pair[0], 0.25f);
        ASSERT_EQ(pair[1], -0.5f);
    }
    EXPECT_FALSE(voice.IsActive());
}

TEST(VoiceBase, NoVoiceSoundsBeforeItsFirstTriggerAtAnyRate)
{
    for (double rate : kIdleRates)
    {
        ExpectSilentUntilTriggered<ProbeVoice>(rate);
        ExpectSilentUntilTriggered<BassDrum808>(rate);
        ExpectSilentUntilTriggered<Snare808>(rate);
    }
}

TEST(VoiceBase, TheTickRunsAt44100HzAtEveryRateCatchingUpBelowIt)
{
    for (double rate : kIdleRates)
    {
        VoiceRig<ProbeVoice> rig(rate);
        rig.voice.Trigger(1);
        rig.Render(0.25);
        // A quarter second is 11025 ticks at every rate; the fraction of one tick may be pending.
        EXPECT_NEAR(static_cast<double>(rig.voice.ticks), 11025.0, 1.0) << rate;
    }
}

TEST(VoiceBase, ActiveTimeIsTheSameAtEveryRate)
{
    for (double rate : kIdleRates)
    {
        VoiceRig<ProbeVoice> rig(rate);
        rig.voice.Trigger(1);
        const std::vector<float> out = rig.Render(1.0);
        std::size_t sounding = 0;
        while (sounding < out.size() && out[sounding] != 0.0f)
            ++sounding;
        // The tolerance is two samples at the rate plus one tick: at 8 kHz, that is 0.25 ms plus
        // about 0.023 ms.
        EXPECT_NEAR(static_cast<double>(sounding) / rate, ProbeVoice::kActiveSeconds, 2.0 / rate + 1.0 / 44100.0)
            << rate;
        EXPECT_TRUE(test::IsExactlySilent(out, sounding)) << rate;
        EXPECT_FALSE(rig.voice.IsActive());
    }
}

TEST(VoiceBase, OnlyPositiveVelocitiesTrigger)
{
    VoiceRig<ProbeVoice> rig;
    // Zero, a negative value and the lowest int must leave nothing pending, and the counter must
    // stay at kInitialCounter.
    for (int velocity : { 0, -1, std::numeric_limits<int>::min() })
    {
        rig.voice.Trigger(velocity);
        EXPECT_EQ(rig.voice.GetPendingVelocity(), 0);
    }
    EXPECT_TRUE(test::IsExactlySilent(rig.Render(0.01)));
    EXPECT_FALSE(rig.voice.IsActive());
    EXPECT_EQ(rig.voice.GetCounter(), Generator::kInitialCounter);
}

TEST(VoiceBase, ASecondTriggerBeforeARenderReplacesTheFirstAndTheSoundStartsOnce)
{
    VoiceRig<BassDrum808> rig;
    auto setup = [](BassDrum808& v, std::size_t) { v.SetAccent(1.0f); };
    // Velocity 3 and then 1 before any render: only the later one stays pending.
    rig.voice.Trigger(3);
    rig.voice.Trigger(1);
    EXPECT_EQ(rig.voice.GetPendingVelocity(), 1);
    // One sample takes the trigger. A counter of 1 afterwards shows the sound started exactly
    // once.
    rig.Render(1.0 / 44100.0, setup);
    EXPECT_EQ(rig.voice.GetPendingVelocity(), 0);
    EXPECT_EQ(rig.voice.GetCounter(), 1);
    EXPECT_FLOAT_EQ(rig.voice.GetGain(), 1.0f); // the plain hit won: no accent
}

TEST(VoiceBase, LevelScaleAndSetterGuards)
{
    VoiceRig<ProbeVoice> rig;
    Generator& voice = rig.voice;
    voice.SetLevel(0.8f);
    EXPECT_EQ(voice.GetLevel(), 0.8f);
    voice.SetLevelScale(0.25f);
    voice.SetLevel(0.8f);
    // With a scale of 0.25, the same 0.8 reads back as 0.6. An infinite scale is then ignored, so
    // 0.5 reads back unchanged.
    EXPECT_NEAR(voice.GetLevel(), 0.6f, 1e-6f);
    voice.SetLevel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(voice.GetLevel(), 0.0f);
    voice.SetLevelScale(std::numeric_limits<float>::infinity());
    voice.SetLevel(0.5f);
    EXPECT_NEAR(voice.GetLevel(), 0.5f, 1e-6f);

    voice.SetAccent(0.7f);
    EXPECT_EQ(voice.GetAccent(), 0.7f);
    voice.SetAccent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(voice.GetAccent(), 0.0f);
    // A NaN accent gives 0, and anything above 1 is clamped to 1.
    voice.SetAccent(5.0f);
    EXPECT_EQ(voice.GetAccent(), 1.0f);
}

TEST(VoiceBase, StoresTagAuxTuneRangeAndChokeFlag)
{
    VoiceRig<ProbeVoice> rig;
    Generator& voice = rig.voice;
    EXPECT_EQ(voice.GetTuneRange(), 12.0f);
    voice.SetTuneRange(24.0f);
    EXPECT_EQ(voice.GetTuneRange(), 24.0f);
    voice.SetTag(0x123456789abcLL);
    EXPECT_EQ(voice.GetTag(), 0x123456789abcLL);
    voice.SetAux(0.3f);
    EXPECT_EQ(voice.GetAux(), 0.3f);
    voice.Choke(0);
    EXPECT_EQ(voice.GetChokeFlag(), 0);
    voice.Choke(1);
    EXPECT_EQ(voice.GetChokeFlag(), 1);
    float out = 0.0f;
    // The base's Process and Tick produce no sound.
    voice.Process(&out, 1, nullptr);
    EXPECT_EQ(out, 0.0f);
    EXPECT_EQ(voice.Tick(), 0.0f);
}

TEST(VoiceBase, ATriggerFromAnotherThreadIsTakenByTheRender)
{
    // Auditioning a part fires it from the message thread while the audio thread renders.
    VoiceRig<BassDrum808> rig;
    std::atomic<bool> fired { false };
    std::thread messageThread([&] {
        rig.voice.Trigger(1);
        fired.store(true);
    });
    std::vector<float> out;
    // Renders 64-sample blocks until the other thread has stored its trigger, so the trigger can
    // arrive mid-render; the next 0.05 s must then sound.
    while (!fired.load())
        rig.Render(64.0 / 44100.0);
    messageThread.join();
    out = rig.Render(0.05);
    EXPECT_TRUE(rig.voice.IsActive());
    EXPECT_GT(test::Peak(out), 0.1);
    EXPECT_EQ(rig.voice.GetPendingVelocity(), 0);
}

template <typename Voice>
void ExpectChokeInaudible()
{
    VoiceRig<Voice> plain;
    VoiceRig<Voice> choked;
    auto setup = [](Voice& v, std::size_t i) {
        // Hits at sample 0 and at 4410 (0.1 s). The choked copy sets its choke flag on every
        // sample, yet its output must match bit for bit.
        if (i == 0 || i == 4410)
            v.Trigger(2);
    };
    const std::vector<float> a = plain.Render(0.5, setup);
    const std::vector<float> b = choked.Render(0.5, [&](Voice& v, std::size_t i) {
        setup(v, i);
        v.Choke(1);
    });
    EXPECT_EQ(a, b);
}

TEST(VoiceBase, ChokeChangesNothingAudibleOnThe808Drums)
{
    ExpectChokeInaudible<BassDrum808>();
    ExpectChokeInaudible<Snare808>();
}

template <typename Voice>
void ExpectIdleRenderLeavesNoTrace()
{
    // One voice renders idle for a second, the other is not rendered at all; both contexts move
    // on equally. The hits that follow must be identical.
    VoiceRig<Voice> rendered;
    VoiceRig<Voice> untouched;
    rendered.Render(1.0);
    // 44100 noise steps stand for the rendered voice's one idle second, so both contexts meet the
    // trigger at the same point in the noise.
    for (int i = 0; i < 44100; ++i)
        untouched.context.AdvanceNoise();
    rendered.voice.Trigger(2);
    untouched.voice.Trigger(2);
    // Identical hits show that idle rendering left no voice state behind.
    EXPECT_EQ(rendered.Render(0.5), untouched.Render(0.5));
}

TEST(VoiceBase, AnIdleRenderChangesNoState)
{
    ExpectIdleRenderLeavesNoTrace<BassDrum808>();
    ExpectIdleRenderLeavesNoTrace<Snare808>();
}

} // namespace
} // namespace vantrix
