#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vantrix
{

/*  Where the instrument keeps its user files.

    The data folder holds "Config.ini", the editor's "Gui.ini" and skins, the "Patterns" folder of
    patch files and the "Samples" folder. It is found once per processor, on the message thread,
    in this order:

      1. $VANTRIX_DATA_DIR, when it is set and not empty;

    on Windows (DataFolderWindows.cpp):

      2. the string value "InstallPath" of the registry key "SOFTWARE\Kestrune\Vantrix\Settings",
         under HKEY_LOCAL_MACHINE, then under HKEY_CURRENT_USER; "\" is appended when the value
         ends in neither "\" nor "/";
      3. the user's documents folder (the shell's "Personal" folder) followed by
         "\Kestrune\Vantrix\";

    elsewhere (DataFolder.cpp):

      2. the value "InstallPath" of the system settings file
         ("/etc/Kestrune/Vantrix/Settings.ini"), then of the user's
         ("$XDG_CONFIG_HOME/Kestrune/Vantrix/Settings.ini", the config home defaulting to
         "$HOME/.config");
      3. the user's documents folder followed by "Kestrune/Vantrix/". The documents folder is
         XDG_DOCUMENTS_DIR from "<config home>/user-dirs.dirs" ("$HOME" expanded), else
         "$HOME/Documents".

    The settings files take the place of the registry key, so they may have been written on
    Windows: a value may use "\" as its separator. The result always ends in a separator; the
    platform's ("\" on Windows, "/" elsewhere) is appended only when the path ends in neither
    "/" nor "\".

    An empty value counts as no value. The processor keeps the folder in a 1024-byte path buffer,
    so a candidate that would take 1024 characters or more with its separator (leaving no room
    for the terminating zero) is refused and the next source is tried; nothing is ever cut. The
    folder is neither created nor checked: when it is missing, readers of files in it simply find
    nothing. The result is UTF-8. */

/** Capacity of the processor's data-folder path buffer, terminating zero included. */
static constexpr std::size_t kDataFolderPathCapacity = 1024;

/** Finds the data folder from the real environment of this process. */
std::string FindDataFolder();

/** The path as a folder: with the separator appended when it ends in neither "/" nor "\";
    nothing when the result would not fit the processor's path buffer. */
inline std::optional<std::string> AsDataFolderPath(std::string path, char separator)
{
    if (path.empty() || (path.back() != '/' && path.back() != '\\'))
        path += separator;
    if (path.size() >= kDataFolderPathCapacity)
        return std::nullopt;
    return path;
}

#if defined(_WIN32)

/** Everything the Windows data-folder lookup reads from the outside world, so that tests can point
    it at a registry key and a documents folder of their own.

    Empty strings mean "not set". FromProcess() fills it from the real environment. */
struct DataFolderEnvironment
{
    /** $VANTRIX_DATA_DIR: the folder to use, overriding everything else. */
    std::string dataDirOverride;

    /** The registry key, under HKEY_LOCAL_MACHINE and then HKEY_CURRENT_USER, whose string value
        "InstallPath" names the folder. */
    std::wstring registryKey;

    /** The user's documents folder, without a trailing separator. */
    std::string documentsFolder;

    /** Reads VANTRIX_DATA_DIR, takes "SOFTWARE\Kestrune\Vantrix\Settings" as the key and asks the
        shell for the documents folder. */
    static DataFolderEnvironment FromProcess();
};

/** Finds the data folder from the given environment (see above). Always succeeds; the result
    ends in "\" or "/" and is shorter than kDataFolderPathCapacity.

    Thread: message thread (it reads the registry); not for the audio thread. */
std::string FindDataFolder(const DataFolderEnvironment& environment);

/** The string value "InstallPath" of a registry key under one hive (an HKEY), in UTF-8. Returns
    nothing when the key or the value is missing, not a string, or empty. */
std::optional<std::string> ReadInstallPath(void* hive, const std::wstring& key);

/** The user's documents folder from the shell, without a trailing separator; empty when the
    shell knows none. */
std::string FindDocumentsFolder();

#else

/** Everything the data-folder lookup reads from the outside world, so that tests can point it at
    a temporary directory instead of the real /etc and home folder.

    Empty strings mean "not set". FromProcess() fills it from the real environment. */
struct DataFolderEnvironment
{
    /** $VANTRIX_DATA_DIR: the folder to use, overriding everything else. */
    std::string dataDirOverride;

    /** $HOME: the user's home folder. */
    std::string home;

    /** $XDG_CONFIG_HOME: the user's configuration folder; "$HOME/.config" when empty or not an
        absolute path. Holds "user-dirs.dirs". */
    std::string xdgConfigHome;

    /** The machine-wide settings file, read first. */
    std::string systemSettingsFile;

    /** The user's settings file, read when the system file gives no folder. */
    std::string userSettingsFile;

    /** Reads VANTRIX_DATA_DIR, HOME (the password database's home when HOME is unset) and
        XDG_CONFIG_HOME, with the system settings file at "/etc/Kestrune/Vantrix/Settings.ini" and
        the user's at "<config home>/Kestrune/Vantrix/Settings.ini". */
    static DataFolderEnvironment FromProcess();

    /** The configuration folder: xdgConfigHome when it is an absolute path, else home + "/.config".
        No trailing separator. */
    std::string ConfigHome() const;
};

/** Finds the data folder from the given environment (see above). Always succeeds; the result
    ends in "/" or "\" and is shorter than kDataFolderPathCapacity.

    Thread: message thread (it reads files); not for the audio thread. */
std::string FindDataFolder(const DataFolderEnvironment& environment);

/** The value of "InstallPath" in a settings file of "key = value" lines: blanks around the key,
    the "=" and the value are optional, a value may be wrapped in double quotes, lines starting
    with ";" or "#" are comments and "[section]" lines are ignored. The key is matched without
    regard to case, as the registry value it replaces was. The first entry wins.

    Returns nothing when the file cannot be read, has no such entry, or its value is empty. */
std::optional<std::string> ReadInstallPath(const std::string& settingsFile);

/** The user's documents folder: XDG_DOCUMENTS_DIR from "<config home>/user-dirs.dirs" when it
    names an absolute path (a leading "$HOME" is expanded), else home + "/Documents". No trailing
    separator. */
std::string FindDocumentsFolder(const DataFolderEnvironment& environment);

#endif

} // namespace vantrix
