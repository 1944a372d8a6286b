#pragma once

// The plug-in state block the host saves and restores: a "VC2!" container (the framework's binary
// XML form) around a "MYPLUGINSETTINGS" document.
//
// The document holds the processor's options, the tempo, the 166 host parameter values, the
// engine's 128 pattern records, its per-pattern parameter sets and its two automation tables (as
// base-64 blocks of their raw memory images), the sample paths of the 128 per-pattern kits, the
// pattern names and the two MIDI maps. The reader also takes three older element forms (patterns
// as elements, a single kit, the controller map as elements) that the writer no longer produces.
//
// The 112 spare host parameters (host indices 166..277, which drive nothing) travel in one more
// element under the root, "SpareParameters", written only when one of them is away from its
// default 0: a state in which a host set none of them is exactly what it always was, and readers
// that do not know the element pass over it.
//
// `InstrumentState` is the whole of it as plain data, so the processor can fill one from an engine
// snapshot for a save and, for a restore, build one aside (off the audio thread) and hand it to the
// audio thread to apply in one step. Nothing here touches a processor or an engine.

#include "engine/AutomationTable.h"
#include "engine/EngineDocument.h"
#include "engine/EngineTypes.h"
#include "engine/ParameterTable.h"
#include "engine/PatternRecord.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <string>

namespace vantrix
{

class Synth808;
struct EngineSnapshot;

/** Everything the plug-in state carries: the engine's document (its options, tempo, patterns,
    parameter sets, automation and kit paths) and the processor's share. About 600 kB: allocate it
    on the heap. */
struct InstrumentState : EngineDocument
{
    static constexpr int kDefaultUiWidth = 760;
    static constexpr int kDefaultUiHeight = 897;
    static constexpr double kDefaultTempo = 120.0;
    static constexpr int kMidiMapSize = 128;
    static constexpr int kNumSpareParameters = kNumHostParameters - kNumParameters;

    // Root options: the processor's (the document's model flags, multi-output switch and tempo
    // are saved beside them; the tempo is always finite and above 0 after a read).
    int uiWidth = kDefaultUiWidth;
    int uiHeight = kDefaultUiHeight;
    int MidiMode = 0;
    int SyncMode = 1;
    int MidiOutput = 0;
    int PatternLock = 0;

    /** True when the document had its engine section; a restore without it changes only the
        root options, the MIDI maps and the spare parameters. */
    bool HasEngineSection = true;

    /** Which of the engine section's blocks the document carried (a block that is missing or
        does not decode is not carried): a restore keeps the engine's own data for the others. A
        state filled from a snapshot carries them all. */
    bool HasPatternParameters = true;
    bool HasPatterns = true;
    bool HasAutomation = true;
    /** The patterns the older pattern form set (header bytes 0..3), and per pattern the steps it
        set (bit s: step s). Without the patterns block a restore writes just these bytes. */
    std::array<bool, kNumPatterns> OlderPatterns {};
    std::array<uint32_t, kNumPatterns> OlderPatternSteps {};

    // Engine section.
    /** 0..127 after a read. The restore queues it and applies its stored parameters. */
    int CurrentPattern = 0;
    /** How many of `Parameters` the document set (0..166); a restore applies only these, in
        index order, and leaves the host parameters from here on as they are. A save writes all. */
    int ParameterCount = kNumParameters;
    /** Host parameter values 0..1 by host index. */
    float Parameters[kNumParameters] {};
    int PatternWriteMode = 1;
    int UseOutputLimiter = 1;
    int UseMidiNoteTrigger = 1;

    /** The samples folder (a full path); a restore takes a saved one only if that folder exists
        on this computer. */
    std::string SamplesFolder;
    /** Patterns whose kit the document set: the restore reloads these kits from disk. */
    std::array<bool, kNumPatterns> KitsToLoad {};

    std::array<std::string, kNumPatterns> PatternNames;

    /** Host parameter index (0..165) per controller, or -1 for none. */
    int MidiCCMap[kMidiMapSize];
    /** A value per note (-1 for none), kept as it is: nothing reads it. */
    int MidiKeyMap[kMidiMapSize];

    /** Values 0..1 of the spare host parameters 166..277, by host index - 166. */
    float SpareParameters[kNumSpareParameters] {};

    InstrumentState() noexcept;
};

/** Builds the document from `state` and writes the container into `destination` (replacing its
    contents). Every parameter slot is written (`ParameterCount` is not consulted); the samples
    folder goes into every kit element. Any non-real-time thread; allocates. */
void WriteInstrumentState(const InstrumentState& state, juce::MemoryBlock& destination);

/** Reads a state block into `out`, which should hold the instrument's current state on entry:
    values the document does not hold either keep what `out` had (the ui size, parameters beyond
    the document's count, a byte block that is missing, does not decode or has the wrong size,
    kits and pattern names without their element, map entries the older map form leaves out) or
    take their fixed defaults (everything else, as a missing attribute).

    Returns false, and leaves `out` exactly as it was, when the block is null, 8 bytes or
    shorter, has the wrong magic, a text length of 0 or less, text that does not parse, or a root
    other than "MYPLUGINSETTINGS". On success every value in `out` is in range: pattern records
    and automation tables sanitised, parameter values finite and within 0..1, controller map
    entries -1 or 0..165, paths cut to their slot; key map entries are kept as they are. The
    `Has...` flags and the older pattern marks say what the document carried. Any non-real-time
    thread; allocates; no engine is touched. */
bool ReadInstrumentState(const void* data, int sizeInBytes, InstrumentState& out);

/** Fills the engine's share of `state` from a consistent engine snapshot: current pattern, write
    mode, tempo, the model flags, multi-output, the pattern-parameter, latch and pitch options,
    the pattern store, the per-pattern parameter sets, both automation tables and the kit paths.
    The processor adds its own members (ui size, MIDI and sync modes, MIDI output, pattern lock,
    output limiter, MIDI note trigger, the host parameter values, the maps, the pattern names and
    the samples folder the user chose). Non-real-time thread. */
void CaptureEngineState(const EngineSnapshot& snapshot, InstrumentState& state) noexcept;

/** Writes the engine's share of a restored `state` into `engine` when the state had its engine
    section (else only the model flags, multi-output and the tempo): the options, the tempo, the
    blocks the document carried (the parameter sets, the patterns or just what the older pattern
    form set, the automation tables), the kit paths of the kits it named, the write mode, then
    queues `CurrentPattern`. The engine's sample folder stays. It does not apply the host
    parameters, the current pattern's stored parameters or load any kit: those are the
    processor's. Thread that owns the engine (the audio thread inside a bulk change): plain
    copies, no allocation, no locks, no I/O. */
void ApplyEngineState(const InstrumentState& state, Synth808& engine) noexcept;

} // namespace vantrix
