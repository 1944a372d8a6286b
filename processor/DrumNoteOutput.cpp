/*
 * Fills one block's MIDI event list from the step fires and from the engine's note table.
 * LastSentNoteVelocity records what each note last sent, so SendFires can end a sounding note
 * before striking it again and SendChanges can send only differences. BeginBlock must run before
 * each block's sends. Events beyond kCapacity are counted in dropped, not stored.
 */
#include "processor/DrumNoteOutput.h"

namespace vantrix
{
namespace
{

/** MIDI data bytes carry seven bits. */
constexpr int kDataMask = 0x7F;
/** A velocity with bit 7 set does not fit a data byte; it goes out as the loudest one. */
constexpr int kOutOfRangeBit = 0x80;
constexpr int kLoudestVelocity = 127;

int VelocityByte(int velocity) noexcept
{
    // Velocity 200 has bit 7 set and goes out as 127. Velocity 300 (0x12C) has bit 7 clear and
    // masks to 44.
    return (velocity & kOutOfRangeBit) != 0 ? kLoudestVelocity : velocity & kDataMask;
}

} // namespace

void DrumNoteOutput::BeginBlock() noexcept
{
    count = 0;
    dropped = 0;
}

void DrumNoteOutput::Add(int sample, uint8_t status, int note, int velocity) noexcept
{
    if (count >= kCapacity)
    {
        ++dropped;
        return;
    }
    events[static_cast<std::size_t>(count++)] = { sample, status, static_cast<uint8_t>(note & kDataMask),
                                                  static_cast<uint8_t>(VelocityByte(velocity)) };
}

void DrumNoteOutput::SendFires(const StepFireLog& fires, int firstSample) noexcept
{
    for (int i = 0; i < fires.Count(); ++i)
    {
        const StepFire& fire = fires[i];
        int notes[kNumMidiNotes] {};
        WriteMidiOutNotes(fire.record, notes);
        const int sample = firstSample + fire.sampleOffset;

        for (int note = kFirstDrumNote; note <= kLastDrumNote; ++note)
        {
            const int velocity = notes[note];
            int& sent = LastSentNoteVelocity[static_cast<std::size_t>(note)];
            // The note-off comes before the note-on at the same sample, so a hit re-strikes a note
            // that is still sounding.
            if (sent > 0)
                Add(sample, kNoteOffChannel1, note, 0);
            if (velocity > 0)
                Add(sample, kNoteOnChannel1, note, velocity);
            sent = velocity;
        }
    }
}

void DrumNoteOutput::SendChanges(const int (&notes)[kNumMidiNotes], int sample) noexcept
{
    for (int note = 0; note < kNumMidiNotes; ++note)
    {
        const int velocity = notes[note];
        int& sent = LastSentNoteVelocity[static_cast<std::size_t>(note)];
        if (velocity == sent)
            continue;
        // A velocity of 0 or below becomes a note-off with velocity 0.
        Add(sample, velocity >= 1 ? kNoteOnChannel1 : kNoteOffChannel1, note, velocity >= 1 ? velocity : 0);
        sent = velocity;
    }
}

} // namespace vantrix
