// What the keys and knobs of the front-panel editors do (see FrontPanelEditor.h).

#include "panels/FrontPanelEditor.h"

#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "panels/PanelTrace.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{

namespace
{
using front_panel::Control;
using front_panel::PartKey;

/** The data knob's tempo range in beats per minute: the knob's 0..1 spans 0..kDataKnobTempoSpan
    (the processor keeps the clock going at the bottom). */
constexpr float kDataKnobTempoSpan = 300.0f;
/** The data knob's 0..1 spans the shuffle and flam amounts 0..127. */
constexpr float kDataKnobAmountSpan = 127.0f;

/** The data modes button_datamode cycles through. */
constexpr int kDataModeTempo = 0;
constexpr int kDataModeShuffle = 1;
constexpr int kDataModeFlam = 3;
constexpr int kDataModeCount = 4;

/** The step keys' two pages: steps 1..16 and 17..32. */
constexpr int kFirstPage = 0;
constexpr int kSecondPage = 16;

/** RD505Editor's step keys 9 and 10 select the BD and SD lanes while instrument select is on, and
    its level knob then follows that part's level. */
constexpr int kBdSelectStep = 8;
constexpr int kSdSelectStep = 9;

const PartKey* FindPartKey(const juce::String& name)
{
    for (const auto& key : front_panel::kPartKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

} // namespace

void FrontPanelEditor::buttonClicked(juce::Button* button)
{
    if (processor == nullptr || button == nullptr)
        return;
    const auto* row = RowOf(button);
    if (row == nullptr)
        return;
    PanelTrace("buttonClicked name:%s toggleState:%d", button->getName().toRawUTF8(), Flag(button->getToggleState()));

    const PartKey* partKey = FindPartKey(button->getName());
    HandlePartKeyModes(partKey);
    // The part keys with a part do nothing more; the accent key goes on and matches nothing.
    if (partKey != nullptr && partKey->part >= 0)
        return;
    HandleKey(*row, *button);
}

void FrontPanelEditor::HandlePartKeyModes(const PartKey* partKey)
{
    const bool hasPart = partKey != nullptr && partKey->part >= 0;
    if (modes.fxSend != 0)
    {
        if (hasPart)
            processor->bridge.Post(EngineCommand::PanelPart(EngineCommand::TogglePanelMute, partKey->part));
        return;
    }
    if (modes.mute != 0)
    {
        if (hasPart)
            processor->bridge.Post(EngineCommand::PanelPart(EngineCommand::ToggleSoloGate, partKey->part));
        return;
    }
    if (modes.solo != 0)
    {
        if (hasPart)
            processor->bridge.Post(EngineCommand::PanelPart(EngineCommand::ToggleSolo, partKey->part));
        return;
    }

    const auto held = juce::ModifierKeys::getCurrentModifiers();
    if (held.isRightButtonDown() || held.isCtrlDown() || held.isShiftDown() || modes.tap != 0)
    {
        if (partKey != nullptr)
            PostKey(LaneTapKey(partKey->lane));
        return;
    }

    // No mode: every key, part key or not, selects the current pattern again (the engine's when
    // the key reaches it, so a pattern selected just before stays).
    if (partKey != nullptr)
        PostKey(LaneKey(partKey->lane));
    processor->ReselectCurrentPattern();
}

void FrontPanelEditor::HandleKey(const front_panel::WidgetRow& row, juce::Button& button)
{
    const bool toggled = button.getToggleState();
    switch (row.control)
    {
    case Control::stepEditMode:
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 1));
        break;
    case Control::patternMode:
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
        break;
    case Control::write: PressWriteKey(); break;
    case Control::stop:
        // Playback off; a running sequencer goes back to step 0 as it stops.
        processor->SetPlaying(false);
        break;
    case Control::start: processor->SetPlaying(processor->Playing.load() == 0); break;
    case Control::dataMode: modes.data = (modes.data + 1) % kDataModeCount; break;
    case Control::length:
        modes.length = Flag(toggled);
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::LengthEditMode, modes.length));
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::FollowPage, 0));
        break;
    case Control::flamEdit: PostKey(KeyToggleFlamEdit); break;
    case Control::muteMode:
        modes.mute = 1 - modes.mute;
        if (modes.mute != 0)
            modes.solo = 0;
        break;
    case Control::soloMode:
        modes.solo = 1 - modes.solo;
        if (modes.solo != 0)
            modes.mute = 0;
        break;
    case Control::fxSendMode: modes.fxSend = 1 - modes.fxSend; break;
    case Control::filterMode: SetHostParameter(ParamPcfMode, toggled ? 1.0f : 0.0f); break;
    case Control::filterOn: SetHostParameter(ParamPcfSwitch, toggled ? 1.0f : 0.0f); break;
    case Control::tapMode: modes.tap = 1 - (modes.tap & 1); break;
    case Control::followPage:
        processor->bridge.Post(EngineCommand::ToggleEditState(Synth808::EditState::FollowPage));
        break;
    case Control::stepKey: HandleStepKey(row.step); break;
    // The page is 0 or 16, so a page down is the first page and a page up the second.
    case Control::pageLeft:
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PageOffset, kFirstPage));
        break;
    case Control::pageRight:
        processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PageOffset, kSecondPage));
        break;
    case Control::instrumentSelect: modes.instrumentSelect = toggled; break;
    case Control::close: setVisible(false); break;
    // The part keys were handled by their modes; the knobs are no keys.
    case Control::none:
    case Control::partKey:
    case Control::dataKnob:
    case Control::bdTuneKnob:
    case Control::hhTuneKnob:
    case Control::hhLevelKnob:
    case Control::levelKnob: break;
    }
}

void FrontPanelEditor::HandleStepKey(int step)
{
    if (!modes.instrumentSelect)
    {
        PostKey(StepKey(step));
        return;
    }
    PostKey(front_panel::kInstrumentSelectKeyCodes[static_cast<std::size_t>(step)]);
    if (levelKnob == nullptr)
        return;
    // The level knob shows the selected part's level as the engine has it once the key and every
    // edit before it (a level just turned, a pattern just selected) have reached it; its own
    // callback follows later.
    if (step == kBdSelectStep)
        levelKnob->setValue(processor->ReadResolvedHostValue(ParamBdLevel), juce::sendNotificationAsync);
    else if (step == kSdSelectStep)
        levelKnob->setValue(processor->ReadResolvedHostValue(ParamSdLevel), juce::sendNotificationAsync);
}

void FrontPanelEditor::sliderValueChanged(juce::Slider* slider)
{
    if (processor == nullptr || slider == nullptr)
        return;
    const auto* row = RowOf(slider);
    if (row == nullptr)
        return;
    const auto value = static_cast<float>(slider->getValue());
    PanelTrace("sliderValueChanged name:%s value:%f", slider->getName().toRawUTF8(), static_cast<double>(value));

    // Every other knob does nothing.
    if (row->control == Control::dataKnob)
        HandleDataKnob(value);
    else if (row->control == Control::bdTuneKnob)
        SetHostParameter(ParamBdTuning, value);
    else if (row->control == Control::hhTuneKnob)
        SetHostParameter(ParamOhTuning, value);
    else if (row->control == Control::hhLevelKnob)
        SetHostParameter(ParamOhLevel, value);
    else if (row->control == Control::levelKnob)
        HandleLevelKnob(value);
}

void FrontPanelEditor::HandleDataKnob(float value)
{
    switch (modes.data)
    {
    case kDataModeTempo: processor->SetTempo(value * kDataKnobTempoSpan); break;
    case kDataModeShuffle:
        processor->bridge.Post(EngineCommand::SetShuffleOn(static_cast<int>(value * kDataKnobAmountSpan)));
        break;
    case kDataModeFlam: PostKey(KeySetFlam, static_cast<int>(value * kDataKnobAmountSpan)); break;
    default: break;
    }
}

void FrontPanelEditor::HandleLevelKnob(float value)
{
    // The lane is the engine's when the value reaches it: a view may not show the lane a key
    // selected just before (the step keys of instrument select move this knob right after theirs).
    processor->SetEditLaneLevel(value);
}

} // namespace vantrix
