// The Synth808 step trigger: one step record becomes voice triggers, part by part, according to
// each part's machine type; and the MIDI-out note table that follows the fired steps.
//
// Order of work for a record (the order matters where one stage changes what a later one sees;
// a stage whose voices are not built yet does nothing):
//   1. TriggeredStep := the record (the editors' step lamps).
//   2. Every part's machine type from its select parameter.
//   3. 606 parts, then the closed hat's hit reaches the 606 open hat.
//   4. 808 parts, then the closed hat's hit reaches the 808 open hat.
//   5. Sample machines (sampler, 505, 707, 727), then the open hat's player is choked by a closed hat.
//   6. 909 parts: BD and SD; then, with both hats on, the closed hat lane is cleared, so the 909
//      closed hat stays silent under the open one and its open hat is not choked; then LT .. CH.
//   7. The filter lane fires the filters.
// A part's voice is triggered with v = (accent + 1) x lane value; v = 0 starts nothing. Machine
// types whose voices are not built yet start nothing either.

#include "engine/Synth808.h"

#include "engine/DrumNoteMap.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"

namespace vantrix
{
namespace
{

constexpr int kClosedHatLane = PartCH + 1;
constexpr int kOpenHatLane = PartOH + 1;

/** Lane value 0..3 of `lane`. */
int LaneValue(const StepRecord& record, int lane) noexcept
{
    return record.lanes[lane] & kLaneValueMask;
}

/** The trigger velocity of `part`: (accent value + 1) x lane value, 0..16. */
int PartVelocityOf(const StepRecord& record, int part) noexcept
{
    return (LaneValue(record, 0) + 1) * LaneValue(record, part + 1);
}

} // namespace

int Synth808::GetMachineType(int part) const noexcept
{
    if (part < 0 || part >= kNumParts)
        return -1;
    // Codes go up to 8; anything far outside (or NaN) is no machine, and never reaches the cast.
    static constexpr float kLargestCode = 1024.0f;
    const float scaled = 16.0f * Parameters[ParamFirstSelect + part].target;
    if (!(scaled > -1.0f && scaled < kLargestCode))
        return -1;
    return static_cast<int>(scaled);
}

Generator* Synth808::Voice808(int part) noexcept
{
    switch (part)
    {
    case PartBD: return &BassDrum;
    case PartSD: return &Snare;
    default: return nullptr; // not built yet: the part stays silent
    }
}

void Synth808::TriggerStep(StepRecord& record) noexcept
{
    TriggeredStep = record;

    int machines[kNumParts];
    for (int part = 0; part < kNumParts; ++part)
        machines[part] = GetMachineType(part);

    for (int part = 0; part < kNumParts; ++part)
        if (machines[part] == Machine808)
            if (Generator* voice = Voice808(part))
                voice->Trigger(PartVelocityOf(record, part));

    Fire909Parts(record, machines);
}

void Synth808::Fire909Parts(StepRecord& record, const int (&machines)[kNumParts]) noexcept
{
    (void) machines; // the 909 voices join here, BD and SD before the hats rule, the rest after

    // With both hats on, the closed hat gives way to the open one for the rest of the step.
    if (LaneValue(record, kClosedHatLane) != 0 && LaneValue(record, kOpenHatLane) != 0)
        record.lanes[kClosedHatLane] = 0;
}

void Synth808::UpdateMidiOutNotes(const StepRecord& record) noexcept
{
    WriteMidiOutNotes(record, MidiOutNotes);
}

} // namespace vantrix
