#pragma once

#include "engine/EngineTypes.h"
#include "engine/PatternRecord.h"

namespace vantrix
{

/* The drum notes: which General MIDI note plays which lane, in both directions.

   Notes 35..51 reach the parts (52 the filter lane) through note input, and the sequencer's hits
   leave on the same notes through MIDI out. The two directions are not mirror images: note
   input maps a note to one lane value (37 plays a strong rim shot), while MIDI out gives every
   lane value its note and velocity. */

static constexpr int kNumMidiNotes = 128;
static constexpr int kFirstDrumNote = 35;
static constexpr int kLastDrumNote = 51;
/** Note input: this note fires the filter lane. */
static constexpr int kFilterTriggerNote = 52;

/** What one incoming note fires: a lane (1..11 the parts, 12 the filter lane; -1 none) and the
    value it gets there (1 or 2). */
struct NoteHit
{
    int lane;
    int value;
};

/** The lane and value that note input fires for `note`; lane -1 for notes outside 35..52. */
NoteHit NoteInputHit(int note) noexcept;

/** Each part's own note: what a note becomes in multi-pitch mode, and where MIDI out sends the
    part's hits that have no note of their own in the General MIDI pairs below. */
inline constexpr int kPartTriggerNote[kNumParts] = { 35, 38, 41, 45, 50, 37, 39, 49, 51, 46, 44 };

/** One MIDI-out note: the part whose lane drives it and the velocity sent for a plain hit (lane
    value 1) and for a strong one (2, or 3 from imported songs); 0 = that hit does not use the
    note. */
struct MidiOutNote
{
    int part;
    int plainVelocity;
    int strongVelocity;
};

/** Velocity of a plain rim shot on its own note 37, where a strong one sends 99: the same ratio
    as the table's plain 99 to strong 127. */
static constexpr int kPlainRimShotVelocity = 77;

/** MIDI out of notes 35..51, entry i for note 35 + i. Every part's plain and strong hit has a
    note: the ones General MIDI pairs give (BD, SD, LT, MT, HT and CH use two notes) and, for the
    rest, the part's own note with 127 for a strong hit (CP, OH, CB, CY) and
    `kPlainRimShotVelocity` for a plain rim shot. */
inline constexpr MidiOutNote kMidiOutNotes[kLastDrumNote - kFirstDrumNote + 1] = {
    { PartBD, 99, 0 },                     // 35
    { PartBD, 0, 127 },                    // 36
    { PartRS, kPlainRimShotVelocity, 99 }, // 37
    { PartSD, 99, 0 },                     // 38
    { PartCP, 99, 127 },                   // 39
    { PartSD, 0, 127 },                    // 40
    { PartLT, 99, 0 },                     // 41
    { PartCH, 99, 0 },                     // 42
    { PartLT, 0, 127 },                    // 43
    { PartCH, 0, 127 },                    // 44
    { PartMT, 99, 0 },                     // 45
    { PartOH, 99, 127 },                   // 46
    { PartMT, 0, 127 },                    // 47
    { PartHT, 99, 0 },                     // 48
    { PartCB, 99, 127 },                   // 49
    { PartHT, 0, 127 },                    // 50
    { PartCY, 99, 127 },                   // 51
};

/** Writes the velocities of notes 35..51 into `notes` for the lane values of `record` (value
    bits only; the accent is not applied); other notes are left alone. */
void WriteMidiOutNotes(const StepRecord& record, int (&notes)[kNumMidiNotes]) noexcept;

} // namespace vantrix
