// Fuzzes the automation file reader with arbitrary file contents.
//
// Beyond the sanitizers' memory checks it requires that a rejected file leaves the entry list
// alone, that every entry read is in range and belongs to the pattern being loaded, that no more
// are kept than a table holds, and that the entries stored in a table write and read back the same.

#include "files/AutomationFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace vantrix;

namespace
{

constexpr int kLoadedPattern = 42;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "automation file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<AutomationEntry> entries { AutomationEntry { 5, 6, 7, 0.5f } };
    if (!ParseAutomationText(text, kLoadedPattern, entries))
    {
        Require(entries.size() == 1 && entries[0].parameter == 5 && entries[0].pattern == 6,
                "rejected file changed the entries");
        return 0;
    }

    Require(entries.size() <= static_cast<std::size_t>(kAutomationCapacity), "more entries than a table holds");
    for (const AutomationEntry& entry : entries)
    {
        Require(entry.parameter >= 0 && entry.parameter < kNumParameters, "parameter out of range");
        Require(entry.pattern == kLoadedPattern, "entry of another pattern");
        Require(entry.step >= 0 && entry.step < kMaxSteps, "step out of range");
        Require(entry.value >= 0.0f && entry.value <= 1.0f, "value out of range");
    }

    // Stored as a patch load stores them, then written and read back: the same entries.
    static AutomationTable table;
    ClearAutomationTable(table);
    for (const AutomationEntry& entry : entries)
        SetAutomation(table, entry.parameter, kLoadedPattern, entry.step, entry.value);
    std::vector<AutomationEntry> echo;
    Require(ParseAutomationText(MakeAutomationText(table, kLoadedPattern), kLoadedPattern, echo),
            "written file rejected");
    Require(static_cast<int>(echo.size()) == table.count, "entry count changed on the way back");
    for (std::size_t i = 0; i < echo.size(); ++i)
    {
        const AutomationEntry& stored = table.entries[i];
        Require(echo[i].parameter == stored.parameter && echo[i].step == stored.step, "entry changed on the way back");
        Require(std::fabs(echo[i].value - stored.value) <= 1e-6f, "value changed on the way back");
    }
    return 0;
}
