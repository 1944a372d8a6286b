#include "files/AutomationFile.h"

#include "engine/TextFileIo.h"
#include "files/FixedText.h"
#include "files/TextScanner.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vantrix
{
namespace
{

/** Digits after the point of a value, as "%f" writes it. */
constexpr int kValueDecimals = 6;

/** One entry line: parameter, pattern (ignored), step and value, all checked. False for a line
    that is malformed or out of range. */
bool ParseEntryLine(std::string_view line, int pattern, AutomationEntry& entry)
{
    TextScanner scanner(line);
    int parameter = 0;
    int ignoredPattern = 0;
    int step = 0;
    double value = 0.0;
    if (!scanner.ReadInt(parameter) || !scanner.ReadInt(ignoredPattern) || !scanner.ReadInt(step)
        || !scanner.ReadDouble(value))
        return false;
    if (parameter < 0 || parameter >= kNumParameters || step < 0 || step >= kMaxSteps)
        return false;
    if (!(value >= 0.0 && value <= 1.0)) // also false for NaN
        return false;
    entry = AutomationEntry { parameter, pattern, step, static_cast<float>(value) };
    return true;
}

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

} // namespace

std::string MakeAutomationText(const AutomationTable& table, int pattern)
{
    const int used = std::clamp<int>(table.count, 0, kAutomationCapacity);
    std::string lines;
    int written = 0;
    for (int i = 0; i < used; ++i)
    {
        const AutomationEntry& entry = table.entries[i];
        if (entry.pattern != pattern || entry.parameter < 0)
            continue;
        lines += std::to_string(entry.parameter) + ' ' + std::to_string(entry.pattern) + ' '
                 + std::to_string(entry.step) + ' ';
        AppendFixed(lines, static_cast<double>(entry.value), kValueDecimals);
        lines += '\n';
        ++written;
    }
    return std::to_string(written) + '\n' + lines;
}

bool ParseAutomationText(std::string_view text, int pattern, std::vector<AutomationEntry>& entries)
{
    TextScanner scanner(text);
    int announced = 0;
    if (!scanner.ReadInt(announced))
        return false;

    // The rest of the count's line is blank in every written file; anything on it would be read
    // as the first entry line.
    std::vector<AutomationEntry> parsed;
    int linesRead = 0;
    while (linesRead < announced && !scanner.AtEnd())
    {
        const std::string_view line = scanner.ReadLine();
        if (IsBlankLine(line))
            continue;
        ++linesRead;
        AutomationEntry entry {};
        if (ParseEntryLine(line, pattern, entry) && parsed.size() < static_cast<std::size_t>(kAutomationCapacity))
            parsed.push_back(entry);
    }

    entries = std::move(parsed);
    return true;
}

bool WriteAutomationFile(const std::string& path, const AutomationTable& table, int pattern)
{
    return WriteTextFile(path, MakeAutomationText(table, pattern));
}

bool ReadAutomationFile(const std::string& path, int pattern, std::vector<AutomationEntry>& entries)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    return ParseAutomationText(text, pattern, entries);
}

} // namespace vantrix
