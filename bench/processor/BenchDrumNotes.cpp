/*
 * Generates the drum-region MIDI one block at a time. AddDrumNotes walks the sixteenth steps of
 * the timeline that touch the block, and AddPartNotes places a note-on or note-off for every
 * part's trigger note at that offset within the block.
 */
#include "BenchDrumNotes.h"

#include "engine/DrumNoteMap.h"

#include <algorithm>
#include <cmath>

namespace vantrix::bench
{

namespace
{

constexpr double kSixteenthsPerBeat = 4.0;
constexpr double kNoteLengthSteps = 0.5; // each note lasts half a sixteenth

void AddPartNotes(juce::MidiBuffer& midi, int sample, bool on) noexcept
{
    for (const int note : kPartTriggerNote)
        midi.addEvent(
            on ? juce::MidiMessage::noteOn(kDrumNoteChannel, note, static_cast<juce::uint8>(kDrumNoteVelocity))
               : juce::MidiMessage::noteOff(kDrumNoteChannel, note),
            sample);
}

} // namespace

void AddDrumNotes(juce::MidiBuffer& midi, int64_t blockStart, int blockSamples, double sampleRateHz,
                  double bpm) noexcept
{
    if (blockSamples <= 0 || !(sampleRateHz > 0.0) || !(bpm > 0.0))
        return;
    // At 48000 Hz and 120 bpm this gives 48000 * 60 / 120 / 4 = 6000 samples per sixteenth.
    const double stepSamples = sampleRateHz * 60.0 / bpm / kSixteenthsPerBeat;
    const int64_t blockEnd = blockStart + blockSamples;
    // From the step before the block: its note-offs may fall into the block.
    int64_t step =
        std::max<int64_t>(0, static_cast<int64_t>(std::floor(static_cast<double>(blockStart) / stepSamples)) - 1);
    for (;; ++step)
    {
        // Each position is rounded from the step number rather than accumulated, so rounding
        // errors do not drift over a long run.
        const int64_t on = std::llround(static_cast<double>(step) * stepSamples);
        if (on >= blockEnd)
            break;
        const int64_t off = std::llround((static_cast<double>(step) + kNoteLengthSteps) * stepSamples);
        // The note-on and note-off are checked separately, so a note that started in an earlier
        // block still gets its note-off in this one.
        if (on >= blockStart)
            AddPartNotes(midi, static_cast<int>(on - blockStart), true);
        if (off >= blockStart && off < blockEnd)
            AddPartNotes(midi, static_cast<int>(off - blockStart), false);
    }
}

} // namespace vantrix::bench
