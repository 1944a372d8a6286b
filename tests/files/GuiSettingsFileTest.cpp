/*
 * Tests reading and writing the GUI settings file. ParseGuiSettingsText fills a GuiSettings from
 * text, taking only the keys that the GuiSettingsKeys selection allows. MakeGuiIniText writes back
 * only Skin, Background and SKIN_SCALE, and ReadGuiSettingsFile and WriteGuiIniFile add file
 * handling. The file tests check that failed reads change nothing and that a failed write leaves
 * the folder as it was. They also check that read-only files are kept and, on POSIX, that a
 * rewrite keeps the mode and writes through symbolic links. FolderEntries lists the folder to show
 * that no temporary file is left behind.
 */
#include "files/GuiSettingsFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

// Parsing starts from default GuiSettings, so any field the text does not set keeps its default.
GuiSettings Parsed(std::string_view text, GuiSettingsKeys keys = GuiSettingsKeys::All)
{
    GuiSettings settings;
    ParseGuiSettingsText(text, settings, keys);
    return settings;
}

std::string ReadWholeFile(const std::string& path)
{
    // Binary mode keeps CR bytes as written; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/** Every file, folder and link below `folder`, as paths relative to it (links not followed). */
std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> entries;
    // The iterator does not descend into linked folders by default, and generic_string gives "/"
    // separators on every platform, so the expected sets are the same everywhere.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        entries.insert(entry.path().lexically_relative(folder).generic_string());
    return entries;
}

} // namespace

TEST(GuiSettingsFile, ReadsEntriesWithTheirQuirks)
{
    // text and keys are the input; the rest is the expected result. unlitColour is checked
    // separately below.
    struct GuiCase
    {
        const char* name;
        std::string text;
        GuiSettingsKeys keys;
        std::string skin;
        std::string background;
        float scale;
        GuiColour textColour;
        GuiColour litColour;
    };
    const GuiColour text = kDefaultTextColour;
    const GuiColour lit = kDefaultLitColour;
    const auto all = GuiSettingsKeys::All;
    const auto skinKeys = GuiSettingsKeys::SkinAndColours;
    // 79 characters is the longest value taken; the 80-character row shows a longer value is
    // skipped while the rest of the text is still read.
    const std::string value79(79, 'v');
    const std::string value80(80, 'v');

    // Rows show entries need not start a line, as with TextColorA after TextColorB. A key glued to
    // "=" matches nothing. A comment counts only where an entry starts. An unquoted value yields
    // the previous quoted text, or empty if there is none, and its word is then read as the next
    // key. Scales above the limit clamp to 4, and non-numbers leave the scale alone. The last row
    // gives the string an explicit length of 22 so the zero byte and everything after it stay in
    // the text.
    const GuiCase cases[] = {
        { "empty", "", all, kDefaultSkinFileName, "", 1.0f, text, lit },
        { "the three written keys", "Skin = \"Other.skn\"\nBackground = \"wood\"\nSKIN_SCALE = 1.250000\n", all,
          "Other.skn", "wood", 1.25f, text, lit },
        { "only a scale leaves the skin and background", "SKIN_SCALE = 1.25\n", all, kDefaultSkinFileName, "", 1.25f,
          text, lit },
        { "colours, tabs and CRLF",
          "TextColorR\t=\t1\r\nTextColorG = 2\r\nTextColorB =3 TextColorA = 4\nLitColorR = 9\nUnlitColorA = 7\n",
          all,
          kDefaultSkinFileName,
          "",
          1.0f,
          { 1, 2, 3, 4 },
          { 9, 255, 255, 255 } },
        { "unknown keys pass without effect", "Volume = 11\nSkin = \"x.skn\"\nColour = red\nSKIN_SCALE = 2\n", all,
          "x.skn", "", 2.0f, text, lit },
        { "an unquoted value takes the previous quoted text; the word is read as a key",
          "Background = \"bg\"\nSkin = Foo.skn\nSKIN_SCALE = 3\n", all, "bg", "bg", 3.0f, text, lit },
        { "an unquoted first value is empty", "Skin = Foo.skn\nBackground = \"b\"\n", all, "", "b", 1.0f, text, lit },
        { "comments only where an entry starts", "; Skin = \"a.skn\"\n  ;SKIN_SCALE = 2\nSkin = \"b.skn\" ; note\n",
          all, "b.skn", "", 1.0f, text, lit },
        { "a key with = attached matches nothing", "Skin=\"x.skn\"\nSKIN_SCALE= 2\n", all, kDefaultSkinFileName, "",
          1.0f, text, lit },
        { "the scale is clamped", "SKIN_SCALE = 100\n", all, kDefaultSkinFileName, "", 4.0f, text, lit },
        { "a scale that is no number changes nothing", "SKIN_SCALE = big\nSKIN_SCALE = nan\n", all,
          kDefaultSkinFileName, "", 1.0f, text, lit },
        { "a quoted text runs across lines", "Skin = \"two\nlines\"\n", all, "two\nlines", "", 1.0f, text, lit },
        { "an unclosed quote runs to the end", "Skin = \"open", all, "open", "", 1.0f, text, lit },
        { "79 characters are taken", "Skin = \"" + value79 + "\"", all, value79, "", 1.0f, text, lit },
        { "80 characters are read and ignored", "Skin = \"" + value80 + "\"\nSKIN_SCALE = 2", all, kDefaultSkinFileName,
          "", 2.0f, text, lit },
        { "skin settings take Skin and colours only",
          "Skin = \"y.skn\"\nBackground = \"b\"\nSKIN_SCALE = 2\nTextColorR = 5\n",
          skinKeys,
          "y.skn",
          "",
          1.0f,
          { 5, 255, 0, 255 },
          lit },
        { "element lines of a skin pass as unknown keys",
          "BACKGROUND \"bg.png\" , 0,0,760,897\nKNOB \"k.png\" , 1,2,3,4,0\nTextColorG = 6\n",
          skinKeys,
          kDefaultSkinFileName,
          "",
          1.0f,
          { 255, 6, 0, 255 },
          lit },
        { "a zero byte is part of a key", std::string("Sk\0in = \"a\"\nSkin = \"b\"", 22), all, "b", "", 1.0f, text,
          lit },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GuiSettings settings = Parsed(c.text, c.keys);
        EXPECT_EQ(settings.skinFileName, c.skin);
        EXPECT_EQ(settings.backgroundText, c.background);
        EXPECT_FLOAT_EQ(settings.skinScale, c.scale);
        EXPECT_EQ(settings.textColour, c.textColour);
        EXPECT_EQ(settings.litColour, c.litColour);
        // Only the colours row sets an unlit channel (UnlitColorA = 7), so its expected unlit
        // colour is spelled out here.
        const GuiColour unlit =
            c.name == std::string("colours, tabs and CRLF") ? GuiColour { 140, 140, 140, 7 } : kDefaultUnlitColour;
        EXPECT_EQ(settings.unlitColour, unlit);
    }
}

TEST(GuiSettingsFile, WritesThreeLinesAndReadsThemBack)
{
    GuiSettings settings;
    // Default settings give three lines, with the scale written to six decimal places.
    EXPECT_EQ(MakeGuiIniText(settings), "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 1.000000\n");

    settings.skinFileName = "My Skin.skn";
    settings.backgroundText = "dark wood";
    settings.skinScale = 1.25f;
    // A colour is changed to show that no colour reaches the written text.
    settings.textColour = { 1, 2, 3, 4 };
    EXPECT_EQ(MakeGuiIniText(settings), "Skin = \"My Skin.skn\"\nBackground = \"dark wood\"\nSKIN_SCALE = 1.250000\n");

    const GuiSettings back = Parsed(MakeGuiIniText(settings));
    EXPECT_EQ(back.skinFileName, settings.skinFileName);
    EXPECT_EQ(back.backgroundText, settings.backgroundText);
    EXPECT_FLOAT_EQ(back.skinScale, settings.skinScale);
    EXPECT_EQ(back.textColour, kDefaultTextColour); // colours are never written

    // A text that could not be read back is written empty.
    settings.skinFileName = "bad\"name.skn";
    // The result is an empty name rather than the default skin, so an empty quoted value is still
    // read as a value.
    EXPECT_EQ(Parsed(MakeGuiIniText(settings)).skinFileName, "");
}

TEST(GuiSettingsFile, ColourKeysAreGoneAfterTheFirstWrite)
{
    TempFolder folder;
    // The colour keys and the unknown key are read from this file but are absent after the
    // rewrite.
    const std::string path = folder.Write("Gui.ini", "Skin = \"Coal-Medium.skn\"\nTextColorR = 10\nLitColorB = 20\n"
                                                     "Mystery = 1\nSKIN_SCALE = 0.5\n");
    GuiSettings settings;
    ASSERT_TRUE(ReadGuiSettingsFile(path, settings, GuiSettingsKeys::All));
    EXPECT_EQ(settings.textColour.red, 10);
    EXPECT_FLOAT_EQ(settings.skinScale, 0.5f);

    ASSERT_TRUE(WriteGuiIniFile(path, settings));
    EXPECT_EQ(ReadWholeFile(path), "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 0.500000\n");

    GuiSettings fresh;
    ASSERT_TRUE(ReadGuiSettingsFile(path, fresh, GuiSettingsKeys::All));
    EXPECT_EQ(fresh.textColour, kDefaultTextColour);
    EXPECT_EQ(fresh.litColour, kDefaultLitColour);
    EXPECT_FLOAT_EQ(fresh.skinScale, 0.5f);
}

TEST(GuiSettingsFile, FailuresChangeNothing)
{
    TempFolder folder;
    GuiSettings settings;
    settings.skinScale = 2.0f;
    // This copy is compared after both failed reads.
    const GuiSettings before = settings;

    EXPECT_FALSE(ReadGuiSettingsFile(folder.Path() + "/missing.ini", settings, GuiSettingsKeys::All));
    EXPECT_FALSE(ReadGuiSettingsFile(folder.Path(), settings, GuiSettingsKeys::All)); // a folder
    EXPECT_EQ(settings, before);

    // A missing folder is not created; the write just fails.
    EXPECT_FALSE(WriteGuiIniFile(folder.Path() + "/no/such/folder/Gui.ini", settings));

    // A write that cannot replace the file (here a folder of that name) leaves no stray file.
    folder.Write("Gui.ini/keep", "x");
    EXPECT_FALSE(WriteGuiIniFile(folder.Path() + "/Gui.ini", settings));
    EXPECT_EQ(FolderEntries(folder.Path()), (std::set<std::string> { "Gui.ini", "Gui.ini/keep" }));
}

TEST(GuiSettingsFile, AFileTheUserMadeReadOnlyIsLeftAsItIs)
{
    namespace fs = std::filesystem;
    // Read for everyone without write; kWritable adds only the owner's write bit.
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kWritable = kReadOnly | fs::perms::owner_write;
    const std::string handMade = "Skin = \"Mine.skn\"\nTextColorR = 10\n";
    GuiSettings settings;
    settings.skinScale = 2.0f;

    struct Case
    {
        fs::perms mode;
        bool replaced;
    };
    // Both read-only modes must make the write fail and leave content and mode unchanged; the
    // owner-writable mode must be replaced.
    for (const Case& c : { Case { kReadOnly, false }, Case { fs::perms::owner_read, false }, Case { kWritable, true } })
    {
        // The mode is printed in octal, so kReadOnly shows as 444.
        SCOPED_TRACE(::testing::Message() << "mode " << std::oct << static_cast<int>(c.mode));
        TempFolder folder;
        const std::string path = folder.Write("Gui.ini", handMade);
        fs::permissions(path, c.mode);
        const fs::perms before = fs::status(path).permissions();

        EXPECT_EQ(WriteGuiIniFile(path, settings), c.replaced);
        EXPECT_EQ(ReadWholeFile(path), c.replaced ? MakeGuiIniText(settings) : handMade);
        if (!c.replaced) // the mode, which a new file renamed over the old one would not keep
            EXPECT_EQ(fs::status(path).permissions(), before);
        EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string> { "Gui.ini" });

        fs::permissions(path, kWritable); // so the folder can go on every platform
    }
}

#if !defined(_WIN32)
// Permission bits and symbolic links as POSIX has them (MinGW's std::filesystem makes no links).
TEST(GuiSettingsFile, ARewriteKeepsTheModeAndWritesThroughSymbolicLinks)
{
    namespace fs = std::filesystem;
    const std::string handMade = "Skin = \"Mine.skn\"\nTextColorR = 10\n";
    GuiSettings settings;
    settings.skinScale = 2.0f;
    const std::string written = MakeGuiIniText(settings);

    struct Link
    {
        std::string path;
        std::string target; // a leading "@" stands for the folder
    };
    struct Case
    {
        const char* name;
        mode_t processUmask;
        std::vector<Link> links; // "Gui.ini" first, when it is a link
        std::string file;        // the file the links end at
        int mode;                // its mode before the write; 0: it does not exist
        bool replaced;
    };
    // Rows show an existing file keeps its mode even under a umask that would forbid it, as 0640
    // under 077 does. A dangling link creates its target with the default mode. A read-only target
    // refuses the write, and a loop of links fails.
    const Case cases[] = {
        { "0600", 022, {}, "Gui.ini", 0600, true },
        { "0640 under a umask that forbids it", 077, {}, "Gui.ini", 0640, true },
        { "0664", 022, {}, "Gui.ini", 0664, true },
        { "a new file has the default mode", 027, {}, "Gui.ini", 0, true },
        { "an absolute link", 022, { { "Gui.ini", "@/b/Target.ini" } }, "b/Target.ini", 0640, true },
        { "a relative link", 077, { { "Gui.ini", "b/Target.ini" } }, "b/Target.ini", 0664, true },
        { "a chain, each relative to its own folder",
          022,
          { { "Gui.ini", "a/Next.ini" }, { "a/Next.ini", "../b/Last.ini" }, { "b/Last.ini", "@/b/Target.ini" } },
          "b/Target.ini",
          0600,
          true },
        { "a dangling link creates its target", 022, { { "Gui.ini", "b/New.ini" } }, "b/New.ini", 0, true },
        { "a link to a read-only file", 022, { { "Gui.ini", "b/Target.ini" } }, "b/Target.ini", 0444, false },
        { "a loop of links", 022, { { "Gui.ini", "a/Loop.ini" }, { "a/Loop.ini", "../Gui.ini" } }, "", 0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directories(folder.Path() + "/a");
        fs::create_directories(folder.Path() + "/b");
        const std::string path = folder.Path() + "/Gui.ini";
        const std::string file = folder.Path() + "/" + c.file;
        for (const Link& link : c.links)
            fs::create_symlink(link.target[0] == '@' ? folder.Path() + link.target.substr(1) : link.target,
                               folder.Path() + "/" + link.path);
        if (c.mode != 0)
        {
            folder.Write(c.file, handMade);
            fs::permissions(file, static_cast<fs::perms>(c.mode));
        }
        const std::set<std::string> entriesBefore = FolderEntries(folder.Path());

        // The row's umask is set before creating the probe file so defaultMode reflects it; umask
        // is process-wide, so it is restored right after the write.
        const mode_t previousUmask = umask(c.processUmask);
        // What a file created now gets: the mode a file that did not exist is created with.
        const std::string fresh = folder.Path() + "/fresh";
        // The temporary stream is closed at the end of the statement, so the file exists before
        // its status is read.
        std::ofstream(fresh).put('x');
        const fs::perms defaultMode = fs::status(fresh).permissions();
        fs::remove(fresh);
        const bool result = WriteGuiIniFile(path, settings);
        umask(previousUmask);

        EXPECT_EQ(result, c.replaced);
        for (const Link& link : c.links)
        {
            const std::string at = folder.Path() + "/" + link.path;
            // The write must go through each link, not replace it with a regular file.
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at))) << link.path << " is no link any more";
        }
        if (!c.file.empty())
        {
            EXPECT_EQ(ReadWholeFile(file), c.replaced ? written : handMade);
            // Reading through Gui.ini must reach the same content as the file the links end at.
            EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(file));
            const fs::perms expected = c.mode != 0 ? static_cast<fs::perms>(c.mode) : defaultMode;
            EXPECT_EQ(fs::status(file).permissions(), expected)
                << std::oct << static_cast<int>(fs::status(file).permissions()) << " instead of "
                << static_cast<int>(expected);
        }
        // For a loop c.file is empty, and the Gui.ini inserted is already listed, so the set must
        // stay unchanged.
        std::set<std::string> entriesAfter = entriesBefore;
        entriesAfter.insert(c.file.empty() ? "Gui.ini" : c.file); // no temporary left behind
        EXPECT_EQ(FolderEntries(folder.Path()), entriesAfter);

        // Owner permissions are restored so a 0444 file can be removed along with the folder.
        if (c.mode != 0)
            fs::permissions(file, fs::perms::owner_all);
    }
}
#endif
