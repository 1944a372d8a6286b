/*
 * Checks the kit-file routines, which turn one sample path per part into text of quoted lines and
 * back. MakeKitText and WriteKitFile write each path in quotes on its own line. ParseKitText and
 * ReadKitFile fill a KitPathSet using the reading rules set out in the case tables. When the text
 * holds no quoted path, or the file cannot be opened, they return false and leave the set as it
 * was. Writing refuses any path that contains a quote, and it does so before any file is created.
 */
#include "engine/KitFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

// Each part gets a distinct path with a space in a folder name. Part 4 is empty and part 7 uses
// backslashes, so a round trip must keep blanks, empty paths and backslashes exactly as they are.
KitPathSet NamedKit()
{
    KitPathSet paths;
    for (int part = 0; part < kNumParts; ++part)
        paths[static_cast<std::size_t>(part)] = "Kits/Set A/part " + std::to_string(part) + ".wav";
    paths[4] = ""; // a part without a sample
    paths[7] = "C:\\Samples\\cb.wav";
    return paths;
}

// Names fill the parts in order from part 0. Parts past the end of the list keep their default
// value, so callers give one name per part.
KitPathSet KitOf(std::initializer_list<const char*> names)
{
    KitPathSet paths;
    std::size_t i = 0;
    for (const char* name : names)
        paths[i++] = name;
    return paths;
}

} // namespace

TEST(KitFile, WritesOneQuotedPathPerPart)
{
    std::string text;
    ASSERT_TRUE(MakeKitText(NamedKit(), text));
    // rfind with start position 0 returns 0 only when the text begins with that text, so this
    // checks that the first two lines are quoted paths in part order.
    EXPECT_EQ(text.rfind("\"Kits/Set A/part 0.wav\"\n\"Kits/Set A/part 1.wav\"\n", 0), 0u);
    // The empty path of part 4 still takes a line of its own, written as a pair of quotes.
    EXPECT_NE(text.find("\n\"\"\n"), std::string::npos);
    // There is exactly one newline per part: no header line and no extra trailing line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kNumParts);
}

TEST(KitFile, RoundTripRestoresTheElevenPaths)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/kit.pcm";
    ASSERT_TRUE(WriteKitFile(path, NamedKit()));
    KitPathSet read;
    ASSERT_TRUE(ReadKitFile(path, read));
    EXPECT_EQ(read, NamedKit());
}

TEST(KitFile, ReadsShortAndIrregularFilesByTheFileRules)
{
    // A 300-byte path is longer than the 255 bytes a slot keeps, so this case checks truncation.
    const std::string longPath(300, 'p');
    const struct
    {
        const char* name;
        std::string text;
        KitPathSet expected;
    } cases[] = {
        { "ten lines: the eleventh part takes the tenth path",
          "\"a\"\n\"b\"\n\"c\"\n\"d\"\n\"e\"\n\"f\"\n\"g\"\n\"h\"\n\"i\"\n\"j\"\n",
          KitOf({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "j" }) },
        { "a line without a quote takes the previous path", "\"a\"\nnot quoted\n\"c\"\r\n",
          KitOf({ "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "c" }) },
        { "a first line without a quote gives an empty path", "junk\n\"b\"\n",
          KitOf({ "", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b" }) },
        { "blank lines are skipped, text after the quote ignored", "\n\n  \"a\" trailing words\n\t\"b\"",
          KitOf({ "a", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b" }) },
        { "a path never closed runs to the end", "\"a\n",
          KitOf({ "a\n", "a\n", "a\n", "a\n", "a\n", "a\n", "a\n", "a\n", "a\n", "a\n", "a\n" }) },
        { "a long path keeps 255 bytes", "\"" + longPath + "\"\n\"b\"\n",
          KitOf({ std::string(255, 'p').c_str(), "b", "b", "b", "b", "b", "b", "b", "b", "b", "b" }) },
        { "a NUL ends a path", std::string("\"ab\0cd\"\n\"e\"\n", 11),
          KitOf({ "ab", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e" }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitPathSet read;
        // With every slot filled with "old", a successful parse is seen to overwrite every part,
        // including parts the text gives no line for.
        read.fill("old");
        ASSERT_TRUE(ParseKitText(c.text, read));
        EXPECT_EQ(read, c.expected);
    }
}

TEST(KitFile, WhatIsNotAKitLeavesThePathsAsTheyWere)
{
    std::string binary;
    // Bytes run through (i*53+3)&0xFF, with any quote byte replaced by 'x', so the junk can never
    // contain a quoted path.
    for (int i = 0; i < 2048; ++i)
        binary += static_cast<char>(((i * 53 + 3) & 0xFF) == '"' ? 'x' : ((i * 53 + 3) & 0xFF));
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "no quoted path", "a.wav\nb.wav\n" },
        { "binary junk", binary },
        { "long unquoted lines", std::string(1 << 20, 'z') + "\n" + std::string(1 << 20, 'y') },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitPathSet paths = NamedKit();
        // A failed parse must return false and leave all earlier paths in place.
        EXPECT_FALSE(ParseKitText(c.text, paths));
        EXPECT_EQ(paths, NamedKit());
    }

    TempFolder folder;
    KitPathSet paths = NamedKit();
    // A missing file fails in the same way and does not clear the set.
    EXPECT_FALSE(ReadKitFile(folder.Path() + "/missing.pcm", paths));
    EXPECT_EQ(paths, NamedKit());
}

TEST(KitFile, APathWithAQuoteIsRefusedWithoutTouchingTheFile)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/kit.pcm";
    KitPathSet paths = NamedKit();
    // A quote inside a path cannot be written between quotes, so the whole write is refused.
    paths[3] = "bad\"name.wav";
    EXPECT_FALSE(WriteKitFile(path, paths));
    // The refusal happens before the file is opened, so not even a partial file exists.
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder that does not exist also makes the write report failure.
    EXPECT_FALSE(WriteKitFile(folder.Path() + "/no/such/folder/kit.pcm", NamedKit()));
}
