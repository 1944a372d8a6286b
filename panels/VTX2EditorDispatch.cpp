// What the main panel's widgets do, and how it shows the engine's state (see VTX2Editor.h).

#include "panels/VTX2Editor.h"

#include "engine/EngineDisplayView.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "files/ControlParameterMap.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomMultiStateButton.h"
#include "panels/CustomTextButton.h"
#include "panels/PanelMenuHost.h"
#include "panels/PanelTrace.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{
using main_panel::Role;

constexpr int kNumStepKeys = 16;
/** The step keys' second page starts at step 17. */
constexpr int kSecondPageOffset = 16;
/** The shuffle and flam knobs' 0..1 spans the amounts 0..127. */
constexpr float kAmountSpan = 127.0f;
/** The prescale switch shows the speed code upside down: value 3 - code. */
constexpr int kPrescaleTop = 3;
/** The running key and a queued pattern's key show state 2 (strong) on the first two steps of
    each beat of four, 1 on the others. */
constexpr int kStepsPerBeat = 4;
constexpr int kStrong = 2;
constexpr int kOn = 1;
/** A rocker display shows its rocker pressed down, or up. */
constexpr float kRockerDown = 0.0f;
constexpr float kRockerUp = 1.0f;
/** A lane's select button lights up fully when the lane fires; painting fades it. */
constexpr float kFiredGlow = 1.0f;

/** The machine label of a machine code; the sample player's is "PCM". Empty for other codes. */
juce::String MachineCodeText(int code)
{
    switch (code)
    {
    case Machine808: return "808";
    case 1: return "909";
    case 2: return "606";
    case MachineSampler: return "PCM";
    case 5: return "505";
    case 7: return "707";
    case 8: return "727";
    default: return {};
    }
}

void SetToggle(juce::Button* button, bool on)
{
    if (button != nullptr)
        button->setToggleState(on, juce::dontSendNotification);
}

void SetValue(juce::Slider* slider, double value)
{
    if (slider != nullptr)
        slider->setValue(value, juce::dontSendNotification);
}

} // namespace

//==============================================================================
void VTX2Editor::buttonClicked(juce::Button* button)
{
    if (processor == nullptr || button == nullptr)
        return;
    const auto* row = RowOf(button);
    if (row == nullptr)
        return;
    PanelTrace("VTX2Editor::buttonClicked:%s value=%d state=%d", button->getName().toRawUTF8(),
               static_cast<int>(button->getState()), Flag(button->getToggleState()));

    const auto held = juce::ModifierKeys::getCurrentModifiers();
    const bool modified = held.isShiftDown() || held.isCtrlDown() || held.isRightButtonDown();
    // Ctrl alone records a lane tap but switches one part only.
    const bool all = modified && (held.isShiftDown() || held.isRightButtonDown());
    const int index = row->index;

    switch (row->role)
    {
    case Role::laneSelect: PostKey(modified ? LaneTapKey(index) : LaneKey(index)); break;
    case Role::mute: ToggleMute(index, all); break;
    case Role::fxSend: ToggleFxSend(index, all); break;
    case Role::step:
        PostKey(StepKey(index));
        // With write mode off the key selected a pattern: its stored parameters apply.
        processor->ApplyPatternParametersWhenSelecting();
        break;
    case Role::patternDown:
    case Role::patternUp:
        PostKey(row->role == Role::patternDown ? KeyPreviousPattern : KeyNextPattern);
        processor->ApplyPatternParameters();
        SetRockerDisplay(main_panel::kPatternDisplay, row->role == Role::patternDown ? kRockerDown : kRockerUp);
        break;
    case Role::tempoDown:
    case Role::tempoUp:
        processor->StepTempo(row->role == Role::tempoDown ? -1.0 : 1.0);
        SetRockerDisplay(main_panel::kTempoDisplay, row->role == Role::tempoDown ? kRockerDown : kRockerUp);
        break;
    case Role::lengthDown:
    case Role::lengthUp:
        PostKey(row->role == Role::lengthDown ? KeyShorter : KeyLonger);
        SetRockerDisplay(main_panel::kLengthDisplay, row->role == Role::lengthDown ? kRockerDown : kRockerUp);
        break;
    case Role::hide: setVisible(false); break;
    case Role::runStop: processor->SetPlaying(processor->Playing.load() == 0); break;
    case Role::flamEdit: PostKey(KeyToggleFlamEdit); break;
    case Role::shuffleOn: PostKey(KeyToggleShuffle); break;
    case Role::write: PressWriteKey(); break;
    case Role::patternMenu:
    case Role::patchMenu:
    case Role::machine:
        OpenMenu(*row);
        if (row->role == Role::machine && index == 0)
            UpdateFromEngine();
        break;
    // Lamps and displays do nothing; the rest are sliders.
    case Role::none:
    case Role::stepLight:
    case Role::midiLight:
    case Role::rockerDisplay:
    case Role::parameter:
    case Role::tempo:
    case Role::syncMode:
    case Role::midiMode:
    case Role::page:
    case Role::prescale:
    case Role::pattern:
    case Role::length:
    case Role::shuffleAmount:
    case Role::flamAmount: break;
    }
}

void VTX2Editor::OpenMenu(const main_panel::WidgetRow& row)
{
    // The menus belong to the processor's editor window, when it has one of ours.
    auto* host = dynamic_cast<PanelMenuHost*>(processor->getActiveEditor());
    if (host == nullptr)
        return;
    if (row.role == Role::patternMenu)
        host->ShowPatternMenu();
    else if (row.role == Role::patchMenu)
        host->ShowOptionMenu();
    else
        host->ShowMachineMenu(row.index, Flag(juce::ModifierKeys::getCurrentModifiers().isShiftDown()));
}

void VTX2Editor::SetRockerDisplay(int display, float index)
{
    if (auto* shown = displays[static_cast<std::size_t>(display)])
        shown->SetIndex(index);
}

void VTX2Editor::ToggleFxSend(int part, bool all)
{
    if (processor == nullptr || part < 0 || part >= kNumParts)
        return;
    const float x = processor->GetHostParameterValue(FxParameter(part));
    if (!all)
    {
        SetHostParameter(FxParameter(part), 1.0f - x);
        return;
    }
    const float every = x == 0.0f ? 1.0f : 0.0f;
    for (int p = 0; p < kNumParts; ++p)
        SetHostParameter(FxParameter(p), every);
}

void VTX2Editor::ToggleMute(int part, bool all)
{
    if (processor == nullptr || part < 0 || part >= kNumParts)
        return;
    const float clicked = processor->GetHostParameterValue(MuteParameter(part));
    if (!all)
    {
        SetHostParameter(MuteParameter(part), static_cast<float>(1.0 - static_cast<double>(clicked)));
        return;
    }
    int muted = 0;
    for (int p = 0; p < kNumParts; ++p)
        muted += processor->GetHostParameterValue(MuteParameter(p)) > 0.0f ? 1 : 0;
    const bool unmuteAll = muted > 0 && clicked == 0.0f;
    for (int p = 0; p < kNumParts; ++p)
        SetHostParameter(MuteParameter(p), unmuteAll ? 0.0f : 1.0f);
    if (!unmuteAll)
        SetHostParameter(MuteParameter(part), 0.0f);
}

//==============================================================================
void VTX2Editor::sliderValueChanged(juce::Slider* slider)
{
    if (processor == nullptr || slider == nullptr)
        return;
    const auto* row = RowOf(slider);
    if (row == nullptr)
        return;
    const auto v = static_cast<float>(slider->getValue());
    PanelTrace("VTX2Editor::sliderValueChanged:%s value:%f", slider->getName().toRawUTF8(), static_cast<double>(v));

    switch (row->role)
    {
    case Role::tempo: processor->SetTempo(static_cast<double>(v)); break;
    case Role::syncMode: processor->SetSyncMode(Flag(v > 0.5f)); break;
    case Role::midiMode: processor->SetMidiMode(Flag(v > 0.5f)); break;
    case Role::page: PostKey(KeyPage); break;
    case Role::prescale: PostKey(KeySetPrescale, static_cast<int>(static_cast<float>(kPrescaleTop) - v)); break;
    case Role::pattern: processor->SelectPattern(static_cast<int>(v - 1.0f)); break;
    case Role::length: PostKey(KeySetLength, std::clamp(static_cast<int>(v), 1, kMaxSteps)); break;
    case Role::shuffleAmount: PostKey(KeySetShuffle, static_cast<int>(v * kAmountSpan)); break;
    case Role::flamAmount: PostKey(KeySetFlam, static_cast<int>(v * kAmountSpan)); break;
    // Through the host parameter, so that the next block's host values keep it.
    case Role::parameter: processor->SetParameterFromEditor(row->index, v, true); break;
    // The buttons.
    case Role::none:
    case Role::laneSelect:
    case Role::mute:
    case Role::fxSend:
    case Role::machine:
    case Role::step:
    case Role::stepLight:
    case Role::patternDown:
    case Role::patternUp:
    case Role::tempoDown:
    case Role::tempoUp:
    case Role::lengthDown:
    case Role::lengthUp:
    case Role::hide:
    case Role::runStop:
    case Role::flamEdit:
    case Role::shuffleOn:
    case Role::write:
    case Role::patternMenu:
    case Role::patchMenu:
    case Role::midiLight:
    case Role::rockerDisplay: break;
    }
}

void VTX2Editor::sliderDragStarted(juce::Slider* slider)
{
    if (processor == nullptr || slider == nullptr)
        return;
    PanelTrace("VTX2Editor::sliderDragStarted:%s value:%f", slider->getName().toRawUTF8(), slider->getValue());
    if (slider->getName() == "PATTERNLENGTH")
        lengthDragActive = true;
}

void VTX2Editor::sliderDragEnded(juce::Slider* slider)
{
    if (processor == nullptr || slider == nullptr)
        return;
    PanelTrace("VTX2Editor::sliderDragEnded:%s value:%f", slider->getName().toRawUTF8(), slider->getValue());
    if (slider->getName() == "PATTERNLENGTH")
        lengthDragActive = false;
}

//==============================================================================
void VTX2Editor::filesDropped(const juce::StringArray& files, int x, int y)
{
    if (processor == nullptr)
        return;
    for (const auto& file : files)
        PanelTrace("filesDropped: %s", file.toRawUTF8());
    const int first = PartUnder(x, y);
    // The pattern current after every edit posted so far (a view may not show a pattern just
    // selected).
    const int pattern = first < 0 ? -1 : processor->ReadCurrentPattern();
    if (pattern < 0)
        return;
    // One file per part from the part under the drop on; files beyond the last part are left. A
    // part becomes a sampler only with a sample to play: one whose file does not load keeps its
    // machine and sample, and the editor window's LCD line names the file.
    int firstLoaded = -1;
    juce::String failed;
    for (int k = 0; k < files.size() && first + k < kNumParts; ++k)
    {
        if (processor->LoadSampleForPart(first + k, pattern, files[k]))
        {
            processor->SetPartMachineType(first + k, MachineSampler);
            if (firstLoaded < 0)
                firstLoaded = first + k;
        }
        else
            failed = files[k];
    }
    if (firstLoaded >= 0)
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, firstLoaded + 1));
    if (failed.isNotEmpty())
        if (auto* host = dynamic_cast<PanelMenuHost*>(processor->getActiveEditor()))
            host->ShowLoadFailure(failed);
}

//==============================================================================
void VTX2Editor::UpdateFromEngine()
{
    if (processor == nullptr)
        return;
    EngineDisplayView view;
    if (!ReadView(view))
        return;
    const int beat = view.CurrentStep % kStepsPerBeat <= 1 ? kStrong : kOn;
    const auto& record = view.Pattern;

    SetToggle(Find<juce::Button>(Role::midiLight), view.Host.MidiActivity > 0);
    ShowStepKeys(view, beat);

    SetValue(Find<juce::Slider>(Role::prescale), kPrescaleTop - record.prescale);
    SetValue(Find<juce::Slider>(Role::syncMode), view.Host.SyncMode);
    SetValue(Find<juce::Slider>(Role::midiMode), view.Host.MidiMode);
    SetValue(Find<juce::Slider>(Role::page), view.PageOffset != 0 ? 1.0 : 0.0);

    SetToggle(Find<juce::Button>(Role::write), view.PatternWriteMode > 0);
    SetToggle(Find<juce::Button>(Role::shuffleOn), record.shuffleEnabled != 0);
    SetValue(Find<juce::Slider>(Role::shuffleAmount), record.shuffle / static_cast<double>(kAmountSpan));
    SetValue(Find<juce::Slider>(Role::flamAmount), record.flam / static_cast<double>(kAmountSpan));
    SetToggle(Find<juce::Button>(Role::flamEdit), view.FlamEditMode != 0);

    blinkPhase = 1 - blinkPhase;
    ShowStepLamps(view);
    ShowPartButtons(view);

    SetValue(Find<juce::Slider>(Role::length), record.length);
    SetValue(Find<juce::Slider>(Role::pattern), view.CurrentPattern + 1);
    SetValue(Find<juce::Slider>(Role::tempo), view.Tempo);
    if (auto* run = Find<CustomMultiStateButton>(Role::runStop))
        run->SetState(view.Running != 0 ? beat : 0);

    ShowKnobs(view);
    lastShownPattern = view.CurrentPattern;
}

void VTX2Editor::ShowStepKeys(const EngineDisplayView& view, int beat)
{
    // Write mode: the edit lane's steps of the page (flam edit: the flam flags). Pattern select:
    // the queued pattern's key blinks, with the beat once it plays, else every step.
    const int queuedKey = view.QueuedPattern - (view.PageOffset > 0 ? kSecondPageOffset : 0);
    const int blink = view.QueuedPattern == view.CurrentPattern ? beat : (view.CurrentStep % 2 == 0 ? kStrong : kOn);
    const int lane = std::clamp(view.EditLane, 0, kNumLanes - 1);
    for (int key = 0; key < kNumStepKeys; ++key)
    {
        auto* button = Find<CustomMultiStateButton>(Role::step, key);
        if (button == nullptr)
            continue;
        int state = key == queuedKey ? blink : 0;
        if (view.PatternWriteMode != 0)
        {
            const int step = std::clamp(view.PageOffset + key, 0, kMaxSteps - 1);
            const int b = view.Pattern.steps[step].lanes[lane];
            state = view.FlamEditMode != 0 ? (b >= kLaneFlamBit ? kStrong : 0) : (b & kLaneValueMask);
        }
        button->SetState(state);
        button->setButtonText(juce::String(view.PageOffset + key + 1).paddedLeft('0', 2));
    }
}

void VTX2Editor::ShowStepLamps(const EngineDisplayView& view)
{
    // While the length is dragged the lamps show it as a bar; else the playing step's lamp
    // flashes on every second refresh.
    const int lengthOnPage = view.Pattern.length - view.PageOffset;
    const double inStep = view.SamplesPerStep > 0.0 ? view.SampleInStep / view.SamplesPerStep : 0.0;
    const auto playing = static_cast<int>(std::trunc(inStep + view.CurrentStep - view.PageOffset));
    for (int key = 0; key < kNumStepKeys; ++key)
    {
        const bool on = lengthDragActive ? lengthOnPage >= key + 1 : (key == playing && blinkPhase == 1);
        SetToggle(Find<juce::Button>(Role::stepLight, key), on);
    }
}

juce::String VTX2Editor::MachineLabel(const EngineDisplayView& view, int part) const
{
    const auto code = static_cast<int>(processor->GetHostParameterValue(SelectParameter(part)) / kMachineSelectScale);
    if (code != MachineSampler || !showSampleNames)
        return MachineCodeText(code);
    // The sample's file name without its extension (a leading dot is part of the name).
    auto name = juce::String(view.SampleName[part]).fromLastOccurrenceOf("\\", false, false);
    const int dot = name.lastIndexOfChar('.');
    if (dot > 0)
        name = name.substring(0, dot);
    return name.isEmpty() ? MachineCodeText(MachineSampler) : name;
}

void VTX2Editor::ShowPartButtons(const EngineDisplayView& view)
{
    const uint32_t fired = processor->TakeFiredLanes();
    for (int part = 0; part < kNumParts; ++part)
    {
        if (auto* machine = Find<juce::Button>(Role::machine, part))
            machine->setButtonText(MachineLabel(view, part));
        SetToggle(Find<juce::Button>(Role::fxSend, part), view.Value[FxParameter(part)] > 0.0f);
        SetToggle(Find<juce::Button>(Role::mute, part), view.Value[MuteParameter(part)] > 0.0f);
    }
    for (int lane = 0; lane < kNumEditLanes; ++lane)
    {
        auto* select = Find<CustomTextButton>(Role::laneSelect, lane);
        if (select == nullptr)
            continue;
        if ((fired & (1u << lane)) != 0)
        {
            select->glow = kFiredGlow;
            select->repaint();
        }
        SetToggle(select, view.PatternWriteMode != 0 && view.EditLane == lane);
    }
}

void VTX2Editor::ShowKnobs(const EngineDisplayView& view)
{
    // A parameter the current pattern automates shows its live value, others what the engine
    // plays from (the pattern's stored value with pattern parameters on).
    for (const auto& entry : ControlParameterMap)
    {
        auto* knob = dynamic_cast<juce::Slider*>(
            findChildWithID(juce::String(entry.controlTag.data(), entry.controlTag.size())));
        if (knob == nullptr)
            continue;
        const int index = entry.parameterIndex;
        SetValue(knob, view.Automated[index] ? view.LiveTarget[index] : view.Value[index]);
    }
}

} // namespace vantrix
