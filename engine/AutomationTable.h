#pragma once

#include "engine/EngineTypes.h"

#include <cstdint>

namespace vantrix
{

/** One automation entry: parameter P has value V on step S of pattern N. Parameter -1 marks a
    free entry. A 16-byte storage layout. */
struct AutomationEntry
{
    int32_t parameter;
    int32_t pattern;
    int32_t step;
    float value;
};

static constexpr int kAutomationCapacity = 1024;

/** The per-step automation of all patterns: a count and 1024 entries (16,388 bytes). Entries
    0..count-1 are in use or free; those from count on are never read. */
struct AutomationTable
{
    int32_t count;
    AutomationEntry entries[kAutomationCapacity];
};

static_assert(sizeof(AutomationEntry) == 16, "AutomationEntry is a 16-byte storage layout");
static_assert(sizeof(AutomationTable) == 16388, "AutomationTable is a 16,388-byte storage layout");

/* Operations on a table.

   Entries are found by linear search; the first matching entry among 0..count-1 is the one that
   counts. Freed entries (parameter -1) are reused by later inserts; count only shrinks on a whole
   clear. Every operation reads count clamped to 0..1024, so a table that escaped sanitising never
   makes one leave the 1024 entries. None of them allocates or locks; they run on the audio thread
   (recording, playback) and on the message thread (key commands, state), one at a time per
   table. */

/** The value that GetAutomation returns, and CollectStepAutomation writes, where there is no
    entry. Playback ignores every negative value. */
static constexpr float kNoAutomation = -1.0f;

/** count := 0 and every entry's parameter := -1 (its other fields keep their values). */
void ClearAutomationTable(AutomationTable& table) noexcept;

/** Records value `value` of `parameter` (0..165) on `step` (0..31) of `pattern` (0..127): updates
    the entry that already holds them, else takes the first free entry below count, else the entry
    at count (count grows). A full table drops the value silently; updates still succeed. Out of
    range arguments and a value that is not finite are ignored. */
void SetAutomation(AutomationTable& table, int parameter, int pattern, int step, float value) noexcept;

/** The value of the first entry with that parameter, pattern and step, or kNoAutomation (-1.0)
    when there is none. */
float GetAutomation(const AutomationTable& table, int parameter, int pattern, int step) noexcept;

/** Fills `values[p]` for every parameter slot p (0..255) with exactly what GetAutomation(table, p,
    pattern, step) returns, in one pass over the table instead of one per parameter. The renderer
    calls it once per step change. */
void CollectStepAutomation(const AutomationTable& table, int pattern, int step,
                           float (&values)[kParameterSlots]) noexcept;

/** Copies every entry of `pattern` (all 16 bytes, also free ones, also from count on) in table
    order into `clipboard` entries 0, 1, 2 ...; the clipboard's count := the number copied. */
void CopyPatternAutomation(const AutomationTable& table, AutomationTable& clipboard, int pattern) noexcept;

/** Replaces the entries of `pattern` by the clipboard's: frees the pattern's entries, then writes
    each used clipboard entry, with the pattern number `pattern`, into the first free entry below
    count or else the entry at count (count grows); entries that no longer fit are dropped. Free
    and out-of-range clipboard entries are skipped. */
void PastePatternAutomation(AutomationTable& table, const AutomationTable& clipboard, int pattern) noexcept;

/** Frees every entry of `pattern` (below count). */
void ClearPatternAutomation(AutomationTable& table, int pattern) noexcept;

/** Frees every entry of `parameter` in `pattern` (below count). */
void ClearParameterAutomation(AutomationTable& table, int parameter, int pattern) noexcept;

/** Brings a table read from a saved state or file into range: count clamped to 0..1024; an entry
    below count whose parameter is not -1 and whose parameter, pattern or step is out of range, or
    whose value is not finite, becomes free; entries from count on become free too (they are never
    played, but a pattern copy walks all 1024 entries). */
void SanitizeAutomationTable(AutomationTable& table) noexcept;

} // namespace vantrix
