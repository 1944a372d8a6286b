// The editor's controls: every skin widget and the "Menu" button report their value changes here,
// and their names decide what happens. A widget bound to a host parameter (ControlParameterMap)
// sets it, notifying the host, and makes it the last touched parameter; the others send key
// commands to the engine or set the processor's tempo and modes. After every change the LCD line
// shows the last touched parameter's value for a while.

#include "editor/PluginEditor.h"

#include "editor/SkinControlNames.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "files/ControlParameterMap.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{
namespace
{

using namespace skin_controls;

/** Shift snaps the BD tuning knob up to the next of 24 steps. */
constexpr double kTuningSnapSteps = 24.0;

/** A rocker's value at rest; pushed one way it sends 0, the other way 2. */
constexpr float kRockerRest = 1.0f;

/** The speed knobs run from 3 (code 0) down to 0 (code 3). */
constexpr float kHighestPrescale = 3.0f;

/** Shuffle and flam amounts run 0..127; their knobs 0..1. */
constexpr float kAmountScale = 127.0f;

/** The mute parameters the "Menu" button switches all at once. */
constexpr int kFirstMute = ParamBdMute;
constexpr int kLastMute = ParamChMute;

/** The lane whose name is `name` in `names` (lanes 0..12), or -1. */
int LaneOf(const juce::String& name, const char* const (&names)[kNumEditLanes])
{
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        if (name == names[lane])
            return lane;
    return -1;
}

/** Where Shift puts the BD tuning knob: the next of 24 steps at or above the value. A value
    already on a step, as far as the knob's interval can show one, stays on it (the snapped value
    comes back here once more, rounded to the knob's interval, and must not climb a step). */
double SnappedTuning(double value, double interval)
{
    const double nearest = std::round(value * kTuningSnapSteps);
    if (std::abs(value - nearest / kTuningSnapSteps) <= interval * 0.5)
        return nearest / kTuningSnapSteps;
    return std::ceil(value * kTuningSnapSteps) / kTuningSnapSteps;
}

std::string_view NameView(const juce::String& name)
{
    return { name.toRawUTF8(), name.getNumBytesAsUTF8() };
}

} // namespace

void PluginEditor::SendKey(int code, int value)
{
    PostKeyCommand(pluginProcessor.bridge, code, value);
}

void PluginEditor::TouchParameter(int index, float value)
{
    pluginProcessor.SetParameterFromEditor(index, value, true);
}

const EngineDisplayView& PluginEditor::ReadEngine()
{
    skinPanel->ReadView();
    return skinPanel->GetView();
}

int PluginEditor::LastTouchedParameter(int touchedNow)
{
    return touchedNow >= 0 ? touchedNow : ReadEngine().LastTouchedParameter;
}

void PluginEditor::sliderValueChanged(juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    const juce::String& name = slider->getName();
    const double value = slider->getValue();
    const auto v = static_cast<float>(value);
    const bool atOne = value == 1.0;
    const juce::ModifierKeys modifiers = juce::ModifierKeys::currentModifiers;
    const bool shift = modifiers.isShiftDown();
    const bool ctrl = modifiers.isCtrlDown();
    const bool rightButton = modifiers.isRightButtonDown();
    int touched = -1;

    // Transport and modes.
    if (v > 0.0f && name == "STARTSTOPBUTTON")
    {
        pluginProcessor.SetPlaying(pluginProcessor.Playing.load(std::memory_order_relaxed) == 0);
        const bool panelPlay = pluginProcessor.PanelPlay.load(std::memory_order_relaxed) == 0;
        pluginProcessor.PanelPlay.store(panelPlay ? 1 : 0, std::memory_order_relaxed);
        // Started from the panel, the pattern plays from its first step.
        if (panelPlay)
            pluginProcessor.bridge.Post(EngineCommand::SetTransportPosition(0, -1));
    }
    else if (name == "TEMPODIGITS")
        pluginProcessor.SetTempo(v);
    else if (name == "SYNCSWITCH")
        pluginProcessor.SetSyncMode(static_cast<int>(v));
    else if (name == "MODESWITCH")
        pluginProcessor.SetMidiMode(static_cast<int>(v));
    else if (name == "MIDILED")
        pluginProcessor.bridge.Post(EngineCommand::ResetKitPlayers());

    // The LEDs over the step keys move the play position to their step.
    if (const int led = kStepLeds.NumberOf(name); led > 0)
        pluginProcessor.bridge.Post(EngineCommand::MoveToPageStep(led - 1));

    // A control bound to a host parameter, with Shift snapping the BD tuning knob to 24 steps:
    // the snapped value comes back as a change of its own, set exactly.
    const bool snapTuning = shift && name == "BDTUNING";
    const double snapped = snapTuning ? SnappedTuning(value, slider->getInterval()) : value;
    const bool onStep = snapTuning && std::abs(snapped - value) <= slider->getInterval() * 0.5;
    for (const ControlParameterEntry& row : ControlParameterMap)
    {
        if (row.controlTag == NameView(name))
        {
            TouchParameter(row.parameterIndex, onStep ? static_cast<float>(snapped) : v);
            touched = row.parameterIndex;
        }
    }
    // The snapped value travels in a message of its own: a display update in between shows the
    // engine's older value on the knob, which a pending slider notification would send as the
    // user's.
    if (snapTuning && !onStep)
        juce::MessageManager::callAsync([knob = juce::Component::SafePointer<juce::Slider>(slider), snapped] {
            if (knob != nullptr)
                knob->setValue(snapped, juce::sendNotificationSync);
        });

    // Rockers: a push acts at once and repeats while held (see RepeatRocker); rest ends it.
    const bool rocker = name == "STEPSROCKER" || name == "PATTERNROCKER" || name == "TEMPOROCKER";
    if (rocker && v == kRockerRest)
        rockerRepeatMode = RepeatNothing;
    else if (rocker)
    {
        const bool down = v > kRockerRest;
        if (name == "STEPSROCKER")
        {
            SendKey(down ? KeyShorter : KeyLonger);
            rockerRepeatMode = down ? RepeatStepsMinus : RepeatStepsPlus;
        }
        else if (name == "PATTERNROCKER")
        {
            SendKey(down ? KeyPreviousPattern : KeyNextPattern);
            pluginProcessor.ReselectCurrentPattern();
            rockerRepeatMode = down ? RepeatPatternMinus : RepeatPatternPlus;
        }
        else
        {
            pluginProcessor.StepTempo(down ? -1.0 : 1.0);
            rockerRepeatMode = down ? RepeatTempoMinus : RepeatTempoPlus;
        }
        rockerRepeatCountdown = kRockerRepeatDelayTicks;
    }

    // The invisible "Menu" button mutes every part while any part plays, and unmutes them all
    // once every part is muted.
    if (name == "Menu")
    {
        bool anyPlaying = false;
        for (int index = kFirstMute; index <= kLastMute; ++index)
            anyPlaying = anyPlaying || pluginProcessor.GetHostParameterValue(index) == 0.0f;
        for (int index = kFirstMute; index <= kLastMute; ++index)
            TouchParameter(index, anyPlaying ? 1.0f : 0.0f);
        touched = kLastMute;
    }

    if (const int fx = kFxButtons.NumberOf(name); fx > 0)
    {
        TouchParameter(FxParameter(fx - 1), v);
        touched = FxParameter(fx - 1);
    }

    if (const int step = kStepButtons.NumberOf(name); step > 0 && atOne)
    {
        SendKey(StepKey(step - 1));
        skinPanel->RefreshFromEngine();
    }

    // Lane selects: a plain press selects the lane (and auditions it), Shift also records a tap,
    // the right button only records; Ctrl alone does nothing. Without Ctrl or the right button,
    // every change of any control selects the current pattern again.
    const int lane = atOne ? LaneOf(name, kLaneSelectNames) : -1;
    if (!rightButton && !ctrl)
    {
        if (lane >= 0)
        {
            SendKey(LaneKey(lane));
            skinPanel->RefreshFromEngine();
        }
        pluginProcessor.ReselectCurrentPattern();
    }
    if ((rightButton || shift) && lane >= 0)
    {
        SendKey(LaneTapKey(lane));
        skinPanel->RefreshFromEngine();
    }

    if (const int trigger = atOne ? LaneOf(name, kLaneTriggerNames) : -1; trigger >= 0)
    {
        SendKey(LaneTapKey(trigger));
        skinPanel->RefreshFromEngine();
    }

    if (atOne && name == "CLEARBUTTON")
    {
        // With Shift the engine clears only while it is in write mode when the key reaches it
        // (a view may not show a write mode switched just before).
        if (!shift)
            SendKey(KeyToggleWriteMode);
        else
            pluginProcessor.bridge.Post(EngineCommand::KeyCommandWhileWriting(KeyClearPattern, -1));
        skinPanel->RefreshFromEngine();
    }
    else if (atOne && name == "OPTIONMENU")
        ShowOptionMenu();
    else if (atOne && name == "PATTERNMENU")
        ShowPatternMenu();
    else if (name == "TEMPOKNOB")
        pluginProcessor.SetTempo(value);

    // Part pads: the right button opens the sample chooser, a press the machine menu.
    if (const int pad = kPartPads.NumberOf(name); pad > 0)
    {
        if (rightButton)
            ChooseSample(pad - 1);
        else if (v > 0.0f)
            ShowMachineMenu(pad - 1, 0);
    }

    // Pattern and page controls; each shows its effect at once.
    bool refresh = true;
    if (name == "EDITSTEPS")
        SendKey(KeyPage);
    else if (name == "PATTERNDIGITS")
    {
        const int pattern = v < 0.0f ? 0 : static_cast<int>(std::min(v, static_cast<float>(kNumPatterns - 1)));
        pluginProcessor.SelectPattern(pattern);
        skinPanel->RefreshFromEngine();
        pluginProcessor.updateHostDisplay();
    }
    else if (name == "STEPSDIGITS")
        SendKey(KeySetLength, static_cast<int>(v));
    else if (name == "SHUFFLEAMOUNT")
        SendKey(KeySetShuffle, static_cast<int>(v * kAmountScale));
    else if (name == "FLAMAMOUNT")
        SendKey(KeySetFlam, static_cast<int>(v * kAmountScale));
    else if (atOne && name == "SHUFFLEBUTTON")
        SendKey(KeyToggleShuffle);
    else if (atOne && name == "FLAMBUTTON")
        SendKey(KeyToggleFlamEdit);
    else if (name == "PRESCALE" || name == "PRESCALEDISP")
        SendKey(KeySetPrescale, static_cast<int>(kHighestPrescale - v));
    else
        refresh = false;
    if (refresh)
        skinPanel->RefreshFromEngine();

    // The LCD line echoes the last touched parameter's value, except while MIDI learn listens.
    if (pluginProcessor.MidiLearn.load(std::memory_order_relaxed) == 0)
    {
        const int parameter = LastTouchedParameter(touched);
        if (parameter >= 0)
            SetLcdText(pluginProcessor.GetParameterDisplayText(parameter), kParameterTextTicks);
    }
}

void PluginEditor::sliderDragStarted(juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    if (const ControlParameterEntry* row = FindControlParameterEntry(NameView(slider->getName())))
        if (auto* parameter = pluginProcessor.GetHostParameter(row->parameterIndex))
            parameter->beginChangeGesture();
}

void PluginEditor::sliderDragEnded(juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    if (const ControlParameterEntry* row = FindControlParameterEntry(NameView(slider->getName())))
        if (auto* parameter = pluginProcessor.GetHostParameter(row->parameterIndex))
            parameter->endChangeGesture();
}

} // namespace vantrix
