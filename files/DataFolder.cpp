/*
 * Works out the folder the instrument keeps its data in, and the user's Documents folder, from a
 * snapshot of the process environment. FromProcess gathers the override variable, the home folder
 * (falling back to the password database), the config home and the two settings file paths.
 * FindDataFolder then tries, in order, the VANTRIX_DATA_DIR override, an InstallPath entry in the
 * system and then the user settings file, and finally a fixed subfolder of Documents. Documents
 * comes from the XDG_DOCUMENTS_DIR line of user-dirs.dirs under the config home, or else from
 * "Documents" in the home folder. The settings files and user-dirs.dirs are read by the same
 * small-file reader and ini-line walker.
 */
#include "files/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace vantrix
{
namespace
{

/** The settings files and "user-dirs.dirs" are a few lines long; more than this is not one of
    them, and only this much is looked at. */
constexpr std::size_t kMaxSmallFileBytes = 64 * 1024;

constexpr const char* kSystemSettingsFile = "/etc/Kestrune/Vantrix/Settings.ini";
constexpr const char* kSettingsFileInConfigHome = "Kestrune/Vantrix/Settings.ini";
constexpr const char* kDataFolderInDocuments = "Kestrune/Vantrix/";
constexpr const char* kInstallPathKey = "InstallPath";
constexpr const char* kDocumentsKey = "XDG_DOCUMENTS_DIR";

std::string GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

/** The home folder from the password database, for a process started without HOME. */
std::string HomeFromPasswordDatabase()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384; // the size glibc itself falls back to
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r can return 0 yet leave found null when the user has no entry, so both are
    // checked; an empty string means no home was found.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

/** Reads at most maxBytes of a file; nothing when it cannot be opened. */
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    if (path.empty())
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    // The buffer starts at maxBytes and is shrunk to what fread delivered, so a longer file is cut
    // at maxBytes.
    std::string text(maxBytes, '\0');
    const std::size_t got = std::fread(text.data(), 1, maxBytes, file);
    std::fclose(file);
    text.resize(got);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

/** Calls visit(key, value) for each "key = value" line of an ini-like text until it returns true. */
template <typename Visitor>
void ForEachEntry(std::string_view text, Visitor&& visit)
{
    static constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
    // The byte order mark is dropped so it does not become part of the first key.
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        text.remove_prefix(kUtf8ByteOrderMark.size());

    while (!text.empty())
    {
        // When the last line has no newline, end is npos: substr takes the rest of the text,
        // remove_prefix empties it and the loop ends.
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // Section headers are skipped rather than tracked, so a key is matched in whatever section
        // it stands.
        if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // Key and value are trimmed separately, so "InstallPath = /opt/x " gives the key
        // "InstallPath" and the value "/opt/x".
        if (visit(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))))
            return;
    }
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept: "/" stays "/", while "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/** folder + "/" + name, without doubling a separator the folder already ends in. */
std::string JoinPath(const std::string& folder, std::string_view name)
{
    std::string joined = folder;
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}

/** The unquoted, unescaped value of a user-dirs.dirs entry, "$HOME" expanded. Only absolute
    results are accepted, as xdg-user-dirs itself requires. */
std::optional<std::string> ExpandUserDir(std::string_view value, const std::string& home)
{
    value = StripQuotes(value);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        // A backslash makes the next character literal and is itself dropped; a backslash as the
        // last character is kept.
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        unescaped += value[i];
    }
    static constexpr std::string_view kHomeVariable = "$HOME";
    std::string expanded = unescaped;
    // $HOME is replaced only as a whole first element: with home "/home/a", "$HOME/Documents"
    // becomes "/home/a/Documents", while "$HOMEX" stays as it is and then fails the absolute-path
    // check.
    if (std::string_view(unescaped).substr(0, kHomeVariable.size()) == kHomeVariable
        && (unescaped.size() == kHomeVariable.size() || unescaped[kHomeVariable.size()] == '/'))
        expanded = home + unescaped.substr(kHomeVariable.size());
    if (expanded.empty() || expanded.front() != '/')
        return std::nullopt;
    return WithoutTrailingSlashes(expanded);
}

} // namespace

DataFolderEnvironment DataFolderEnvironment::FromProcess()
{
    DataFolderEnvironment environment;
    environment.dataDirOverride = GetEnv("VANTRIX_DATA_DIR");
    environment.home = GetEnv("HOME");
    if (environment.home.empty())
        environment.home = HomeFromPasswordDatabase();
    environment.xdgConfigHome = GetEnv("XDG_CONFIG_HOME");
    environment.systemSettingsFile = kSystemSettingsFile;
    environment.userSettingsFile = JoinPath(environment.ConfigHome(), kSettingsFileInConfigHome);
    return environment;
}

std::string DataFolderEnvironment::ConfigHome() const
{
    // A relative or empty XDG_CONFIG_HOME is ignored; with home "/home/a/" the result is
    // "/home/a/.config".
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        return WithoutTrailingSlashes(xdgConfigHome);
    return JoinPath(WithoutTrailingSlashes(home), ".config");
}

std::optional<std::string> ReadInstallPath(const std::string& settingsFile)
{
    const auto text = ReadSmallFile(settingsFile, kMaxSmallFileBytes);
    if (!text)
        return std::nullopt;
    std::optional<std::string> installPath;
    // The first InstallPath key, in any case, ends the walk even when its value is empty, so a
    // later entry is never seen and nothing is returned.
    ForEachEntry(*text, [&](std::string_view key, std::string_view value) {
        if (!EqualsIgnoringCase(key, kInstallPathKey))
            return false;
        value = StripQuotes(value);
        if (!value.empty())
            installPath = std::string(value);
        return true;
    });
    return installPath;
}

namespace
{

std::optional<std::string> DocumentsFromUserDirs(const DataFolderEnvironment& environment)
{
    std::optional<std::string> documents;
    if (const auto text = ReadSmallFile(JoinPath(environment.ConfigHome(), "user-dirs.dirs"), kMaxSmallFileBytes))
    {
        ForEachEntry(*text, [&](std::string_view key, std::string_view value) {
            // This key is matched case-sensitively, and the first line decides; a value that does
            // not expand to an absolute path yields nothing, and FindDocumentsFolder then uses
            // home/Documents.
            if (key != kDocumentsKey)
                return false;
            documents = ExpandUserDir(value, environment.home);
            return true;
        });
    }
    return documents;
}

std::string DocumentsInHome(const DataFolderEnvironment& environment)
{
    return JoinPath(WithoutTrailingSlashes(environment.home), "Documents");
}

} // namespace

std::string FindDocumentsFolder(const DataFolderEnvironment& environment)
{
    if (auto documents = DocumentsFromUserDirs(environment))
        return *documents;
    return DocumentsInHome(environment);
}

std::string FindDataFolder(const DataFolderEnvironment& environment)
{
    // The override is used only when AsDataFolderPath accepts it; otherwise the search goes on to
    // the settings files.
    if (!environment.dataDirOverride.empty())
        if (auto folder = AsDataFolderPath(environment.dataDirOverride, '/'))
            return *folder;

    // The system file is read before the user's, so a usable system InstallPath wins.
    for (const std::string* settingsFile : { &environment.systemSettingsFile, &environment.userSettingsFile })
        if (auto installPath = ReadInstallPath(*settingsFile))
            if (auto folder = AsDataFolderPath(*installPath, '/'))
                return *folder;

    // The first Documents candidate whose data subfolder path is shorter than
    // kDataFolderPathCapacity is returned.
    const std::optional<std::string> documentsCandidates[] = { DocumentsFromUserDirs(environment),
                                                               DocumentsInHome(environment) };
    for (const auto& documents : documentsCandidates)
    {
        if (!documents)
            continue;
        std::string folder = JoinPath(*documents, kDataFolderInDocuments);
        if (folder.size() < kDataFolderPathCapacity)
            return folder;
    }

    // Only a home folder too long for the path buffer gets here: use a folder that fits and
    // simply holds nothing.
    return JoinPath("/", kDataFolderInDocuments);
}

// Each call takes a fresh snapshot of the environment and reads the files again.
std::string FindDataFolder()
{
    return FindDataFolder(DataFolderEnvironment::FromProcess());
}

} // namespace vantrix
