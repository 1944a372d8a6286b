#include "files/GuiSettingsFile.h"

#include "files/ImportFileBytes.h"
#include "files/SkinFile.h"
#include "files/TextScanner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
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

#if defined(_WIN32)

/** `path` without the "\\?\" prefix GetFinalPathNameByHandle puts before every name it gives
    ("\\?\UNC\server\share" for "\\server\share"). */
std::string WithoutLongPathPrefix(const std::string& path)
{
    static constexpr std::string_view kUncPrefix = "\\\\?\\UNC\\";
    static constexpr std::string_view kPrefix = "\\\\?\\";
    if (path.starts_with(kUncPrefix))
        return "\\\\" + path.substr(kUncPrefix.size());
    if (path.starts_with(kPrefix))
        return path.substr(kPrefix.size());
    return path;
}

/** The file a write to `path` replaces: `path` itself, or, when it is a symbolic link (or another
    reparse point), the file the system opens through it, by the name the system gives it. Nothing
    when a link's target cannot be opened: Windows gives no plain way to read where a dangling link
    points, and replacing the link would lose it. */
std::optional<std::string> FileToReplace(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    // No access asked: the handle only names the file. Backup semantics let a folder open too,
    // so a link to one is found (and then fails to be replaced like any folder).
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::string finalPath(GetFinalPathNameByHandleA(file, nullptr, 0, kFlags), '\0');
    const DWORD length = finalPath.empty() ? 0
                                           : GetFinalPathNameByHandleA(file, finalPath.data(),
                                                                       static_cast<DWORD>(finalPath.size()), kFlags);
    CloseHandle(file);
    if (length == 0 || length >= finalPath.size())
        return std::nullopt;
    finalPath.resize(length);
    return WithoutLongPathPrefix(finalPath);
}

/** True when the file at `path` exists with the read-only attribute. */
bool IsWriteProtected(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

/** Writes `text` to a new file in `target`'s folder and puts it in `target`'s place. ReplaceFile
    keeps the replaced file's attributes and security; a file that did not exist is moved in. A
    folder is never replaced (ReplaceFile would move it aside). */
bool ReplaceFileContents(const std::string& target, const std::string& text)
{
    const DWORD attributes = GetFileAttributesA(target.c_str());
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    const std::size_t separator = target.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? "." : target.substr(0, separator + 1);
    char temporary[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), "gui", 0, temporary) == 0) // creates it, with a name no file has
        return false;
    bool done = false;
    if (std::FILE* file = std::fopen(temporary, "wb"))
    {
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        done = std::fclose(file) == 0 && written;
    }
    if (done && existed)
        done = ReplaceFileA(target.c_str(), temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    else if (done)
        done = MoveFileExA(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!done)
        DeleteFileA(temporary);
    return done;
}

#else

/** Links followed before a path counts as a loop, as many as Linux follows. */
static constexpr int kMaxLinksFollowed = 40;

/** The mode bits a rewrite keeps: permissions with set-user-ID, set-group-ID and sticky. */
static constexpr mode_t kModeBits = 07777;

/** Attempts at a temporary name no file has before giving up. */
static constexpr int kTemporaryNameAttempts = 100;

/** The file a write to `path` replaces: `path` itself, or the end of the symbolic links it starts,
    each link's text read relative to the link's own folder. That end need not exist: a dangling
    link gets its target created. Nothing for a loop of links or a link that cannot be read. */
std::optional<std::string> FileToReplace(const std::string& path)
{
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed)
    {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char linkText[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), linkText, sizeof(linkText));
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(linkText))
            return std::nullopt;
        const std::string next(linkText, static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        current = next[0] == '/' || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
    }
    return std::nullopt;
}

/** True when the file at `path` exists and its owner made it read-only: no write permission bit
    at all (as chmod a-w leaves it; checked on the bits, since a process running as root may write
    such a file anyway), or one this process may not write. */
bool IsWriteProtected(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

/** Creates a file no other file names, "<target>.new-" and six random letters or digits, with the
    mode a new file gets (0666 less the umask, as fopen creates one). Its descriptor, or -1. */
int CreateTemporaryNextTo(const std::string& target, std::string& temporary)
{
    static constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int kRandomCharacters = 6;
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kNameCharacters) - 2);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    {
        temporary = target + ".new-";
        for (int i = 0; i < kRandomCharacters; ++i)
            temporary += kNameCharacters[pick(random)];
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

/** Writes all of `text` to `descriptor`. */
bool WriteAll(int descriptor, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/** Gives the file at `descriptor` the mode bits `mode`, whatever the umask. True when it has them
    afterwards (a file system without modes may refuse the change yet show the same bits). */
bool SetModeBits(int descriptor, mode_t mode)
{
    if (fchmod(descriptor, mode) == 0)
        return true;
    struct stat status;
    return fstat(descriptor, &status) == 0 && (status.st_mode & kModeBits) == mode;
}

/** Writes `text` to a new file in `target`'s folder, gives it the mode bits `target` has (when it
    exists) and renames it over `target`. */
bool ReplaceFileContents(const std::string& target, const std::string& text)
{
    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;
    std::string temporary;
    const int descriptor = CreateTemporaryNextTo(target, temporary);
    if (descriptor < 0)
        return false;
    const bool written = WriteAll(descriptor, text) && (!existed || SetModeBits(descriptor, old.st_mode & kModeBits));
    const bool closed = close(descriptor) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

#endif

} // namespace

bool WriteGuiIniFile(const std::string& path, const GuiSettings& settings)
{
    // A symbolic link stays: the file it leads to is the one replaced.
    const std::optional<std::string> target = FileToReplace(path);
    if (!target)
        return false;
    // Renaming a new file over a read-only one would replace it all the same (only the folder's
    // permissions count): the user's file, with its mode and anything added by hand, is kept.
    if (IsWriteProtected(*target))
        return false;
    return ReplaceFileContents(*target, MakeGuiIniText(settings));
}

} // namespace vantrix
