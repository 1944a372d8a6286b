#pragma once

// The sequencer's hits as MIDI notes on channel 1, stamped at the sample where each hit fires.

#include "engine/DrumNoteMap.h"
#include "engine/StepFireLog.h"

#include <array>
#include <cstdint>

namespace vantrix
{

/** One outgoing three-byte MIDI message at a sample of the block. */
struct MidiOutEvent
{
    int sample;
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

/** Turns the sequencer's fires into note-on and note-off messages, one block at a time, into a
    fixed event list (no allocation). Every hit sends its note: a note that still sounds from an
    earlier hit is ended first (note-off, then note-on at the same sample), and a note whose lane
    is off at the next fire is ended there. Audio thread only. */
class DrumNoteOutput
{
public:
    /** Events one block can hold: every note of every fire the step clock can log in one render
        call, twice (note-off and note-on), for a few calls. Further events are dropped and
        counted. */
    static constexpr int kCapacity = 4096;
    static constexpr uint8_t kNoteOnChannel1 = 0x90;
    static constexpr uint8_t kNoteOffChannel1 = 0x80;

    /** Empties the event list for a new block. */
    void BeginBlock() noexcept;

    /** Sends the fires of one render call whose first sample is `firstSample` of the block. */
    void SendFires(const StepFireLog& fires, int firstSample) noexcept;

    /** Sends, at `sample`, the difference between `notes` (the engine's MIDI-out note table) and
        what was sent last: note-on with the new velocity where it is 1 or more, note-off where
        it is 0. Catches up after the output was off, and after fires the log could not hold. */
    void SendChanges(const int (&notes)[kNumMidiNotes], int sample) noexcept;

    int Count() const noexcept { return count; }
    /** Event i, 0 <= i < Count(). */
    const MidiOutEvent& operator[](int i) const noexcept { return events[static_cast<std::size_t>(i)]; }
    /** Events of this block that did not fit. */
    int Dropped() const noexcept { return dropped; }

    /** The velocity last sent per note (0 after a note-off). */
    std::array<int, kNumMidiNotes> LastSentNoteVelocity {};

private:
    void Add(int sample, uint8_t status, int note, int velocity) noexcept;

    std::array<MidiOutEvent, kCapacity> events {};
    int count = 0;
    int dropped = 0;
};

} // namespace vantrix
