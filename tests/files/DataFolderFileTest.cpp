/*
 * Checks the two data-folder helpers against tables of inputs. MakeDataFolderRelativePath turns a
 * name the user gives into a normalized path with forward slashes, or refuses it.
 * FindDataFolderFile resolves a name below a data folder to a regular file on disk, falling back
 * to a match that ignores case. The second test writes files into a scratch TempFolder and
 * compares the paths returned.
 */
#include "files/DataFolderFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

TEST(DataFolderFile, NamesStayInsideTheDataFolder)
{
    // One row: the name to check, and the path expected, or nullopt when the name must be refused.
    struct PathCase
    {
        std::string name;
        std::optional<std::string> relative;
    };
    // Accepted rows show backslashes becoming slashes and empty and "." segments dropped, while
    // ".." inside a segment name is kept. Refused rows cover empty names, absolute, UNC and drive
    // paths, control characters, and any ".." segment, even one that would stay inside the folder.
    const PathCase cases[] = {
        { "knob.png", "knob.png" },
        { "Coal-Medium/knob.png", "Coal-Medium/knob.png" },
        { "Coal-Medium\\knob.png", "Coal-Medium/knob.png" },
        { "a//b/./c.png", "a/b/c.png" },
        { "./a.png", "a.png" },
        { "dots..in..name.png", "dots..in..name.png" },
        { "", std::nullopt },
        { ".", std::nullopt },
        { "/etc/passwd", std::nullopt },
        { "\\\\server\\share\\a.png", std::nullopt },
        { "C:\\skins\\a.png", std::nullopt },
        { "c:a.png", std::nullopt },
        { "..", std::nullopt },
        { "../Gui.ini", std::nullopt },
        { "skins/../../secret.png", std::nullopt },
        { "skins\\..\\a.png", std::nullopt },
        { "line\nfeed.png", std::nullopt },
        { std::string("zero\0byte.png", 13), std::nullopt },
    };
    for (const auto& c : cases)
    {
        // All rows share one EXPECT, so the trace labels each failure with its name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeDataFolderRelativePath(c.name), c.relative);
    }
}

TEST(DataFolderFile, FindsTheExactFileThenOneSpelledInAnotherCase)
{
    TempFolder folder;
    const std::string data = folder.Path() + "/";
    const std::string exact = folder.Write("Coal/knob.png", "k");
    const std::string mixed = folder.Write("Skins/Wood/Big Knob.PNG", "w");
    folder.Write("outside.png", "o");
    // dir.png is a folder holding a file, so looking up "Skins/dir.png" matches a name but not a
    // regular file.
    folder.Write("Skins/dir.png/inner", "d");

    // The file found is the one on disk; on a file system that ignores case (Windows) the name as
    // given already reaches it, and the path may keep that spelling.
    const auto expectFile = [](const std::optional<std::string>& found, const std::string& file) {
        ASSERT_TRUE(found.has_value()) << file;
#if defined(_WIN32)
        EXPECT_TRUE(std::filesystem::equivalent(*found, file)) << *found << " is not " << file;
#else
        EXPECT_EQ(*found, file);
#endif
    };
    expectFile(FindDataFolderFile(data, "Coal/knob.png"), exact);
    // The expected path is data plus the slash spelling, because the backslash in the name is
    // turned into a slash.
    expectFile(FindDataFolderFile(data, "Coal\\knob.png"), data + "Coal/knob.png");
    // Every segment differs in case from the file on disk, so only the fallback that ignores case
    // can find it.
    expectFile(FindDataFolderFile(data, "skins\\wood\\big knob.png"), mixed);
    expectFile(FindDataFolderFile(data, "SKINS/WOOD/BIG KNOB.png"), mixed);

    EXPECT_EQ(FindDataFolderFile(data, "Coal/missing.png"), std::nullopt);
    EXPECT_EQ(FindDataFolderFile(data, "Skins/dir.png"), std::nullopt); // a folder is no picture
    EXPECT_EQ(FindDataFolderFile(data, "Coal"), std::nullopt);
    // A ".." that leaves the given data folder is refused, even though outside.png exists one
    // level up.
    EXPECT_EQ(FindDataFolderFile(data + "Coal/", "../outside.png"), std::nullopt);
    EXPECT_EQ(FindDataFolderFile(data, data + "outside.png"), std::nullopt); // absolute
    EXPECT_EQ(FindDataFolderFile("", "outside.png"), std::nullopt);
}
