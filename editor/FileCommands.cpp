// The option menu's commands and the pattern menu's, with their file choosers.

#include "editor/FileCommands.h"

#include "editor/EditorMenus.h"
#include "editor/PatternSnapshot.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "editor/VersionCheck.h"
#include "engine/KitFile.h"
#include "engine/PatternText.h"
#include "files/MidiMapFile.h"
#include "files/ParameterTextFile.h"
#include "files/PatchFiles.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PatternImportCommands.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorPatchTarget.h"

namespace vantrix
{
namespace
{

/** The highest pattern a multi-file load fills; the last pattern is never a target. */
constexpr int kLastLoadTarget = kNumPatterns - 2;

using Flags = juce::FileBrowserComponent::FileChooserFlags;
// Chooser flags: open a single file.
constexpr int kOpen = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
// Open one or more files.
constexpr int kOpenMany = kOpen | juce::FileBrowserComponent::canSelectMultipleItems;
// Save one file; the browser warns before overwriting an existing file.
constexpr int kSave = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;

// Where a chooser starts; ChooserStart resolves each rule.
enum class Start
{
    /** The current pattern's patch name, else the last chosen file, else the patch folder. */
    PatchRule,
    /** As PatchRule, with a final ".vtx" replaced by ".pcm". */
    KitRule,
    // The processor's PatternsFolder.
    PatternsFolder,
    // The parent of PatternsFolder.
    DataFolder,
    /** The last chosen file, else the patch folder. */
    LastChosen,
    /** The part's sample when it still exists, else the sample folder. */
    PartSample
};

enum class Preview
{
    None,
    Patch,
    Pattern,
    Kit,
    Sample
};

// One chooser per command id: its title, file pattern, start rule and flags, whether to use the
// native dialog and whether the editor parents it.
struct ChooserSettings
{
    int command;
    const char* title;
    const char* filter;
    Start start;
    int flags;
    bool systemDialog;
    bool parented;
    Preview preview;
};

/** The pattern menu's import and export share the option menu's chooser table; their ids do not
    collide with option ids used by choosers. */
constexpr int kImportPatternChooser = 100 + PatternMenuImport;
constexpr int kExportPatternChooser = 100 + PatternMenuExport;

constexpr ChooserSettings kChoosers[] = {
    { OptionLoadPatch, "Load Patch...", "*.vtx", Start::PatchRule, kOpenMany, false, true, Preview::Patch },
    { OptionSavePatch, "Save Patch...", "*.vtx", Start::PatchRule, kSave, false, true, Preview::None },
    { OptionLoadPattern, "Load Pattern...", "*.vtx", Start::PatchRule, kOpenMany, false, true, Preview::Pattern },
    { OptionSavePattern, "Save Pattern...", "*.vtx", Start::PatchRule, kSave, false, true, Preview::None },
    { OptionLoadKit, "Load Kit...", "*.pcm", Start::PatchRule, kOpenMany, false, true, Preview::Kit },
    { OptionSaveKit, "Save Kit...", "*.pcm", Start::KitRule, kSave, false, true, Preview::None },
    { OptionLoadMidiMap, "Load MidiCC Map", "*.map", Start::PatternsFolder, kOpen, true, false, Preview::None },
    { OptionSaveMidiMap, "Save MidiCC Map", "*.map", Start::PatternsFolder, kSave, true, false, Preview::None },
    { OptionImportSysex, "Import 909 Sysex", "*.syx", Start::PatternsFolder, kOpen, false, false, Preview::None },
    { OptionImportRebirth, "Import Rebirth Patterns", "*.rbs", Start::PatternsFolder, kOpen, true, false,
      Preview::None },
    { OptionSelectSkin, "Select Skin File", "*.skn", Start::DataFolder, kOpen, false, false, Preview::None },
    { kImportPatternChooser, "Import Pattern...", "*.vtx;*.vtxpattern", Start::LastChosen, kOpen, true, false,
      Preview::None },
    { kExportPatternChooser, "Export Pattern...", "*.vtx", Start::LastChosen, kSave, true, false, Preview::None },
    { kSampleChooserCommand, "Select Sample", "*.wav;*.aif;*.aiff", Start::PartSample, kOpenMany, false, true,
      Preview::Sample },
};

// Null for commands with no chooser, in which case LaunchChooser refuses to launch.
const ChooserSettings* FindChooser(int command)
{
    for (const ChooserSettings& settings : kChoosers)
        if (settings.command == command)
            return &settings;
    return nullptr;
}

std::string PathOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

/** The machine select values of the option menu's "all parts" items; the sample machines also
    turn the BD and SD tone down. */
struct AllPartsMachine
{
    int command;
    int machine;
    bool tonesOff;
};

constexpr AllPartsMachine kAllPartsMachines[] = {
    { OptionAll505, Machine505, true },          { OptionAll606, Machine606, false },
    { OptionAll707, Machine707, true },          { OptionAll727, Machine727, true },
    { OptionAll808, Machine808, false },         { OptionAll909, Machine909, false },
    { OptionAllSampler, MachineSampler, false },
};

} // namespace

juce::String WithExtensionAppended(const juce::String& path, const juce::String& extension)
{
    // The test ignores case: "a.VTX" stays as it is, "a" becomes "a.vtx" and "a.txt" becomes
    // "a.txt.vtx".
    return path.endsWithIgnoreCase(extension) ? path : path + extension;
}

juce::String WithExtensionReplaced(const juce::String& path, const juce::String& extension)
{
    const int separator = std::max(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    const int dot = path.lastIndexOfChar('.');
    // Only a dot after the file name's first character counts: "d/a.vtx" becomes "d/a" plus the
    // extension, while "d/.vtx" and "a.b/c" (a dot before the separator) get the extension
    // appended.
    return (dot > separator + 1 ? path.substring(0, dot) : path) + extension;
}

bool IsUsableCommandPath(const juce::File& file)
{
    const juce::String path = file.getFullPathName();
    // The UTF-8 byte count is compared, not the character count, so a path of non-ASCII characters
    // reaches kMaxCommandPathBytes sooner.
    return path.isNotEmpty() && static_cast<int>(path.getNumBytesAsUTF8()) <= kMaxCommandPathBytes;
}

void FilePreview::selectedFileChanged(const juce::File& file)
{
    // Called as the browser's selection moves; loads only when a loader is set, the file exists
    // and its path is usable.
    if (loader && file.existsAsFile() && IsUsableCommandPath(file))
        loader(file);
}

EditorCommandState::EditorCommandState() = default;
EditorCommandState::~EditorCommandState() = default;

//==============================================================================
EditorCommandState& PluginEditor::GetCommandState()
{
    // Created on first use; CloseCommands destroys it, and the next call makes a fresh one.
    if (commandState == nullptr)
        commandState = std::make_unique<EditorCommandState>();
    return *commandState;
}

juce::String PluginEditor::GetUpdateReply() const
{
    // Empty without command state or a version check, which UpdateItemText shows as the fixed
    // label.
    return commandState != nullptr && commandState->versionCheck != nullptr ? commandState->versionCheck->GetReply()
                                                                            : juce::String();
}

juce::FileChooser* PluginEditor::GetActiveChooser() const noexcept
{
    return commandState != nullptr ? commandState->chooser.get() : nullptr;
}

void PluginEditor::CloseCommands()
{
    if (commandState == nullptr)
        return;
    // The chooser goes first: it points at the previews. Its files are never taken (the handler
    // it posted finds the editor gone, even after Open was clicked), so its previews go as on
    // Cancel.
    if (commandState->chooser != nullptr)
        EndPreview(commandState->chooserCommand, kNoLoadTarget);
    commandState->chooser.reset();
    // The sample chooser hold is released only when this state took it.
    if (commandState->holdsSampleChooser)
        ReleaseSampleChooser();
    commandState.reset();
}

juce::File PluginEditor::ChooserStart(int command)
{
    const ChooserSettings* settings = FindChooser(command);
    EditorCommandState& state = GetCommandState();
    const juce::File patterns = pluginProcessor.PatternsFolder;
    // A command with no chooser falls back to PatternsFolder. The PatchRule and KitRule branches
    // dereference settings, which is safe there only because settings is non-null when those
    // values are chosen.
    switch (settings != nullptr ? settings->start : Start::PatternsFolder)
    {
    case Start::PatchRule:
    case Start::KitRule:
    {
        // The current pattern's stored name is used as a file path; OptionSavePattern stores the
        // saved file's path there.
        const juce::String name = pluginProcessor.PatternNames[static_cast<std::size_t>(ReadEngine().CurrentPattern)];
        juce::File start = name.isNotEmpty()                      ? juce::File(name)
                           : state.lastChosenFile != juce::File() ? state.lastChosenFile
                                                                  : patterns;
        // A start of "x.vtx" becomes "x.pcm"; any other extension stays.
        if (settings->start == Start::KitRule && start.hasFileExtension("vtx"))
            start = start.withFileExtension("pcm");
        return start;
    }
    case Start::LastChosen: return state.lastChosenFile != juce::File() ? state.lastChosenFile : patterns;
    case Start::DataFolder: return patterns.getParentDirectory();
    case Start::PartSample:
    {
        // samplePart picks the entry. An empty or relative path, or a file that no longer exists,
        // starts the chooser in the samples folder.
        const juce::String path = state.partSamplePaths[static_cast<std::size_t>(state.samplePart)];
        const juce::File sample =
            path.isNotEmpty() && juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
        return sample.existsAsFile() ? sample : pluginProcessor.SamplesFolder;
    }
    case Start::PatternsFolder: break;
    }
    return patterns;
}

bool PluginEditor::LaunchChooser(int command, juce::FilePreviewComponent* preview)
{
    const ChooserSettings* settings = FindChooser(command);
    EditorCommandState& state = GetCommandState();
    // At most one chooser at a time: a second request while one is open returns false without
    // launching.
    if (settings == nullptr || state.chooser != nullptr)
        return false;

    state.chooser =
        std::make_unique<juce::FileChooser>(settings->title, ChooserStart(command), settings->filter,
                                            settings->systemDialog, false, settings->parented ? this : nullptr);
    // Recorded so CloseCommands can end the preview of whichever command is open.
    state.chooserCommand = command;
    if (preview != nullptr)
        preview->setSize(kPreviewSize, kPreviewSize);
    state.chooser->launchAsync(
        settings->flags,
        [editor = SafePointer<PluginEditor>(this), command](const juce::FileChooser& chooser) {
            if (editor == nullptr)
                return;
            // The results are copied now because the chooser is reset before they are handled.
            const juce::Array<juce::File> files = chooser.getResults();
            // The chooser is done: let the callback finish before it is deleted.
            juce::MessageManager::callAsync([editor, command, files] {
                if (editor == nullptr)
                    return;
                // Reset before handling, so the handler may launch another chooser; LaunchChooser
                // refuses while one exists.
                editor->GetCommandState().chooser.reset();
                editor->HandleChosenFiles(command, files);
            });
        },
        preview);
    return true;
}

//==============================================================================
void PluginEditor::HandleOptionCommand(int id)
{
    EditorCommandState& state = GetCommandState();
    switch (id)
    {
    case OptionLoadPatch:
    case OptionLoadKit:
    case OptionLoadPattern:
    {
        // Only one chooser at a time; a load while one is open does nothing and takes no snapshot.
        if (state.chooser != nullptr)
            return;
        // BeginPreview snapshots the current pattern; a negative result means no snapshot, and
        // nothing launches.
        const int pattern = BeginPreview(id);
        if (pattern < 0)
            return;
        // The previews load into the pattern the snapshot came from, whichever pattern plays
        // while the user browses.
        FilePreview& preview = id == OptionLoadPatch ? state.patchPreview
                               : id == OptionLoadKit ? state.kitPreview
                                                     : state.patternPreview;
        // The loader captures the pinned pattern by value, so each preview selection reloads that
        // pattern.
        preview.SetLoader([this, id, pattern](const juce::File& file) { LoadFileIntoPattern(id, file, pattern); });
        // A chooser that never showed previewed nothing: nothing to put back.
        if (!LaunchChooser(id, &preview))
            EndPreview(id, pattern);
        return;
    }
    case OptionSavePatch:
    case OptionSavePattern:
    case OptionSaveKit:
    case OptionLoadMidiMap:
    case OptionSaveMidiMap:
    case OptionImportSysex:
    case OptionImportRebirth:
    // These choosers run without a preview or snapshot.
    case OptionSelectSkin: LaunchChooser(id, nullptr); return;
    case OptionUpdate:
    {
        const juce::URL page(pluginProcessor.ProductPageAddress);
        // Only an address that IsWebAddress accepts opens in the browser; otherwise the item does
        // nothing.
        if (IsWebAddress(pluginProcessor.ProductPageAddress))
            page.launchInDefaultBrowser();
        return;
    }
    // Any nonzero value counts as on and becomes 0; 0 becomes 1.
    case OptionMidiLearn: pluginProcessor.MidiLearn.store(pluginProcessor.MidiLearn.load() == 0 ? 1 : 0); return;
    // Both maps are replaced with empty ones.
    case OptionResetMidiMap: pluginProcessor.SetMidiMaps({ MakeEmptyMidiMap(), MakeEmptyMidiMap() }); return;
    default: break;
    }

    // The engine's options flip as they stand when the toggle reaches the engine (a view may not
    // show a toggle made just before).
    const auto flip = [](std::atomic<int>& flag) { flag.store(flag.load() == 0 ? 1 : 0); };
    // followers is a bit mask of options passed along with the toggled option in ToggleOption.
    const auto toggle = [this](EngineOption option, int32_t followers = 0) {
        pluginProcessor.bridge.Post(EngineCommand::ToggleOption(option, followers));
    };
    switch (id)
    {
    case OptionPatternParameters:
        // Applied before and after the flip: the second applies the stored set when the option is
        // now on, and changes nothing when it is now off.
        pluginProcessor.ApplyPatternParameters();
        toggle(EngineOption::UsePatternParameters);
        pluginProcessor.ApplyPatternParameters();
        return;
    case OptionPitchMode: toggle(EngineOption::UsePitchMode); return;
    case OptionLatchPitch: toggle(EngineOption::UseLatchPitch); return;
    case OptionMultiout: toggle(EngineOption::MultioutEnabled); return;
    case OptionImprovedModels:
        // Improved909 is toggled with the 808 and 606 bits as followers, then the kit players are
        // reset.
        toggle(EngineOption::Improved909, EngineCommand::OptionBit(EngineOption::Improved808)
                                              | EngineCommand::OptionBit(EngineOption::Improved606));
        pluginProcessor.bridge.Post(EngineCommand::ResetKitPlayers());
        return;
    case OptionOutputLimiter: flip(pluginProcessor.UseOutputLimiter); return;
    case OptionMidiNoteTrigger: flip(pluginProcessor.UseMidiNoteTrigger); return;
    case OptionMidiOutput: flip(pluginProcessor.MidiOutput); return;
    default: break;
    }

    // Each all-parts command sets every part's machine; tonesOff commands also set the BD and SD
    // tone host parameters to 0.
    for (const AllPartsMachine& all : kAllPartsMachines)
    {
        if (all.command != id)
            continue;
        for (int part = 0; part < kNumParts; ++part)
            pluginProcessor.SetPartMachineType(part, all.machine);
        if (all.tonesOff)
        {
            pluginProcessor.SetHostParameterValue(ParamBdTone, 0.0f);
            pluginProcessor.SetHostParameterValue(ParamSdTone, 0.0f);
        }
        return;
    }

    // Listed patch ids index the patch list as it stands. The file loads straight into the current
    // pattern, without a preview, and becomes the last chosen file.
    if (id >= OptionFirstListedFile)
    {
        const juce::File file = GetFileList(VtxPatchFiles).getFile(id - OptionFirstListedFile);
        state.lastChosenFile = file;
        LoadFileIntoPattern(OptionLoadPatch, file, pluginProcessor.ReadCurrentPattern());
    }
}

void PluginEditor::HandlePatternCommand(int id)
{
    // Import and export add 100 to reach their chooser ids, kImportPatternChooser and
    // kExportPatternChooser.
    if (id == PatternMenuImport || id == PatternMenuExport)
        LaunchChooser(100 + id, nullptr);
    else if (id == PatternMenuCopy)
        SavePatternSnapshot(pluginProcessor);
    else if (id == PatternMenuPaste)
        RestorePatternSnapshot(pluginProcessor, pluginProcessor.ReadCurrentPattern());
    else if (id >= PatternMenuFirstKey && id <= PatternMenuLastKey)
        SendKey(id);
    // The panel refreshes after every id, dismissal included.
    skinPanel->RefreshFromEngine();
}

bool PluginEditor::LoadFileIntoPattern(int command, const juce::File& file, int pattern)
{
    // Returns false for an unusable path or a pattern outside 0..kNumPatterns-1.
    if (!IsUsableCommandPath(file) || pattern < 0 || pattern >= kNumPatterns)
        return false;
    const std::string path = PathOf(file);
    // Pattern loads and imports parse the text into a copy of the target's record and post only
    // the record. Patches and kits go through ProcessorPatchTarget, which is committed only when
    // the load succeeds.
    if (command == OptionLoadPattern || command == kImportPatternChooser)
    {
        PatternCopy copy;
        if (!ReadPatternCopy(pluginProcessor, pattern, copy) || !ParsePatternTextFile(copy.record, path.c_str()))
            return false;
        auto change = std::make_unique<PatternChange>();
        change->pattern = pattern;
        change->setRecord = true;
        change->record = copy.record;
        PostPatternChange(pluginProcessor, std::move(change));
        return true;
    }
    ProcessorPatchTarget target(pluginProcessor, pattern);
    if (!target.Valid())
        return false;
    const bool loaded = command == OptionLoadKit ? LoadKitAndParameters(path, target) : OpenPatch(path, target);
    if (loaded)
        target.Commit();
    return loaded;
}

void PluginEditor::LoadFilesIntoPatterns(int command, const juce::Array<juce::File>& files, int firstPattern)
{
    EditorCommandState& state = GetCommandState();
    // Callers pass a non-empty list (HandleChosenFiles returns first on empty); the first file's
    // folder becomes PatternsFolder.
    const juce::File first = files.getFirst();
    pluginProcessor.PatternsFolder = first.getParentDirectory();
    state.lastChosenFile = first;

    // Files fill consecutive patterns. From pattern 3, with three files of which the second fails:
    // Load Patch puts the first in 3 and the third in 4, while Load Pattern spends pattern 4 on
    // the failure and puts the third in 5. Loading stops past kLastLoadTarget.
    int pattern = firstPattern;
    int failures = 0;
    juce::String failed;
    for (const juce::File& file : files)
    {
        if (pattern > kLastLoadTarget)
            break;
        // The pattern is selected before loading.
        pluginProcessor.SelectPattern(pattern);
        const bool loaded = LoadFileIntoPattern(command, file, pattern);
        if (!loaded)
        {
            ++failures;
            // Only the last failing file's name is shown.
            failed = file.getFileName();
        }
        if (loaded || command == OptionLoadPattern)
            ++pattern;
    }
    if (failures > 0)
        SetLcdText("Could not load " + failed, kFailureTextTicks);

    // The patch file list is rescanned at the first file's folder.
    RescanFileList(VtxPatchFiles, state.lastChosenFile.getParentDirectory());
}

int PluginEditor::BeginPreview(int command)
{
    EditorCommandState& state = GetCommandState();
    // Load Pattern puts back the record alone, the others the whole pattern with its kit.
    const int pattern = command == OptionLoadPattern ? SavePatternRecordSnapshot(pluginProcessor)
                                                     : SavePatternSnapshot(pluginProcessor);
    if (pattern >= 0)
    {
        state.previewPattern = pattern;
        // The snapshot serial is kept so EndPreview can release that snapshot's samples.
        state.previewSnapshot = ProcessPatternSnapshot().serial;
    }
    return pattern;
}

void PluginEditor::EndPreview(int command, int loadTarget)
{
    const EditorCommandState& state = GetCommandState();
    // Other commands take no preview, so there is nothing to end.
    if (command != OptionLoadPatch && command != OptionLoadKit && command != kSampleChooserCommand
        && command != OptionLoadPattern)
        return;
    // Files loading into the pinned pattern replace its preview there. Anywhere else, or without
    // files, the preview would stay behind in a pattern nobody chose it for.
    const bool putBack = loadTarget != state.previewPattern;
    // Load Pattern puts back only the record and releases no snapshot samples.
    if (command == OptionLoadPattern)
    {
        if (putBack)
            RestorePatternRecordSnapshot(pluginProcessor, state.previewPattern);
        return;
    }
    if (putBack)
        RestorePatternSnapshot(pluginProcessor, state.previewPattern);
    ReleaseSnapshotSamples(state.previewSnapshot);
}

void PluginEditor::RescanFileList(FileListIndex index, const juce::File& folder)
{
    juce::DirectoryContentsList& list = fileLists[static_cast<std::size_t>(index)]->list;
    // Lists files only, not folders.
    list.setDirectory(folder, false, true);
    list.refresh();
}

void PluginEditor::HandleChosenFiles(int command, const juce::Array<juce::File>& chosen)
{
    EditorCommandState& state = GetCommandState();
    juce::Array<juce::File> files;
    // Unusable paths are dropped here, so a choice of only over-long paths ends as empty with the
    // "File name too long" message.
    for (const juce::File& file : chosen)
        if (IsUsableCommandPath(file))
            files.add(file);

    if (command == kSampleChooserCommand)
    {
        // The sample choice is handed over before any preview ends here.
        FinishSampleChoice(files);
        return;
    }
    const bool loadsPattern = command == OptionLoadPatch || command == OptionLoadPattern || command == OptionLoadKit;
    // The files go to the pattern current now, which a note or a queued pattern may have changed
    // while the user browsed.
    const int current = files.isEmpty() ? kNoLoadTarget : pluginProcessor.ReadCurrentPattern();
    EndPreview(command, current);
    if (files.isEmpty())
    {
        if (!chosen.isEmpty())
            SetLcdText("File name too long", kFailureTextTicks);
        return;
    }
    if (loadsPattern)
    {
        LoadFilesIntoPatterns(command, files, current);
        return;
    }

    // The remaining commands use the first file only.
    const juce::File file = files.getFirst();
    const std::string path = PathOf(file);
    bool ok = true;
    switch (command)
    {
    case OptionSavePatch:
    {
        state.lastChosenFile = file;
        // ".vtx" is appended unless the name already ends with it.
        const juce::String target = WithExtensionAppended(file.getFullPathName(), ".vtx");
        ProcessorPatchTarget patch(pluginProcessor, current);
        ok = patch.Valid() && SavePatch(target.toStdString(), patch);
        patch.Commit();
        pluginProcessor.PatternsFolder = file.getParentDirectory();
        RescanFileList(VtxPatchFiles, file.getParentDirectory());
        break;
    }
    case OptionSavePattern:
    {
        state.lastChosenFile = file;
        const juce::String target = WithExtensionAppended(file.getFullPathName(), ".vtx");
        PatternCopy copy;
        ok = ReadPatternCopy(pluginProcessor, current, copy) && WritePatternTextFile(copy.record, target.toRawUTF8());
        // The pattern's name takes the saved path, which PatchRule then offers as the start.
        if (ok)
            pluginProcessor.PatternNames[static_cast<std::size_t>(current)] = target;
        break;
    }
    case OptionSaveKit:
    {
        state.lastChosenFile = file;
        const juce::String kit = WithExtensionAppended(file.getFullPathName(), ".pcm");
        // Dropping the four characters of ".pcm" puts the parameters beside the kit: "kit.pcm"
        // gives "kit.vtp". The parameter file is written first, before the pattern is read, and ok
        // needs both writes.
        const juce::String base = kit.dropLastCharacters(4);
        ParameterValues values {};
        for (int i = 0; i < kNumParameters; ++i)
            values[static_cast<std::size_t>(i)] = pluginProcessor.GetHostParameterValue(i);
        PatternCopy copy;
        const bool parametersWritten = WriteParameterTextFile((base + ".vtp").toStdString(), values);
        ok = ReadPatternCopy(pluginProcessor, current, copy) && WriteKitFile(kit.toStdString(), copy.kit)
             && parametersWritten;
        break;
    }
    case OptionLoadMidiMap:
    {
        state.lastChosenFile = file;
        // Parsed into fresh empty maps and applied only on success, so a failed parse leaves the
        // current maps in place.
        MidiInput::Maps maps { MakeEmptyMidiMap(), MakeEmptyMidiMap() };
        ok = ParseMidiMapFile(path, maps.controllers, maps.keys);
        if (ok)
            pluginProcessor.SetMidiMaps(maps);
        break;
    }
    case OptionSaveMidiMap:
    {
        // Any other extension is replaced: "a.txt" becomes "a.map".
        const juce::File target = file.hasFileExtension("map") ? file : file.withFileExtension("map");
        state.lastChosenFile = target;
        const MidiInput::Maps maps = pluginProcessor.GetMidiMaps();
        ok = WriteMidiMapFile(PathOf(target), maps.controllers, maps.keys);
        break;
    }
    case OptionImportSysex:
        state.lastChosenFile = file;
        ok = ImportSysExDumpFile(pluginProcessor, path);
        // A successful import sets every part to the 909 machine.
        if (ok)
            for (int part = 0; part < kNumParts; ++part)
                pluginProcessor.SetPartMachineType(part, Machine909);
        break;
    case OptionImportRebirth:
        state.lastChosenFile = file;
        ok = ImportRebirthSongFile(pluginProcessor, path);
        break;
    case OptionSelectSkin:
        state.lastChosenFile = file;
        // Skin selection returns before the failure check and the refresh; it shows its own
        // messages.
        SelectSkin(file);
        return;
    case kImportPatternChooser: ok = LoadFileIntoPattern(command, file, current); break;
    case kExportPatternChooser:
    {
        state.lastChosenFile = file;
        PatternCopy copy;
        ok = ReadPatternCopy(pluginProcessor, current, copy) && WritePatternTextFile(copy.record, path.c_str());
        break;
    }
    // Unknown commands return without a message or refresh.
    default: return;
    }
    if (!ok)
        SetLcdText("Could not use " + file.getFileName(), kFailureTextTicks);
    skinPanel->RefreshFromEngine();
}

void PluginEditor::SelectSkin(const juce::File& file)
{
    SkinSettings& settings = ProcessSkinSettings();
    // Only the file name is stored, and the background text is cleared before Gui.ini is written.
    settings.skinFileName = file.getFileName().toStdString();
    settings.backgroundText.clear();
    if (WriteGuiIni(kGuiIniFileName))
        juce::AlertWindow::showMessageBoxAsync(
            juce::MessageBoxIconType::InfoIcon, "Kestrune Drum Machine",
            "Please close and re-open the plug-in for the selected skin  to take effect. You can access the option "
            "menu in the upper left corner of the screen.");
    else
        SetLcdText("Problem writing Gui.ini", kFailureTextTicks);
    // The stored editor size is zeroed whether or not the write succeeded.
    pluginProcessor.uiWidth = 0;
    pluginProcessor.uiHeight = 0;
}

} // namespace vantrix
