/*
 * Tests the settings reader. ParseConfigText splits text into blank-separated words and reads "key
 * = value" entries into a ConfigSettings. Integer values are converted as a base-0 strtol would,
 * and unknown keys are skipped. ReadConfigFile reads the named file from a folder and returns true
 * even when that file is missing or unreadable, leaving the settings unchanged. The cases fix
 * word-level behaviour: words cut at 79 characters, quoted skin names, and lines lost after an
 * entry written without blanks.
 */
#include "files/ConfigFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

// One parse case: the input text and the three integer settings expected after parsing it into
// default settings.
struct ConfigCase
{
    const char* name;
    std::string text;
    int lockToPresetLengths;
    int checkForUpdates;
    int emulationEngine;
};

} // namespace

// The cases below rely on these defaults (0, 1, 4) for any key their text does not set.
TEST(ConfigFile, DefaultsAreThoseOfAFreshProcessor)
{
    const ConfigSettings settings;
    EXPECT_EQ(settings.LockToPresetLengths, 0);
    EXPECT_EQ(settings.CheckForUpdates, 1);
    EXPECT_EQ(settings.EmulationEngine, 4);
}

// The two word settings keep the value word as written, with no number conversion, and start
// empty.
TEST(ConfigFile, UpdateServiceAndProductPageAreWordsAndEmptyByDefault)
{
    ConfigSettings settings;
    EXPECT_EQ(settings.UpdateService, "");
    EXPECT_EQ(settings.ProductPage, "");
    ParseConfigText("UpdateService = https://updates.example.org\nProductPage = http://example.org/vantrix\n"
                    "CheckForUpdates = 0\n",
                    settings);
    EXPECT_EQ(settings.UpdateService, "https://updates.example.org");
    EXPECT_EQ(settings.ProductPage, "http://example.org/vantrix");
    EXPECT_EQ(settings.CheckForUpdates, 0);

    // A longer word is cut at 79 characters, as every value is.
    ParseConfigText("UpdateService = " + std::string(100, 'a') + "\n", settings);
    EXPECT_EQ(settings.UpdateService, std::string(79, 'a'));
}

TEST(ConfigFile, ReadsEntriesWordByWord)
{
    // The 79 zeros fill one word exactly, so the following 5 becomes a separate word and
    // EmulationEngine reads 0 from the zeros alone.
    const std::string long79Zeros(79, '0');
    // A quote plus 78 letters is one full-length word, so the quote that follows starts a new word
    // and therefore a new quoted name.
    const std::string longQuotedName = "\"" + std::string(78, 'a'); // a 79-character value word

    // Each row gives the text and the expected LockToPresetLengths, CheckForUpdates and
    // EmulationEngine. For example, "08" yields 0: base 0 reads the leading 0 as octal and stops
    // at the 8. "4294967296" saturates to INT_MAX, as a 32-bit strtol would.
    const ConfigCase cases[] = {
        { "empty file", "", 0, 1, 4 },
        { "comments, 0 and hex",
          "; Vantrix settings\n;CheckForUpdates = 5\n  ; indented comment\r\nCheckForUpdates = 0\r\n"
          "EmulationEngine = 0x2\r\n",
          0, 0, 2 },
        { "all three keys, tabs and several per line",
          "LockToPresetLengths\t=\t1 CheckForUpdates = 3\n\n\n"
          "EmulationEngine = 9",
          1, 3, 9 },
        { "strtol base 0: octal", "EmulationEngine = 010", 0, 1, 8 },
        { "strtol base 0: invalid octal digit stops", "EmulationEngine = 08", 0, 1, 0 },
        { "not a number gives 0", "CheckForUpdates = no", 0, 0, 4 },
        { "leading digits count", "EmulationEngine = 12abc", 0, 1, 12 },
        { "signs", "EmulationEngine = -3 LockToPresetLengths = +7", 7, 1, -3 },
        { "bare 0x is 0", "EmulationEngine = 0x", 0, 1, 0 },
        { "out of range saturates like a 32-bit strtol",
          "EmulationEngine = 4294967296 LockToPresetLengths = -99999999999", INT_MIN, 1, INT_MAX },
        { "later entries win", "CheckForUpdates = 0\nCheckForUpdates = 5\n", 0, 5, 4 },
        { "blanks only around = are optional after the key", "CheckForUpdates =0\n", 0, 0, 4 },
        { "entry without blanks loses the following line",
          "CheckForUpdates=0\nEmulationEngine = 7\nLockToPresetLengths = 1\n", 1, 1, 4 },
        { "key written with = attached matches nothing", "CheckForUpdates= 0\nEmulationEngine = 2\n", 0, 1, 2 },
        { "a comment only starts where an entry starts", "CheckForUpdates = ;0\nEmulationEngine = 3\n", 0, 0, 3 },
        { "unknown keys are skipped", "Volume = 11\nLanguage = \"en\"\nEmulationEngine = 5\n", 0, 1, 5 },
        { "skin entry is dropped", "Skin = \"Coal-Medium.skn\"\nCheckForUpdates = 0\n", 0, 0, 4 },
        { "skin name with a blank splits into words and loses the next line",
          "Skin = \"Coal Medium.skn\"\nCheckForUpdates = 0\nEmulationEngine = 6\n", 0, 1, 6 },
        { "a quote right after a 79-character skin word starts a quoted name",
          "Skin = " + longQuotedName + "\"x = 1 CheckForUpdates = 0 \"\nEmulationEngine = 6\n", 0, 1, 6 },
        { "a word longer than 79 characters is read as two",
          "EmulationEngine = " + long79Zeros + "5 CheckForUpdates = 0\n", 0, 1, 0 },
        { "79-character key followed by = is one entry", std::string(79, 'k') + "= 5\nEmulationEngine = 3\n", 0, 1, 3 },
        { "key without value at the end sets nothing", "CheckForUpdates = 0\nEmulationEngine =", 0, 0, 4 },
        { "lone key at the end sets nothing", "EmulationEngine", 0, 1, 4 },
        { "a zero byte ends the key as a C string", std::string("CheckForUpdates\0junk = 0\n", 25), 0, 0, 4 },
        { "comment at the end without a line feed", "EmulationEngine = 1 ; done", 0, 1, 1 },
    };

    // Each case parses into fresh default settings, and every field check is tagged with the case
    // name so a failure points to its input.
    for (const auto& c : cases)
    {
        ConfigSettings settings;
        ParseConfigText(c.text, settings);
        EXPECT_EQ(settings.LockToPresetLengths, c.lockToPresetLengths) << c.name;
        EXPECT_EQ(settings.CheckForUpdates, c.checkForUpdates) << c.name;
        EXPECT_EQ(settings.EmulationEngine, c.emulationEngine) << c.name;
    }
}

TEST(ConfigFile, ReadsTheFileInTheDataFolder)
{
    TempFolder temp;
    temp.Write("Config.ini", "; test\nCheckForUpdates = 0\nEmulationEngine = 0x2\n");

    ConfigSettings settings;
    EXPECT_TRUE(ReadConfigFile(temp.Path() + "/", kConfigFileName, settings));
    EXPECT_EQ(settings.CheckForUpdates, 0);
    EXPECT_EQ(settings.EmulationEngine, 2);
    EXPECT_EQ(settings.LockToPresetLengths, 0);
}

// A folder that does not exist and a Config.ini that is a directory both return true and leave the
// non-default values 7, 8 and 9 alone, so the return value does not tell a missing file from an
// empty one.
TEST(ConfigFile, MissingOrUnreadableFileChangesNothing)
{
    TempFolder temp;
    temp.Write("Config.ini/placeholder", ""); // "Config.ini" is a folder here: it opens but cannot be read

    for (const std::string& folder : { temp.Path() + "/nowhere/", temp.Path() + "/" })
    {
        ConfigSettings settings;
        settings.CheckForUpdates = 7;
        settings.EmulationEngine = 8;
        settings.LockToPresetLengths = 9;
        EXPECT_TRUE(ReadConfigFile(folder, kConfigFileName, settings)) << folder;
        EXPECT_EQ(settings.CheckForUpdates, 7) << folder;
        EXPECT_EQ(settings.EmulationEngine, 8) << folder;
        EXPECT_EQ(settings.LockToPresetLengths, 9) << folder;
    }
}

// The full path runs past 300 characters, and the reader must still open it.
TEST(ConfigFile, PathLongerThanTheOldBufferIsRead)
{
    TempFolder temp;
    // Three nested folders of 100 characters each: well past the old 255-character path buffer.
    const std::string nested = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    temp.Write(nested + "/Config.ini", "EmulationEngine = 3\n");

    ConfigSettings settings;
    EXPECT_TRUE(ReadConfigFile(temp.Path() + "/" + nested + "/", kConfigFileName, settings));
    EXPECT_EQ(settings.EmulationEngine, 3);
}
