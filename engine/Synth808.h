#pragma once

#include "engine/AutomationTable.h"
#include "engine/EngineTypes.h"
#include "engine/ParameterSlot.h"
#include "engine/PatternRandom.h"
#include "engine/PatternRecord.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The sound engine and step sequencer: one per processor instance.

    It owns every drum voice, the 128 pattern records, the live and per-pattern parameters, the
    automation table and its clipboard, the step clock, the per-pattern kits and the MIDI-out note
    table. The processor reads and writes many of these fields directly, so they are public and
    keep the names the rest of the instrument uses for them.

    Thread use: built and destroyed on the message thread while no audio runs. While audio runs the
    audio thread is the only one that changes sequencer state, patterns, automation and voices; the
    processor posts edits to it. The sample rate and the rate ratio belong to this engine alone, so
    several instances in one process never disturb each other. */
class Synth808
{
public:
    Synth808();
    ~Synth808();

    Synth808(const Synth808&) = delete;
    Synth808& operator=(const Synth808&) = delete;

    /** Sets the tempo in beats per minute; returns the new samples per step. A tempo at or below
        zero (or not a number) keeps the previous tempo, so the clock never divides by it. */
    double SetTempo(double bpm) noexcept;

    /** Sets this engine's sample rate in Hz and its rate ratio 44100 / rate. A rate at or below
        zero keeps the previous one. */
    void SetSampleRate(float rate) noexcept;

    /** Clamps the pattern to 0..127 and queues it; with immediate selection on (always) it also
        becomes the current pattern. */
    void QueuePattern(int pattern) noexcept;

    /** Copies the sample folder path; a longer path than the slot holds is cut, never overflowed. */
    void SetEngineSampleFolder(const char* path) noexcept;

    PatternRecord& GetCurrentPatternRecord() noexcept { return PatternStore[CurrentPattern]; }

    /** 44100 divided by the sample rate: how far the voices' fixed 44.1 kHz tick moves per sample. */
    double GetRateRatio() const noexcept { return RateRatio; }

    // Parameters. Valid indices are 0..165 and patterns 0..127; anything else is ignored: getters
    // return 0 (or an empty text) and setters write nothing. Values that are not finite are not
    // stored. The message thread (editor controls, parameter files) and the audio thread (host
    // values, automation playback) both call these; each is a plain float read or write.

    /** Writes the engine's display name of `index` ("" for unnamed or invalid indices), cut to
        `bufferSize` bytes and NUL-terminated. */
    void GetParameterName(int index, char* buffer, std::size_t bufferSize) const noexcept;

    /** Writes the LCD display text of `value` for `index` (see FormatParameterText), cut to
        `bufferSize` bytes and NUL-terminated. Any index is allowed: -1 ("nothing touched") and
        others outside 0..82 read as a percentage. */
    void GetParameterText(int index, float value, char* buffer, std::size_t bufferSize) const noexcept;

    /** With UsePatternParameters on, the value stored for `index` in the current pattern's set;
        else the live target. */
    float GetParameter(int index) const noexcept;

    /** As GetParameter, for the set of `pattern`. */
    float GetPatternParameterValue(int index, int pattern) const noexcept;

    /** The live target of `index`. */
    float GetLiveParameter(int index) const noexcept;

    /** Sets the live target of `index`; with UsePatternParameters on, also stores the value in the
        current pattern's set. When the value differs from that stored copy, the filter lane is the
        edit lane and pattern write mode is on, the value is also recorded as automation of the
        current step. */
    void SetParameter(int index, float value) noexcept;

    /** SetParameter, then `index` becomes the last touched parameter. */
    void SetParameterTouched(int index, float value) noexcept;

    /** Stores `value` for `index` in the set of `pattern`; nothing else. */
    void SetStoredPatternParameter(int index, int pattern, float value) noexcept;

    /** The value stored for `index` in the set of `pattern`. */
    float GetStoredPatternParameter(int index, int pattern) const noexcept;

    // Sequencer and edit state
    int Running = 0;
    int ParameterPattern = 0;
    int CurrentPattern = 0;
    int QueuedPattern = 0;
    int CurrentStep = 0;
    int PatternWriteMode = 1;
    int LengthEditMode = 0;
    int ImmediatePatternSelect = 1;
    float SampleRate = 44100.0f;
    PatternRecord PatternStore[kNumPatterns];
    ParameterSlot Parameters[kParameterSlots];
    float PatternParameters[kNumPatterns][kParameterSlots];
    AutomationTable Automation;
    AutomationTable AutomationClipboard;

    // Step clock
    double Tempo = 120.0;
    double SamplesPerStep = 5512.5;
    int SampleInStep = 0;
    double StepPhase = 0.0;
    double SampleCount = 0.0;
    double PrescaleFactor = 1.0;
    StepRecord LastStep {};
    StepRecord TriggeredStep {};

    // Editing
    int EditLane = 0;
    int PageOffset = 0;
    int FlamEditMode = 0;
    int FollowPage = 0;

    // Options copied from the processor before every render
    int UsePatternParameters = 1;
    int UseLatchPitch = 1;
    int UsePitchMode = 0;

    // Per-part performance state
    float PartVelocity[kNumParts];
    int SoloGate[kNumParts];
    int Solo[kNumParts];
    int PanelMute[kNumParts];
    float PartPitch[kNumParts];

    // Output and other state
    int MidiOutNotes[128];
    int Improved606 = 1;
    int Improved808 = 1;
    int Improved909 = 1;
    int MultioutEnabled = 0;
    int LastTouchedParameter = -1;
    char SampleFolder[kPathSlotSize];
    char KitPaths[kNumPatterns][kNumParts][kPathSlotSize];

private:
    double RateRatio = 1.0;

    // Bit source of the randomise key commands; owned here so no process-wide rand() is touched.
    PatternRandom Randomiser;
};

} // namespace vantrix
