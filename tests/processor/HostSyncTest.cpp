// The sequencer under a host's transport, in-process, with a play head of our own: where each
// step lands, relocations, stop, tempo, and the reports that are no host at all.

#include "ProcessorRig.h"

#include "engine/DrumNoteMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

constexpr int kBassDrumLane = PartBD + 1;
constexpr int kSnareLane = PartSD + 1;
constexpr int kStrongBassDrumNote = 36; // what MIDI out sends for a strong bass drum hit
constexpr int kVelocityForUnity = 80;   // a note at this velocity plays at the sequencer's level

/** Absolute sample where step `k` (counted from the host's position 0) starts: the first sample
    at or after the step boundary. */
long StepSample(int k, double bpm = 120.0, double rate = 44100.0)
{
    return static_cast<long>(std::ceil(k * SamplesPerStep(bpm, rate) - 1e-9));
}

/** Sample positions (relative to the rig's origin) of the note-ons of `note` sent on MIDI out. */
std::vector<long> NoteOnPositions(const ProcessorRig& rig, int note)
{
    std::vector<long> positions;
    for (const auto& m : rig.sent)
        if (m.status == 0x90 && m.note == note)
            positions.push_back(m.position - rig.Origin());
    return positions;
}

/** A rig whose pattern 0 has a strong bass drum on every step, with MIDI out on. */
void FillBassDrum(ProcessorRig& rig, int length = 16)
{
    rig.Engine().PatternStore[0].length = static_cast<int8_t>(length);
    for (int step = 0; step < length; ++step)
        rig.SetStep(0, step, kBassDrumLane, 2);
    rig->MidiOutput = 1;
}

/** Blocks until `head` has passed `samples` samples of the rig's collected output. */
void RunFor(ProcessorRig& rig, long samples)
{
    while (rig.position - rig.Origin() < samples)
        rig.Block();
}

} // namespace

TEST(HostSync, FromPositionZeroTheDownbeatSoundsAndEveryStepLandsOnItsSample)
{
    // 441-sample blocks start exactly on every other step boundary at 120 BPM; 137 BPM at 48 kHz
    // puts the boundaries anywhere between samples.
    const struct
    {
        double rate;
        double bpm;
        int block;
    } cases[] = {
        { 44100.0, 120.0, 512 },
        { 44100.0, 120.0, 441 },
        { 48000.0, 137.0, 256 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.bpm << " BPM, blocks of " << c.block);
        constexpr int kSteps = 32; // two bars
        const auto stepSample = [&](int k) { return StepSample(k, c.bpm, c.rate); };

        ProcessorRig synced(c.rate, c.block);
        FillBassDrum(synced);
        synced.head.bpm = c.bpm;
        synced.WarmUp();
        synced.head.playing = true;
        RunFor(synced, stepSample(kSteps) + 1000);

        // The same hits, played by notes at the samples where the host's steps begin, on an
        // instrument without a host. Same engine, same hits, same samples: the same output.
        ProcessorRig reference(c.rate, c.block);
        reference.head.answers = false;
        reference->SetTempo(c.bpm);
        reference.WarmUp();
        const long total = static_cast<long>(synced.Left().size());
        for (long blockStart = 0; blockStart < total; blockStart += reference.block)
        {
            juce::MidiBuffer midi;
            for (int k = 0; k <= kSteps; ++k)
            {
                const long at = stepSample(k);
                if (at >= blockStart && at < blockStart + reference.block)
                    AddNote(midi, static_cast<int>(at - blockStart), kStrongBassDrumNote, kVelocityForUnity);
            }
            reference.Block(midi);
        }

        const auto onsets = NoteOnPositions(synced, kStrongBassDrumNote);
        ASSERT_GE(onsets.size(), static_cast<std::size_t>(kSteps));
        for (int k = 0; k < kSteps; ++k)
            EXPECT_EQ(onsets[static_cast<std::size_t>(k)], stepSample(k)) << "step " << k;

        ASSERT_GT(FirstAbove(synced.Left(), 0.0f), -1);
        EXPECT_LT(FirstAbove(synced.Left(), 0.0f), 4) << "the downbeat sounds from the first samples";
        for (long i = 0; i < total; ++i)
            ASSERT_EQ(synced.Left()[static_cast<std::size_t>(i)], reference.Left()[static_cast<std::size_t>(i)])
                << "sample " << i;
    }
}

TEST(HostSync, RelocationsMoveTheStep)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    FillBassDrum(rig);
    rig.SetStep(0, 5, kSnareLane, 1); // marks step 5 on MIDI out (note 38)
    rig.WarmUp();
    rig.head.playing = true;
    rig.Blocks(20); // well into the first bar

    const double stepQuarterNotes = 0.25;
    const struct
    {
        const char* name;
        double ppq;
        int expectedStep; // the step the sequencer stands on at the jump
        long firstFire;   // where the next bass drum note fires, relative to the jump
    } jumps[] = {
        { "back to the bar start, a step boundary", 0.0, 0, 0 },
        { "onto step 5, a step boundary", 5 * stepQuarterNotes, 5, 0 },
        { "half-way into step 2", 2.5 * stepQuarterNotes, 2,
          static_cast<long>(std::ceil(SamplesPerStep(120, 44100) / 2)) },
        { "into the second bar, step 9", 4.0 + 9 * stepQuarterNotes, 9, 0 },
    };
    for (const auto& jump : jumps)
    {
        rig.Forget();
        rig.head.ppq = jump.ppq;
        rig.Block();
        EXPECT_EQ(engine.CurrentStep, jump.expectedStep) << jump.name;
        if (jump.expectedStep == 5)
            EXPECT_FALSE(NoteOnPositions(rig, 38).empty()) << "step 5 itself plays";
        rig.Blocks(6);
        const auto fires = NoteOnPositions(rig, kStrongBassDrumNote);
        ASSERT_FALSE(fires.empty()) << jump.name;
        EXPECT_EQ(fires.front(), jump.firstFire) << jump.name;
    }
}

TEST(HostSync, NearAStepBoundaryTheHostSidesWithoutLosingOrRepeatingTheStep)
{
    // The sequencer and the host a hair apart on either side of a boundary, as a host tempo change
    // within a block leaves them.
    const double hair = 0.0004; // steps: about 2 samples at 120 BPM
    const struct
    {
        const char* name;
        int engineStep;
        double enginePhase;
        int sampleInStep;
        double hostSteps; // host position in steps
        int queued;       // the queued pattern
        long bassDrumAt;  // first bass drum note of the block, -1 for none
        int snareAt;      // first snare note (pattern 1 has one on step 0), -1 for none
        int patternAfter;
    } cases[] = {
        { "host just past the boundary: the step fires at once", 1, 1.0 - hair, 5510, 2.0, 0, 0, -1, 0 },
        { "at the pattern's end the queued pattern takes over", 15, 1.0 - hair, 5510, 16.0, 1, -1, 0, 1 },
        { "the sequencer just past the boundary has fired: no second fire", 2, hair, 3, 2.0 - hair, 0, -1, -1, 0 },
    };
    for (const auto& c : cases)
    {
        ProcessorRig rig;
        auto& engine = rig.Engine();
        FillBassDrum(rig);
        rig.SetStep(1, 0, kSnareLane, 1);
        rig.head.playing = true;
        rig.Blocks(4);

        engine.CurrentStep = c.engineStep;
        engine.StepPhase = c.enginePhase;
        engine.SampleInStep = c.sampleInStep;
        engine.QueuedPattern = c.queued;
        rig.head.ppq = c.hostSteps / 4.0;
        rig.Forget();
        rig.Block();

        const auto bassDrum = NoteOnPositions(rig, kStrongBassDrumNote);
        const auto snare = NoteOnPositions(rig, 38);
        EXPECT_EQ(bassDrum.empty() ? -1 : bassDrum.front(), c.bassDrumAt) << c.name;
        EXPECT_EQ(snare.empty() ? -1 : snare.front(), c.snareAt) << c.name;
        EXPECT_EQ(engine.CurrentPattern, c.patternAfter) << c.name;
    }
}

TEST(HostSync, StoppingTheHostStopsTheSequencer)
{
    ProcessorRig rig;
    FillBassDrum(rig);
    rig.WarmUp();
    rig.head.playing = true;
    rig->SetPlaying(true); // the start control shows playback
    rig.Blocks(30);
    ASSERT_EQ(rig.Engine().Running, 1);
    EXPECT_FALSE(rig.sent.empty());

    rig.head.playing = false;
    rig.head.ppq += 0.01; // a host that stops reports where it stopped
    rig.Block();
    EXPECT_EQ(rig.Engine().Running, 0);
    EXPECT_EQ(rig->Playing.load(), 0);

    rig.Forget();
    rig.Blocks(40);
    EXPECT_TRUE(NoteOnPositions(rig, kStrongBassDrumNote).empty()) << "no step fires after the stop";
}

TEST(HostSync, PanelPlayRunsUnderAStoppedHostUntilHostSyncEnds)
{
    ProcessorRig rig;
    FillBassDrum(rig);
    rig.head.ppq = 3.0; // stopped somewhere, never played
    rig.WarmUp();
    rig->PanelPlay = 1;
    rig->SetPlaying(true);
    rig.Blocks(30);
    EXPECT_EQ(rig.Engine().Running, 1);
    EXPECT_EQ(rig->Playing.load(), 1) << "the start control keeps showing the panel's play";
    EXPECT_GE(NoteOnPositions(rig, kStrongBassDrumNote).size(), 2u);

    // The host starts: the sequencer follows it. The host stops: sync ends, and with it the
    // panel's play.
    rig.head.playing = true;
    rig.Blocks(10);
    EXPECT_EQ(rig.Engine().Running, 1);
    rig.head.playing = false;
    rig.Block();
    EXPECT_EQ(rig.Engine().Running, 0);
    EXPECT_EQ(rig->PanelPlay.load(), 0);
}

TEST(HostSync, TempoFollowsTheHostWithSyncOnAndStaysWithSyncOff)
{
    for (const int syncMode : { 1, 0 })
    {
        ProcessorRig rig;
        FillBassDrum(rig);
        rig->SetSyncMode(syncMode);
        rig.WarmUp();
        rig.head.bpm = 140.0;
        rig.head.playing = true;
        // With sync off the sequencer runs on its own clock, started from the panel.
        if (syncMode == 0)
        {
            rig->PanelPlay = 1;
            rig->SetPlaying(true);
        }
        RunFor(rig, 100000);

        const double expectedBpm = syncMode == 1 ? 140.0 : 120.0;
        EXPECT_DOUBLE_EQ(rig.Engine().Tempo, expectedBpm) << "sync " << syncMode;

        const auto fires = NoteOnPositions(rig, kStrongBassDrumNote);
        ASSERT_GE(fires.size(), 8u) << "sync " << syncMode;
        const double spacing = static_cast<double>(fires[8] - fires[0]) / 8.0;
        EXPECT_NEAR(spacing, SamplesPerStep(expectedBpm, 44100.0), 0.5) << "sync " << syncMode;
    }
}

TEST(HostSync, AHostTempoOfZeroOrLessAndASampleRateOfZeroKeepThePreviousValues)
{
    ProcessorRig rig;
    rig.head.bpm = 100.0;
    rig.Block();
    ASSERT_DOUBLE_EQ(rig.Engine().Tempo, 100.0);

    for (const double bpm : { 0.0, -20.0 })
    {
        rig.head.bpm = bpm;
        rig.Block();
        EXPECT_DOUBLE_EQ(rig.Engine().Tempo, 100.0) << bpm;
        EXPECT_NEAR(rig.Engine().SamplesPerStep, SamplesPerStep(100.0, 44100.0), 1e-9) << bpm;
    }

    rig->setRateAndBufferSizeDetails(0.0, rig.block);
    rig.Block();
    EXPECT_FLOAT_EQ(rig.Engine().SampleRate, 44100.0f);
}

TEST(HostSync, SpeedFactorScalesTheHostPosition)
{
    // Double speed: at one quarter note the host is 4 steps in and the pattern 8.
    ProcessorRig rig;
    auto& engine = rig.Engine();
    FillBassDrum(rig, 12);
    engine.PatternStore[0].prescale = 3;
    rig.head.playing = true;
    rig.head.ppq = 1.0;
    rig.Block();
    EXPECT_EQ(engine.Running, 1);
    const auto fires = NoteOnPositions(rig, kStrongBassDrumNote);
    ASSERT_FALSE(fires.empty());
    EXPECT_EQ(fires.front(), 0);
    EXPECT_EQ(engine.CurrentStep, 8) << "a 512-sample block at double speed stays in step 8 (2756 samples)";
}

TEST(HostSync, ADamagedPatternLengthNeverDividesTheHostPosition)
{
    for (const int length : { 0, -3, 100 })
    {
        ProcessorRig rig;
        FillBassDrum(rig, 16);
        rig.Engine().PatternStore[0].length = static_cast<int8_t>(length);
        rig.head.playing = true;
        rig.head.ppq = 3.3;
        rig.Blocks(40);
        EXPECT_GE(rig.Engine().CurrentStep, 0) << length;
        EXPECT_LT(rig.Engine().CurrentStep, 32) << length;
        for (float x : rig.Left())
            ASSERT_TRUE(std::isfinite(x));
    }
}

TEST(HostSync, APlayHeadWithoutAPositionIsNoHost)
{
    // JUCE's standalone holder answers with a sample count only. Panel play then runs on the
    // instrument's own clock, block after block, with sync on.
    for (const bool answers : { true, false })
    {
        ProcessorRig rig;
        FillBassDrum(rig);
        rig.head.hasPosition = false;
        rig.head.answers = answers;
        rig.WarmUp();
        rig->PanelPlay = 1;
        rig->SetPlaying(true);
        RunFor(rig, static_cast<long>(8 * SamplesPerStep(120.0, 44100.0)) + 100);
        EXPECT_EQ(rig.Engine().Running, 1);
        EXPECT_EQ(rig->Playing.load(), 1);
        EXPECT_EQ(NoteOnPositions(rig, kStrongBassDrumNote).size(), 9u) << "answers " << answers;
    }
}

TEST(HostSync, APatternNoteStartsPlaybackThatLastsWithSyncOff)
{
    ProcessorRig rig;
    FillBassDrum(rig);
    rig.Engine().PatternStore[60] = rig.Engine().PatternStore[0];
    rig->SetSyncMode(0);
    rig.head.playing = false; // a host that reports a position but is stopped
    rig.WarmUp();

    juce::MidiBuffer midi;
    AddNote(midi, 0, 60, 100);
    rig.Block(midi);
    rig.Blocks(60);
    EXPECT_EQ(rig.Engine().CurrentPattern, 60);
    EXPECT_EQ(rig.Engine().Running, 1);
    EXPECT_EQ(rig->Playing.load(), 1);
    EXPECT_GE(NoteOnPositions(rig, kStrongBassDrumNote).size(), 5u);
}

TEST(HostSync, WithSyncOnAPatternNoteOnlySelectsAndTheHostDecides)
{
    ProcessorRig rig;
    rig.WarmUp();
    juce::MidiBuffer midi;
    AddNote(midi, 0, 60, 100);
    rig.Block(midi);
    rig.Blocks(3);
    EXPECT_EQ(rig.Engine().CurrentPattern, 60);
    EXPECT_EQ(rig.Engine().Running, 0);
}
