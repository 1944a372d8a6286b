// The sample chooser driven like a user would: the chooser's own file list selected row by row
// (each highlighted sample heard at once), then Open or Cancel clicked. Also: one sample chooser
// per process, and editors closed while a chooser or menu is open.

#include "editor/EditorMenus.h"
#include "editor/FileCommands.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/AutomationTable.h"
#include "engine/KitFile.h"
#include "engine/ParameterIndex.h"
#include "engine/ParameterTable.h"
#include "files/ParameterTextFile.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

template <typename T>
T* FindChild(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (auto* found = FindChild<T>(*child))
            return found;
    }
    return nullptr;
}

juce::TextButton* FindButton(juce::Component& parent, const juce::String& text)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = FindButton(*child, text))
            return found;
    }
    return nullptr;
}

class SampleChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessSkinSettings() = SkinSettings {};
        for (const char* name : { "a", "b", "c", "d" })
            ASSERT_TRUE(WriteToneWav(File(std::string("Chosen/") + name + ".wav"), 0.05));
        ASSERT_TRUE(WriteToneWav(File("Before/x.wav"), 0.05));
        std::filesystem::create_directories(data.Path() + "Patterns");
        rig = std::make_unique<test::ProcessorRig>();
        Processor().releaseResources();
        Processor().SetSampleFolder(File("Chosen").getFullPathName());
        editor = OnScreen(std::make_unique<PluginEditor>(Processor()));
    }

    /** An editor in a window of its own, as a host shows it: its choosers show with it. */
    static std::unique_ptr<PluginEditor> OnScreen(std::unique_ptr<PluginEditor> shown)
    {
        shown->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        shown->setVisible(true);
        return shown;
    }

    void TearDown() override
    {
        editor.reset();
        rig.reset();
        PumpMessages(20);
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }
    int Current() { return Engine().CurrentPattern; }
    juce::File File(const std::string& relative) { return juce::File(data.Path() + relative); }
    std::string PathOf(const std::string& relative) { return File(relative).getFullPathName().toStdString(); }

    /** The open chooser's file browser, once its folder has been listed. */
    juce::FileBrowserComponent& Browser(int rows = 4)
    {
        juce::Component* dialog = juce::Component::getCurrentlyModalComponent();
        EXPECT_NE(dialog, nullptr);
        auto* browser = dialog != nullptr ? FindChild<juce::FileBrowserComponent>(*dialog) : nullptr;
        EXPECT_NE(browser, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return Rows(List(*browser)) >= rows; }));
        List(*browser).updateContent();
        return *browser;
    }

    static juce::ListBox& List(juce::FileBrowserComponent& browser)
    {
        return dynamic_cast<juce::ListBox&>(*browser.getDisplayComponent());
    }

    static int Rows(juce::ListBox& list) { return list.getModel() != nullptr ? list.getModel()->getNumRows() : 0; }

    void Click(const juce::String& text)
    {
        juce::Component* dialog = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE(dialog, nullptr);
        juce::TextButton* button = FindButton(*dialog, text);
        ASSERT_NE(button, nullptr);
        button->triggerClick();
        PumpMessages(100);
    }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

TEST_F(SampleChooserTest, FourSamplesChosenForOpenHatLandInItsPartAndTheNext)
{
    ASSERT_TRUE(editor->ChooseSample(9));
    juce::ListBox& list = List(Browser());
    ASSERT_EQ(Rows(list), 4);
    list.selectRangeOfRows(0, 3);
    Click("Open");

    const int p = Current();
    EXPECT_EQ(Engine().KitPaths[p][9], PathOf("Chosen/a.wav"));
    EXPECT_EQ(Engine().KitPaths[p][10], PathOf("Chosen/b.wav"));
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(9)), MachineSampler * kMachineSelectScale);
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(10)), MachineSampler * kMachineSelectScale);
    EXPECT_EQ(Engine().EditLane, 11);
    EXPECT_EQ(editor->GetActiveChooser(), nullptr);
    EXPECT_FALSE(IsSampleChooserOpen());
    EXPECT_EQ(Processor().SamplesFolder, File("Chosen"));
}

TEST_F(SampleChooserTest, PreviewsLoadTheHighlightedSampleAndCancelRestoresThePattern)
{
    const int p = Current();
    ASSERT_TRUE(Processor().LoadSampleForPart(0, p, File("Before/x.wav").getFullPathName()));
    Engine().PatternStore[p].steps[2].lanes[1] = 2;
    const PatternRecord record = Engine().PatternStore[p];
    Processor().SetParameterFromEditor(ParamBdTone, 0.4f, true);
    SetAutomation(Engine().Automation, ParamBdLevel, p, 5, 0.75f);

    ASSERT_TRUE(editor->ChooseSample(0));
    juce::ListBox& list = List(Browser());
    for (int row = 0; row < 3; ++row)
    {
        list.selectRow(row);
        PumpMessages(20);
        EXPECT_EQ(Engine().KitPaths[p][0], PathOf(std::string("Chosen/") + "abc"[row] + ".wav")) << row;
    }
    // Meanwhile the pattern was edited too: all of it goes back.
    Engine().PatternStore[p].steps[2].lanes[1] = 0;
    Processor().SetParameterFromEditor(ParamBdTone, 0.9f, true);
    ClearPatternAutomation(Engine().Automation, p);
    Click("Cancel");

    EXPECT_EQ(Engine().KitPaths[p][0], PathOf("Before/x.wav"));
    EXPECT_EQ(std::memcmp(&Engine().PatternStore[p], &record, sizeof record), 0);
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(Engine().GetParameter(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, p, 5), 0.75f);
    EXPECT_FALSE(IsSampleChooserOpen());
}

TEST_F(SampleChooserTest, CancellingLoadKitAfterTwoPreviewsRestoresThePattern)
{
    for (int k = 0; k < 2; ++k)
    {
        KitPathSet kit;
        kit.fill(PathOf(k == 0 ? "Chosen/a.wav" : "Chosen/b.wav"));
        ParameterValues values {};
        std::copy_n(kInitialParameterValues.begin(), kNumParameters, values.begin());
        values[ParamBdTone] = 0.1f * static_cast<float>(k + 1);
        const std::string base = PathOf("Patterns/kit" + std::to_string(k));
        ASSERT_TRUE(WriteKitFile(base + ".pcm", kit));
        ASSERT_TRUE(WriteParameterTextFile(base + ".vtp", values));
    }
    const int p = Current();
    ASSERT_TRUE(Processor().LoadSampleForPart(0, p, File("Before/x.wav").getFullPathName()));
    Processor().SetParameterFromEditor(ParamBdTone, 0.4f, true);
    SetAutomation(Engine().Automation, ParamBdLevel, p, 5, 0.75f);

    editor->HandleOptionCommand(OptionLoadKit);
    juce::ListBox& list = List(Browser(2));
    ASSERT_EQ(Rows(list), 2);
    for (int row = 0; row < 2; ++row)
    {
        list.selectRow(row);
        PumpMessages(20);
        EXPECT_EQ(Engine().KitPaths[p][0], PathOf(row == 0 ? "Chosen/a.wav" : "Chosen/b.wav"));
        EXPECT_NEAR(Processor().GetHostParameterValue(ParamBdTone), 0.1f * static_cast<float>(row + 1), 1e-6f);
    }
    Click("Cancel");
    EXPECT_EQ(Engine().KitPaths[p][0], PathOf("Before/x.wav"));
    EXPECT_EQ(Engine().KitPaths[p][5], std::string());
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, p, 5), 0.75f);
    EXPECT_EQ(editor->GetActiveChooser(), nullptr);
}

TEST_F(SampleChooserTest, OneSampleChooserPerProcessUntilItEndsOrItsEditorCloses)
{
    test::ProcessorRig otherRig;
    otherRig->releaseResources();
    auto other = OnScreen(std::make_unique<PluginEditor>(*otherRig));

    ASSERT_TRUE(editor->ChooseSample(0));
    EXPECT_FALSE(other->ChooseSample(1));
    EXPECT_FALSE(editor->ChooseSample(2));
    Click("Cancel");
    ASSERT_TRUE(other->ChooseSample(1));
    EXPECT_FALSE(editor->ChooseSample(0));

    // Closing the editor that holds it frees it, and its chooser never calls back.
    other.reset();
    PumpMessages(50);
    EXPECT_FALSE(IsSampleChooserOpen());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE(editor->ChooseSample(0));
    Click("Cancel");
}

TEST_F(SampleChooserTest, ClosingTheEditorWhileChoosersAndMenusAreOpenIsSafe)
{
    editor->HandleOptionCommand(OptionLoadPatch);
    ASSERT_NE(editor->GetActiveChooser(), nullptr);
    editor->ShowOptionMenu();
    editor->ShowMachineMenu(4, 0);
    editor.reset();
    PumpMessages(100);
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(50);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);

    editor = OnScreen(std::make_unique<PluginEditor>(Processor()));
    ASSERT_TRUE(editor->ChooseSample(3));
    editor.reset();
    PumpMessages(50);
    EXPECT_FALSE(IsSampleChooserOpen());
}

} // namespace
