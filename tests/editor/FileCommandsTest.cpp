// The option and pattern menus' file commands on a real processor and a temporary data folder:
// every kind of file saved and loaded back, multi-file loads, the imports, the skin choice, and
// failures that change nothing.

#include "editor/FileCommands.h"
#include "editor/EditorMenus.h"
#include "editor/PatternSnapshot.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/AutomationTable.h"
#include "engine/ParameterIndex.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/files/RebirthSongBuilder.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

// Each test builds a fresh temporary data folder with a Patterns subfolder, a processor rig and an
// editor on that rig's processor, so files and pattern state never carry from one test to the
// next.
class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skin settings are reset to defaults, so a skin chosen in one test is not what the
        // next test's editor starts with.
        ProcessSkinSettings() = SkinSettings {};
        // Every chosen path below sits under "Patterns/", so the folder must exist before the
        // first save writes into it.
        std::filesystem::create_directories(data.Path() + "Patterns");
        rig = std::make_unique<test::ProcessorRig>();
        Processor().releaseResources(); // no audio: edits apply at once
        // The editor takes the rig's processor by reference, so it is created after the rig and
        // reset before it in TearDown.
        editor = std::make_unique<PluginEditor>(Processor());
    }

    void TearDown() override
    {
        // Editor first: it still refers to the processor the rig owns, so resetting the rig first
        // would leave it pointing at a destroyed processor.
        editor.reset();
        rig.reset();
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }
    int Current() { return Engine().CurrentPattern; }
    // A reference into the engine's store, so assigning to it overwrites that pattern in place
    // rather than a copy.
    PatternRecord& Record(int pattern) { return Engine().PatternStore[pattern]; }

    // One sample file per seed, so a later load can tell which seed's kit path came back.
    static std::string TomName(int seed) { return "Samples/tom" + std::to_string(seed) + ".wav"; }
    // The full path as a std::string, the form the engine's KitPaths hold and the tests compare
    // against.
    std::string TomPath(int seed) { return File(TomName(seed)).getFullPathName().toStdString(); }

    // Plain concatenation onto the temporary folder's path, so every relative name resolves inside
    // that folder.
    juce::File File(const std::string& relative) { return juce::File(data.Path() + relative); }

    // Stands in for a file chooser: the files go straight to HandleChosenFiles with the menu
    // command, and no dialog is shown.
    void Choose(int command, std::initializer_list<std::string> relativePaths)
    {
        juce::Array<juce::File> files;
        for (const std::string& path : relativePaths)
            files.add(File(path));
        editor->HandleChosenFiles(command, files);
    }

    /** Puts a marked pattern, parameters, a kit path and automation into the current pattern. */
    void MarkCurrentPattern(int seed)
    {
        const int p = Current();
        Record(p) = MarkedRecord(seed);
        // The bass drum tone is 0.25 + 0.01 × seed, so seed 3 gives 0.28 and seed 5 gives 0.30,
        // the values the load tests check for.
        Processor().SetParameterFromEditor(ParamBdTone, 0.25f + 0.01f * static_cast<float>(seed), true);
        Processor().SetParameterFromEditor(ParamSdTone, 0.5f, true);
        // ASSERT inside a void helper returns only from the helper, so a failed write still lets
        // the calling test run on and fail later.
        ASSERT_TRUE(WriteToneWav(File(TomName(seed)), 0.05));
        ASSERT_TRUE(Processor().LoadSampleForPart(2, p, File(TomName(seed)).getFullPathName()));
        // Cleared first so this pattern holds just the one entry below: step 3 of the bass drum
        // level at 0.125 × (seed % 8), 0.375 for seed 3.
        ClearPatternAutomation(Engine().Automation, p);
        SetAutomation(Engine().Automation, ParamBdLevel, p, 3, 0.125f * static_cast<float>(seed % 8));
    }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

TEST(FileCommandNamesTest, ExtensionsAreAppendedOrReplacedAtTheEndOnly)
{
    // No extension is added at all here, so ".vtx" is appended.
    EXPECT_EQ(WithExtensionAppended("/d/song", ".vtx"), "/d/song.vtx");
    // The ending matches ".vtx" regardless of case, so nothing is appended.
    EXPECT_EQ(WithExtensionAppended("/d/SONG.VTX", ".vtx"), "/d/SONG.VTX");
    // Only the last ending counts: ".b" is not ".vtx", so ".vtx" goes on after it.
    EXPECT_EQ(WithExtensionAppended("/d/a.vtx.b", ".vtx"), "/d/a.vtx.b.vtx");
    EXPECT_EQ(WithExtensionReplaced("/d/cc.txt", ".map"), "/d/cc.map");
    // A dot in a folder name is not an extension, so ".map" is simply added.
    EXPECT_EQ(WithExtensionReplaced("/d.x/cc", ".map"), "/d.x/cc.map");
    // A name that is only a leading dot and a word keeps it whole and gets ".map" added.
    EXPECT_EQ(WithExtensionReplaced("/d/.cc", ".map"), "/d/.cc.map");
}

TEST_F(FileCommandsTest, PatchRoundTripsThroughTheFourFiles)
{
    MarkCurrentPattern(3);
    const PatternRecord saved = Record(Current());
    // A bare name saves a patch as four files, one per extension checked below, all on the same
    // base name.
    Choose(OptionSavePatch, { "Patterns/song" });
    for (const char* extension : { ".vtx", ".vtp", ".pcm", ".pcf" })
        EXPECT_TRUE(data.Exists(std::string("Patterns/song") + extension)) << extension;
    // The current pattern's name becomes the full path of the .vtx file just saved.
    EXPECT_EQ(Processor().PatternNames[static_cast<std::size_t>(Current())],
              File("Patterns/song.vtx").getFullPathName());

    // Change everything, then load the patch back.
    MarkCurrentPattern(6);
    // Loading the .vtx alone brings back seed 3's record, tone 0.28, tom path and 0.375
    // automation, over seed 6's values.
    Choose(OptionLoadPatch, { "Patterns/song.vtx" });
    const int p = Current();
    EXPECT_TRUE(SameRecord(Record(p), saved));
    EXPECT_NEAR(Processor().GetHostParameterValue(ParamBdTone), 0.28f, 1e-6f);
    EXPECT_NEAR(Engine().GetParameter(ParamBdTone), 0.28f, 1e-6f);
    EXPECT_EQ(Engine().KitPaths[p][2], TomPath(3));
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, p, 3), 0.375f);
    EXPECT_EQ(editor->GetLcdLine().GetText().contains("Could not"), false);

    // An upper-case ending counts as the extension: nothing is appended to it.
    Choose(OptionSavePatch, { "Patterns/LOUD.VTX" });
    EXPECT_TRUE(data.Exists("Patterns/LOUD.vtp"));
    EXPECT_FALSE(data.Exists("Patterns/LOUD.VTX.vtx"));
    EXPECT_FALSE(data.Exists("Patterns/LOUD.VTX.vtp"));
}

TEST_F(FileCommandsTest, MultiFileLoadsFillConsecutivePatternsAndStopAt126)
{
    for (int seed = 1; seed <= 3; ++seed)
    {
        MarkCurrentPattern(seed);
        Choose(OptionSavePatch, { "Patterns/p" + std::to_string(seed) });
    }
    // Pattern 127 is kept to show that a three-file load starting at 125 fills 125 and 126 and
    // then stops, leaving 127 as it was.
    const PatternRecord last = Record(127);
    Processor().SelectPattern(125);
    Choose(OptionLoadPatch, { "Patterns/p1.vtx", "Patterns/p2.vtx", "Patterns/p3.vtx" });
    EXPECT_TRUE(SameSteps(Record(125), MarkedRecord(1)));
    EXPECT_TRUE(SameSteps(Record(126), MarkedRecord(2)));
    EXPECT_TRUE(SameRecord(Record(127), last));
    // The folder of the loaded files becomes the processor's patterns folder.
    EXPECT_EQ(Processor().PatternsFolder, File("Patterns"));

    // Patterns advance even past a file that does not read; patches and kits do not.
    Processor().SelectPattern(10);
    data.Write("Patterns/junk.vtx", "not a pattern");
    // The unreadable file takes pattern 10, so p3 lands in pattern 11.
    Choose(OptionLoadPattern, { "Patterns/junk.vtx", "Patterns/p3.vtx" });
    EXPECT_TRUE(SameSteps(Record(11), MarkedRecord(3)));
    // The failure is reported on the LCD by the failing file's name.
    EXPECT_TRUE(editor->GetLcdLine().GetText().contains("junk.vtx"));
}

TEST_F(FileCommandsTest, PatternSavesAndLoadsAlone)
{
    MarkCurrentPattern(4);
    Choose(OptionSavePattern, { "Patterns/groove" });
    EXPECT_TRUE(data.Exists("Patterns/groove.vtx"));
    // A pattern save writes no parameter file beside the .vtx.
    EXPECT_FALSE(data.Exists("Patterns/groove.vtp"));
    Record(Current()) = MarkedRecord(9);
    Processor().SetParameterFromEditor(ParamBdTone, 0.9f, true);
    Choose(OptionLoadPattern, { "Patterns/groove.vtx" });
    EXPECT_TRUE(SameRecord(Record(Current()), MarkedRecord(4)));
    // A pattern load leaves the parameters alone, so the tone set after the save is still 0.9.
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.9f);

    // Export and import through the pattern menu's choosers (files as chosen).
    Choose(140, { "Patterns/exported.vtx" });
    Record(Current()) = MarkedRecord(1);
    Choose(139, { "Patterns/exported.vtx" });
    // The record exported from seed 4 comes back over seed 1's.
    EXPECT_TRUE(SameRecord(Record(Current()), MarkedRecord(4)));
}

TEST_F(FileCommandsTest, KitSavesAsParameterAndKitFilesAndLoadsBack)
{
    // Both a bare name and one already ending in ".pcm" must give the same pair of files on one
    // base name.
    for (const char* name : { "Patterns/kit", "Patterns/kit2.pcm" })
    {
        MarkCurrentPattern(5);
        Choose(OptionSaveKit, { name });
        // upToLastOccurrenceOf returns the whole string when ".pcm" is absent, so the base is
        // "Patterns/kit" in the first round and "Patterns/kit2" in the second.
        const std::string base = juce::String(name).upToLastOccurrenceOf(".pcm", false, false).toStdString();
        EXPECT_TRUE(data.Exists(base + ".pcm")) << name;
        EXPECT_TRUE(data.Exists(base + ".vtp")) << name;
    }
    MarkCurrentPattern(7);
    const PatternRecord record = Record(Current());
    // The kit saved with seed 5 brings back tone 0.30 and seed 5's tom path, while seed 7's steps
    // stay.
    Choose(OptionLoadKit, { "Patterns/kit.pcm" });
    EXPECT_NEAR(Processor().GetHostParameterValue(ParamBdTone), 0.30f, 1e-6f);
    EXPECT_EQ(Engine().KitPaths[Current()][2], TomPath(5));
    EXPECT_TRUE(SameRecord(Record(Current()), record)); // a kit leaves the steps alone
}

TEST_F(FileCommandsTest, MidiMapSavesAsMapAndLoadsBack)
{
    Processor().MidiCCMap[7] = ParamBdTone;
    Processor().MidiKeyMap[36] = 5;
    // The chosen ".txt" ending is replaced with ".map", and nothing is written under the chosen
    // name.
    Choose(OptionSaveMidiMap, { "Patterns/cc.txt" });
    EXPECT_TRUE(data.Exists("Patterns/cc.map"));
    EXPECT_FALSE(data.Exists("Patterns/cc.txt"));
    // After the reset, CC 7 maps to -1, so the 7 → BdTone mapping seen after the load can only
    // come from the file.
    editor->HandleOptionCommand(OptionResetMidiMap);
    EXPECT_EQ(Processor().MidiCCMap[7], -1);
    Choose(OptionLoadMidiMap, { "Patterns/cc.map" });
    EXPECT_EQ(Processor().MidiCCMap[7], ParamBdTone);
    EXPECT_EQ(Processor().MidiKeyMap[36], 5);

    // A file that is not a map changes nothing and says so.
    data.Write("Patterns/bad.map", "\x01\x02junk");
    // Set just before the bad load, so an unchanged 3 afterwards proves the failed load left the
    // map as it was.
    Processor().MidiCCMap[9] = 3;
    Choose(OptionLoadMidiMap, { "Patterns/bad.map" });
    EXPECT_EQ(Processor().MidiCCMap[9], 3);
    EXPECT_TRUE(editor->GetLcdLine().GetText().contains("bad.map"));
}

TEST_F(FileCommandsTest, AFailedPatchLoadChangesNothingAndSaysSo)
{
    MarkCurrentPattern(2);
    const PatternRecord before = Record(Current());
    const float tone = Processor().GetHostParameterValue(ParamBdTone);
    data.Write("Patterns/broken.vtx", "garbage that is no pattern");
    // Both files fail, one unreadable and one absent, and neither the record nor the tone may
    // change.
    Choose(OptionLoadPatch, { "Patterns/broken.vtx", "Patterns/missing.vtx" });
    EXPECT_TRUE(SameRecord(Record(Current()), before));
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), tone);
    EXPECT_TRUE(editor->GetLcdLine().GetText().startsWith("Could not load"));
}

TEST_F(FileCommandsTest, ARebirthSongImportedFromTheMenuSetsPatternsAndMachines)
{
    // The song's bytes are built in memory by the test builder and written as a raw string.
    const std::vector<uint8_t> song = Song(Busy808(), Busy909());
    data.Write("Patterns/song.rbs", std::string(song.begin(), song.end()));
    const PatternRecord before = Record(0);
    Choose(OptionImportRebirth, { "Patterns/song.rbs" });
    EXPECT_FALSE(SameRecord(Record(0), before));
    // The machine select the host sees matches the engine's stored parameter for the current
    // pattern.
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamFirstSelect),
                    Engine().PatternParameters[Current()][ParamFirstSelect]);
}

TEST_F(FileCommandsTest, ASysexDumpImportedFromTheMenuMakesEveryPart909)
{
    // A dump of 16 data messages, each followed by a short message, of a busy pattern memory.
    std::string dump;
    for (int m = 0; m < 16; ++m)
    {
        dump += std::string("\xF0\x41\x52\x01\x7E", 5);
        for (int i = 0; i < 256; ++i)
        {
            // Varied values under 251, e.g. m = 0, i = 1 gives 37, written as 0x35 then 0x02: each
            // value becomes two bytes, low four bits first.
            const auto byte = static_cast<uint8_t>((m * 256 + i) * 37 % 251);
            dump += static_cast<char>(0x30 | (byte & 0x0F));
            dump += static_cast<char>(byte >> 4);
        }
        dump += std::string("\x5A\xF7", 2);
        dump += std::string("\xF0\x41\x54\xF7", 4);
    }
    data.Write("Patterns/dump.syx", dump);
    // Every part is set to 808 first, so reading 909 afterwards can only come from the import.
    editor->HandleOptionCommand(OptionAll808);
    Choose(OptionImportSysex, { "Patterns/dump.syx" });
    for (int part = 0; part < kNumParts; ++part)
        EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(part)), Machine909 * kMachineSelectScale);
}

TEST_F(FileCommandsTest, SkinChoiceWritesGuiIniAndAFailureSaysSo)
{
    // The skin name is stored in Gui.ini, and the processor's saved UI width and height are
    // cleared to 0.
    Choose(OptionSelectSkin, { "Other.skn" });
    EXPECT_NE(data.Read("Gui.ini").find("Other.skn"), std::string::npos);
    EXPECT_EQ(Processor().uiWidth, 0);
    EXPECT_EQ(Processor().uiHeight, 0);
    // Any modal component still open is cancelled so it does not outlive the test.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();

    // "Gui.ini" as a folder cannot be written.
    std::filesystem::remove(data.Path() + "Gui.ini");
    std::filesystem::create_directories(data.Path() + "Gui.ini");
    Choose(OptionSelectSkin, { "Third.skn" });
    // The exact LCD text for a Gui.ini that cannot be written.
    EXPECT_EQ(editor->GetLcdLine().GetText(), "Problem writing Gui.ini");
}

TEST_F(FileCommandsTest, CopyAndPastePatternCarryRecordParametersKitAndAutomation)
{
    MarkCurrentPattern(3);
    const PatternRecord copied = Record(Current());
    // Copy takes the current pattern's record, parameters, kit and automation; paste below writes
    // them into pattern 20.
    editor->HandlePatternCommand(PatternMenuCopy);
    Processor().SelectPattern(20);
    editor->HandlePatternCommand(PatternMenuPaste);
    EXPECT_TRUE(SameRecord(Record(20), copied));
    EXPECT_EQ(Engine().KitPaths[20][2], TomPath(3));
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, 20, 3), 0.375f);
    // The copy also became the engine's automation clipboard.
    bool inClipboard = false;
    // Only the first count entries are live; 0.375 is exact in binary, so == matches the stored
    // value.
    for (int i = 0; i < Engine().AutomationClipboard.count; ++i)
    {
        const AutomationEntry& entry = Engine().AutomationClipboard.entries[i];
        inClipboard = inClipboard || (entry.parameter == ParamBdLevel && entry.step == 3 && entry.value == 0.375f);
    }
    EXPECT_TRUE(inClipboard);
}

} // namespace
