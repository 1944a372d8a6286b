/*
 * Translates between drum notes and lanes in both directions. NoteInputHit maps one incoming note
 * to a lane and a value. WriteMidiOutNotes turns a step's lane values into velocities for notes
 * 35..51 through the kMidiOutNotes table.
 */
#include "engine/DrumNoteMap.h"

#include "engine/PatternOperations.h"

namespace vantrix
{

NoteHit NoteInputHit(int note) noexcept
{
    // Lane = part + 1.
    switch (note)
    {
    // Parts with a note pair get a plain (1) and a strong (2) hit: 35 is a plain BD and 36 a
    // strong one. RS, CP, OH, CB and CY have a single note here, and it always fires strong.
    case 35: return { PartBD + 1, 1 };
    case 36: return { PartBD + 1, 2 };
    case 37: return { PartRS + 1, 2 };
    case 38: return { PartSD + 1, 1 };
    case 39: return { PartCP + 1, 2 };
    case 40: return { PartSD + 1, 2 };
    case 41: return { PartLT + 1, 1 };
    case 42: return { PartCH + 1, 1 };
    case 43: return { PartLT + 1, 2 };
    case 44: return { PartCH + 1, 2 };
    case 45: return { PartMT + 1, 1 };
    case 46: return { PartOH + 1, 2 };
    case 47: return { PartMT + 1, 2 };
    case 48: return { PartHT + 1, 1 };
    case 49: return { PartCB + 1, 2 };
    case 50: return { PartHT + 1, 2 };
    case 51: return { PartCY + 1, 2 };
    case kFilterTriggerNote: return { kFilterLane, 1 };
    default: return { -1, 0 };
    }
}

void WriteMidiOutNotes(const StepRecord& record, int (&notes)[kNumMidiNotes]) noexcept
{
    for (int note = kFirstDrumNote; note <= kLastDrumNote; ++note)
    {
        const MidiOutNote& entry = kMidiOutNotes[note - kFirstDrumNote];
        // kLaneValueMask keeps only the value bits. An imported 3 takes the strong velocity.
        // Example: a BD lane of 2 gives note 35 velocity 0 and note 36 velocity 127.
        const int value = record.lanes[entry.part + 1] & kLaneValueMask;
        notes[note] = value == 0 ? 0 : (value == 1 ? entry.plainVelocity : entry.strongVelocity);
    }
}

} // namespace vantrix
