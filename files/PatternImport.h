#pragma once

#include "engine/EngineTypes.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternRecord.h"

#include <array>

namespace vantrix
{

class Synth808;

/*  The result of importing patterns from a foreign file (TR-909 SysEx dumps, Rebirth songs).

    An importer runs on the message thread and decodes the whole file into a PatternImport without
    touching the engine. Only when the file was read successfully does the processor hand the
    result to the audio thread, which applies it between two blocks with ApplyPatternImport: every
    pattern, stored parameter, machine select and the pattern selection change together, so the
    sequencer never plays a half-imported song.

    The importers write only some fields of a pattern record (the header bytes and the steps the
    file knows about); the rest of the record keeps whatever it holds when the import is applied.
    A pattern is therefore carried as an edit (the new values and which of them to write) rather
    than as a finished record, so the message thread never has to read records that the audio
    thread owns.

    A PatternImport is large (about 77 KB): keep it on the heap. */

/** What an import writes into one pattern record. */
struct PatternEdit
{
    /** False: the import leaves the pattern alone. */
    bool changed = false;

    /** The length (byte 0) and shuffle (byte 1) of `values` are always written; the prescale
        (byte 2) only when this is set. Header bytes 3 to 5 are never written. */
    bool setsPrescale = false;

    /** Steps 0..stepCount-1 (0..32) take lanes 0..12 from `values`; lane 13 and the steps from
        stepCount on keep their contents. */
    int stepCount = 0;

    /** The imported header and steps, already in range (SanitizePatternRecord). */
    PatternRecord values {};
};

/** One value stored into a pattern's parameter set. */
struct StoredParameterWrite
{
    int pattern = 0; // 0..127
    int index = 0;   // ParameterIndex 0..165
    float value = 0.0f;
};

/** machineTypes entry of a part whose machine the import leaves as it is. */
static constexpr int kMachineUnchanged = -1;

/** currentPattern when the import leaves the pattern selection as it is. */
static constexpr int kPatternSelectionUnchanged = -1;

/** Room for one parameter per part in every pattern: more than any importer writes. */
static constexpr int kMaxStoredParameterWrites = kNumPatterns * kNumParts;

/** Everything one import changes. A default-constructed import changes nothing. */
struct PatternImport
{
    /** Indexed by pattern number. */
    std::array<PatternEdit, kNumPatterns> patterns {};

    /** Values for the patterns' stored parameter sets, applied in order; they take effect while
        the engine's UsePatternParameters is on (as the engine's own SetParameter stores them). */
    std::array<StoredParameterWrite, kMaxStoredParameterWrites> parameterWrites {};
    int parameterWriteCount = 0;

    /** The MachineType code each part ends up with (kMachineUnchanged where the import does not
        set it). Apply writes it into the part's live select parameter; the processor must also
        write it into the host select parameter (47 + part), or its next block would copy the old
        host value back over it. */
    std::array<int, kNumParts> machineTypes = MakeUnchangedMachineTypes();

    /** The pattern that becomes both CurrentPattern and QueuedPattern (0..127), or
        kPatternSelectionUnchanged. */
    int currentPattern = kPatternSelectionUnchanged;

    /** Makes this an import that changes nothing (in place: the object is too large to copy
        around on a stack). */
    void Clear() noexcept;

    /** Number of patterns the import changes. */
    int ChangedPatternCount() const noexcept;

    /** True when applying the import would change nothing at all. */
    bool IsEmpty() const noexcept;

    /** Appends a stored parameter write; false (and nothing added) when the list is full or the
        pattern or index is out of range. */
    bool AddParameterWrite(int pattern, int index, float value) noexcept;

    /** Sets every part's final machine type (a MachineType code) and stores the matching select
        value in `pattern`'s parameter set. */
    void SetPatternMachineType(int pattern, int machineType) noexcept;

private:
    static constexpr std::array<int, kNumParts> MakeUnchangedMachineTypes() noexcept
    {
        std::array<int, kNumParts> types {};
        types.fill(kMachineUnchanged);
        return types;
    }
};

/** Writes one pattern edit into `record` (see PatternEdit), then brings the whole record into
    range with SanitizePatternRecord. An edit that is not `changed` leaves the record alone.
    Thread: whichever thread owns the record; no allocation. */
void ApplyPatternEdit(const PatternEdit& edit, PatternRecord& record) noexcept;

/** Applies a whole import to the engine in one go: the pattern edits; the stored parameter writes
    (while UsePatternParameters is on); the live target of each part's machine select parameter
    whose type is set; and the pattern selection (CurrentPattern and QueuedPattern). Nothing is
    recorded as automation.

    Thread: the audio thread between two blocks (or any thread while no audio runs). It neither
    allocates nor locks; the cost is bounded by 128 record copies. */
void ApplyPatternImport(const PatternImport& import, Synth808& engine) noexcept;

} // namespace vantrix
