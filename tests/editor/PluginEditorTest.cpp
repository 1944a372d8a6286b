// The editor on a real processor: which skin it takes, its size, "Gui.ini", the pictures it
// accepts, and every control of the default skin.

#include "editor/PluginEditor.h"
#include "editor/CBitmapButton.h"
#include "editor/CBitmapRocker.h"
#include "editor/CHorizontalSwitch.h"
#include "editor/CIlluButton.h"
#include "editor/CMovieBitmap.h"
#include "editor/CScrollDigits.h"
#include "editor/SkinSettings.h"
#include "files/ControlParameterMap.h"
#include "files/PictureHeader.h"
#include "files/SkinFile.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/HandMadePng.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** A fresh data folder, fresh process-wide skin settings and a processor on that folder. */
class EditorTest : public ::testing::Test
{
protected:
    // Each test gets default skin settings, because ProcessSkinSettings() is one object shared by
    // the whole process. Without this reset, a skin name or scale read by one test's editor would
    // still be set when the next test opens its editor.
    void SetUp() override { ProcessSkinSettings() = SkinSettings {}; }

    // Creates the processor only on first use, so a test can build its own processor and change
    // its fields before the first editor opens. Later calls reuse that processor. Each call
    // returns a new editor, and the Gui.ini checks below run only after that editor is destroyed.
    std::unique_ptr<PluginEditor> OpenEditor()
    {
        if (processor == nullptr)
            processor = std::make_unique<PluginProcessor>();
        return std::make_unique<PluginEditor>(*processor);
    }

    // Finds a child of the skin panel by component ID and casts it to CBitmapSlider. The result is
    // null when no child has that ID or when the child is of another class, so callers assert
    // non-null before using it.
    CBitmapSlider* Widget(PluginEditor& editor, const juce::String& id)
    {
        return dynamic_cast<CBitmapSlider*>(editor.GetSkinPanel()->findChildWithID(id));
    }

    // The folder where each test writes its skins, pictures and "Gui.ini" before opening an
    // editor.
    TempDataFolder data;
    // Null until OpenEditor runs or a test creates the processor itself.
    std::unique_ptr<PluginProcessor> processor;
};

/** A small skin of our own for the data folder: a background of the given size and colour. */
std::string SmallSkin(int width, int height, const std::string& extra = {})
{
    // Builds a single BACKGROUND element that takes the given size at 0,0, followed by the extra
    // lines exactly as given. For example, SmallSkin(300, 200) yields "BACKGROUND \"mine/bg.png\"
    // , 0,0,300,200\n". The caller must write mine/bg.png itself.
    return "BACKGROUND \"mine/bg.png\" , 0,0," + std::to_string(width) + "," + std::to_string(height) + "\n" + extra;
}

juce::Image FlatPicture(int width, int height, juce::Colour colour)
{
    // The picture is RGB, with no alpha, and is cleared to one colour over its whole bounds. A
    // test can therefore compare any pixel with the exact ARGB value, such as 0xff336699.
    juce::Image picture(juce::Image::RGB, width, height, true);
    picture.clear(picture.getBounds(), colour);
    return picture;
}

} // namespace

TEST_F(EditorTest, TheDefaultSkinGivesTheEditorItsBackgroundSize)
{
    // The processor is built here so that its stored size can be zeroed first. The editor must
    // then take its size from the skin's background and write that size back into uiWidth and
    // uiHeight, as checked below.
    processor = std::make_unique<PluginProcessor>();
    processor->uiWidth = 0;
    processor->uiHeight = 0;
    auto editor = OpenEditor();

    // GetBackground returns a pointer, so it must be non-null and valid before its size is
    // compared with the editor's.
    const juce::Image* background = editor->GetSkinPanel()->GetBackground();
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->isValid());
    EXPECT_EQ(editor->getWidth(), background->getWidth());
    EXPECT_EQ(editor->getHeight(), background->getHeight());
    EXPECT_EQ(editor->GetSkinPanel()->getBounds(), editor->getLocalBounds());
    EXPECT_EQ(processor->uiWidth, editor->getWidth());
    EXPECT_EQ(processor->uiHeight, editor->getHeight());
    EXPECT_EQ(ProcessSkinSettings().skinFileName, "Coal-Medium.skn");
    EXPECT_EQ(ProcessSkinSettings().skinDisplayName, "Coal-Medium");

    // The skin's LCD colour, read from the skin file after "Gui.ini".
    EXPECT_EQ(editor->GetTextColour(), (GuiColour { 243, 170, 60, 255 }));

    // What the editor shows where no widget lies is the background, pixel for pixel.
    const auto lcd = editor->GetLcdLineBounds();
    // The probe point below comes from the LCD line, so the default skin must report one.
    ASSERT_TRUE(lcd.has_value());
    // The snapshot is taken at scale 1.0 so that its pixel coordinates match the background's one
    // to one.
    const juce::Image shown = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    // The probe is 6 pixels left of and 6 below the LCD line's bottom-left corner. The test takes
    // this as a spot that no widget covers.
    const juce::Point<int> probe = lcd->getBottomLeft().translated(-6, 6);
    EXPECT_EQ(shown.getPixelAt(probe.x, probe.y).getARGB(), background->getPixelAt(probe.x, probe.y).getARGB());
    // So is the top-left corner: the invisible "Menu" button over it lets the skin's mark show.
    int differing = 0;
    // Every pixel of the kMenuButtonSize square in the corner must match the background. A count
    // of zero means the invisible button paints nothing of its own.
    for (int y = 0; y < PluginEditor::kMenuButtonSize; ++y)
        for (int x = 0; x < PluginEditor::kMenuButtonSize; ++x)
            differing += shown.getPixelAt(x, y) != background->getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // The mark there says what the button does: a speaker struck out in the mutes' red.
    int struckOut = 0;
    for (int y = 0; y < PluginEditor::kMenuButtonSize; ++y)
        for (int x = 0; x < PluginEditor::kMenuButtonSize; ++x)
        {
            const juce::Colour c = shown.getPixelAt(x, y);
            // A pixel counts as red when its red is above 180, its green is strictly between 60
            // and 130, and its blue is below 100. For example, (200, 90, 40) counts but (200, 200,
            // 40) does not. At least 20 such pixels are required.
            struckOut += c.getRed() > 180 && c.getGreen() > 60 && c.getGreen() < 130 && c.getBlue() < 100 ? 1 : 0;
        }
    EXPECT_GE(struckOut, 20) << "no red strike-out mark in the mute-all corner";

    // After an editor has opened, the process-wide default look-and-feel must give popup menus
    // this background.
    EXPECT_EQ(juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::PopupMenu::backgroundColourId),
              juce::Colour(0xf0202020));
}

TEST_F(EditorTest, ClosingWritesGuiIniWithItsThreeKeys)
{
    // The starting file has colour keys and an unknown key. On closing, the file must keep only
    // Skin, Background and SKIN_SCALE, with every other key dropped.
    data.Write("Gui.ini", "Skin = \"Coal-Medium.skn\"\nTextColorR = 12\nLitColorG = 7\nWhatever = 3\n");
    {
        // The editor is destroyed at the closing brace, and that is when "Gui.ini" gets written.
        auto editor = OpenEditor();
    }
    EXPECT_EQ(data.Read("Gui.ini"), "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 1.000000\n");
}

TEST_F(EditorTest, ClosingLeavesAGuiIniTheUserMadeReadOnlyAsItIs)
{
    namespace fs = std::filesystem;
    const std::string handMade = "Skin = \"Coal-Medium.skn\"\nTextColorR = 12\nSKIN_SCALE = 1.25\n";
    const std::string path = data.Write("Gui.ini", handMade);
    // The file is readable by everyone but writable by no one. Opening still reads its scale,
    // while closing must leave both its text and its mode as they were.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The mode is captured after the change so that the final check proves the editor altered
    // nothing.
    const fs::perms mode = fs::status(path).permissions();
    {
        auto editor = OpenEditor();
        EXPECT_FLOAT_EQ(ProcessSkinSettings().skinScale, 1.25f); // read as ever
    }
    EXPECT_EQ(data.Read("Gui.ini"), handMade);
    EXPECT_EQ(fs::status(path).permissions(), mode);
}

TEST_F(EditorTest, ClosingKeepsTheModeOfGuiIniAndWritesThroughALink)
{
    namespace fs = std::filesystem;
    const std::string path = data.Write("Gui.ini", "SKIN_SCALE = 1.25\n");
    // The owner can write this file, so closing rewrites its text. Its mode must still end exactly
    // as set here, not as a default mode for new files.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        auto editor = OpenEditor();
    }
    // The scale read as 1.25 is written back with six decimals, 1.250000.
    EXPECT_EQ(data.Read("Gui.ini"), "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 1.250000\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // "Gui.ini" as a link to a file elsewhere in the data folder: that file gets the settings.
    ProcessSkinSettings() = SkinSettings {};
    // The target lies in a subfolder of the data folder, so the link stays inside it.
    const std::string target = data.Write("settings/Gui-shared.ini", "SKIN_SCALE = 1.5\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(path);
    // A relative link target is resolved from the link's own folder, here the data folder, so it
    // points to settings/Gui-shared.ini.
    fs::create_symlink("settings/Gui-shared.ini", path);
    {
        auto editor = OpenEditor();
        EXPECT_FLOAT_EQ(ProcessSkinSettings().skinScale, 1.5f);
    }
    // The link must still be a link, meaning the settings were written through it instead of a
    // plain file taking its place. The target's own mode must be kept as well.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_EQ(data.Read("settings/Gui-shared.ini"),
              "Skin = \"Coal-Medium.skn\"\nBackground = \"\"\nSKIN_SCALE = 1.500000\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(EditorTest, AMissingSkinGivesABlackWindowOf600By600)
{
    // The chosen skin exists, but its own settings point at a skin that does not.
    data.Write("Gui.ini", "Skin = \"Redirect.skn\"\n");
    // The skin chosen in "Gui.ini" holds only a Skin key that names Gone.skn, which is never
    // written, so the skin that finally applies is missing.
    data.Write("Redirect.skn", "Skin = \"Gone.skn\"\n");
    {
        auto editor = OpenEditor();
        // With no skin, the editor must fall back to 600 by 600 pixels with no widgets and report
        // that size to the processor.
        EXPECT_EQ(editor->getWidth(), 600);
        EXPECT_EQ(editor->getHeight(), 600);
        EXPECT_TRUE(editor->GetSkinPanel()->GetWidgets().empty());
        EXPECT_EQ(processor->uiWidth, 600);
        const juce::Image shown = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        // The test samples every 37th pixel in each direction, from 0 to 592, which gives 17 by 17
        // points, each of which must be opaque black.
        for (int y = 0; y < 600; y += 37)
            for (int x = 0; x < 600; x += 37)
                ASSERT_EQ(shown.getPixelAt(x, y).getARGB(), 0xff000000u) << x << "," << y;
    }
    // The saved name is the one that was followed, Gone.skn, not a fallback.
    EXPECT_NE(data.Read("Gui.ini").find("Skin = \"Gone.skn\""), std::string::npos);
}

TEST_F(EditorTest, ASkinNamedInGuiIniThatIsMissingFallsBackToCoalMedium)
{
    // Nope.skn is never written into the data folder.
    data.Write("Gui.ini", "Skin = \"Nope.skn\"\nSKIN_SCALE = 1.0\n");
    {
        auto editor = OpenEditor();
        EXPECT_EQ(ProcessSkinSettings().skinFileName, "Coal-Medium.skn");
        // A width above 600 tells the real default skin apart from the 600-pixel black fallback.
        EXPECT_GT(editor->getWidth(), 600);
        EXPECT_FALSE(editor->GetSkinPanel()->GetWidgets().empty());
    }
    // rfind with position 0 matches only at the start, so this checks that the file begins with
    // the fallback's name.
    EXPECT_EQ(data.Read("Gui.ini").rfind("Skin = \"Coal-Medium.skn\"\n", 0), 0u);

    // Names that would leave the data folder are missing skins too.
    for (const char* name : { "../Coal-Medium.skn", "/etc/passwd", "" })
    {
        // The settings are reset on each pass, so a fallback saved by the previous pass cannot
        // satisfy this pass's check.
        ProcessSkinSettings() = SkinSettings {};
        // The names are a parent-relative path, an absolute path and an empty string. Each must
        // count as missing and fall back to Coal-Medium.skn.
        data.Write("Gui.ini", std::string("Skin = \"") + name + "\"\n");
        auto editor = OpenEditor();
        EXPECT_EQ(ProcessSkinSettings().skinFileName, "Coal-Medium.skn") << name;
    }
}

TEST_F(EditorTest, ASkinInTheDataFolderTakesPrecedenceAndMayBeReadOnly)
{
    // A Coal-Medium.skn in the data folder is used in place of the default skin of the same name.
    data.WritePicture("mine/bg.png", FlatPicture(300, 200, juce::Colour(0xff336699)));
    const std::string skin = data.Write("Coal-Medium.skn", SmallSkin(300, 200, "TextColorB = 99\n"));
    // The skin file is made read-only to show that read access is enough to load it.
    std::filesystem::permissions(skin, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                           | std::filesystem::perms::others_read);
    // "Gui.ini" sets blue to 5, but the skin's TextColorB of 99 must win.
    data.Write("Gui.ini", "TextColorB = 5\n");

    auto editor = OpenEditor();
    EXPECT_EQ(editor->getWidth(), 300);
    EXPECT_EQ(editor->getHeight(), 200);
    EXPECT_EQ(editor->GetTextColour().blue, 99); // the skin's colours come after "Gui.ini"'s
    const juce::Image shown = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(shown.getPixelAt(150, 100).getARGB(), 0xff336699u);
    // This small skin has no LCD line element, so the editor reports none.
    EXPECT_FALSE(editor->GetLcdLineBounds().has_value());
}

TEST_F(EditorTest, TheScaleOfGuiIniScalesTheBackgroundAndEveryWidget)
{
    // Holds each widget's bounds at scale 1, keyed by name and taken from a first editor.
    std::map<juce::String, juce::Rectangle<int>> plain;
    int plainWidth = 0;
    {
        auto editor = OpenEditor();
        plainWidth = editor->getWidth();
        for (const auto& widget : editor->GetSkinPanel()->GetWidgets())
            plain[widget->getName()] = widget->getBounds();
    }

    // The reset makes the second editor read its scale from "Gui.ini" instead of keeping the first
    // editor's value.
    ProcessSkinSettings() = SkinSettings {};
    data.Write("Gui.ini", "SKIN_SCALE = 1.25\n");
    auto editor = OpenEditor();
    // Scaling multiplies in float and truncates when cast to int. For example, a width of 901
    // gives 1126.25, which becomes 1126.
    EXPECT_EQ(editor->getWidth(), static_cast<int>(static_cast<float>(plainWidth) * 1.25f));
    EXPECT_EQ(ProcessSkinSettings().skinFileName, "Coal-Medium.skn");
    const auto scaled = [](int v) { return static_cast<int>(static_cast<float>(v) * 1.25f); };
    for (const auto& widget : editor->GetSkinPanel()->GetWidgets())
    {
        // at() throws for a name that the first editor did not have, so both editors must build
        // widgets with the same names.
        const juce::Rectangle<int> before = plain.at(widget->getName());
        EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(scaled(before.getX()), scaled(before.getY()),
                                                            scaled(before.getWidth()), scaled(before.getHeight())))
            << widget->getName();
    }
    // Resetting the pointer destroys the editor, which writes "Gui.ini" before the file is read.
    editor.reset();
    EXPECT_NE(data.Read("Gui.ini").find("SKIN_SCALE = 1.250000"), std::string::npos);
}

TEST_F(EditorTest, EveryControlTheEditorNeedsIsInTheDefaultSkin)
{
    auto editor = OpenEditor();
    VTX2Display& panel = *editor->GetSkinPanel();

    // Class and frames by ID.
    struct Expected
    {
        // A pointer is stored because std::type_info cannot be copied.
        const std::type_info* type;
        int frames;
    };
    std::map<std::string, Expected> expected;
    const Expected knob { &typeid(CBitmapSlider), 64 };
    const Expected toggle { &typeid(CBitmapButton), 2 };
    const Expected lamp4 { &typeid(CIlluButton), 4 };
    const Expected lamp2 { &typeid(CIlluButton), 2 };
    const Expected digits { &typeid(CScrollDigits), 10 };
    const Expected rocker { &typeid(CBitmapRocker), 3 };
    // Each ControlParameterMap row expects one widget. A tag containing SWITCH, equal to PCFMODE,
    // or starting with OUTPUTSELECT is a two-frame toggle, so "OUTPUTSELECT3" is a toggle. Every
    // other row is a 64-frame knob.
    for (const ControlParameterEntry& row : ControlParameterMap)
    {
        const std::string tag(row.controlTag);
        const bool isSwitch =
            tag.find("SWITCH") != std::string::npos || tag == "PCFMODE" || tag.rfind("OUTPUTSELECT", 0) == 0;
        expected[tag] = isSwitch ? toggle : knob;
    }
    // Each of the 13 lanes has a four-frame illuminated select button.
    const char* lanes[] = { "AC", "BD", "SD", "LT", "MT", "HT", "RS", "CP", "CB", "CY", "OH", "CH", "PCF" };
    for (const char* lane : lanes)
        expected[std::string(lane) + "SELECT"] = lamp4;
    for (int n = 1; n <= 16; ++n)
    {
        // The number is padded to two digits, so 1 becomes "01" and 16 stays "16".
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        expected["STEPBUTTON" + number] = { &typeid(CIlluButton), 6 };
        expected["STEPLED" + number] = lamp2;
    }
    for (int n = 1; n <= 11; ++n)
    {
        // INSSELECT1 to INSSELECT11 are nine-frame movie bitmaps, each paired with a two-frame
        // FXBUTTON toggle.
        expected["INSSELECT" + std::to_string(n)] = { &typeid(CMovieBitmap), 9 };
        expected["FXBUTTON" + std::to_string(n)] = toggle;
    }
    expected["TEMPOKNOB"] = knob;
    expected["TEMPODIGITS"] = digits;
    expected["TEMPOROCKER"] = rocker;
    expected["PATTERNDIGITS"] = digits;
    expected["PATTERNROCKER"] = rocker;
    expected["STEPSDIGITS"] = digits;
    expected["STEPSROCKER"] = rocker;
    // PRESCALE is a four-frame slider, and it is checked as inverted below.
    expected["PRESCALE"] = { &typeid(CBitmapSlider), 4 };
    expected["SHUFFLEAMOUNT"] = knob;
    expected["FLAMAMOUNT"] = knob;
    expected["SHUFFLEBUTTON"] = lamp4;
    expected["FLAMBUTTON"] = lamp4;
    expected["CLEARBUTTON"] = lamp4;
    expected["STARTSTOPBUTTON"] = lamp4;
    expected["MIDILED"] = lamp2;
    expected["SYNCSWITCH"] = toggle;
    expected["MODESWITCH"] = toggle;
    expected["EDITSTEPS"] = toggle;
    expected["OPTIONMENU"] = lamp2;
    expected["PATTERNMENU"] = lamp2;

    // Assigning to the same key replaces the earlier entry, so the map holds each ID once, in
    // sorted order.
    for (const auto& [id, want] : expected)
    {
        SCOPED_TRACE(id);
        // Every widget is looked up as a CBitmapSlider. Comparing typeid(*widget) then requires
        // the exact dynamic class, not just a class derived from it.
        auto* widget = dynamic_cast<CBitmapSlider*>(panel.findChildWithID(id));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(typeid(*widget), *want.type);
        EXPECT_EQ(widget->GetFrames(), want.frames);
        ASSERT_NE(widget->GetPicture(), nullptr);
        EXPECT_TRUE(widget->GetPicture()->isValid()); // every picture of our skin decodes
        EXPECT_TRUE(widget->isVisible());
    }
    // These three checks cover per-widget settings: blending for a lane select button, inversion
    // for PRESCALE, and two digits for the step count.
    EXPECT_TRUE(dynamic_cast<CIlluButton&>(*panel.findChildWithID("BDSELECT")).IsBlending());
    EXPECT_TRUE(dynamic_cast<CBitmapSlider&>(*panel.findChildWithID("PRESCALE")).IsInverted());
    EXPECT_EQ(dynamic_cast<CScrollDigits&>(*panel.findChildWithID("STEPSDIGITS")).GetDigits(), 2);

    // Nothing else, no kind-2 switch, nothing over the menu corner, no two widgets on each other,
    // everything inside the panel; the LCD line has a place of its own.
    const juce::Rectangle<int> menuCorner(0, 0, PluginEditor::kMenuButtonSize, PluginEditor::kMenuButtonSize);
    const auto& widgets = panel.GetWidgets();
    // Every expected ID was found above, so equal counts leave no room for any extra widget.
    EXPECT_EQ(widgets.size(), expected.size());
    for (std::size_t i = 0; i < widgets.size(); ++i)
    {
        const CBitmapSlider& widget = *widgets[i];
        SCOPED_TRACE(widget.getName());
        // The default skin must contain no CHorizontalSwitch.
        EXPECT_EQ(dynamic_cast<const CHorizontalSwitch*>(&widget), nullptr);
        EXPECT_TRUE(panel.getLocalBounds().contains(widget.getBounds()));
        EXPECT_FALSE(widget.getBounds().intersects(menuCorner));
        EXPECT_FALSE(widget.getBounds().intersects(*editor->GetLcdLineBounds()));
        // Starting at i + 1 checks each pair once, which is n(n-1)/2 overlap tests for n widgets.
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(widget.getBounds().intersects(widgets[j]->getBounds())) << widgets[j]->getName();
    }

    // The editor's own "Menu" button answers the top-left corner, above the panel.
    ASSERT_EQ(editor->GetOwnWidgets().size(), 1u);
    const juce::Component& menu = *editor->GetOwnWidgets().front();
    EXPECT_EQ(menu.getName(), "Menu");
    EXPECT_EQ(menu.getBounds(), menuCorner);
    // JUCE's getComponentAt skips hidden components, so the editor is shown first. The point (10,
    // 10) lies inside the corner and must reach the menu button, not the panel below it.
    editor->setVisible(true);
    EXPECT_EQ(editor->getComponentAt(10, 10), &menu);
}

TEST_F(EditorTest, PicturesStayInsideTheDataFolderAndAreCheckedBeforeDecoding)
{
    const juce::Image flat = FlatPicture(8, 16, juce::Colour(0xff808080));
    data.WritePicture("mine/bg.png", FlatPicture(200, 100, juce::Colours::grey));
    data.WritePicture("pics/knob.png", flat);
    // This picture is written one level above the data folder, where a skin must not reach it.
    data.WritePicture("../outside.png", flat);
    // The header claims 100000 by 100000 pixels and no picture data follows, so it must be refused
    // from the header alone.
    data.Write("pics/huge.png", PngHeaderClaiming(100000, 100000));
    // This picture is one pixel wider than the limit and must be refused. The tall picture,
    // exactly at the limit, must load.
    data.WritePicture("pics/wide.png", FlatPicture(kMaxSkinPictureSide + 1, 1, juce::Colours::grey));
    data.WritePicture("pics/tall.png", FlatPicture(1, kMaxSkinPictureSide, juce::Colours::grey));
    data.Write("pics/many.png", BlackPng(8193, 8192)); // one column more than the most pixels
    // The header is valid but no pixel data follows, so the picture cannot decode.
    data.Write("pics/broken.png", PngHeaderClaiming(8, 16));
    data.Write("pics/notes.txt", "not a picture");
    // CASE uses backslashes and different letter case and must still find pics/knob.png. ABSOLUTE
    // names the same file by its full path and must be refused.
    data.Write("Test.skn", SmallSkin(200, 100,
                                     "CASE \"Pics\\\\KNOB.PNG\" , 0,0,8,8,7\n"
                                     "SLASH \"pics/knob.png\" , 10,0,8,8,7\n"
                                     "UP \"../outside.png\" , 20,0,8,8,7\n"
                                     "ABSOLUTE \""
                                         + data.Path()
                                         + "pics/knob.png\" , 30,0,8,8,7\n"
                                           "HUGE \"pics/huge.png\" , 40,0,8,8,7\n"
                                           "WIDE \"pics/wide.png\" , 50,0,8,8,7\n"
                                           "TALL \"pics/tall.png\" , 90,0,8,8,7\n"
                                           "MANY \"pics/many.png\" , 100,0,8,8,7\n"
                                           "BROKEN \"pics/broken.png\" , 60,0,8,8,7\n"
                                           "TEXT \"pics/notes.txt\" , 70,0,8,8,7\n"
                                           "MISSING \"pics/none.png\" , 80,0,8,8,7\n"));
    data.Write("Gui.ini", "Skin = \"Test.skn\"\n");

    auto editor = OpenEditor();
    EXPECT_EQ(editor->getWidth(), 200);
    // Records for each element whether its picture must load, following the cases written above.
    const std::map<std::string, bool> loads = { { "CASE", true },      { "SLASH", true },   { "UP", false },
                                                { "ABSOLUTE", false }, { "HUGE", false },   { "WIDE", false },
                                                { "TALL", true },      { "MANY", false },   { "BROKEN", false },
                                                { "TEXT", false },     { "MISSING", false } };
    for (const auto& [id, loaded] : loads)
    {
        SCOPED_TRACE(id);
        CBitmapSlider* widget = Widget(*editor, id);
        ASSERT_NE(widget, nullptr); // every element is built, with or without its picture
        ASSERT_NE(widget->GetPicture(), nullptr);
        EXPECT_EQ(widget->GetPicture()->isValid(), loaded);
    }
}

TEST_F(EditorTest, AKnobStripTallerThanAnySquarePictureDrawsEveryFrame)
{
    // 64 frames of 132 pixels: 8448 pixels tall, its last frames beyond 8192.
    constexpr int kFrameSide = 132;
    // Frames are stacked in one strip 8448 pixels tall.
    constexpr int kFrames = 64;
    data.WritePicture("mine/bg.png", FlatPicture(200, 200, juce::Colours::grey));
    data.WritePicture("pics/knob.png", FlatStrip(kFrameSide, kFrameSide, kFrames));
    data.Write("Tall.skn", SmallSkin(200, 200, "KNOB \"pics/knob.png\" , 64,64,132,132,0\n"));
    data.Write("Gui.ini", "Skin = \"Tall.skn\"\n");

    auto editor = OpenEditor();
    CBitmapSlider* knob = Widget(*editor, "KNOB");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetFrames(), kFrames);
    // The expected frames are 0, 31 and 63 for values 0, 0.5 and 1. At 0.5, 0.5 × 63 = 31.5, and
    // the test expects the lower frame, 31.
    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, std::pair { 0.5, 31 }, std::pair { 1.0, 63 } })
    {
        knob->setValue(value);
        const juce::Image shown = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        const juce::Point<int> centre = knob->getBounds().getCentre();
        // The frame actually drawn is read back from the colour at the knob's centre in the
        // snapshot.
        EXPECT_EQ(FrameOfPixel(shown.getPixelAt(centre.x, centre.y), kFrames), frame) << value;
    }
}

TEST_F(EditorTest, HostileSkinsLoadWhatTheyCan)
{
    // The fixed seed makes the junk bytes and numbers the same on every run.
    std::mt19937 random(25);
    std::string junk;
    for (int i = 0; i < 20000; ++i)
        junk += static_cast<char>(random() % 256);
    std::string numbers;
    // The test writes 3000 elements with empty picture names, huge and negative coordinates, and
    // kinds cycling from 0 to 12.
    for (int i = 0; i < 3000; ++i)
        numbers += "W" + std::to_string(i) + " \"\" , " + std::to_string(random()) + ",-99999999999,"
                   + std::to_string(random()) + ",99999999999," + std::to_string(i % 13) + "\n";

    // The five skins are random bytes, a huge background with 3000 elements, a skin cut off 30
    // characters in, an unclosed quote, and a scale of 1e308.
    const std::string skins[] = {
        junk,
        "BACKGROUND \"mine/bg.png\" , 0,0,99999999,99999999\n" + numbers,
        SmallSkin(64, 64).substr(0, 30),
        "BACKGROUND \"",
        "SKIN_SCALE 1e308\nBACKGROUND \"mine/bg.png\" , 0,0,5000,5000\nK \"mine/bg.png\" , 0,0,2,2,0\n",
    };
    data.WritePicture("mine/bg.png", FlatPicture(16, 16, juce::Colours::grey));
    for (const std::string& skin : skins)
    {
        ProcessSkinSettings() = SkinSettings {};
        data.Write("Hostile.skn", skin);
        data.Write("Gui.ini", "Skin = \"Hostile.skn\"\n");
        auto editor = OpenEditor();
        // Whatever the input, the size, the element count and the scale must stay within the skin
        // limits.
        EXPECT_GE(editor->getWidth(), 1);
        EXPECT_LE(editor->getWidth(), kMaxSkinCoordinate);
        EXPECT_LE(editor->getHeight(), kMaxSkinCoordinate);
        EXPECT_LE(editor->GetSkinPanel()->GetWidgets().size(), kMaxSkinElements);
        EXPECT_GE(ProcessSkinSettings().skinScale, kMinSkinScale);
        EXPECT_LE(ProcessSkinSettings().skinScale, kMaxSkinScale);
    }
}

TEST_F(EditorTest, TheDisplayTimerRunsAndTheFileListsFillInTheBackground)
{
    // Each list must hold only its own kind of file: .pat or .vtx patterns, .skn skins, and .wav
    // samples. The notes file matches none of them.
    data.Write("Patterns/groove.vtx", "x");
    data.Write("Patterns/old.pat", "x");
    data.Write("Samples/kick.wav", "x");
    data.Write("Samples/notes.txt", "x");
    data.Write("Other.skn", "x");

    auto editor = OpenEditor();
    const int ticks = editor->GetTickCount();
    EXPECT_EQ(ticks, 1); // the constructor's own first call
    // At least ten further ticks must arrive, which shows the timer keeps running after
    // construction.
    EXPECT_TRUE(PumpUntil([&] { return editor->GetTickCount() - ticks >= 10; }));

    const auto names = [&](PluginEditor::FileListIndex index) {
        const juce::DirectoryContentsList& list = editor->GetFileList(index);
        // The lists fill in the background, so the test waits for loading to finish before
        // reading.
        EXPECT_TRUE(PumpUntil([&] { return !list.isStillLoading(); }));
        juce::StringArray found;
        for (int i = 0; i < list.getNumFiles(); ++i)
            found.add(list.getFile(i).getFileName());
        // Sorting makes the joined string stable whatever order the files were found in.
        found.sort(false);
        return found.joinIntoString(",");
    };
    EXPECT_EQ(names(PluginEditor::PatchFiles), "old.pat");
    EXPECT_EQ(names(PluginEditor::VtxPatchFiles), "groove.vtx");
    EXPECT_EQ(names(PluginEditor::SkinFiles), "Other.skn");
    EXPECT_EQ(names(PluginEditor::SampleFiles), "kick.wav");
}

TEST_F(EditorTest, EditorsOpenAndCloseOneAfterAnother)
{
    // Five editors open and close in turn on one processor, and each must report its size back to
    // it.
    for (int i = 0; i < 5; ++i)
    {
        auto editor = OpenEditor();
        EXPECT_EQ(processor->uiWidth, editor->getWidth());
    }
    EXPECT_EQ(ProcessSkinSettings().skinFileName, "Coal-Medium.skn");
}
