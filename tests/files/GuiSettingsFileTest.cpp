#include "files/GuiSettingsFile.h"

#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace vantrix;
using vantrix::testing::TempFolder;

namespace
{

GuiSettings Parsed(std::string_view text, GuiSettingsKeys keys = GuiSettingsKeys::All)
{
    GuiSettings settings;
    ParseGuiSettingsText(text, settings, keys);
    return settings;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(GuiSettingsFile, ReadsEntriesWithTheirQuirks)
{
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
    const std::string value79(79, 'v');
    const std::string value80(80, 'v');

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
        const GuiColour unlit =
            c.name == std::string("colours, tabs and CRLF") ? GuiColour { 140, 140, 140, 7 } : kDefaultUnlitColour;
        EXPECT_EQ(settings.unlitColour, unlit);
    }
}

TEST(GuiSettingsFile, WritesThreeLinesAndReadsThemBack)
{
    GuiSettings settings;
    EXPECT_EQ(MakeGuiIniText(settings), "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 1.000000\n");

    settings.skinFileName = "My Skin.skn";
    settings.backgroundText = "dark wood";
    settings.skinScale = 1.25f;
    settings.textColour = { 1, 2, 3, 4 };
    EXPECT_EQ(MakeGuiIniText(settings), "Skin = \"My Skin.skn\"\nBackground = \"dark wood\"\nSKIN_SCALE = 1.250000\n");

    const GuiSettings back = Parsed(MakeGuiIniText(settings));
    EXPECT_EQ(back.skinFileName, settings.skinFileName);
    EXPECT_EQ(back.backgroundText, settings.backgroundText);
    EXPECT_FLOAT_EQ(back.skinScale, settings.skinScale);
    EXPECT_EQ(back.textColour, kDefaultTextColour); // colours are never written

    // A text that could not be read back is written empty.
    settings.skinFileName = "bad\"name.skn";
    EXPECT_EQ(Parsed(MakeGuiIniText(settings)).skinFileName, "");
}

TEST(GuiSettingsFile, ColourKeysAreGoneAfterTheFirstWrite)
{
    TempFolder folder;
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
    const GuiSettings before = settings;

    EXPECT_FALSE(ReadGuiSettingsFile(folder.Path() + "/missing.ini", settings, GuiSettingsKeys::All));
    EXPECT_FALSE(ReadGuiSettingsFile(folder.Path(), settings, GuiSettingsKeys::All)); // a folder
    EXPECT_EQ(settings, before);

    EXPECT_FALSE(WriteGuiIniFile(folder.Path() + "/no/such/folder/Gui.ini", settings));

    // A write that cannot replace the file (here a folder of that name) leaves no stray file.
    folder.Write("Gui.ini/keep", "x");
    EXPECT_FALSE(WriteGuiIniFile(folder.Path() + "/Gui.ini", settings));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/Gui.ini.new"));
}

TEST(GuiSettingsFile, AFileTheUserMadeReadOnlyIsLeftAsItIs)
{
    namespace fs = std::filesystem;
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
    for (const Case& c : { Case { kReadOnly, false }, Case { fs::perms::owner_read, false }, Case { kWritable, true } })
    {
        SCOPED_TRACE(::testing::Message() << "mode " << std::oct << static_cast<int>(c.mode));
        TempFolder folder;
        const std::string path = folder.Write("Gui.ini", handMade);
        fs::permissions(path, c.mode);
        const fs::perms before = fs::status(path).permissions();

        EXPECT_EQ(WriteGuiIniFile(path, settings), c.replaced);
        EXPECT_EQ(ReadWholeFile(path), c.replaced ? MakeGuiIniText(settings) : handMade);
        if (!c.replaced) // the mode, which a new file renamed over the old one would not keep
            EXPECT_EQ(fs::status(path).permissions(), before);
        EXPECT_FALSE(fs::exists(path + ".new"));

        fs::permissions(path, kWritable); // so the folder can go on every platform
    }
}
