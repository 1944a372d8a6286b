/*
 * Windows side of the data-folder lookup. FromProcess gathers the override variable, the registry
 * key and the shell's documents folder. FindDataFolder then tries them in that order, passing each
 * candidate through AsDataFolderPath and moving on when it does not fit the path buffer. Wide
 * strings from the environment, the registry and the shell become UTF-8 through ToUtf8, which
 * gives an empty string when conversion fails; callers treat that as "not set".
 */
#include "files/DataFolder.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace vantrix
{
namespace
{

constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\Kestrune\\Vantrix\\Settings";
constexpr const wchar_t* kInstallPathValue = L"InstallPath";
constexpr const char* kDataFolderInDocuments = "Kestrune\\Vantrix\\";

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    // A first call with no output buffer asks for the byte count. Passing the length explicitly
    // means no terminating zero is counted or written.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string GetEnv(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    // An unset variable gives an empty string, which FindDataFolder skips.
    return value != nullptr ? ToUtf8(value) : std::string();
}

} // namespace

DataFolderEnvironment DataFolderEnvironment::FromProcess()
{
    DataFolderEnvironment environment;
    environment.dataDirOverride = GetEnv(L"VANTRIX_DATA_DIR");
    environment.registryKey = kSettingsKey;
    environment.documentsFolder = FindDocumentsFolder();
    return environment;
}

std::optional<std::string> ReadInstallPath(void* hive, const std::wstring& key)
{
    // The value's size first, then the value; a value that grows in between is read again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        DWORD bytes = 0;
        // RRF_RT_REG_SZ admits only plain string values, so any other type returns an error and
        // gives nothing. The reported size counts the terminating zero.
        LONG status = RegGetValueW(static_cast<HKEY>(hive), key.c_str(), kInstallPathValue, RRF_RT_REG_SZ, nullptr,
                                   nullptr, &bytes);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // Every UTF-16 unit takes at least one byte in UTF-8: a value this long cannot fit the
        // path buffer.
        if (bytes / sizeof(wchar_t) > kDataFolderPathCapacity)
            return std::nullopt;
        // One zeroed unit more than reported, so the string ends at a zero. For example, 20
        // characters reported as 42 bytes gives 22 units.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegGetValueW(static_cast<HKEY>(hive), key.c_str(), kInstallPathValue, RRF_RT_REG_SZ, nullptr,
                              buffer.data(), &bytes);
        // ERROR_MORE_DATA means the value grew between the two calls, so its size is asked again.
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // The wstring stops at the first zero unit.
        const std::string path = ToUtf8(std::wstring(buffer.data()));
        if (path.empty())
            return std::nullopt;
        return path;
    }
    return std::nullopt;
}

std::string FindDocumentsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return {};
    std::string documents = ToUtf8(folder);
    // Trailing separators are stripped so the "\\" that FindDataFolder adds leaves exactly one.
    while (!documents.empty() && (documents.back() == '\\' || documents.back() == '/'))
        documents.pop_back();
    return documents;
}

std::string FindDataFolder(const DataFolderEnvironment& environment)
{
    // An override that is too long is skipped, and the registry is tried next.
    if (!environment.dataDirOverride.empty())
        if (auto folder = AsDataFolderPath(environment.dataDirOverride, '\\'))
            return *folder;

    // The machine-wide value is read before the per-user one, so it takes precedence.
    for (HKEY hive : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
        if (auto installPath = ReadInstallPath(hive, environment.registryKey))
            if (auto folder = AsDataFolderPath(*installPath, '\\'))
                return *folder;

    // The shell's documents folder fits MAX_PATH; without one, a folder in the current drive's
    // root that simply holds nothing.
    const std::string folder = environment.documentsFolder + "\\" + kDataFolderInDocuments;
    if (folder.size() < kDataFolderPathCapacity)
        return folder;
    // Used only when the documents folder is too long for the path buffer; this is the same path
    // an empty documents folder gives.
    return std::string("\\") + kDataFolderInDocuments;
}

std::string FindDataFolder()
{
    return FindDataFolder(DataFolderEnvironment::FromProcess());
}

} // namespace vantrix
