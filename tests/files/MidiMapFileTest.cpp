/*
 * Checks the MIDI map routines. They store two maps of kMidiMapSize ints as text: controllers
 * bound to parameter indices, and notes bound to values. The text is a "MidiMapSize = n" line,
 * then n controller entries, then n key entries. Reading accepts the size in decimal, hexadecimal
 * or octal, and skips ';' comments, blank lines and other keys before the size line. Entries the
 * file does not reach read as -1. When the text is rejected or the file cannot be opened, both
 * maps stay as they were. MarkedMaps and Numbers build inputs whose entries can be recognised
 * after reading.
 */
#include "files/MidiMapFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

/** Maps with recognisable entries: controllers bound to parameters, notes to arbitrary values. */
void MarkedMaps(MidiMap& cc, MidiMap& keys)
{
    for (int i = 0; i < kMidiMapSize; ++i)
    {
        // Every third controller is -1. The others follow (i*7)%166, which keeps them inside the
        // accepted parameter range; for example i=25 gives 175%166=9.
        cc[static_cast<std::size_t>(i)] = (i % 3 == 0) ? -1 : (i * 7) % 166;
        // Every fourth key is -1. The others run from -49000 at i=1 up to 77000 at i=127, so the
        // key map is tested with values far outside any parameter range.
        keys[static_cast<std::size_t>(i)] = (i % 4 == 0) ? -1 : i * 1000 - 50000;
    }
}

// Writes count lines counting up from first; for example, Numbers(3, 1) gives "1\n2\n3\n".
std::string Numbers(int count, int first)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(first + i) + "\n";
    return text;
}

} // namespace

TEST(MidiMapFile, WritesTheSizeLineThenBothMaps)
{
    MidiMap cc = MakeEmptyMidiMap();
    MidiMap keys = MakeEmptyMidiMap();
    cc[0] = 33;
    keys[127] = 5;
    const std::string text = MakeMidiMapText(cc, keys);
    // The size line always gives the full map size. It is followed by cc[0]=33 and then cc[1],
    // still -1 from the empty map.
    EXPECT_EQ(text.rfind("MidiMapSize = 128\n33\n-1\n", 0), 0u);
    // The last two lines are keys[126], still -1, and keys[127]=5.
    EXPECT_EQ(text.substr(text.size() - 5), "-1\n5\n");
    // There is one line for the size, then one line per entry in each of the two maps.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 2 * kMidiMapSize);
}

TEST(MidiMapFile, RoundTripRestoresBothMapsExactly)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/controllers.map";
    MidiMap cc {};
    MidiMap keys {};
    MarkedMaps(cc, keys);
    ASSERT_TRUE(WriteMidiMapFile(path, cc, keys));

    MidiMap readCc {};
    MidiMap readKeys {};
    // Filling with 7 means any entry the reader skipped would show up as a mismatch.
    readCc.fill(7);
    readKeys.fill(7);
    ASSERT_TRUE(ParseMidiMapFile(path, readCc, readKeys));
    EXPECT_EQ(readCc, cc);
    EXPECT_EQ(readKeys, keys);
}

TEST(MidiMapFile, ReadsTheSizesAndFormsItAccepts)
{
    const struct
    {
        const char* name;
        std::string text;
        int ccEntries;  // entries 0..n-1 read as 1, 2, ...; the rest -1
        int keyEntries; // entries 0..n-1 read as 101, 102, ...; the rest -1
    } cases[] = {
        { "size 16", "MidiMapSize = 16\n" + Numbers(16, 1) + Numbers(16, 101), 16, 16 },
        { "size in hexadecimal", "MidiMapSize = 0x10\n" + Numbers(16, 1) + Numbers(16, 101), 16, 16 },
        { "size in octal", "MidiMapSize = 020\n" + Numbers(16, 1) + Numbers(16, 101), 16, 16 },
        { "size 1", "MidiMapSize = 1\n1\n101\n", 1, 1 },
        { "comments, blank lines and other keys first",
          "; my controllers\n\n  ;indented\r\nVersion = 3\nMidiMapSize = 2\r\n1\r\n2\r\n101\r\n102\r\n", 2, 2 },
        { "blanks around = are optional", "MidiMapSize =2 1 2 101 102", 2, 2 },
        { "an invalid size line, then a valid one", "MidiMapSize = 0\nMidiMapSize = 2\n1\n2\n101\n102\n", 2, 2 },
        { "the file ends inside the key list", "MidiMapSize = 4\n" + Numbers(4, 1) + Numbers(2, 101), 4, 2 },
        { "the file ends inside the controller list", "MidiMapSize = 4\n1\n2\n", 2, 0 },
        { "the size line alone", "MidiMapSize = 128\n", 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiMap cc {};
        MidiMap keys {};
        // Filling with 55 shows that entries past what the file holds are reset to -1, not left as
        // they were.
        cc.fill(55);
        keys.fill(55);
        // Even a file that ends early, or has only the size line, counts as a success.
        ASSERT_TRUE(ParseMidiMapText(c.text, cc, keys));
        for (int i = 0; i < kMidiMapSize; ++i)
        {
            EXPECT_EQ(cc[static_cast<std::size_t>(i)], i < c.ccEntries ? 1 + i : -1) << i;
            EXPECT_EQ(keys[static_cast<std::size_t>(i)], i < c.keyEntries ? 101 + i : -1) << i;
        }
    }
}

TEST(MidiMapFile, ControllerEntriesOutsideTheParametersReadAsNone)
{
    MidiMap cc {};
    MidiMap keys {};
    // Numbers may share a line, separated by blanks. The first list holds four controller entries
    // and the second holds four key entries.
    ASSERT_TRUE(ParseMidiMapText("MidiMapSize = 4\n165 166 -2 99999999999\n5 -7 99999999999 -99999999999\n", cc, keys));
    // 165 is accepted as a parameter index.
    EXPECT_EQ(cc[0], 165);
    // 166, -2 and a number beyond int all read as -1, meaning no binding.
    EXPECT_EQ(cc[1], -1);
    EXPECT_EQ(cc[2], -1);
    EXPECT_EQ(cc[3], -1);
    // The key map keeps what it read, huge numbers saturated.
    EXPECT_EQ(keys[0], 5);
    EXPECT_EQ(keys[1], -7);
    // Out-of-range numbers saturate at the limits of int.
    EXPECT_EQ(keys[2], INT_MAX);
    EXPECT_EQ(keys[3], INT_MIN);
}

TEST(MidiMapFile, WhatIsNotAMapLeavesBothMapsAsTheyWere)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) & 0xFF);
    // A one-megabyte comment and a 64 KiB key name, with no size line anywhere.
    const std::string longLine = ";" + std::string(1 << 20, 'c') + "\n" + std::string(1 << 16, 'k') + " = 1\n";

    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "size 0", "MidiMapSize = 0\n" + Numbers(32, 1) },
        { "size 200", "MidiMapSize = 200\n" + Numbers(400, 1) },
        { "negative size", "MidiMapSize = -16\n" + Numbers(32, 1) },
        { "huge size", "MidiMapSize = 99999999999999999999\n" + Numbers(32, 1) },
        { "size that is no number", "MidiMapSize = many\n" + Numbers(32, 1) },
        { "size key in other case", "midimapsize = 16\n" + Numbers(32, 1) },
        { "key and = written together", "MidiMapSize= 16\n" + Numbers(32, 1) },
        { "no size line", Numbers(256, 1) },
        { "empty", "" },
        { "comments only", "; nothing\n;\n" },
        { "text inside the lists", "MidiMapSize = 4\n1\n2\nthree\n4\n101\n102\n103\n104\n" },
        { "binary junk", binary },
        { "long lines without a size", longLine },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiMap cc {};
        MidiMap keys {};
        MarkedMaps(cc, keys);
        const MidiMap ccBefore = cc;
        const MidiMap keysBefore = keys;
        // Every case is rejected as a whole. That includes a word inside the lists after entries
        // were already read, a size key in other letter case, and "MidiMapSize=" written without a
        // blank before '='.
        EXPECT_FALSE(ParseMidiMapText(c.text, cc, keys));
        EXPECT_EQ(cc, ccBefore);
        EXPECT_EQ(keys, keysBefore);
    }
}

TEST(MidiMapFile, AFileThatCannotBeOpenedLeavesBothMapsAsTheyWere)
{
    TempFolder folder;
    MidiMap cc {};
    MidiMap keys {};
    MarkedMaps(cc, keys);
    const MidiMap ccBefore = cc;
    const MidiMap keysBefore = keys;

    // A path that does not exist and a path that names a folder must both fail.
    EXPECT_FALSE(ParseMidiMapFile(folder.Path() + "/missing.map", cc, keys));
    EXPECT_FALSE(ParseMidiMapFile(folder.Path(), cc, keys));
    EXPECT_EQ(cc, ccBefore);
    EXPECT_EQ(keys, keysBefore);

    // A write into a folder that does not exist reports failure.
    EXPECT_FALSE(WriteMidiMapFile(folder.Path() + "/no/such/folder/x.map", cc, keys));
}
