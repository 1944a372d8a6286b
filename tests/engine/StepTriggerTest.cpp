// The step trigger and the MIDI-out note table: trigger velocities from the accent, the machine
// types that reach a voice, the hats rule, and the notes MIDI out sends for every hit.

#include "EngineTestRig.h"

#include "engine/DrumNoteMap.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

// Builds a zeroed StepRecord and sets only the listed lanes. Lane 0 is the accent and a part's
// lane is its index plus one, as in PartBD + 1. Each value is narrowed to uint8_t.
StepRecord Record(std::initializer_list<std::pair<int, int>> laneValues)
{
    StepRecord record {};
    for (const auto& [lane, value] : laneValues)
        record.lanes[lane] = static_cast<uint8_t>(value);
    return record;
}

} // namespace

// The cases follow velocity = value x (accent + 1). Accent 1 with value 2 gives 4, and accent 3
// with value 3 gives 12. Value 0 stays 0 at any accent. Bass drum and snare must get the same
// number, so the scaling does not depend on the part.
TEST(StepTrigger, TheAccentScalesTheTriggerVelocity)
{
    const struct
    {
        int accent, value, velocity;
    } cases[] = { { 0, 2, 2 }, { 1, 2, 4 }, { 2, 2, 6 }, { 0, 1, 1 }, { 1, 1, 2 }, { 3, 3, 12 }, { 2, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "accent " << c.accent << " value " << c.value);
        EngineRig rig;
        StepRecord record = Record({ { 0, c.accent }, { PartBD + 1, c.value }, { PartSD + 1, c.value } });
        // TriggerStep is called directly, with no Start or Render. The check therefore reads the
        // velocity the voice holds as pending before any sample is rendered.
        rig->TriggerStep(record);
        EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), c.velocity);
        EXPECT_EQ(rig->Snare.GetPendingVelocity(), c.velocity);
    }
}

// The part's select value times 16 picks its machine code. 0.03 gives 0.48, which must still count
// as the 808, while 1/16 is already the 909. A NaN or a huge select must not fire the 808 bass
// drum.
TEST(StepTrigger, OnlyThe808MachineFiresThe808Voices)
{
    const struct
    {
        float select;
        bool fires;
    } cases[] = {
        { 0.0f, true },                                     // 808
        { 0.03f, true },                                    // 16 x 0.03 = 0.48: still 808
        { 1.0f / 16.0f, false },                            // 909
        { 2.0f / 16.0f, false },                            // 606
        { 0.25f, false },                                   // code 4: no machine
        { 0.5f, false },                                    // code 8: 727
        { std::numeric_limits<float>::quiet_NaN(), false }, // unreadable
        { 1.0e30f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.select);
        EngineRig rig;
        rig.SetParameter(ParamFirstSelect + PartBD, c.select);
        StepRecord record = Record({ { PartBD + 1, 1 }, { PartSD + 1, 1 } });
        rig->TriggerStep(record);
        EXPECT_EQ(rig->BassDrum.GetPendingVelocity(), c.fires ? 1 : 0);
        // Only the bass drum's select was changed, so the snare firing at velocity 1 shows the
        // machine choice is kept per part.
        EXPECT_EQ(rig->Snare.GetPendingVelocity(), 1) << "the snare stays on the 808";
    }
}

// With the bass drum on machine code 4, a written hit must leave the left output exactly zero
// through the whole render.
TEST(StepTrigger, APartOnAnUnbuiltOrSilentMachineStaysSilent)
{
    EngineRig rig;
    rig.SetMachine(PartBD, 4);
    rig.SetPart(0, 0, PartBD, 2);
    rig.Start();
    const auto out = rig.Render(5000);
    EXPECT_EQ(FirstNonZero(out.left), -1);
}

// When both hats are set, TriggerStep zeroes the closed hat lane in the caller's record.
// TriggeredStep keeps the value as written (2). A closed hat alone is left untouched.
TEST(StepTrigger, BothHatsOnClearTheClosedHatForTheRestOfTheStep)
{
    StepRecord record = Record({ { PartOH + 1, 1 }, { PartCH + 1, 2 } });
    EngineRig rig;
    rig->TriggerStep(record);
    EXPECT_EQ(record.lanes[PartCH + 1], 0);
    EXPECT_EQ(rig->TriggeredStep.lanes[PartCH + 1], 2) << "the step lamps show the step as written";

    StepRecord closedOnly = Record({ { PartCH + 1, 1 } });
    rig->TriggerStep(closedOnly);
    EXPECT_EQ(closedOnly.lanes[PartCH + 1], 1);
}

// The open hat is on the 909 in every case. A closed hat on the 808 or 606 still sends note 42 at
// 99 and keeps its lane in the fire record. On the 909 both note and lane are 0. Note 46 is 99
// each time.
TEST(StepTrigger, MidiOutSendsTheClosedHatWheneverItSounded)
{
    const struct
    {
        int closedHatMachine;
        int expectedNote42;
    } cases[] = { { Machine808, 99 }, { Machine606, 99 }, { Machine909, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.closedHatMachine);
        EngineRig rig;
        rig.SetMachine(PartCH, c.closedHatMachine);
        rig.SetMachine(PartOH, Machine909);
        rig.SetPart(0, 0, PartCH, 1);
        rig.SetPart(0, 0, PartOH, 1);
        rig.Start();
        const auto out = rig.Render(100);
        ASSERT_EQ(out.fires.size(), 1u);
        EXPECT_EQ(rig->MidiOutNotes[42], c.expectedNote42);
        EXPECT_EQ(rig->MidiOutNotes[46], 99);
        EXPECT_EQ(out.fires[0].record.lanes[PartCH + 1], c.expectedNote42 != 0 ? 1 : 0);
    }
}

// Each case checks every one of the kNumMidiNotes entries, so exactly one drum note may be set per
// hit. The accent of 2 sent along must not change the velocities of 99 and 127.
TEST(MidiOutNotes, EveryHitOfEveryPartHasANote)
{
    // Part, lane value -> the note and velocity it sends. The General MIDI pairs stay as they
    // were; the hits that had no note (plain RS, strong CP, OH, CB, CY) use the part's own note.
    const struct
    {
        int part, value, note, velocity;
    } cases[] = {
        { PartBD, 1, 35, 99 },
        { PartBD, 2, 36, 127 },
        { PartSD, 1, 38, 99 },
        { PartSD, 2, 40, 127 },
        { PartLT, 1, 41, 99 },
        { PartLT, 2, 43, 127 },
        { PartMT, 1, 45, 99 },
        { PartMT, 2, 47, 127 },
        { PartHT, 1, 48, 99 },
        { PartHT, 2, 50, 127 },
        { PartRS, 1, 37, kPlainRimShotVelocity },
        { PartRS, 2, 37, 99 },
        { PartCP, 1, 39, 99 },
        { PartCP, 2, 39, 127 },
        { PartCB, 1, 49, 99 },
        { PartCB, 2, 49, 127 },
        { PartCY, 1, 51, 99 },
        { PartCY, 2, 51, 127 },
        { PartOH, 1, 46, 99 },
        { PartOH, 2, 46, 127 },
        { PartCH, 1, 42, 99 },
        { PartCH, 2, 44, 127 },
        { PartBD, 3, 36, 127 }, // value 3 (imported songs) is a strong hit
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "part " << c.part << " value " << c.value);
        EngineRig rig;
        // Note 60 is preset to 5 and must come back unchanged, so UpdateMidiOutNotes touches only
        // the drum notes.
        rig->MidiOutNotes[60] = 5; // not a drum note: left alone
        // The accent changes nothing on MIDI out.
        rig->UpdateMidiOutNotes(Record({ { 0, 2 }, { c.part + 1, c.value } }));
        for (int note = 0; note < kNumMidiNotes; ++note)
        {
            const int expected = note == c.note ? c.velocity : (note == 60 ? 5 : 0);
            EXPECT_EQ(rig->MidiOutNotes[note], expected) << "note " << note;
        }
    }
}

// A full step followed by an empty one must leave every note at 0. UpdateMidiOutNotes therefore
// rewrites the drum notes on each call instead of adding to them.
TEST(MidiOutNotes, AnEmptyStepSilencesEveryDrumNote)
{
    EngineRig rig;
    StepRecord full {};
    for (int part = 0; part < kNumParts; ++part)
        full.lanes[part + 1] = 1;
    rig->UpdateMidiOutNotes(full);
    rig->UpdateMidiOutNotes(StepRecord {});
    for (int note = 0; note < kNumMidiNotes; ++note)
        EXPECT_EQ(rig->MidiOutNotes[note], 0) << note;
}

// At flam 64 the flam fire comes at 2777 (64 x 5512.5 / 127), inside the 3100 samples rendered.
// That fire repeats only the flagged bass drum. Note 36 keeps 127, while note 38 falls from 99 to
// 0 because the table is rewritten at each fire.
TEST(StepTrigger, TheSequencerWritesTheNoteTableAtEveryFire)
{
    EngineRig rig;
    rig->PatternStore[0].flam = 64;
    rig.SetPart(0, 0, PartBD, 2, true);
    rig.SetPart(0, 0, PartSD, 1);
    rig.Start();
    rig.Render(100);
    EXPECT_EQ(rig->MidiOutNotes[36], 127);
    EXPECT_EQ(rig->MidiOutNotes[38], 99);
    rig.Render(3000); // past the flam fire, which repeats only the bass drum
    EXPECT_EQ(rig->MidiOutNotes[36], 127);
    EXPECT_EQ(rig->MidiOutNotes[38], 0);
}
