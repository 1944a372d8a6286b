/*
 * Tests how the data folder is chosen on POSIX. An override wins, then the InstallPath key of the
 * system settings file, then the user's, then the documents folder from user-dirs.dirs, then
 * Documents in home. Each fallback gets fixed subfolders appended, and every result ends in a
 * separator. Each table row writes only the files it supplies into a fresh TempFolder and points a
 * DataFolderEnvironment at them. It then compares FindDataFolder's result after Expand substitutes
 * the run-time paths. Other tests cover ReadInstallPath, a home too long for the buffer, and
 * FromProcess reading real variables, which ScopedEnv sets and restores.
 */
#include "files/DataFolder.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

/** Replaces every "{T}" (the temporary folder) and "{H}" (the home folder in it). */
std::string Expand(std::string text, const std::string& temp)
{
    // Each loop searches from the start again after every replacement, so every occurrence goes:
    // with temp "/tmp/x", "{H}/Documents" becomes "/tmp/x/home/Documents".
    const std::string home = temp + "/home";
    for (std::size_t at; (at = text.find("{H}")) != std::string::npos;)
        text.replace(at, 3, home);
    for (std::size_t at; (at = text.find("{T}")) != std::string::npos;)
        text.replace(at, 3, temp);
    return text;
}

// A nullopt source means its file is not written at all; expected uses {T} and {H} because the
// temporary path is known only at run time.
struct DataFolderCase
{
    const char* name;
    std::string dataDirOverride;
    std::optional<std::string> systemSettings;
    std::optional<std::string> userSettings;
    std::optional<std::string> userDirs; // contents of user-dirs.dirs in the config home
    bool separateConfigHome = false;     // XDG_CONFIG_HOME set to {T}/xdg instead of the default
    std::string expected;
};

} // namespace

TEST(DataFolder, FindsEachSourceInItsOrder)
{
    // One slash plus 1021 characters is 1022, and the added separator makes 1023. longPath1023
    // plus a separator would need 1024 characters, which the rows expect to be refused.
    const std::string longPath1022 = "/" + std::string(1021, 'a');
    const std::string longPath1023 = "/" + std::string(1022, 'a');

    // A source is skipped when its file is missing, lacks the key, or has an empty value or one
    // too long for the buffer; the next source then decides. Quotes around a value are removed. A
    // value that already ends in "/" or "\" gets no further separator. In user-dirs.dirs, $HOME is
    // replaced by the home folder and a relative documents folder falls through to home's
    // Documents.
    const DataFolderCase cases[] = {
        { "override wins over the settings files", "/srv/drums", "InstallPath = /opt/kits\n", "InstallPath = /u\n",
          std::nullopt, false, "/srv/drums/" },
        { "override keeps its own separator", "/srv/drums/", std::nullopt, std::nullopt, std::nullopt, false,
          "/srv/drums/" },
        { "empty override counts as unset", "", "InstallPath = /opt/kits\n", std::nullopt, std::nullopt, false,
          "/opt/kits/" },
        { "system file, blanks around =, blank inside the path", "", "InstallPath = /opt/Vantrix Data\n", std::nullopt,
          std::nullopt, false, "/opt/Vantrix Data/" },
        { "system file wins over the user's", "", "InstallPath=/opt/system\n", "InstallPath=/home/user\n", std::nullopt,
          false, "/opt/system/" },
        { "user file, no blanks, quoted value", "", std::nullopt, "InstallPath=\"/home/u/My Drums\"\n", std::nullopt,
          false, "/home/u/My Drums/" },
        { "system file without the key falls to the user's", "", "; nothing here\nOther = 1\n", "InstallPath = /u\n",
          std::nullopt, false, "/u/" },
        { "empty system value falls to the user's", "", "InstallPath =\n", "InstallPath = /u\n", std::nullopt, false,
          "/u/" },
        { "comments, section, CRLF, key in other case", "",
          "\xEF\xBB\xBF; made on Windows\r\n# another comment\r\n[Settings]\r\nOther = 1\r\ninstallpath = /x/y\r\n",
          std::nullopt, std::nullopt, false, "/x/y/" },
        { "Windows path gets a separator", "", "InstallPath = D:\\Music\\Drums\n", std::nullopt, std::nullopt, false,
          "D:\\Music\\Drums/" },
        { "Windows path ending in a backslash is kept", "", "InstallPath = \"D:\\Music\\Drums\\\"\n", std::nullopt,
          std::nullopt, false, "D:\\Music\\Drums\\" },
        { "1022 characters still fit the buffer with the separator", "", "InstallPath = " + longPath1022 + "\n",
          std::nullopt, std::nullopt, false, longPath1022 + "/" },
        { "1023 characters ending in a separator fit", "", "InstallPath = " + longPath1022 + "/\n", std::nullopt,
          std::nullopt, false, longPath1022 + "/" },
        { "a path too long for the buffer is refused, not cut", "", "InstallPath = " + longPath1023 + "\n",
          "InstallPath = /u\n", std::nullopt, false, "/u/" },
        { "too long override is refused too", longPath1023, "InstallPath = /opt/kits\n", std::nullopt, std::nullopt,
          false, "/opt/kits/" },
        { "no settings: documents folder of user-dirs.dirs", "", std::nullopt, std::nullopt,
          "# written by "
          "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
          false, "{H}/Dokumente/Kestrune/Vantrix/" },
        { "absolute documents folder", "", std::nullopt, std::nullopt, "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n", false,
          "/data/docs/Kestrune/Vantrix/" },
        { "relative documents folder is ignored", "", std::nullopt, std::nullopt, "XDG_DOCUMENTS_DIR=\"Docs\"\n", false,
          "{H}/Documents/Kestrune/Vantrix/" },
        { "no user-dirs.dirs: home Documents", "", std::nullopt, std::nullopt, std::nullopt, false,
          "{H}/Documents/Kestrune/Vantrix/" },
        { "user-dirs.dirs under XDG_CONFIG_HOME", "", std::nullopt, std::nullopt,
          "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", true, "{H}/Papers/Kestrune/Vantrix/" },
    };

    for (const auto& c : cases)
    {
        TempFolder temp;
        // The config home must match what ConfigHome() derives, or the user settings file and
        // user-dirs.dirs would be written where FindDataFolder does not look.
        const std::string configHome = c.separateConfigHome ? temp.Path() + "/xdg" : temp.Path() + "/home/.config";

        DataFolderEnvironment environment;
        environment.dataDirOverride = c.dataDirOverride;
        environment.home = temp.Path() + "/home";
        environment.xdgConfigHome = c.separateConfigHome ? configHome : std::string();
        environment.systemSettingsFile = temp.Path() + "/etc/Kestrune/Vantrix/Settings.ini";
        environment.userSettingsFile = configHome + "/Kestrune/Vantrix/Settings.ini";
        ASSERT_EQ(environment.ConfigHome(), configHome) << c.name;

        if (c.systemSettings)
            temp.Write("etc/Kestrune/Vantrix/Settings.ini", *c.systemSettings);
        if (c.userSettings)
            temp.Write(environment.userSettingsFile.substr(temp.Path().size() + 1), *c.userSettings);
        if (c.userDirs)
            temp.Write(configHome.substr(temp.Path().size() + 1) + "/user-dirs.dirs", *c.userDirs);

        const std::string folder = FindDataFolder(environment);
        EXPECT_EQ(folder, Expand(c.expected, temp.Path())) << c.name;
        // Every result, the fallbacks included, must fit the path buffer.
        EXPECT_LT(folder.size(), kDataFolderPathCapacity) << c.name;
    }
}

TEST(DataFolder, SettingsFileThatCannotBeReadGivesNoPath)
{
    TempFolder temp;
    EXPECT_FALSE(ReadInstallPath(temp.Path() + "/missing.ini"));
    EXPECT_FALSE(ReadInstallPath(temp.Path())); // a folder, not a file
    EXPECT_FALSE(ReadInstallPath(""));
    // A key with no "=" and no value gives no path.
    EXPECT_FALSE(ReadInstallPath(temp.Write("only-key.ini", "InstallPath\n")));
    // When the key appears twice, the first entry is the one returned.
    EXPECT_EQ(ReadInstallPath(temp.Write("first.ini", "InstallPath = /a\nInstallPath = /b\n")), "/a");
}

TEST(DataFolder, HomeTooLongForTheBufferStillGivesAFolderThatFits)
{
    TempFolder temp;
    DataFolderEnvironment environment;
    // Home is 1101 characters, so no path built on it can fit, and the result is the fixed
    // subfolders rooted at "/".
    environment.home = "/" + std::string(1100, 'h');
    // Both settings paths name a file that is never written, so neither supplies an InstallPath.
    environment.systemSettingsFile = temp.Path() + "/none.ini";
    environment.userSettingsFile = temp.Path() + "/none.ini";
    EXPECT_EQ(FindDataFolder(environment), "/Kestrune/Vantrix/");
}

namespace
{

/** Sets or unsets an environment variable for the life of the object, then restores it. */
class ScopedEnv
{
public:
    // The old value is copied into a std::string before setenv or unsetenv runs, because those
    // calls may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value)
        : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ~ScopedEnv()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept; the tests pass string literals, which outlive the object.
    const char* name;
    std::optional<std::string> previous;
};

} // namespace

TEST(DataFolder, ReadsTheProcessEnvironment)
{
    TempFolder temp;
    {
        // At the end of each block the objects are destroyed in reverse order, restoring each
        // variable.
        ScopedEnv dataDir("VANTRIX_DATA_DIR", nullptr);
        // setenv copies the value, so the temporary string may go once the constructor returns.
        ScopedEnv home("HOME", (temp.Path() + "/home").c_str());
        ScopedEnv configHome("XDG_CONFIG_HOME", nullptr);
        const auto environment = DataFolderEnvironment::FromProcess();
        EXPECT_EQ(environment.dataDirOverride, "");
        EXPECT_EQ(environment.home, temp.Path() + "/home");
        // The system settings path is fixed, not taken from any variable.
        EXPECT_EQ(environment.systemSettingsFile, "/etc/Kestrune/Vantrix/Settings.ini");
        EXPECT_EQ(environment.userSettingsFile, temp.Path() + "/home/.config/Kestrune/Vantrix/Settings.ini");
    }
    {
        // A trailing slash on XDG_CONFIG_HOME must not give a doubled separator in the settings
        // path.
        ScopedEnv configHome("XDG_CONFIG_HOME", (temp.Path() + "/xdg/").c_str());
        EXPECT_EQ(DataFolderEnvironment::FromProcess().userSettingsFile,
                  temp.Path() + "/xdg/Kestrune/Vantrix/Settings.ini");
    }
    {
        ScopedEnv dataDir("VANTRIX_DATA_DIR", (temp.Path() + "/data").c_str());
        // With no argument, FindDataFolder reads the process environment; the override gets a
        // trailing slash added.
        EXPECT_EQ(FindDataFolder(), temp.Path() + "/data/");
    }
}
