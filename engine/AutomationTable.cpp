/*
 * Keeps per-step automation in a fixed, unsorted array searched linearly over entries 0..count-1,
 * with count clamped by UsedCount. Inserts go through InsertionIndex and InsertEntry, which reuse
 * freed slots before extending count. Clears only mark parameter -1 and never compact. Copy and
 * paste move one pattern's entries between a table and a clipboard table, and
 * SanitizeAutomationTable restores the invariants that the other operations rely on after loading.
 */
#include "engine/AutomationTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantrix
{
namespace
{

// -1 lies outside every valid parameter index, so IsValidKey rejects free entries and copied free
// entries never get pasted.
static constexpr int32_t kFreeEntry = -1;

/** count as the operations read it: 0..1024 whatever the stored field says. */
int UsedCount(const AutomationTable& table) noexcept
{
    // A count of -5 reads as 0 and a count of 5000 reads as 1024, so no loop leaves the array.
    return std::clamp<int>(table.count, 0, kAutomationCapacity);
}

bool IsValidKey(int parameter, int pattern, int step) noexcept
{
    return parameter >= 0 && parameter < kNumParameters && pattern >= 0 && pattern < kNumPatterns && step >= 0
           && step < kMaxSteps;
}

bool Matches(const AutomationEntry& entry, int parameter, int pattern, int step) noexcept
{
    return entry.parameter == parameter && entry.pattern == pattern && entry.step == step;
}

/** The index where a new entry goes: the first free entry below count, else count itself (which
    may be kAutomationCapacity: the table is full). */
int InsertionIndex(const AutomationTable& table) noexcept
{
    const int used = UsedCount(table);
    // The lowest free slot wins: with count 5 and entry 2 free, the new entry goes to 2 and count
    // stays 5.
    for (int i = 0; i < used; ++i)
        if (table.entries[i].parameter == kFreeEntry)
            return i;
    return used;
}

/** Writes an entry at the insertion index; false when the table is full. */
bool InsertEntry(AutomationTable& table, int parameter, int pattern, int step, float value) noexcept
{
    const int index = InsertionIndex(table);
    // This is reached only when no slot below count is free and count is already 1024.
    if (index >= kAutomationCapacity)
        return false;
    table.entries[index] = AutomationEntry { parameter, pattern, step, value };
    // With count 5 and no free slot, index is 5 and count becomes 6.
    if (index >= UsedCount(table))
        table.count = index + 1;
    return true;
}

} // namespace

void ClearAutomationTable(AutomationTable& table) noexcept
{
    table.count = 0;
    // Only the parameter field is reset; the stale pattern, step and value fields stay, which
    // CopyPatternAutomation still copies.
    for (auto& entry : table.entries)
        entry.parameter = kFreeEntry;
}

void SetAutomation(AutomationTable& table, int parameter, int pattern, int step, float value) noexcept
{
    // Non-finite values are refused so playback and saved state never carry NaN or infinity.
    if (!IsValidKey(parameter, pattern, step) || !std::isfinite(value))
        return;

    const int used = UsedCount(table);
    // Updating an existing match first keeps at most one entry per key from this path.
    for (int i = 0; i < used; ++i)
    {
        if (Matches(table.entries[i], parameter, pattern, step))
        {
            table.entries[i].value = value;
            return;
        }
    }
    // When the table is full, the value is dropped without a signal.
    InsertEntry(table, parameter, pattern, step, value);
}

float GetAutomation(const AutomationTable& table, int parameter, int pattern, int step) noexcept
{
    // A query with parameter -1 would otherwise match free entries and return their stale values.
    if (parameter < 0) // free entries are not automation
        return kNoAutomation;
    const int used = UsedCount(table);
    for (int i = 0; i < used; ++i)
        if (Matches(table.entries[i], parameter, pattern, step))
            return table.entries[i].value;
    return kNoAutomation;
}

void CollectStepAutomation(const AutomationTable& table, int pattern, int step,
                           float (&values)[kParameterSlots]) noexcept
{
    std::fill(std::begin(values), std::end(values), kNoAutomation);
    // Walking backwards and always overwriting leaves the first matching entry's value in place,
    // exactly as GetAutomation's forward search finds it.
    for (int i = UsedCount(table) - 1; i >= 0; --i)
    {
        const AutomationEntry& entry = table.entries[i];
        // The upper bound protects the values array, and the >= 0 test skips free entries.
        if (entry.pattern == pattern && entry.step == step && entry.parameter >= 0 && entry.parameter < kParameterSlots)
            values[entry.parameter] = entry.value;
    }
}

void CopyPatternAutomation(const AutomationTable& table, AutomationTable& clipboard, int pattern) noexcept
{
    if (pattern < 0 || pattern >= kNumPatterns)
        return;
    int copied = 0;
    // This walks all 1024 entries regardless of count; the clipboard cannot overflow because it
    // holds as many entries as the source. Older clipboard entries past copied remain but are
    // hidden by the new count.
    for (const auto& entry : table.entries)
        if (entry.pattern == pattern)
            clipboard.entries[copied++] = entry;
    clipboard.count = copied;
}

void PastePatternAutomation(AutomationTable& table, const AutomationTable& clipboard, int pattern) noexcept
{
    if (pattern < 0 || pattern >= kNumPatterns)
        return;
    // Slots freed here are the first ones reused by the inserts below, so a paste usually lands
    // where the pattern's old entries were.
    ClearPatternAutomation(table, pattern);

    const int clipboardCount = UsedCount(clipboard);
    for (int i = 0; i < clipboardCount; ++i)
    {
        const AutomationEntry& entry = clipboard.entries[i];
        // The key is checked with the target pattern; free clipboard entries fail on parameter -1.
        if (!IsValidKey(entry.parameter, pattern, entry.step) || !std::isfinite(entry.value))
            continue;
        // No search for an equal entry: the pattern has none left after the clear above.
        InsertEntry(table, entry.parameter, pattern, entry.step, entry.value);
    }
}

void ClearPatternAutomation(AutomationTable& table, int pattern) noexcept
{
    const int used = UsedCount(table);
    // count is unchanged; the freed slots only become reusable by later inserts.
    for (int i = 0; i < used; ++i)
        if (table.entries[i].pattern == pattern)
            table.entries[i].parameter = kFreeEntry;
}

void ClearParameterAutomation(AutomationTable& table, int parameter, int pattern) noexcept
{
    // -1 would match only entries that are already free.
    if (parameter < 0)
        return;
    const int used = UsedCount(table);
    for (int i = 0; i < used; ++i)
        if (table.entries[i].parameter == parameter && table.entries[i].pattern == pattern)
            table.entries[i].parameter = kFreeEntry;
}

void SanitizeAutomationTable(AutomationTable& table) noexcept
{
    // count is clamped first, so the loop below compares against the clamped value.
    table.count = UsedCount(table);
    for (int i = 0; i < kAutomationCapacity; ++i)
    {
        AutomationEntry& entry = table.entries[i];
        if (entry.parameter == kFreeEntry)
            continue;
        // With count 3, a used entry at index 7 is freed, as is an entry at index 1 whose value is
        // NaN.
        if (i >= table.count || !IsValidKey(entry.parameter, entry.pattern, entry.step) || !std::isfinite(entry.value))
            entry.parameter = kFreeEntry;
    }
}

} // namespace vantrix
