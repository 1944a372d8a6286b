/*
 * Tests the text form of pattern automation. MakeAutomationText writes a count line, then one
 * "parameter pattern step value" line for each used entry of one pattern. ParseAutomationText
 * reads such text back for a chosen pattern. The tests fill tables with SetAutomation and the
 * Clear functions and compare the exact written text. They then feed malformed, oversized and
 * binary input to the parser and check which lines survive. WriteAutomationFile and
 * ReadAutomationFile are checked for a round trip and for a missing file.
 */
#include "files/AutomationFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

// A value-initialised table is passed through ClearAutomationTable before use, so each test starts
// from the same cleared state, which MakeAutomationText reports as "0\n".
AutomationTable EmptyTable()
{
    AutomationTable table {};
    ClearAutomationTable(table);
    return table;
}

// One parsed entry as a case expects it; the pattern is left out because the loop below requires
// every entry to carry the pattern passed to the parser.
struct Expected
{
    int parameter;
    int step;
    float value;
};

} // namespace

// The expected text keeps the order in which entries were set, skipping the pattern-3 entry and
// the one freed below, so the count is 3; values print with six decimals.
TEST(AutomationFile, WritesTheSavedPatternsUsedEntriesInTableOrder)
{
    AutomationTable table = EmptyTable();
    SetAutomation(table, 28, 7, 0, 0.25f);
    SetAutomation(table, 6, 3, 1, 0.5f); // another pattern: not written
    SetAutomation(table, 34, 7, 4, 0.9f);
    SetAutomation(table, 10, 7, 2, 0.5f);
    SetAutomation(table, 11, 7, 3, 0.5f);
    ClearParameterAutomation(table, 10, 7); // a freed entry of pattern 7 holds nothing

    EXPECT_EQ(MakeAutomationText(table, 7), "3\n28 7 0 0.250000\n34 7 4 0.900000\n11 7 3 0.500000\n");
    EXPECT_EQ(MakeAutomationText(EmptyTable(), 7), "0\n");
    // Clearing a whole pattern leaves it as empty as a fresh table.
    ClearPatternAutomation(table, 7);
    EXPECT_EQ(MakeAutomationText(table, 7), "0\n");
}

TEST(AutomationFile, ReadsEntriesForThePatternBeingLoaded)
{
    std::vector<AutomationEntry> entries;
    // The pattern column in the text (7) is replaced by the pattern asked for (3), so saved
    // automation can load into any pattern slot.
    ASSERT_TRUE(ParseAutomationText("2\n28 7 0 0.250000\n34 7 31 1.000000\n", 3, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].parameter, 28);
    EXPECT_EQ(entries[0].pattern, 3);
    EXPECT_EQ(entries[0].step, 0);
    EXPECT_FLOAT_EQ(entries[0].value, 0.25f);
    EXPECT_EQ(entries[1].parameter, 34);
    EXPECT_EQ(entries[1].pattern, 3);
    EXPECT_EQ(entries[1].step, 31);
    EXPECT_FLOAT_EQ(entries[1].value, 1.0f);
}

// A malformed line is dropped on its own, the rest are kept and the call still returns true; the
// announced count only caps how many lines are read, so "1" with two lines keeps one entry.
TEST(AutomationFile, ChecksEveryLineAndSkipsWhatIsMalformed)
{
    // Bytes from a fixed arithmetic sequence, with any line-feed byte replaced by a zero byte so
    // the text stays a single line.
    std::string binaryLine;
    for (int i = 0; i < 300; ++i)
        binaryLine += static_cast<char>(((i * 89 + 1) & 0xFF) == '\n' ? 0 : ((i * 89 + 1) & 0xFF));
    const struct
    {
        const char* name;
        std::string text;
        std::vector<Expected> expected;
    } cases[] = {
        { "fewer lines than announced",
          "10\n1 0 0 0.5\n2 0 1 0.5\n3 0 2 0.5\n4 0 3 0.5\n",
          { { 1, 0, 0.5f }, { 2, 1, 0.5f }, { 3, 2, 0.5f }, { 4, 3, 0.5f } } },
        { "more lines than announced", "1\n1 0 0 0.5\n2 0 1 0.5\n", { { 1, 0, 0.5f } } },
        { "negative count", "-5\n1 0 0 0.5\n", {} },
        { "a line with three numbers", "2\n1 0 0\n2 0 1 0.5\n", { { 2, 1, 0.5f } } },
        { "a line with text", "2\n1 0 x 0.5\n2 0 1 0.5\n", { { 2, 1, 0.5f } } },
        { "free entries hold nothing", "2\n-1 0 0 0.5\n2 0 1 0.5\n", { { 2, 1, 0.5f } } },
        { "parameter out of range", "3\n166 0 0 0.5\n-2 0 0 0.5\n165 0 0 0.5\n", { { 165, 0, 0.5f } } },
        { "step out of range", "3\n1 0 32 0.5\n1 0 -1 0.5\n1 0 31 0.5\n", { { 1, 31, 0.5f } } },
        { "value out of range or not a number",
          "5\n1 0 0 1.5\n1 0 1 -0.25\n1 0 2 nan\n1 0 3 1e999\n1 0 4 0\n",
          { { 1, 4, 0.0f } } },
        { "huge numbers saturate and fail the range check",
          "2\n99999999999999999999 0 0 0.5\n1 0 99999999999999999999 0.5\n",
          {} },
        { "blank lines and CRLF do not count",
          "2\r\n\r\n\r\n1 0 0 0.5\r\n\n2 0 1 0.5\r\n",
          { { 1, 0, 0.5f }, { 2, 1, 0.5f } } },
        { "the pattern column is ignored", "1\n5 99999 3 0.75\n", { { 5, 3, 0.75f } } },
        { "a binary line is skipped", "2\n" + binaryLine + "\n7 0 7 0.5\n", { { 7, 7, 0.5f } } },
        { "a long line is skipped", "2\n" + std::string(1 << 20, '1') + "\n7 0 7 0.5\n", { { 7, 7, 0.5f } } },
        { "a long value is read", "1\n7 0 7 0." + std::string(100000, '0') + "5\n", { { 7, 7, 0.0f } } },
        { "missing line ends", "2\n7 0 7 0.5", { { 7, 7, 0.5f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The vector starts with one stale entry; the size checks show the parser replaces the
        // contents rather than appending.
        std::vector<AutomationEntry> entries { AutomationEntry { 1, 2, 3, 0.4f } };
        ASSERT_TRUE(ParseAutomationText(c.text, 9, entries));
        ASSERT_EQ(entries.size(), c.expected.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ(entries[i].parameter, c.expected[i].parameter);
            EXPECT_EQ(entries[i].pattern, 9);
            EXPECT_EQ(entries[i].step, c.expected[i].step);
            EXPECT_FLOAT_EQ(entries[i].value, c.expected[i].value);
        }
    }
}

// Parameters cycle through 0-165 and steps through 0-31, the ranges the malformed-line cases
// accept, so every line is valid and only kAutomationCapacity limits the result.
TEST(AutomationFile, KeepsNoMoreEntriesThanATableHolds)
{
    std::string text = "2000\n";
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i % 166) + " 0 " + std::to_string(i % 32) + " 0.5\n";
    std::vector<AutomationEntry> entries;
    ASSERT_TRUE(ParseAutomationText(text, 0, entries));
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(kAutomationCapacity));
}

// Text that does not start with a count makes the parser return false and leave the caller's
// vector untouched, unlike malformed later lines.
TEST(AutomationFile, WhatHasNoCountIsNotAnAutomationFile)
{
    std::string binary;
    for (int i = 0; i < 1024; ++i)
        binary += static_cast<char>((i * 71 + 200) & 0xFF);
    // Forcing a letter into the first byte makes sure the binary text cannot start with a number.
    binary[0] = 'Z';
    for (const std::string& text : { std::string(), std::string("  \n"), std::string("count 3\n1 0 0 0.5\n"), binary })
    {
        std::vector<AutomationEntry> entries { AutomationEntry { 1, 2, 3, 0.4f } };
        EXPECT_FALSE(ParseAutomationText(text, 0, entries));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].parameter, 1);
    }

    TempFolder folder;
    std::vector<AutomationEntry> entries { AutomationEntry { 1, 2, 3, 0.4f } };
    // A file that does not exist also fails without touching the vector.
    EXPECT_FALSE(ReadAutomationFile(folder.Path() + "/missing.pcf", 0, entries));
    EXPECT_EQ(entries.size(), 1u);
}

// Every step of pattern 12 gets one entry, cycling through parameters 28-30. Values are compared
// within 1e-6 because the text keeps only six decimals.
TEST(AutomationFile, RoundTripThroughAFile)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/song.pcf";
    AutomationTable table = EmptyTable();
    for (int step = 0; step < kMaxSteps; ++step)
        SetAutomation(table, 28 + step % 3, 12, step, static_cast<float>(step) / 31.0f);
    ASSERT_TRUE(WriteAutomationFile(path, table, 12));

    std::vector<AutomationEntry> entries;
    ASSERT_TRUE(ReadAutomationFile(path, 12, entries));
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kMaxSteps));
    for (int step = 0; step < kMaxSteps; ++step)
    {
        EXPECT_EQ(entries[static_cast<std::size_t>(step)].parameter, 28 + step % 3);
        EXPECT_EQ(entries[static_cast<std::size_t>(step)].step, step);
        EXPECT_NEAR(entries[static_cast<std::size_t>(step)].value, static_cast<float>(step) / 31.0f, 1e-6);
    }
}
