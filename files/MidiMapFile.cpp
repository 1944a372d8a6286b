#include "files/MidiMapFile.h"

#include "engine/EngineTypes.h"
#include "engine/TextFileIo.h"
#include "files/TextScanner.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vantrix
{
namespace
{

constexpr std::string_view kSizeKey = "MidiMapSize";

/** Keys and values are words of at most this many characters; longer ones are read in pieces. */
constexpr std::size_t kMaxWordLength = 79;

/** A size word as strtol with base 0 reads it (decimal, "0x" hexadecimal, leading-0 octal), then
    checked to 1..128. -1 for anything else. */
int ParseSize(std::string_view word)
{
    const std::string text(word); // NUL-terminated for strtol; at most 79 characters
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 0);
    if (errno == ERANGE || value < 1 || value > kMidiMapSize)
        return -1;
    return static_cast<int>(value);
}

/** Reads up to `size` numbers into the first entries of `map`. False when something other than a
    number stands where one is expected; the end of the text just ends the list. */
bool ReadList(TextScanner& scanner, int size, MidiMap& map, bool parameterIndices)
{
    for (int i = 0; i < size; ++i)
    {
        scanner.SkipSpace();
        if (scanner.AtEnd())
            return true;
        int value = 0;
        if (!scanner.ReadInt(value))
            return false;
        if (parameterIndices && (value < -1 || value >= kNumParameters))
            value = -1;
        map[static_cast<std::size_t>(i)] = value;
    }
    return true;
}

} // namespace

MidiMap MakeEmptyMidiMap() noexcept
{
    MidiMap map;
    map.fill(-1);
    return map;
}

std::string MakeMidiMapText(const MidiMap& ccMap, const MidiMap& keyMap)
{
    std::string text = std::string(kSizeKey) + " = " + std::to_string(kMidiMapSize) + "\n";
    for (const int value : ccMap)
        text += std::to_string(value) + "\n";
    for (const int value : keyMap)
        text += std::to_string(value) + "\n";
    return text;
}

bool ParseMidiMapText(std::string_view text, MidiMap& ccMap, MidiMap& keyMap)
{
    MidiMap cc = MakeEmptyMidiMap();
    MidiMap keys = MakeEmptyMidiMap();
    bool isMap = false;

    TextScanner scanner(text);
    for (;;)
    {
        scanner.SkipSpace();
        if (scanner.AtEnd())
            break;
        if (scanner.Take(';'))
        {
            scanner.SkipLine();
            continue;
        }

        // "key = value": the "=" is optional (files in the wild leave it out).
        std::string_view key;
        std::string_view value;
        if (!scanner.ReadWord(key, kMaxWordLength))
            break;
        scanner.SkipSpace();
        scanner.Take('=');
        if (!scanner.ReadWord(value, kMaxWordLength))
            break;
        if (key != kSizeKey)
            continue;
        const int size = ParseSize(value);
        if (size < 0)
            continue;

        if (!ReadList(scanner, size, cc, true) || !ReadList(scanner, size, keys, false))
            return false;
        isMap = true;
    }

    if (!isMap)
        return false;
    ccMap = cc;
    keyMap = keys;
    return true;
}

bool WriteMidiMapFile(const std::string& path, const MidiMap& ccMap, const MidiMap& keyMap)
{
    return WriteTextFile(path, MakeMidiMapText(ccMap, keyMap));
}

bool ParseMidiMapFile(const std::string& path, MidiMap& ccMap, MidiMap& keyMap)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    return ParseMidiMapText(text, ccMap, keyMap);
}

} // namespace vantrix
