#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/*  The editor's three popup menus, built as plain data so they can be inspected without being
    shown: the option menu (files, settings, machines for all parts, the skin, the patch files of
    the patch folder), the pattern menu (pattern, part and automation operations, pattern import
    and export) and the machine menu of one part (its machine, its sample, the sample files of the
    sample folder). The editor shows them asynchronously (EditorMenus.cpp) and runs the chosen
    item (FileCommands.cpp, SampleChooser.cpp). */

/** Item ids of the option menu; id 0 (dismissed) and ids not listed do nothing. */
enum OptionMenuCommand
{
    OptionLoadPatch = 1,
    OptionSavePatch = 2,
    OptionLoadPattern = 3,
    OptionSavePattern = 4,
    OptionLoadKit = 5,
    OptionSaveKit = 6,
    OptionUpdate = 13,
    OptionMidiLearn = 14,
    OptionResetMidiMap = 15,
    OptionLoadMidiMap = 16,
    OptionSaveMidiMap = 17,
    OptionMidiOutput = 18,
    OptionImportRebirth = 19,
    OptionSelectSkin = 30,
    OptionOutputLimiter = 37,
    OptionMultiout = 38,
    OptionMidiNoteTrigger = 39,
    OptionAll505 = 55,
    OptionAll606 = 56,
    OptionAll707 = 58,
    OptionAll727 = 59,
    OptionAll808 = 60,
    OptionAll909 = 61,
    OptionAllSampler = 62,
    OptionImprovedModels = 63,
    OptionPatternParameters = 64,
    OptionPitchMode = 65,
    OptionLatchPitch = 66,
    OptionImportSysex = 68,
    /** File j of the patch file list is 1000 + j. */
    OptionFirstListedFile = 1000
};

/** Item ids of the pattern menu: 39 and 40 import and export; 41..56 are the key commands of the
    same number. */
enum PatternMenuCommand
{
    PatternMenuImport = 39,
    PatternMenuExport = 40,
    PatternMenuCopy = 42,
    PatternMenuPaste = 43,
    PatternMenuFirstKey = 41,
    PatternMenuLastKey = 56
};

/** Item ids of the machine menu; sample file j of the sample list is 1000 + j. */
enum MachineMenuCommand
{
    Machine606Item = 2,
    Machine808Item = 6,
    Machine909Item = 7,
    MachineSamplerItem = 8,
    MachineChooseSample = 9,
    Machine505Item = 10,
    Machine707Item = 11,
    Machine727Item = 12,
    MachineFirstListedSample = 1000
};

/** What the option menu shows besides its fixed items. */
struct OptionMenuState
{
    juce::String updateReply;
    juce::String skinDisplayName;
    bool midiLearn = false;
    bool patternParameters = false;
    bool pitchMode = false;
    bool latchPitch = false;
    bool outputLimiter = false;
    bool midiNoteTrigger = false;
    bool improvedModels = false;
    bool multiout = false;
    bool midiOutput = false;
    /** Names of the listed patch files, in list order. */
    juce::StringArray listedFiles;
};

/** The text of the update item: the reply when it holds two or more characters. */
juce::String UpdateItemText(const juce::String& updateReply);

/** A listed file's name as a menu shows it: the text after the last "\" or "/", up to the last
    "." when that dot is not the name's first character. */
juce::String ListedFileName(const juce::String& path);

/** The names of a file list's files as menus show them, read one entry at a time. */
juce::StringArray ListedFileNames(const juce::DirectoryContentsList& list);

juce::PopupMenu BuildOptionMenu(const OptionMenuState& state);

/** The pattern menu; `lastTouchedName` is empty when no parameter was touched. */
juce::PopupMenu BuildPatternMenu(const juce::String& lastTouchedName);

/** The machine menu of a part whose kit path is `kitPath`, with the listed sample files. */
juce::PopupMenu BuildMachineMenu(const juce::String& kitPath, const juce::StringArray& listedSamples);

/** The machine select value (machine code / 16) of a machine menu item, or -1. */
float MachineItemSelectValue(int id) noexcept;

} // namespace vantrix
