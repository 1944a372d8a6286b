// Note input: which lane a note fires, the velocity it leaves with the part, multi-pitch mode,
// and the panels' solo flags.

#include "AudioMeasure.h"
#include "EngineTestRig.h"

#include "engine/DrumNoteMap.h"

#include <gtest/gtest.h>

using namespace vantrix;
using namespace vantrix::test;

// Each drum note sets exactly one lane of TriggeredStep and leaves all the others at 0. Drum lanes
// sit at part index + 1, and the value 1 or 2 picks the plain or strong hit. Neighbouring notes
// such as 35 and 36 share a part at different strengths, and note 52 goes to the filter lane.
TEST(NoteInput, EachDrumNoteFiresItsLane)
{
    const struct
    {
        int note, lane, value;
    } cases[] = {
        { 35, PartBD + 1, 1 }, { 36, PartBD + 1, 2 },  { 37, PartRS + 1, 2 }, { 38, PartSD + 1, 1 },
        { 39, PartCP + 1, 2 }, { 40, PartSD + 1, 2 },  { 41, PartLT + 1, 1 }, { 42, PartCH + 1, 1 },
        { 43, PartLT + 1, 2 }, { 44, PartCH + 1, 2 },  { 45, PartMT + 1, 1 }, { 46, PartOH + 1, 2 },
        { 47, PartMT + 1, 2 }, { 48, PartHT + 1, 1 },  { 49, PartCB + 1, 2 }, { 50, PartHT + 1, 2 },
        { 51, PartCY + 1, 2 }, { 52, kFilterLane, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.note);
        // Uses a fresh engine for each case, so lanes set by an earlier note cannot leak into the
        // check.
        EngineRig rig;
        rig->NoteOn(c.note, 100, 1);
        for (int lane = 0; lane < kNumLanes; ++lane)
            EXPECT_EQ(rig->TriggeredStep.lanes[lane], lane == c.lane ? c.value : 0) << "lane " << lane;
    }
}

TEST(NoteInput, TheNoteStartsThePartAndSetsItsVelocity)
{
    EngineRig rig;
    // Velocity 80 gives pending velocity 2 and PartVelocity 1.0, while velocity 40 gives 1 and
    // 0.5, so the part velocity reads as velocity / 80.
    rig->NoteOn(36, 80, 0);
    EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), 2);
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartBD], 1.0f);

    rig->NoteOn(38, 40, 0);
    EXPECT_EQ(rig->Snare.GetPendingVelocity(), 1);
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartSD], 0.5f);

    // The velocity stays with the part and scales what the sequencer plays too.
    EngineRig quiet;
    quiet->NoteOn(36, 40, 0);
    // Runs 64 frames with no output buffer before the pattern is set. The 0.5 part velocity must
    // survive this, as checked below.
    quiet->Render(nullptr, 0, 64);
    quiet.SetPart(0, 0, PartBD, 2);
    quiet.Start();
    EngineRig loud;
    loud.SetPart(0, 0, PartBD, 2);
    loud.Start();
    const auto a = quiet.Render(2000);
    const auto b = loud.Render(2000);
    EXPECT_FLOAT_EQ(quiet->PartVelocity[PartBD], 0.5f);
    double peakQuiet = 0.0, peakLoud = 0.0;
    for (std::size_t i = 0; i < 2000; ++i)
    {
        peakQuiet = std::max(peakQuiet, static_cast<double>(std::fabs(a.left[i])));
        peakLoud = std::max(peakLoud, static_cast<double>(std::fabs(b.left[i])));
    }
    // Part velocity 1.0 against 0.5 would double a linear voice's peak; the test asks only for 1.5
    // times.
    EXPECT_GT(peakLoud, 1.5 * peakQuiet);
}

TEST(NoteInput, NotesThatPlayNothing)
{
    EngineRig rig;
    rig->NoteOn(36, 0, 0); // velocity 0 ends the call
    EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), 0);
    rig->NoteOn(36, -5, 0);
    EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), 0);
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartBD], 1.0f);

    // Preloaded so that the check below proves a non-drum note clears the step rather than merely
    // leaving it alone.
    rig->TriggeredStep.lanes[PartBD + 1] = 2;
    rig->NoteOn(60, 100, 0); // not a drum note: an empty step
    for (int lane = 0; lane < kNumLanes; ++lane)
        EXPECT_EQ(rig->TriggeredStep.lanes[lane], 0);
    EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), 0);
}

TEST(NoteInput, OnlyTheStruckPartTakesTheVelocity)
{
    EngineRig rig;
    rig->NoteOn(51, 40, 0); // the cymbal's note
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartCY], 0.5f);
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartCB], 1.0f) << "the cowbell's level is its own";

    rig->NoteOn(52, 40, 0); // the filter lane has no velocity
    for (int part = 0; part < kNumParts; ++part)
        EXPECT_FLOAT_EQ(rig->PartVelocity[part], part == PartCY ? 0.5f : 1.0f);

    // 300 is clamped to 127, so the part velocity is 127 / 80, about 1.59.
    rig->NoteOn(36, 300, 0); // held to the MIDI range
    EXPECT_FLOAT_EQ(rig->PartVelocity[PartBD], 127.0f / 80.0f);
}

// In pitch mode the channel picks the edit lane: 0 keeps it, and 14 leaves it and plays the note
// as a plain drum note. The note sets that part's pitch in octaves from note 48, so 60 gives +1,
// 36 gives -1 and 54 gives +0.5. With edit lane 0, the note plays as it is.
TEST(NoteInput, MultiPitchModePlaysTheEditedPartAtTheNotesPitch)
{
    const struct
    {
        const char* name;
        int editLaneBefore, note, channel;
        int editLaneAfter;
        int part; // part whose pitch changes, -1 none
        float octaves;
        int lane, value; // what fires
    } cases[] = {
        { "channel picks the low tom", 0, 60, 3, 3, PartLT, 1.0f, PartLT + 1, 1 },
        { "channel 0 plays the edit lane", 1, 36, 0, 1, PartBD, -1.0f, PartBD + 1, 1 },
        { "half an octave", 0, 54, 2, 2, PartSD, 0.5f, PartSD + 1, 1 },
        { "open hat plays strong", 0, 48, 10, 10, PartOH, 0.0f, PartOH + 1, 2 },
        { "channel 14 leaves lane and note", 5, 36, 14, 5, -1, 0.0f, PartBD + 1, 2 },
        { "edit lane on the accent: the note as it is", 0, 38, 0, 0, -1, 0.0f, PartSD + 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig->UsePitchMode = 1;
        rig->EditLane = c.editLaneBefore;
        rig->NoteOn(c.note, 100, c.channel);
        EXPECT_EQ(rig->EditLane, c.editLaneAfter);
        for (int part = 0; part < kNumParts; ++part)
            EXPECT_FLOAT_EQ(rig->PartPitch[part], part == c.part ? c.octaves : 0.0f) << "part " << part;
        for (int lane = 0; lane < kNumLanes; ++lane)
            EXPECT_EQ(rig->TriggeredStep.lanes[lane], lane == c.lane ? c.value : 0) << "lane " << lane;
    }
}

TEST(NoteInput, PitchModeOffClearsThePitchOffsets)
{
    EngineRig rig;
    rig->UsePitchMode = 1;
    // Note 72 is two octaves above 48, so the bass drum's offset reads 2.
    rig->NoteOn(72, 100, 1);
    EXPECT_FLOAT_EQ(rig->PartPitch[PartBD], 2.0f);
    rig->UsePitchMode = 0;
    // Turning the mode off and playing a note resets the offset to 0.
    rig->NoteOn(36, 100, 1);
    EXPECT_FLOAT_EQ(rig->PartPitch[PartBD], 0.0f);
}

TEST(NoteInput, APartsPitchOffsetRaisesTheBassDrum)
{
    // Multi-pitch mode one octave up doubles the bass drum's pitch.
    auto pitchOf = [](int note) {
        EngineRig rig;
        rig->UsePitchMode = 1;
        // Per-part outputs are enabled so that partLeft[PartBD] holds the bass drum alone. 6000
        // frames at 44.1 kHz, about 0.136 s, cover the measured window of 0.01 to 0.13 s.
        rig->MultioutEnabled = 1;
        rig->NoteOn(note, 80, 1);
        const auto out = rig.Render(6000);
        return FrequencyByZeroCrossings(out.partLeft[PartBD], 44100.0, 0.01, 0.13);
    };
    const double base = pitchOf(48);
    const double octave = pitchOf(60);
    EXPECT_NEAR(octave / base, 2.0, 0.04);
}

TEST(Solo, TheFlagsFollowTheSoloedPart)
{
    EngineRig rig;
    rig->SetSolo(PartSD, 1);
    for (int part = 0; part < kNumParts; ++part)
    {
        EXPECT_EQ(rig->Solo[part], part == PartSD ? 1 : 0);
        // SoloGate is set on every part except the soloed one.
        EXPECT_EQ(rig->SoloGate[part], part == PartSD ? 0 : 1);
    }
    rig->SetSolo(PartSD, 0);
    for (int part = 0; part < kNumParts; ++part)
    {
        EXPECT_EQ(rig->Solo[part], 0);
        // Clearing the only solo clears every flag, the gates included.
        EXPECT_EQ(rig->SoloGate[part], 0);
    }
    // Only PartSD's flag is checked here: an out-of-range part must not set it.
    rig->SetSolo(11, 1); // no such part
    EXPECT_EQ(rig->Solo[PartSD], 0);
}
