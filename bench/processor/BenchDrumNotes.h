#pragma once

// The MIDI a host sends from a drum region: the eleven parts' own notes (kPartTriggerNote) on every
// sixteenth of the host's timeline, each held for half a sixteenth. The benchmark's notes cases and
// the Ardour measurement (bench/ardour) play the same notes.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vantrix::bench
{

/** Velocity of every note. */
inline constexpr int kDrumNoteVelocity = 100;
/** The General MIDI drum channel (1..16). */
inline constexpr int kDrumNoteChannel = 10;

/** Adds to `midi` the note-ons and note-offs that fall into the block of `blockSamples` samples
    starting at sample `blockStart` of a timeline that starts at sample 0 with beat 0, at `bpm`
    beats per minute and `sampleRateHz`. Rendering thread: allocates nothing while `midi` has room
    (about 300 bytes per sixteenth in the block). */
void AddDrumNotes(juce::MidiBuffer& midi, int64_t blockStart, int blockSamples, double sampleRateHz,
                  double bpm) noexcept;

} // namespace vantrix::bench
