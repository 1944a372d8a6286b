#include "files/ParameterTextFile.h"

#include "engine/ParameterTable.h"
#include "engine/TextFileIo.h"
#include "files/FixedText.h"
#include "files/TextScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace vantrix
{
namespace
{

/** Host indices from 83 on are named "Param" followed by their number, the host index less 78. */
constexpr std::string_view kGenericNamePrefix = "Param";

/** Digits in the fixed-point value of a line. */
constexpr int kValueDecimals = 8;

/** The index of a generic name ("Param5" .. "Param87"), or -1. The number is written without
    leading zeros or sign, so only that exact spelling matches. */
int FindGenericParameter(std::string_view name) noexcept
{
    if (name.substr(0, kGenericNamePrefix.size()) != kGenericNamePrefix)
        return -1;
    const std::string_view digits = name.substr(kGenericNamePrefix.size());
    if (digits.empty() || digits.size() > 3 || digits.front() == '0')
        return -1;
    int number = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    const int index = number + kGenericParameterNumberOffset;
    return index >= kFirstGenericHostParameter && index < kNumParameters ? index : -1;
}

} // namespace

std::string ParameterTextName(int index)
{
    if (index < 0 || index >= kNumParameters)
        return {};
    return HostParameterName(index);
}

int FindParameterByTextName(std::string_view name) noexcept
{
    if (name.empty())
        return -1;

    // The named parameters sorted by name (ties by index, so the first index wins), built once.
    using NamedIndex = std::pair<std::string_view, int>;
    static const std::array<NamedIndex, kNumNamedHostParameters> byName = [] {
        std::array<NamedIndex, kNumNamedHostParameters> table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = { kParameterTable[i].hostName, static_cast<int>(i) };
        std::sort(table.begin(), table.end());
        return table;
    }();
    const auto found = std::lower_bound(byName.begin(), byName.end(), NamedIndex { name, -1 });
    if (found != byName.end() && found->first == name)
        return found->second;

    const int generic = FindGenericParameter(name);
    if (generic >= 0)
        return generic;
    return name == kCBSelectAlias ? ParamCbSelect : -1;
}

std::string MakeParameterText(const ParameterValues& values)
{
    std::string text;
    for (int i = 0; i < kNumParameters; ++i)
    {
        text += '"';
        text += ParameterTextName(i);
        text += "\" = ";
        AppendFixed(text, static_cast<double>(values[static_cast<std::size_t>(i)]), kValueDecimals);
        text += '\n';
    }
    return text;
}

ParameterTextContents ParseParameterText(std::string_view text)
{
    ParameterTextContents contents;
    TextScanner scanner(text);
    int entries = 0;
    while (entries < kNumParameters)
    {
        scanner.SkipSpace();
        if (scanner.AtEnd())
            break;
        if (!scanner.Take('"'))
        {
            scanner.SkipLine(); // not an entry
            continue;
        }
        ++entries;

        // The name runs to the next quote, across line ends, or to the end of the text.
        const std::string_view name = scanner.ReadUntil('"');
        scanner.SkipSpace();
        if (!scanner.Take('='))
            continue; // what follows is read as the next entry, or skipped as a line
        double value = 0.0;
        if (!scanner.ReadDouble(value))
            continue;

        const int index = FindParameterByTextName(name);
        if (index < 0 || index == ParamMasterVolume || std::isnan(value))
            continue;
        const auto slot = static_cast<std::size_t>(index);
        contents.values[slot] = static_cast<float>(std::clamp(value, 0.0, 1.0));
        contents.present[slot] = true;
    }
    return contents;
}

bool WriteParameterTextFile(const std::string& path, const ParameterValues& values)
{
    return WriteTextFile(path, MakeParameterText(values));
}

bool ParseParameterTextFile(const std::string& path, ParameterTextContents& contents)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    contents = ParseParameterText(text);
    return true;
}

} // namespace vantrix
