#include "files/GuiSettingsFile.h"

#include "files/ImportFileBytes.h"
#include "files/SkinFile.h"
#include "files/TextScanner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrix
{
namespace
{

/** The blanks skipped before an entry. */
bool IsEntryBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** The int a colour key sets, or nullptr when `key` is no colour key. */
int* ColourChannel(GuiSettings& settings, std::string_view key)
{
    struct ColourKey
    {
        std::string_view prefix;
        GuiColour GuiSettings::*colour;
    };
    static constexpr ColourKey kColours[] = { { "TextColor", &GuiSettings::textColour },
                                              { "LitColor", &GuiSettings::litColour },
                                              { "UnlitColor", &GuiSettings::unlitColour } };
    for (const auto& entry : kColours)
    {
        if (key.size() != entry.prefix.size() + 1 || key.substr(0, entry.prefix.size()) != entry.prefix)
            continue;
        GuiColour& colour = settings.*entry.colour;
        switch (key.back())
        {
        case 'R': return &colour.red;
        case 'G': return &colour.green;
        case 'B': return &colour.blue;
        case 'A': return &colour.alpha;
        default: return nullptr;
        }
    }
    return nullptr;
}

/** A quoted value: the text between double quotes, or, when the next character is no quote, the
    previous quoted value of the read (nothing taken). */
std::string_view ReadQuotedValue(TextScanner& scanner, std::string_view& lastQuoted)
{
    scanner.SkipSpace();
    if (scanner.Take('"'))
        lastQuoted = scanner.ReadUntil('"');
    return lastQuoted;
}

/** Stores a quoted value unless it is too long to be one. */
void StoreText(std::string& target, std::string_view value)
{
    if (value.size() <= kMaxGuiIniValueLength)
        target = std::string(value);
}

} // namespace

void ParseGuiSettingsText(std::string_view text, GuiSettings& settings, GuiSettingsKeys keys)
{
    GuiSettings parsed = settings;
    TextScanner scanner(text);
    std::string_view lastQuoted;
    const bool allKeys = keys == GuiSettingsKeys::All;

    for (;;)
    {
        while (IsEntryBlank(scanner.Peek()))
            scanner.Get();
        if (scanner.AtEnd())
            break;
        if (scanner.Peek() == ';')
        {
            scanner.SkipLine();
            continue;
        }

        std::string_view key;
        if (!scanner.ReadWord(key, std::numeric_limits<std::size_t>::max()))
            break;
        scanner.SkipSpace();
        scanner.Take('=');

        if (key == "Skin")
            StoreText(parsed.skinFileName, ReadQuotedValue(scanner, lastQuoted));
        else if (key == "Background" && allKeys)
            StoreText(parsed.backgroundText, ReadQuotedValue(scanner, lastQuoted));
        else if (key == "SKIN_SCALE" && allKeys)
        {
            double scale = 0.0;
            if (scanner.ReadDouble(scale) && !std::isnan(scale))
                parsed.skinScale = ClampSkinScale(static_cast<float>(scale));
        }
        else if (int* channel = ColourChannel(parsed, key))
            scanner.ReadInt(*channel);
    }

    settings = std::move(parsed);
}

std::string MakeGuiIniText(const GuiSettings& settings)
{
    const auto writable = [](const std::string& text) {
        return text.find('"') == std::string::npos ? text : std::string {};
    };
    char scale[64] = {};
    const auto result = std::to_chars(scale, scale + sizeof(scale) - 1, static_cast<double>(settings.skinScale),
                                      std::chars_format::fixed, 6);
    *result.ptr = '\0';

    return "Skin = \"" + writable(settings.skinFileName) + "\"\n" + "Background = \""
           + writable(settings.backgroundText) + "\"\n" + "SKIN_SCALE = " + scale + "\n";
}

bool ReadGuiSettingsFile(const std::string& path, GuiSettings& settings, GuiSettingsKeys keys)
{
    std::vector<uint8_t> bytes;
    if (!ReadImportFileBytes(path, kMaxSkinFileBytes, bytes))
        return false;
    ParseGuiSettingsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings, keys);
    return true;
}

namespace
{

/** True when the file at `path` exists and its owner made it read-only. On Windows that is the
    read-only attribute. Elsewhere it is a file without any write permission bit (as chmod a-w
    leaves it; checked on the bits, since a process running as root may write such a file
    anyway), or one this process may not write. */
bool IsWriteProtected(const std::string& path)
{
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
#endif
}

/** Moves `source` over `target`, replacing it when it exists. */
bool ReplaceWithFile(const std::string& source, const std::string& target)
{
#if defined(_WIN32)
    // The C library's rename refuses an existing target on Windows.
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(source.c_str(), target.c_str()) == 0;
#endif
}

} // namespace

bool WriteGuiIniFile(const std::string& path, const GuiSettings& settings)
{
    // Renaming a new file over a read-only one would replace it all the same (only the folder's
    // permissions count): the user's file, with its mode and anything added by hand, is kept.
    if (IsWriteProtected(path))
        return false;
    const std::string text = MakeGuiIniText(settings);
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || !ReplaceWithFile(temporary, path))
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace vantrix
