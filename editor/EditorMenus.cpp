// The editor's popup menus: built as data (EditorMenus.h), shown asynchronously at the mouse
// pointer. Each callback holds the editor through a safe pointer and does nothing once it is gone.

#include "editor/EditorMenus.h"

#include "editor/FileCommands.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "engine/ParameterTable.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorPatchTarget.h"

namespace vantrix
{
namespace
{

/** The machine menu's least width in pixels. */
constexpr int kMachineMenuMinimumWidth = 64;

/** The update item shows the reply from this many characters on. */
constexpr int kShortestUpdateReply = 2;

// One row of the pattern menu table; an id of 0 with null text marks a separator, which
// BuildPatternMenu turns into addSeparator instead of an item.
struct MenuItem
{
    int id;
    const char* text;
};

// The pattern menu in display order. Ids mix pattern menu ids (import, export, copy, paste) with
// key codes, which HandlePatternCommand forwards to SendKey when they fall in
// PatternMenuFirstKey..PatternMenuLastKey. "Clear Parameter " ends in a space because
// BuildPatternMenu may append the touched parameter's name in parentheses.
constexpr MenuItem kPatternMenuItems[] = {
    { PatternMenuImport, "Import Pattern" },
    { PatternMenuExport, "Export Pattern" },
    { 0, nullptr },
    { KeyClearPattern, "Clear Pattern" },
    { PatternMenuCopy, "Copy Pattern" },
    { PatternMenuPaste, "Paste Pattern" },
    { KeyShiftPatternEarlier, "Shift Pattern Left" },
    { KeyShiftPatternLater, "Shift Pattern Right" },
    { KeyRandomizePattern, "Randomize Pattern" },
    { KeyRepeatSteps, "Repeat Steps" },
    { 0, nullptr },
    { KeyClearPart, "Clear Part" },
    { KeyCopyPart, "Copy Part" },
    { KeyPastePart, "Paste Part" },
    { KeyShiftPartEarlier, "Shift Part Left" },
    { KeyShiftPartLater, "Shift Part Right" },
    { KeyRandomizePart, "Randomize Part" },
    { 0, nullptr },
    { KeyClearPatternAutomation, "Clear Pattern Automation" },
    { KeyClearParameterAutomation, "Clear Parameter " },
    { KeyClearAllAutomation, "Clear All Automation" },
};

// One machine menu row: the item id and the machine code whose scaled select value
// MachineItemSelectValue returns for that id.
struct MachineItem
{
    int id;
    const char* text;
    int machineCode;
};

// The machine items in display order; item ids and machine codes differ, so id-to-machine lookup
// goes through this table, not arithmetic.
constexpr MachineItem kMachineItems[] = {
    { Machine505Item, "505 PCM", Machine505 },
    { Machine606Item, "606 Analog Emulation", Machine606 },
    { Machine707Item, "707 PCM", Machine707 },
    { Machine727Item, "727 PCM", Machine727 },
    { Machine808Item, "808 Analog Emulation", Machine808 },
    { Machine909Item, "909 Analog Emulation", Machine909 },
    { MachineSamplerItem, "PCM Sampler", MachineSampler },
};

// Names get consecutive ids from firstId, so a handler recovers the list index by subtracting
// firstId: with firstId 1000 the third name gets 1002. The names must stay in list order for the
// index to address the right file.
void AddListedFiles(juce::PopupMenu& menu, int firstId, const juce::StringArray& names)
{
    for (int j = 0; j < names.size(); ++j)
        menu.addItem(firstId + j, names[j]);
}

// All three menus open at the current mouse position.
juce::PopupMenu::Options AtMousePointer()
{
    return juce::PopupMenu::Options().withMousePosition();
}

} // namespace

juce::String UpdateItemText(const juce::String& updateReply)
{
    // Replies shorter than kShortestUpdateReply characters, an empty reply included, fall back to
    // the fixed label, so a one-character reply still shows "Check for update".
    return updateReply.length() >= kShortestUpdateReply ? updateReply : juce::String("Check for update");
}

juce::String ListedFileName(const juce::String& path)
{
    // The later of the last backslash and slash wins, so mixed separators work; with neither, both
    // give -1 and substring(0) keeps the whole path.
    const int separator = std::max(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    const juce::String name = path.substring(separator + 1);
    const int dot = name.lastIndexOfChar('.');
    // dot > 0 keeps a leading-dot name whole: "C:/a/b.c.vtx" gives "b.c", while ".hidden" stays
    // ".hidden".
    return dot > 0 ? name.substring(0, dot) : name;
}

juce::StringArray ListedFileNames(const juce::DirectoryContentsList& list)
{
    // Index j of the result matches list.getFile(j), which the handlers rely on when they turn an
    // item id back into a file.
    juce::StringArray names;
    for (int j = 0; j < list.getNumFiles(); ++j)
        names.add(ListedFileName(list.getFile(j).getFileName()));
    return names;
}

juce::PopupMenu BuildOptionMenu(const OptionMenuState& state)
{
    // Items go in display order with separators between groups; ticked items read their tick from
    // state, and the listed patch files go last with ids from OptionFirstListedFile on.
    juce::PopupMenu menu;
    menu.addItem(OptionLoadPatch, "Load Patch");
    menu.addItem(OptionSavePatch, "Save Patch");
    menu.addItem(OptionLoadPattern, "Load Pattern");
    menu.addItem(OptionSavePattern, "Save Pattern");
    menu.addItem(OptionLoadKit, "Load Kit");
    menu.addItem(OptionSaveKit, "Save Kit");
    menu.addSeparator();
    menu.addItem(OptionUpdate, UpdateItemText(state.updateReply));
    menu.addSeparator();
    // The third argument keeps the item enabled; the fourth is its tick.
    menu.addItem(OptionMidiLearn, "MIDI Learn", true, state.midiLearn);
    menu.addItem(OptionResetMidiMap, "Reset MIDI CC Map");
    menu.addItem(OptionLoadMidiMap, "Load MIDI CC Map");
    menu.addItem(OptionSaveMidiMap, "Save MIDI CC Map");
    menu.addItem(OptionImportSysex, "Import TR-909 Sysex");
    menu.addItem(OptionImportRebirth, "Import Rebirth Patterns");
    menu.addSeparator();
    menu.addItem(OptionPatternParameters, "Pattern Parameters", true, state.patternParameters);
    menu.addItem(OptionPitchMode, "Multi-Pitch Mode", true, state.pitchMode);
    menu.addItem(OptionLatchPitch, "Latch Pitch", true, state.latchPitch);
    menu.addItem(OptionOutputLimiter, "Output Limiter", true, state.outputLimiter);
    menu.addItem(OptionMidiNoteTrigger, "MIDI Note Trigger", true, state.midiNoteTrigger);
    menu.addItem(OptionImprovedModels, "Improved 808/909 Model", true, state.improvedModels);
    menu.addItem(OptionMultiout, "Multi-Out Enabled", true, state.multiout);
    menu.addItem(OptionMidiOutput, "MIDI Out Enabled [VST,VST3]", true, state.midiOutput);
    menu.addSeparator();
    menu.addItem(OptionAll505, "505");
    menu.addItem(OptionAll606, "606");
    menu.addItem(OptionAll707, "707");
    menu.addItem(OptionAll727, "727");
    menu.addItem(OptionAll808, "808");
    menu.addItem(OptionAll909, "909");
    menu.addItem(OptionAllSampler, "PCM");
    menu.addSeparator();
    // The current skin's display name is shown inside the item text.
    menu.addItem(OptionSelectSkin, "Select skin [Now " + state.skinDisplayName + "]");
    menu.addSeparator();
    AddListedFiles(menu, OptionFirstListedFile, state.listedFiles);
    return menu;
}

juce::PopupMenu BuildPatternMenu(const juce::String& lastTouchedName)
{
    juce::PopupMenu menu;
    for (const MenuItem& item : kPatternMenuItems)
    {
        // Id 0 is the table's separator marker. The parameter item gets "(name)" only when a name
        // is given; otherwise it keeps its bare text.
        if (item.id == 0)
            menu.addSeparator();
        else if (item.id == KeyClearParameterAutomation && lastTouchedName.isNotEmpty())
            menu.addItem(item.id, juce::String(item.text) + "(" + lastTouchedName + ")");
        else
            menu.addItem(item.id, item.text);
    }
    return menu;
}

juce::PopupMenu BuildMachineMenu(const juce::String& kitPath, const juce::StringArray& listedSamples)
{
    juce::PopupMenu menu;
    // A kit path with no "\" or "/" gives -1, so the sampler item gets no suffix; otherwise the
    // text after the last separator is appended, e.g. "C:/kits/a.pcm" gives "PCM Sampler (a.pcm)".
    const int separator = std::max(kitPath.lastIndexOfChar('\\'), kitPath.lastIndexOfChar('/'));
    for (const MachineItem& item : kMachineItems)
    {
        juce::String text(item.text);
        if (item.id == MachineSamplerItem && separator >= 0)
            text << " (" << kitPath.substring(separator + 1) << ")";
        menu.addItem(item.id, text);
    }
    menu.addSeparator();
    menu.addItem(MachineChooseSample, "Load / Preview Sample");
    menu.addSeparator();
    // Sample files take ids from MachineFirstListedSample on, in list order, matching the index
    // HandleMachineCommand subtracts back.
    AddListedFiles(menu, MachineFirstListedSample, listedSamples);
    return menu;
}

float MachineItemSelectValue(int id) noexcept
{
    // A linear search; ids that are not machines, such as MachineChooseSample or listed sample
    // ids, return -1, which callers test with select >= 0.
    for (const MachineItem& item : kMachineItems)
        if (item.id == id)
            return static_cast<float>(item.machineCode) * kMachineSelectScale;
    return -1.0f;
}

//==============================================================================
juce::PopupMenu PluginEditor::BuildOptionMenu()
{
    // The engine view is read once, so all engine-side ticks come from the same view;
    // processor-side flags are loaded from their atomics directly.
    const EngineDisplayView& view = ReadEngine();
    OptionMenuState state;
    state.updateReply = GetUpdateReply();
    state.skinDisplayName = juce::String::fromUTF8(ProcessSkinSettings().skinDisplayName.c_str());
    state.midiLearn = pluginProcessor.MidiLearn.load() != 0;
    state.patternParameters = view.Options.UsePatternParameters != 0;
    state.pitchMode = view.Options.UsePitchMode != 0;
    state.latchPitch = view.Options.UseLatchPitch != 0;
    state.outputLimiter = pluginProcessor.UseOutputLimiter.load() != 0;
    state.midiNoteTrigger = pluginProcessor.UseMidiNoteTrigger.load() != 0;
    state.improvedModels = view.Options.Improved909 != 0;
    state.multiout = view.Options.MultioutEnabled != 0;
    state.midiOutput = pluginProcessor.MidiOutput.load() != 0;
    state.listedFiles = ListedFileNames(GetFileList(VtxPatchFiles));
    // The qualified name calls the free builder above, not this member.
    return vantrix::BuildOptionMenu(state);
}

void PluginEditor::ShowOptionMenu()
{
    // The menu shows asynchronously, so this returns at once. The callback receives the chosen id
    // (0 when dismissed). The SafePointer is null once the editor is deleted, and the handler is
    // then skipped.
    BuildOptionMenu().showMenuAsync(AtMousePointer(), [editor = SafePointer<PluginEditor>(this)](int id) {
        if (editor != nullptr)
            editor->HandleOptionCommand(id);
    });
}

juce::PopupMenu PluginEditor::BuildPatternMenu()
{
    // ParameterDisplayName of the engine's last touched parameter becomes the suffix of the Clear
    // Parameter item.
    return vantrix::BuildPatternMenu(ParameterDisplayName(ReadEngine().LastTouchedParameter));
}

void PluginEditor::ShowPatternMenu()
{
    BuildPatternMenu().showMenuAsync(AtMousePointer(), [editor = SafePointer<PluginEditor>(this)](int id) {
        if (editor != nullptr)
            editor->HandlePatternCommand(id);
    });
}

juce::PopupMenu PluginEditor::BuildMachineMenu(int part)
{
    juce::String kitPath;
    PatternCopy copy;
    // A part outside 0..kNumParts-1, or a failed pattern read, leaves kitPath empty.
    if (part >= 0 && part < kNumParts && ReadPatternCopy(pluginProcessor, -1, copy))
        kitPath = juce::String::fromUTF8(copy.kit[static_cast<std::size_t>(part)].c_str());
    // Only a path with a separator is stored as the part's sample path, which ChooserStart uses to
    // start the sample chooser. An empty kitPath fails this test, so an out-of-range part never
    // indexes partSamplePaths.
    if (kitPath.containsAnyOf("\\/"))
        GetCommandState().partSamplePaths[static_cast<std::size_t>(part)] = kitPath;
    return vantrix::BuildMachineMenu(kitPath, ListedFileNames(GetFileList(SampleFiles)));
}

void PluginEditor::ShowMachineMenu(int part, int chooseDirectly)
{
    // Out-of-range parts are rejected before any menu or chooser; a nonzero chooseDirectly skips
    // the menu and opens the sample chooser at once.
    if (part < 0 || part >= kNumParts)
        return;
    if (chooseDirectly != 0)
    {
        ChooseSample(part);
        return;
    }
    // The part is captured by value, so the callback handles the part that opened the menu.
    BuildMachineMenu(part).showMenuAsync(AtMousePointer().withMinimumWidth(kMachineMenuMinimumWidth),
                                         [editor = SafePointer<PluginEditor>(this), part](int id) {
                                             if (editor != nullptr)
                                                 editor->HandleMachineCommand(part, id);
                                         });
}

void PluginEditor::HandleMachineCommand(int part, int id)
{
    // Checked again because the id arrives later, from the async callback.
    if (part < 0 || part >= kNumParts)
        return;
    // Tests run in order: machine items first (the part's select parameter takes the scaled
    // machine code), then Choose Sample, then listed samples. Id 0 and any other id do nothing.
    if (const float select = MachineItemSelectValue(id); select >= 0.0f)
        pluginProcessor.SetParameterFromEditor(SelectParameter(part), select, false);
    else if (id == MachineChooseSample)
        ChooseSample(part);
    else if (id >= MachineFirstListedSample)
    {
        // The item id indexes the sample list as it stands now: id 1003 loads file 3.
        const juce::DirectoryContentsList& list = GetFileList(SampleFiles);
        const juce::File file = list.getFile(id - MachineFirstListedSample);
        // On a failed load the message shows and the function returns before the machine switch,
        // so the part keeps its machine and the sample folder is unchanged.
        if (!pluginProcessor.LoadSampleForPart(part, pluginProcessor.ReadCurrentPattern(), file.getFullPathName()))
        {
            SetLcdText("Could not load " + file.getFileName(), kFailureTextTicks);
            return;
        }
        // On success the part switches to the sampler machine and the sample's folder is
        // remembered.
        pluginProcessor.SetParameterFromEditor(SelectParameter(part), MachineSampler * kMachineSelectScale, false);
        pluginProcessor.SetSampleFolder(file.getParentDirectory().getFullPathName());
    }
}

} // namespace vantrix
