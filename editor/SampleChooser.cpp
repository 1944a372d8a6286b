// The sample chooser: one part's samples picked from files, each highlighted file loaded at once
// into the part so it can be heard, the pattern put back as it was when the chooser is cancelled
// or closed. One sample chooser is open in the whole process at a time.

#include "editor/FileCommands.h"
#include "editor/PluginEditor.h"
#include "engine/ParameterIndex.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{
namespace
{

/** The editor holding the process's sample chooser, if any. */
const PluginEditor* sampleChooserOwner = nullptr;

} // namespace

bool IsSampleChooserOpen() noexcept
{
    return sampleChooserOwner != nullptr;
}

void PluginEditor::ReleaseSampleChooser()
{
    if (sampleChooserOwner == this)
        sampleChooserOwner = nullptr;
    if (commandState != nullptr)
        commandState->holdsSampleChooser = false;
}

bool PluginEditor::ChooseSample(int part)
{
    if (part < 0 || part >= kNumParts || IsSampleChooserOpen())
        return false;
    EditorCommandState& state = GetCommandState();
    if (state.chooser != nullptr)
        return false;
    const int pattern = BeginPreview(kSampleChooserCommand);
    if (pattern < 0)
        return false;

    state.samplePart = part;
    state.samplePreview.SetLoader([this, part, pattern](const juce::File& file) {
        pluginProcessor.LoadSampleForPart(part, pattern, file.getFullPathName());
    });
    // A chooser that never showed previewed nothing: nothing to put back.
    if (!LaunchChooser(kSampleChooserCommand, &state.samplePreview))
    {
        EndPreview(kSampleChooserCommand, pattern);
        return false;
    }
    sampleChooserOwner = this;
    state.holdsSampleChooser = true;
    return true;
}

void PluginEditor::FinishSampleChoice(const juce::Array<juce::File>& files)
{
    EditorCommandState& state = GetCommandState();
    ReleaseSampleChooser();
    // The samples load into the pattern current now (see HandleChosenFiles).
    const int pattern = files.isEmpty() ? kNoLoadTarget : pluginProcessor.ReadCurrentPattern();
    EndPreview(kSampleChooserCommand, pattern);
    if (files.isEmpty())
        return;

    const juce::File folder = files.getFirst().getParentDirectory();
    pluginProcessor.SetSampleFolder(folder.getFullPathName());
    RescanFileList(SampleFiles, folder);

    int part = state.samplePart;
    juce::String failed;
    for (const juce::File& file : files)
    {
        if (part >= kNumParts)
            break;
        if (pluginProcessor.LoadSampleForPart(part, pattern, file.getFullPathName()))
        {
            pluginProcessor.SetParameterFromEditor(SelectParameter(part), MachineSampler * kMachineSelectScale, false);
            pluginProcessor.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, part + 1));
        }
        else
            failed = file.getFileName();
        ++part;
    }
    if (failed.isNotEmpty())
        SetLcdText("Could not load " + failed, kFailureTextTicks);
    skinPanel->RefreshFromEngine();
}

} // namespace vantrix
