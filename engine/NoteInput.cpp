// Note input: MIDI notes and the editors' auditions fire a one-off step outside the sequencer;
// and the panels' solo flags.

#include "engine/Synth808.h"

#include "engine/DrumNoteMap.h"

#include <algorithm>
#include <iterator>

namespace vantrix
{
namespace
{

/** A note's velocity becomes the part's level factor velocity / 80, so 80 plays at the level the
    sequencer plays and 127 at about 1.59 times that. */
constexpr float kVelocityForUnity = 80.0f;
constexpr int kMaxVelocity = 127;
/** Multi-pitch mode: this note plays a part at its own pitch; 12 notes make an octave. */
constexpr int kPitchCentreNote = 48;
constexpr float kNotesPerOctave = 12.0f;

} // namespace

void Synth808::NoteOn(int note, int velocity, int channel) noexcept
{
    if (velocity <= 0)
        return;
    velocity = std::min(velocity, kMaxVelocity);

    if (!UsePitchMode)
    {
        std::fill(std::begin(PartPitch), std::end(PartPitch), 0.0f);
    }
    else if (channel <= kNumParts && note >= 0 && note < kNumMidiNotes)
    {
        // Channels 1..11 pick the part; channel 0 (or below) plays the part being edited.
        if (channel >= 1)
            EditLane = channel;
        const int lane = EditLane;
        if (lane >= 1 && lane <= kNumParts)
        {
            PartPitch[lane - 1] = static_cast<float>(note - kPitchCentreNote) / kNotesPerOctave;
            note = kPartTriggerNote[lane - 1];
        }
    }

    StepRecord record {};
    const NoteHit hit = NoteInputHit(note);
    if (hit.lane >= 0)
    {
        record.lanes[hit.lane] = static_cast<uint8_t>(hit.value);
        // The filter lane has no velocity of its own. Only the struck part takes the velocity
        // (the cymbal's note leaves the cowbell's level alone).
        if (hit.lane >= 1 && hit.lane <= kNumParts)
            PartVelocity[hit.lane - 1] = static_cast<float>(velocity) / kVelocityForUnity;
    }
    TriggerStep(record);
}

void Synth808::SetSolo(int part, int on) noexcept
{
    if (part < 0 || part >= kNumParts)
        return;
    std::fill(std::begin(SoloGate), std::end(SoloGate), 1);
    std::fill(std::begin(Solo), std::end(Solo), 0);
    Solo[part] = on;
    SoloGate[part] = 1 - on;
    if (on == 0)
        std::fill(std::begin(SoloGate), std::end(SoloGate), 0);
}

} // namespace vantrix
