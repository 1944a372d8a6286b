// The step clock measured through whole renders: where every main and flam fire lands, for each
// speed, with shuffle and flam, at two sample rates, exactly where the step recurrence puts it;
// offsets that reach past the end of a step; where the sound of a hit starts; pattern selection
// and the pattern end; and values from outside that must never reach the clock.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

constexpr double kSpeedFactor[4] = { 0.75, 1.5, 1.0, 2.0 };
/** Steps of the test patterns. */
constexpr int kPatternLength = 16;

struct ClockCase
{
    const char* name;
    double sampleRate;
    int prescale;
    int shuffle;
    bool shuffleOn;
    int flam;
};

struct ExpectedFire
{
    long position;
    bool flam;
    int step;
};

/** The step recurrence run sample by sample. Fire test first: the main fire at sample 0 of the
    step, the flam fire at the integer part of flam x samples per step / 127. Then the advance:
    the speed factor is renewed at sample 0; the sample count and the phase move on (by speed /
    samples per step); when the phase reaches 1 the next step begins, an odd one waiting the
    integer part of samples per step x shuffle / 127 before its main fire. An offset that reaches
    past the end of its step is never reached, except that a main fire still waiting on the
    step's last sample fires there (so a step is never lost as a whole). */
std::vector<ExpectedFire> RecurrenceFires(const ClockCase& c, double samplesPerStep, long samples)
{
    const int flamPosition = static_cast<int>(c.flam * samplesPerStep / 127.0);
    const int shuffleDelay = c.shuffleOn ? static_cast<int>(samplesPerStep * c.shuffle / 127.0) : 0;
    std::vector<ExpectedFire> fires;
    int sampleInStep = 0;
    int step = 0;
    double phase = 0.0;
    double speed = 1.0;
    for (long i = 0; i < samples; ++i)
    {
        if (sampleInStep == 0)
            fires.push_back({ i, false, step });
        else if (sampleInStep == flamPosition)
            fires.push_back({ i, true, step });
        else if (sampleInStep < 0 && phase + speed / samplesPerStep >= 1.0)
            fires.push_back({ i, false, step });

        if (sampleInStep == 0)
            speed = kSpeedFactor[c.prescale];
        ++sampleInStep;
        phase += speed / samplesPerStep;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            ++step;
            sampleInStep = step % 2 == 1 ? -shuffleDelay : 0;
            if (step >= kPatternLength)
                step = 0;
        }
    }
    return fires;
}

/** A 16-step pattern with the bass drum on every step, flagged for flam when the case has one. */
EngineRig MakeRig(const ClockCase& c)
{
    EngineRig rig(c.sampleRate);
    auto& pattern = rig->PatternStore[0];
    pattern.prescale = static_cast<int8_t>(c.prescale);
    pattern.shuffle = static_cast<int8_t>(c.shuffle);
    pattern.shuffleEnabled = c.shuffleOn ? 1 : 0;
    pattern.flam = static_cast<int8_t>(c.flam);
    for (int step = 0; step < kPatternLength; ++step)
        rig.SetPart(0, step, PartBD, 1, c.flam > 0);
    rig.Start();
    return rig;
}

const ClockCase kClockCases[] = {
    { "normal speed at 44.1 kHz", 44100.0, 2, 0, false, 0 },
    { "normal speed at 48 kHz", 48000.0, 2, 0, false, 0 },
    { "three-quarter speed", 44100.0, 0, 0, false, 0 },
    { "one and a half speed", 44100.0, 1, 0, false, 0 },
    { "double speed", 44100.0, 3, 0, false, 0 },
    { "shuffle 64", 44100.0, 2, 64, true, 0 },
    { "shuffle 64 at 48 kHz", 48000.0, 2, 64, true, 0 },
    { "shuffle stored but off", 44100.0, 2, 64, false, 0 },
    { "shuffle on with amount 0", 44100.0, 2, 0, true, 0 },
    { "flam 64", 44100.0, 2, 0, false, 64 },
    { "flam 64 at 48 kHz", 48000.0, 2, 0, false, 64 },
    { "flam 64 at three-quarter speed", 44100.0, 0, 0, false, 64 },
    // Offsets that reach past the end of their step: a flam there never fires (every other step
    // at flam 127, the shuffled steps' flams at shuffle 64); a delayed main fire that would never
    // come fires on the step's last sample.
    { "flam 127", 44100.0, 2, 0, false, 127 },
    { "flam 64 and shuffle 64", 44100.0, 2, 64, true, 64 },
    { "flam 64 and shuffle 64 at one and a half speed", 44100.0, 1, 64, true, 64 },
    { "double speed, shuffle 100", 44100.0, 3, 100, true, 0 },
    { "double speed, flam 64", 44100.0, 3, 0, false, 64 },
    { "double speed, shuffle 127 and flam 127", 44100.0, 3, 127, true, 127 },
    { "double speed, shuffle 100 at 48 kHz", 48000.0, 3, 100, true, 0 },
};

} // namespace

TEST(StepClock, FiresLandExactlyWhereTheRecurrenceSays)
{
    for (const ClockCase& c : kClockCases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig = MakeRig(c);
        constexpr int kSteps = 2 * kPatternLength + 1; // twice through the pattern, and the wrap
        const double stepLength = c.sampleRate / 8.0 / kSpeedFactor[c.prescale];
        const auto samples = static_cast<long>(kSteps * stepLength);
        const auto out = rig.Render(samples, 509); // blocks that end anywhere in a step

        const auto expected = RecurrenceFires(c, rig->SamplesPerStep, samples);
        ASSERT_EQ(out.fires.size(), expected.size()) << "a hit was dropped or added";
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(out.fires[i].position, expected[i].position) << "fire " << i;
            EXPECT_EQ(out.fires[i].flam, expected[i].flam) << "fire " << i;
            EXPECT_EQ(out.fires[i].step, expected[i].step) << "fire " << i;
        }
    }
}

TEST(StepClock, FlamsBeyondTheirStepDoNotFire)
{
    // Every step flagged for a flam, 8 s at 120 BPM: a flam that falls past the end of its step
    // is dropped, the step's main fire stays.
    const struct
    {
        ClockCase clock;
        std::size_t fires;
    } cases[] = {
        // 96 steps of 3675 samples: the even ones flam at 2777, the odd ones fire their main hit
        // at 2777 and would flam at 5554.
        { { "one and a half speed, shuffle 64, flam 64", 44100.0, 1, 64, true, 64 }, 96 + 48 },
        // 64 steps of 5513 and 5512 samples in turn: the flam at 5512 fits the longer ones only.
        { { "normal speed, flam 127", 44100.0, 2, 0, false, 127 }, 64 + 32 },
        // 128 steps of 2756.25 samples: the flam at 2777 fits none.
        { { "double speed, flam 64", 44100.0, 3, 0, false, 64 }, 128 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clock.name);
        EngineRig rig = MakeRig(c.clock);
        EXPECT_EQ(rig.Render(static_cast<long>(8.0 * c.clock.sampleRate)).fires.size(), c.fires);
    }
}

TEST(StepClock, AFlamPastTheStepEndSoundsLikeNoFlam)
{
    // A snare on step 1 at normal speed with shuffle 64 and flam 64: its main fire waits 2777
    // samples, so its flam would come 5554 samples into a step of 5512. With or without the flam
    // flag the render is the same, sample for sample (the flam must not land on the step's last
    // sample, just before step 2).
    const auto render = [](bool flamFlag) {
        EngineRig rig = MakeRig({ "", 44100.0, 2, 64, true, 64 });
        for (int step = 0; step < kPatternLength; ++step)
            rig.SetPart(0, step, PartBD, 0);
        rig.SetPart(0, 1, PartSD, 1, flamFlag);
        return rig.Render(3 * 5513);
    };
    const EngineOutput flagged = render(true);
    const EngineOutput plain = render(false);
    EXPECT_EQ(flagged.left, plain.left);
    EXPECT_EQ(flagged.partLeft[PartSD], plain.partLeft[PartSD]);
}

TEST(StepClock, TheFirstStepsAt120BpmLandOnTheListedSamples)
{
    const struct
    {
        double sampleRate;
        std::vector<long> positions; // steps 0..4, then step 0 of the second pass
    } cases[] = {
        { 44100.0, { 0, 5513, 11026, 16538, 22051, 88201 } },
        { 48000.0, { 0, 6001, 12001, 18001, 24001, 96001 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sampleRate);
        EngineRig rig = MakeRig({ "", c.sampleRate, 2, 0, false, 0 });
        const auto fires = MainFires(rig.Render(static_cast<long>(c.sampleRate * 2.1)));
        ASSERT_GE(fires.size(), 17u);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_NEAR(fires[k].position, c.positions[k], 1) << "step " << k;
        EXPECT_EQ(fires[16].step, 0);
        EXPECT_NEAR(fires[16].position, c.positions[5], 1) << "the wrap";
    }
}

TEST(StepClock, AHitSoundsFromTheSampleItFires)
{
    // One bass drum hit per case; the output is exactly silent until the sample of the fire.
    const struct
    {
        ClockCase clock;
        int step;
    } cases[] = {
        { { "plain", 44100.0, 2, 0, false, 0 }, 3 },
        { { "shuffled odd step", 44100.0, 2, 64, true, 0 }, 5 },
        { { "double speed, shuffle 100", 44100.0, 3, 100, true, 0 }, 7 },
        { { "48 kHz", 48000.0, 2, 0, false, 0 }, 6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clock.name);
        EngineRig rig = MakeRig(c.clock);
        for (int step = 0; step < 16; ++step)
            rig.SetPart(0, step, PartBD, step == c.step ? 2 : 0);
        const double stepLength = c.clock.sampleRate / 8.0 / kSpeedFactor[c.clock.prescale];
        const auto samples = static_cast<long>((c.step + 1) * stepLength) + 10;
        const auto out = rig.Render(samples);

        long fireAt = -1;
        for (const FireAt& fire : out.fires)
            if (fire.step == c.step && !fire.flam)
                fireAt = fire.position;
        long expectedAt = -2;
        for (const ExpectedFire& fire : RecurrenceFires(c.clock, rig->SamplesPerStep, samples))
            if (fire.step == c.step && !fire.flam)
                expectedAt = fire.position;
        EXPECT_EQ(fireAt, expectedAt);
        EXPECT_EQ(FirstNonZero(out.left), fireAt);
        EXPECT_EQ(FirstNonZero(out.right), fireAt);
    }
}

TEST(StepClock, FlamRepeatsOnlyTheFlaggedLanesAndTheFilterLane)
{
    EngineRig rig;
    rig->PatternStore[0].flam = 64;
    rig.SetPart(0, 0, PartBD, 2, true);
    rig.SetPart(0, 0, PartSD, 1, false);
    rig.SetLane(0, 0, kFilterLane, 1);
    rig.SetLane(0, 0, 0, 1, true); // accent with its flam flag
    rig.Start();
    const auto out = rig.Render(5512);

    ASSERT_EQ(out.fires.size(), 2u);
    const FireAt& main = out.fires[0];
    const FireAt& flam = out.fires[1];
    EXPECT_EQ(main.position, 0);
    EXPECT_EQ(flam.position, 2777); // 64 x 5512.5 / 127
    EXPECT_EQ(main.record.lanes[PartBD + 1], 2);
    EXPECT_EQ(main.record.lanes[PartSD + 1], 1);
    EXPECT_EQ(flam.record.lanes[PartBD + 1], 2);
    EXPECT_EQ(flam.record.lanes[PartSD + 1], 0);
    EXPECT_EQ(flam.record.lanes[0], 1);
    EXPECT_EQ(flam.record.lanes[kFilterLane], 1);
}

TEST(StepClock, PatternSelectionTakesEffectAtOnceAndTheEndKeepsIt)
{
    EngineRig rig;
    for (int step = 0; step < 16; ++step)
    {
        rig.SetPart(0, step, PartBD, 1);
        rig.SetPart(3, step, PartSD, 1);
    }
    rig.Start();
    EngineOutput out;
    rig.Render(out, 5 * 5512); // steps 0..4 of pattern 0
    rig->QueuePattern(3);
    rig.Render(out, 14 * 5512); // steps 5..18

    const auto fires = MainFires(out);
    ASSERT_EQ(fires.size(), 19u);
    for (std::size_t i = 0; i < fires.size(); ++i)
    {
        const bool fromPatternThree = fires[i].record.lanes[PartSD + 1] == 1;
        EXPECT_EQ(fromPatternThree, i >= 5) << "fire " << i;
        EXPECT_EQ(fires[i].step, static_cast<int>(i % 16)) << "the step count goes on";
    }
    EXPECT_EQ(rig->CurrentPattern, 3);
    EXPECT_EQ(rig->QueuedPattern, 3);
}

TEST(StepClock, APatternEndTakesTheQueuedPattern)
{
    EngineRig rig;
    rig->PatternStore[0].length = 3;
    for (int step = 0; step < 3; ++step)
        rig.SetPart(0, step, PartBD, 1);
    rig.SetPart(1, 0, PartSD, 2);
    rig->QueuedPattern = 1; // queued without selecting
    rig.Start();
    const auto fires = MainFires(rig.Render(4 * 5512));

    ASSERT_EQ(fires.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(fires[static_cast<std::size_t>(i)].step, i);
        EXPECT_EQ(fires[static_cast<std::size_t>(i)].record.lanes[PartBD + 1], 1);
    }
    EXPECT_EQ(fires[3].step, 0);
    EXPECT_EQ(fires[3].record.lanes[PartSD + 1], 2);
    EXPECT_EQ(rig->CurrentPattern, 1);
}

TEST(StepClock, LengthsOutsideTheRangePlayAsTheNearestLength)
{
    const struct
    {
        int8_t length;
        int plays;
    } cases[] = { { 0, 1 }, { -7, 1 }, { 100, 32 }, { 33, 32 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.length));
        EngineRig rig;
        for (int step = 0; step < kMaxSteps; ++step)
            rig.SetPart(0, step, PartBD, 1);
        rig->PatternStore[0].length = c.length;
        rig.Start();
        const auto fires = MainFires(rig.Render(34 * 5512));
        ASSERT_EQ(fires.size(), 34u);
        for (std::size_t i = 0; i < fires.size(); ++i)
            EXPECT_EQ(fires[i].step, static_cast<int>(i) % c.plays);
    }
}

TEST(StepClock, UnusableTempoValuesNeverReachTheClock)
{
    const double cases[] = { 0.0, -5512.5, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN() };
    for (double samplesPerStep : cases)
    {
        SCOPED_TRACE(samplesPerStep);
        EngineRig rig;
        for (int step = 0; step < 16; ++step)
            rig.SetPart(0, step, PartBD, 1);
        rig.Start();
        EngineOutput out;
        rig.Render(out, 2 * 5513);
        // What a tempo of 0 or below makes of the samples per step, written straight in.
        rig->Tempo = samplesPerStep > 0.0 ? 0.0 : -120.0;
        rig->SamplesPerStep = samplesPerStep;
        rig.Render(out, 3 * 5512);
        const auto fires = MainFires(out);
        ASSERT_EQ(fires.size(), 5u) << "the clock keeps its last good tempo";
        EXPECT_NEAR(fires[4].position, 22051, 1);
    }
}

TEST(StepClock, StateWrittenFromOutsideIsBroughtIntoRange)
{
    EngineRig rig;
    for (int step = 0; step < 16; ++step)
        rig.SetPart(0, step, PartBD, 1);
    rig.Start();
    rig->CurrentStep = -3;
    rig->CurrentPattern = 500;
    rig->QueuedPattern = -2;
    rig->StepPhase = std::numeric_limits<double>::quiet_NaN();
    const auto fires = MainFires(rig.Render(3 * 5512));
    EXPECT_EQ(rig->CurrentPattern, kNumPatterns - 1);
    EXPECT_EQ(rig->QueuedPattern, 0);
    ASSERT_EQ(fires.size(), 3u);
    EXPECT_EQ(fires[0].step, 13); // -3 modulo 16
}

TEST(StepClock, FollowPageMovesThePageWithThePlayingStep)
{
    EngineRig rig;
    rig->PatternStore[0].length = 32;
    rig->FollowPage = 1;
    rig.Start();
    rig->CurrentStep = 15;
    rig.Render(10);
    EXPECT_EQ(rig->PageOffset, 0);
    rig.Render(5513);
    EXPECT_EQ(rig->CurrentStep, 16);
    EXPECT_EQ(rig->PageOffset, 16);
}

TEST(StepClock, AStoppedClockFiresNothingAndVoicesRingOn)
{
    EngineRig rig;
    rig.SetPart(0, 0, PartBD, 2);
    rig.Start();
    EngineOutput out;
    rig.Render(out, 100);
    rig->Running = 0;
    rig.Render(out, 20000);
    EXPECT_EQ(out.fires.size(), 1u);
    EXPECT_EQ(rig->CurrentStep, 0);
    // The hit keeps sounding after the stop.
    double late = 0.0;
    for (std::size_t i = 10000; i < 11000; ++i)
        late = std::max(late, static_cast<double>(std::fabs(out.left[i])));
    EXPECT_GT(late, 1e-3);
}
