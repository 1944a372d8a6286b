/*
 * Checks the parameter text files. They hold one `"name" = value` line per parameter, with eight
 * decimals. They are read back by name into a ParameterTextContents of values and present flags,
 * not straight into live values. Apply plays the loader's part and copies only present entries, so
 * a round trip shows which parameters a file can change. The master volume is written but never
 * reported as present. Reading is checked for name matching, number forms, clamping to 0..1, a
 * limit of kNumParameters entries and hostile inputs. A file that cannot be opened leaves earlier
 * contents untouched.
 */
#include "files/ParameterTextFile.h"

#include "engine/ParameterTable.h"
#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

/** A distinct value for every parameter, none of them an initial value. */
ParameterValues DistinctValues()
{
    ParameterValues values {};
    for (int i = 0; i < kNumParameters; ++i)
        values[static_cast<std::size_t>(i)] = 0.0123f + 0.00591f * static_cast<float>(i);
    return values;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', and JoinLines adds it back, so splitting and joining give back the
    // same text.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

/** Applies what a file holds onto live values, as a loader does. */
void Apply(const ParameterTextContents& contents, ParameterValues& live)
{
    // Only present entries overwrite live values, so a parameter the file did not set keeps its
    // live value.
    for (std::size_t i = 0; i < live.size(); ++i)
        if (contents.present[i])
            live[i] = contents.values[i];
}

int CountPresent(const ParameterTextContents& contents)
{
    return static_cast<int>(std::count(contents.present.begin(), contents.present.end(), true));
}

} // namespace

TEST(ParameterTextFile, WritesOneQuotedLinePerParameterWithEightDecimals)
{
    ParameterValues values {};
    values[6] = 0.75f;
    values[83] = 0.5f;
    values[165] = 1.0f;
    // All values not set here stay 0 from value-initialisation.
    const std::vector<std::string> lines = SplitLines(MakeParameterText(values));

    // One line per parameter, with no header line.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kNumParameters));
    EXPECT_EQ(lines[0], "\"LT/LC switch\" = 0.00000000");
    EXPECT_EQ(lines[6], "\"BD level\" = 0.75000000");
    EXPECT_EQ(lines[19], "\"HC/MA level\" = 0.00000000");
    EXPECT_EQ(lines[33], "\"Master Volume\" = 0.00000000");
    // Parameters without a proper name are written as ParamN with N = index - 78: index 83 gives
    // Param5 and index 165 gives Param87.
    EXPECT_EQ(lines[83], "\"Param5\" = 0.50000000");
    EXPECT_EQ(lines[165], "\"Param87\" = 1.00000000");
}

TEST(ParameterTextFile, RoundTripRestoresEveryParameterButTheMasterVolume)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/set.vtp";
    const ParameterValues written = DistinctValues();
    ASSERT_TRUE(WriteParameterTextFile(path, written));

    // Read back onto values that differ everywhere.
    ParameterValues live;
    // 0.987 is a value no parameter was written with, so a parameter left unset is easy to spot.
    live.fill(0.987f);
    ParameterTextContents contents;
    ASSERT_TRUE(ParseParameterTextFile(path, contents));
    Apply(contents, live);

    for (int i = 0; i < kNumParameters; ++i)
    {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const auto slot = static_cast<std::size_t>(i);
        // The master volume line is written (see the line for index 33 above) but is never marked
        // present, so live keeps 0.987.
        if (i == ParamMasterVolume)
        {
            EXPECT_FALSE(contents.present[slot]);
            EXPECT_EQ(live[slot], 0.987f);
        }
        else
        {
            EXPECT_TRUE(contents.present[slot]);
            // A tolerance of 1e-8 matches the eight decimals the writer keeps.
            EXPECT_NEAR(live[slot], written[slot], 1e-8);
        }
    }
}

TEST(ParameterTextFile, AppliesLinesByNameInAnyOrder)
{
    const ParameterValues written = DistinctValues();
    std::vector<std::string> lines = SplitLines(MakeParameterText(written));
    // Reversing and then rotating by 40 gives an order that is neither the written order nor its
    // reverse, so only matching by name can give the right values.
    std::reverse(lines.begin(), lines.end());
    std::rotate(lines.begin(), lines.begin() + 40, lines.end());

    const ParameterTextContents contents = ParseParameterText(JoinLines(lines));
    // Every name but the master volume is matched.
    EXPECT_EQ(CountPresent(contents), kNumParameters - 1);
    for (int i = 0; i < kNumParameters; ++i)
        if (i != ParamMasterVolume)
            EXPECT_NEAR(contents.values[static_cast<std::size_t>(i)], written[static_cast<std::size_t>(i)], 1e-8) << i;
}

TEST(ParameterTextFile, MatchesNamesByTheFileRules)
{
    const struct
    {
        const char* name;
        std::string text;
        int index; // the parameter the text sets, or -1 for none
        float value;
    } cases[] = {
        { "exact name", "\"BD level\" = 0.25\n", 6, 0.25f },
        { "other letter case is ignored", "\"bd level\" = 0.25\n", -1, 0.0f },
        { "older CB select name", "\"CB/RI select\" = 0.3125\n", ParamCbSelect, 0.3125f },
        { "current CB select name", "\"CB/CR select\" = 0.5\n", ParamCbSelect, 0.5f },
        { "master volume is never applied", "\"Master Volume\" = 0.1\n", -1, 0.0f },
        { "generic name", "\"Param87\" = 0.4\n", 165, 0.4f },
        { "generic name beyond the engine", "\"Param88\" = 0.4\n", -1, 0.0f },
        { "generic name with leading zero", "\"Param05\" = 0.4\n", -1, 0.0f },
        { "empty name", "\"\" = 0.4\n", -1, 0.0f },
        { "no blanks around =", "\"SD tone\"=0.125", 10, 0.125f },
        { "CRLF and tabs", "\t\"SD tone\"\t=\t0.125\r\n", 10, 0.125f },
        { "value with sign and exponent", "\"SD tone\" = +1.25e-1\n", 10, 0.125f },
        { "above range clamped", "\"SD tone\" = 7\n", 10, 1.0f },
        { "below range clamped", "\"SD tone\" = -3.5\n", 10, 0.0f },
        { "infinity clamped", "\"SD tone\" = inf\n", 10, 1.0f },
        { "NaN skipped", "\"SD tone\" = nan\n", -1, 0.0f },
        { "beyond double clamped", "\"SD tone\" = 1e999\n", 10, 1.0f },
        { "below double's smallest is 0", "\"SD tone\" = 1e-999\n", 10, 0.0f },
        { "no value", "\"SD tone\" = \n", -1, 0.0f },
        { "no equals sign", "\"SD tone\" 0.5\n", -1, 0.0f },
        { "no opening quote", "SD tone\" = 0.5\n", -1, 0.0f },
        { "name never closed", "\"SD tone = 0.5\n", -1, 0.0f },
        { "later line wins", "\"SD tone\" = 0.25\n\"SD tone\" = 0.75\n", 10, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParameterTextContents contents = ParseParameterText(c.text);
        // Each case sets at most one parameter, so any extra match would change the count.
        EXPECT_EQ(CountPresent(contents), c.index < 0 ? 0 : 1);
        if (c.index >= 0)
        {
            EXPECT_TRUE(contents.present[static_cast<std::size_t>(c.index)]);
            EXPECT_FLOAT_EQ(contents.values[static_cast<std::size_t>(c.index)], c.value);
        }
    }
}

TEST(ParameterTextFile, ReadsNoMoreThanOneEntryPerParameter)
{
    std::string text;
    // kNumParameters lines of one entry use up the entry limit, even though they all name the same
    // parameter.
    for (int i = 0; i < kNumParameters; ++i)
        text += "\"Param5\" = 0.1\n";
    text += "\"BD level\" = 0.9\n"; // the 167th entry
    const ParameterTextContents contents = ParseParameterText(text);
    // Only the repeated entry is set. The BD level line after the limit is never applied.
    EXPECT_TRUE(contents.present[83]);
    EXPECT_FALSE(contents.present[6]);

    // Lines that are not entries do not use up the entries.
    const ParameterTextContents withJunk =
        ParseParameterText(std::string(500, '\n') + "junk line\n; comment\n\"BD level\" = 0.9\n");
    EXPECT_TRUE(withJunk.present[6]);
}

TEST(ParameterTextFile, HostileInputsNeverSetAnythingElse)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) & 0xFF);
    // A NUL in the middle checks that reading does not stop at the first zero byte.
    binary[100] = '\0';
    // The name of one megabyte matches nothing, but reading goes past it, and the next line sets
    // BD tone (index 7).
    const std::string longName = "\"" + std::string(1 << 20, 'x') + "\" = 0.5\n\"BD tone\" = 0.25\n";
    // The long fraction is still parsed as a number near 0 for BD tone. The SD tone line after it
    // (index 10) is read too.
    const std::string longValue = "\"BD tone\" = 0." + std::string(100000, '0') + "1\n\"SD tone\" = 0.5\n";
    const std::string hugeNumber = "\"BD tone\" = 99999999999999999999999999999999999999999999\n";
    // With a NUL inside the name, the text before it is not taken as the full name "BD", so
    // nothing matches.
    const std::string nulInName = std::string("\"BD\0level\" = 0.5\n", 17);

    const struct
    {
        const char* name;
        std::string text;
        std::vector<int> present;
    } cases[] = {
        { "binary junk", binary, {} },
        { "empty", "", {} },
        { "a megabyte name is read past", longName, { 7 } },
        { "a hundred thousand digit value", longValue, { 7, 10 } },
        { "a huge number is clamped", hugeNumber, { 7 } },
        { "a NUL inside a name", nulInName, {} },
        { "a lone quote", "\"", {} },
        { "missing lines", "\"BD tone\" = 0.25\n\"SD", { 7 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ParameterTextContents contents = ParseParameterText(c.text);
        std::vector<int> present;
        for (int i = 0; i < kNumParameters; ++i)
            if (contents.present[static_cast<std::size_t>(i)])
            {
                present.push_back(i);
                const float value = contents.values[static_cast<std::size_t>(i)];
                // Any value that is present must already be clamped into 0..1, whatever the input.
                EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
            }
        EXPECT_EQ(present, c.present);
    }
}

TEST(ParameterTextFile, AFileThatCannotBeOpenedLeavesTheContentsAlone)
{
    TempFolder folder;
    ParameterTextContents contents;
    // Setting an entry beforehand shows that a failed read does not reset the contents.
    contents.present[6] = true;
    contents.values[6] = 0.3f;

    EXPECT_FALSE(ParseParameterTextFile(folder.Path() + "/missing.vtp", contents));
    // Opening a folder fails in the same way as opening a missing file.
    EXPECT_FALSE(ParseParameterTextFile(folder.Path(), contents)); // a folder
    EXPECT_TRUE(contents.present[6]);
    EXPECT_EQ(contents.values[6], 0.3f);

    // A write into a folder that does not exist reports failure.
    EXPECT_FALSE(WriteParameterTextFile(folder.Path() + "/no/such/folder/set.vtp", DistinctValues()));
}
