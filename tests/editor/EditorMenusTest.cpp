// The editor's menus, inspected without showing them: every item's id, text, tick and order, the
// listed files, and what the option items that need no file do.

#include "editor/EditorMenus.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/ParameterIndex.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** One menu line as "id text", "id text [x]" when ticked, or "--" for a separator. */
std::vector<std::string> Lines(const juce::PopupMenu& menu)
{
    // Collects the menu's lines in the order the iterator yields them, so a test can compare a
    // whole menu with one vector.
    std::vector<std::string> lines;
    // The iterator is built with the default setting of JUCE's MenuItemIterator, which walks only
    // the top level: a submenu shows as a single line carrying its own id and text.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        // Separators have no id or text, so "--" keeps their position visible. A disabled item
        // gets " (off)", and no expected list in these tests contains it, so every item those
        // tests compare must be enabled.
        if (item.isSeparator)
            lines.emplace_back("--");
        else
            lines.push_back(std::to_string(item.itemID) + " " + item.text.toStdString() + (item.isTicked ? " [x]" : "")
                            + (item.isEnabled ? "" : " (off)"));
    }
    return lines;
}

std::string TextOf(const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().itemID == id)
            return it.getItem().text.toStdString();
    return "<none>";
}

// Each test gets a fresh processor rig and editor, built over a temporary data folder seeded with
// three pattern files.
class EditorMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resets the process-wide skin settings before the editor exists, so the skin line in the
        // option menu shows the default skin and not one left by an earlier test.
        ProcessSkinSettings() = SkinSettings {};
        // The files are written before the editor is made. The option menu test expects the two
        // .vtx files and not other.pcm.
        data.Write("Patterns/beat.vtx", "");
        data.Write("Patterns/two.dots.vtx", "");
        data.Write("Patterns/other.pcm", "");
        rig = std::make_unique<test::ProcessorRig>();
        Processor().releaseResources();
        editor = std::make_unique<PluginEditor>(Processor());
    }

    void TearDown() override
    {
        editor.reset();
        rig.reset();
    }

    // `rig` is a unique_ptr, and the rig's own operator* yields the processor, so the dereference
    // is done twice.
    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }

    /** Waits until the file list has been scanned. */
    void WaitForList(PluginEditor::FileListIndex index)
    {
        // Fails the test when PumpUntil reports false, that is, when the list never stopped
        // loading.
        EXPECT_TRUE(PumpUntil([&] { return !editor->GetFileList(index).isStillLoading(); }));
    }

    // Declared first, so it is destroyed after the rig and the editor, whatever TearDown leaves
    // behind.
    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

TEST_F(EditorMenusTest, OptionMenuHasEveryItemInOrderWithTheProcessorsTicks)
{
    // Only the patch list is awaited. Its files close the menu from id 1000, with folder and last
    // extension cut, so "two.dots.vtx" shows as "two.dots".
    WaitForList(PluginEditor::VtxPatchFiles);
    // The ids are not consecutive, so the list fixes each item's id as well as its place. The
    // ticks are the processor's state straight after construction.
    const std::vector<std::string> expected = { "1 Load Patch",
                                                "2 Save Patch",
                                                "3 Load Pattern",
                                                "4 Save Pattern",
                                                "5 Load Kit",
                                                "6 Save Kit",
                                                "--",
                                                "13 Check for update",
                                                "--",
                                                "14 MIDI Learn",
                                                "15 Reset MIDI CC Map",
                                                "16 Load MIDI CC Map",
                                                "17 Save MIDI CC Map",
                                                "68 Import TR-909 Sysex",
                                                "19 Import Rebirth Patterns",
                                                "--",
                                                "64 Pattern Parameters [x]",
                                                "65 Multi-Pitch Mode",
                                                "66 Latch Pitch [x]",
                                                "37 Output Limiter [x]",
                                                "39 MIDI Note Trigger [x]",
                                                "63 Improved 808/909 Model [x]",
                                                "38 Multi-Out Enabled",
                                                "18 MIDI Out Enabled [VST,VST3]",
                                                "--",
                                                "55 505",
                                                "56 606",
                                                "58 707",
                                                "59 727",
                                                "60 808",
                                                "61 909",
                                                "62 PCM",
                                                "--",
                                                "30 Select skin [Now Coal-Medium]",
                                                "--",
                                                "1000 beat",
                                                "1001 two.dots" };
    EXPECT_EQ(Lines(editor->BuildOptionMenu()), expected);
}

TEST_F(EditorMenusTest, EachToggleTicksItsItemAndFlipsBack)
{
    const int toggles[] = { OptionMidiLearn,      OptionPatternParameters, OptionPitchMode,
                            OptionLatchPitch,     OptionOutputLimiter,     OptionMidiNoteTrigger,
                            OptionImprovedModels, OptionMultiout,          OptionMidiOutput };
    // Each toggle is chosen twice: the tick must flip and then come back, and the item's text must
    // end as it began.
    for (const int id : toggles)
    {
        SCOPED_TRACE(id);
        const std::string before = TextOf(editor->BuildOptionMenu(), id);
        // A fresh menu is built on each call, so the tick reflects the state after the last
        // command. An id that is not in the menu reads as unticked.
        const auto ticked = [&] {
            const juce::PopupMenu menu = editor->BuildOptionMenu();
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                if (it.getItem().itemID == id)
                    return it.getItem().isTicked;
            return false;
        };
        const bool was = ticked();
        editor->HandleOptionCommand(id);
        EXPECT_EQ(ticked(), !was);
        editor->HandleOptionCommand(id);
        EXPECT_EQ(ticked(), was);
        EXPECT_EQ(TextOf(editor->BuildOptionMenu(), id), before);
    }
    // The improved models switch all three model options together.
    Engine().Improved606 = 0;
    // Forcing Improved606 to 0 splits the three flags if the others were 1. One command must still
    // set all three to the opposite of Improved909: with 909=1, 808=1 and 606=0, all three end at
    // 0.
    const int improved = Engine().Improved909;
    editor->HandleOptionCommand(OptionImprovedModels);
    EXPECT_EQ(Engine().Improved909, 1 - improved);
    EXPECT_EQ(Engine().Improved808, 1 - improved);
    EXPECT_EQ(Engine().Improved606, 1 - improved);
}

TEST_F(EditorMenusTest, UpdateItemShowsRepliesOfTwoOrMoreCharacters)
{
    // Replies shorter than two characters fall back to the default text: "" and "x" give "Check
    // for update", while "ok" is shown as it is.
    EXPECT_EQ(UpdateItemText(""), "Check for update");
    EXPECT_EQ(UpdateItemText("x"), "Check for update");
    EXPECT_EQ(UpdateItemText("ok"), "ok");
    EXPECT_EQ(UpdateItemText("Update available: 1.7"), "Update available: 1.7");
}

TEST(ListedFileNameTest, CutsFolderAndLastExtension)
{
    // The folder is cut at the last / or \, then the last extension is cut. A name that is only an
    // extension (".vtx") stays whole, "x." loses just the dot, and the dot in the folder ".b" is
    // not taken for an extension.
    const std::pair<const char*, const char*> cases[] = {
        { "/a/b/beat.vtx", "beat" },
        { "C:\\p\\kick.wav", "kick" },
        { "two.dots.vtx", "two.dots" },
        { ".vtx", ".vtx" },
        { "plain", "plain" },
        { "/a/.b/c", "c" },
        { "x.", "x" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ListedFileName(path), name) << path;
}

TEST_F(EditorMenusTest, PatternMenuNamesTheLastTouchedParameter)
{
    // Item 55 ends in a bare space while no parameter has been touched.
    const std::vector<std::string> expected = {
        "39 Import Pattern",
        "40 Export Pattern",
        "--",
        "41 Clear Pattern",
        "42 Copy Pattern",
        "43 Paste Pattern",
        "44 Shift Pattern Left",
        "45 Shift Pattern Right",
        "46 Randomize Pattern",
        "47 Repeat Steps",
        "--",
        "48 Clear Part",
        "49 Copy Part",
        "50 Paste Part",
        "51 Shift Part Left",
        "52 Shift Part Right",
        "53 Randomize Part",
        "--",
        "54 Clear Pattern Automation",
        "55 Clear Parameter ",
        "56 Clear All Automation",
    };
    EXPECT_EQ(Lines(editor->BuildPatternMenu()), expected);

    Processor().SetParameterFromEditor(ParamBdTone, 0.5f, true);
    // Once the editor has set BD tone, item 55 names that parameter in brackets.
    EXPECT_EQ(TextOf(editor->BuildPatternMenu(), 55),
              std::string("Clear Parameter (") + ParameterDisplayName(ParamBdTone) + ")");
}

TEST_F(EditorMenusTest, PatternMenuKeysReachTheEngineAndDismissingChangesNothing)
{
    // A reference into the pattern store, so whatever the commands do to the current pattern shows
    // through `record`.
    PatternRecord& record = Engine().PatternStore[Engine().CurrentPattern];
    record.steps[0].lanes[1] = 1;
    const PatternRecord before = record;
    // In JUCE, id 0 is what a dismissed menu returns. The record must match the copy byte for byte
    // after it.
    editor->HandlePatternCommand(0);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    editor->HandlePatternCommand(41); // Clear Pattern
    EXPECT_EQ(record.steps[0].lanes[1], 0);
}

TEST_F(EditorMenusTest, MachineMenuShowsTheSampleAndSetsTheMachine)
{
    const std::vector<std::string> expected = {
        "10 505 PCM",
        "2 606 Analog Emulation",
        "11 707 PCM",
        "12 727 PCM",
        "6 808 Analog Emulation",
        "7 909 Analog Emulation",
        "8 PCM Sampler",
        "--",
        "9 Load / Preview Sample",
        "--",
    };
    // Part 3 has no sample loaded, so item 8 shows no file name.
    EXPECT_EQ(Lines(editor->BuildMachineMenu(3)), expected);
    // The free builder puts the sample's file name in brackets with its extension kept, unlike
    // ListedFileName, and it keeps the space in the name.
    EXPECT_EQ(TextOf(vantrix::BuildMachineMenu("/x/y/kick one.wav", {}), 8), "PCM Sampler (kick one.wav)");
    // The listed names follow the last separator; with { "a", "b" } the second name, "b", has id
    // 1001.
    EXPECT_EQ(TextOf(vantrix::BuildMachineMenu("C:\\s\\snare.wav", { "a", "b" }), 1001), "b");

    const std::pair<int, int> items[] = { { 10, Machine505 },   { 2, Machine606 }, { 11, Machine707 },
                                          { 12, Machine727 },   { 6, Machine808 }, { 7, Machine909 },
                                          { 8, MachineSampler } };
    for (const auto& [id, machine] : items)
    {
        editor->HandleMachineCommand(3, id);
        // The part's select parameter holds the machine number scaled by kMachineSelectScale.
        EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(3)), machine * kMachineSelectScale) << id;
    }
}

TEST_F(EditorMenusTest, AllPartsMachinesSetEveryPartAndTheSampleMachinesTurnTheTonesDown)
{
    struct Case
    {
        int id;
        int machine;
        bool tonesOff;
    };
    // Only the 505, 707 and 727 choices set BD and SD tone to 0. The other choices leave those
    // tones at the values set just before.
    const Case cases[] = { { OptionAll505, Machine505, true },         { OptionAll606, Machine606, false },
                           { OptionAll707, Machine707, true },         { OptionAll727, Machine727, true },
                           { OptionAll808, Machine808, false },        { OptionAll909, Machine909, false },
                           { OptionAllSampler, MachineSampler, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The tones are set again in each pass, so a 0 left by an earlier pass cannot be mistaken
        // for this one's.
        Processor().SetHostParameterValue(ParamBdTone, 0.7f);
        Processor().SetHostParameterValue(ParamSdTone, 0.6f);
        editor->HandleOptionCommand(c.id);
        for (int part = 0; part < kNumParts; ++part)
            EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(part)), c.machine * kMachineSelectScale);
        EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), c.tonesOff ? 0.0f : 0.7f);
        EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamSdTone), c.tonesOff ? 0.0f : 0.6f);
    }
}

TEST_F(EditorMenusTest, DismissedAndUnknownItemsChangeNothing)
{
    std::vector<float> before;
    for (int i = 0; i < kNumParameters; ++i)
        before.push_back(Processor().GetHostParameterValue(i));
    // None of these ids is an item in the option menu built above. 0 is a dismissal, and 1500 lies
    // past the two listed files.
    for (const int id : { 0, 7, 12, 20, 57, 67, 999, 1000 + 500 })
        editor->HandleOptionCommand(id);
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(Processor().GetHostParameterValue(i), before[static_cast<std::size_t>(i)]) << i;
    // No chooser may have been opened and MIDI learn must stay off.
    EXPECT_EQ(editor->GetActiveChooser(), nullptr);
    EXPECT_EQ(Processor().MidiLearn.load(), 0);
}

TEST_F(EditorMenusTest, MenuCallbacksAfterTheEditorClosedDoNothing)
{
    // A menu shown and the editor closed before the user picks: the callback finds no editor.
    editor->ShowOptionMenu();
    editor->ShowPatternMenu();
    editor->ShowMachineMenu(2, 0);
    // The editor is destroyed while all three menus are open. Dismissing them and pumping messages
    // then runs their callbacks with no editor left.
    editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(100);
    // The test passes if the callbacks ran without failing; SUCCEED only records that the run got
    // here.
    SUCCEED();
}

} // namespace
