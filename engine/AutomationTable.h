#pragma once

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

} // namespace vantrix
