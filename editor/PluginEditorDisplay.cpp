// The editor's display timer: every 50 ms it frees the bulk changes the audio thread has finished
// with, shows and fades the value bubble, counts down to the version check, refreshes the skin
// panel from the processor's display view, repeats a held rocker and writes the LCD line.

#include "editor/PluginEditor.h"

#include "editor/FileCommands.h"
#include "editor/VersionCheck.h"

#include "engine/KeyCode.h"
#include "engine/ParameterTable.h"
#include "engine/ParameterText.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrix
{
namespace
{

/** What the LCD line asks for while nothing is touched, or something it cannot name. */
constexpr const char* kTouchAParameter = "Touch a parameter";

/** Last touched indices by what the MIDI learn text names: parameters (0..199) and keys
    (200..299); anything else asks for a touch. */
constexpr int kFirstKeyIndex = 200;
constexpr int kEndOfKeyIndices = 300;

/** The colon of the MIDI learn text shows on 3 ticks of every 8. */
constexpr int kLearnBlinkTicks = 8;
constexpr int kLearnColonTicks = 3;

} // namespace

void PluginEditor::SetLcdText(const juce::String& text, int ticks)
{
    if (lcdLine.GetText() != text)
    {
        lcdLine.repaint();
        lcdLine.SetText(text);
    }
    if (ticks > 0)
    {
        lcdCountdown = ticks;
        lcdMode = LcdHeld;
    }
}

void PluginEditor::ShowLoadFailure(const juce::String& path)
{
    const int separator = std::max(path.lastIndexOfChar('/'), path.lastIndexOfChar('\\'));
    SetLcdText("Could not load " + path.substring(separator + 1), kFailureTextTicks);
}

void PluginEditor::timerCallback()
{
    // Bulk changes the audio thread has finished with are freed here, off the audio thread.
    pluginProcessor.bridge.CollectGarbage();
    skinPanel->ReadView();
    const EngineDisplayView& view = skinPanel->GetView();

    ShowValueBubble(view);
    FadeValueBubble();
    CountDownToVersionCheck();
    skinPanel->ShowView();
    RepeatRocker();
    UpdateLcd(view);
    ++tickCounter;
}

void PluginEditor::ShowValueBubble(const EngineDisplayView& view)
{
    const int index = view.LastTouchedParameter;
    if (index < 0 || index >= kNumParameters)
        return;
    const float value = view.Value[index];
    if (value == bubbleValue && index == bubbleParameter)
        return;

    // The bubble hangs under the control the pointer is on, when that is one of this editor's
    // named controls, shifted left by a quarter of its own width.
    const juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    if (under != nullptr && under->getName().isNotEmpty() && isParentOf(under))
    {
        char text[kParameterTextCapacity];
        FormatParameterText(index, value, value, text, sizeof text);
        const juce::String bubbleText = juce::String::fromUTF8(text);
        valueBubble.setText(bubbleText, juce::dontSendNotification);
        valueBubble.setInterceptsMouseClicks(false, false);
        const int width = std::max(kBubbleMinimumWidth,
                                   static_cast<int>(std::ceil(valueBubble.getFont().getStringWidthFloat(bubbleText))));
        valueBubble.setVisible(true);
        valueBubble.setAlpha(1.0f);
        valueBubble.setJustificationType(juce::Justification::centred);
        bubbleStartTick = tickCounter;
        const juce::Rectangle<int> control = getLocalArea(under, under->getLocalBounds());
        valueBubble.setBounds(control.getX() - width / 4, control.getBottom(), width, kBubbleHeight);
    }
    bubbleParameter = index;
    bubbleValue = value;
}

void PluginEditor::FadeValueBubble()
{
    const int ticks = tickCounter - bubbleStartTick;
    if (ticks > kBubbleHoldTicks)
        valueBubble.setAlpha(1.0f - static_cast<float>(ticks) * kBubbleFadePerTick);
}

void PluginEditor::CountDownToVersionCheck()
{
    if (updateCountdown > 0)
    {
        --updateCountdown;
        return;
    }
    if (pluginProcessor.CheckForUpdates != 0)
    {
        pluginProcessor.CheckForUpdates = 0;
        StartVersionCheck();
    }
}

void PluginEditor::StartVersionCheck()
{
    EditorCommandState& state = GetCommandState();
    if (state.versionCheck == nullptr)
        state.versionCheck = std::make_unique<VersionCheck>(pluginProcessor.UpdateServiceAddress, kVersionText);
    state.versionCheck->Start();
}

void PluginEditor::RepeatRocker()
{
    // Held at -1 once run out: it only counts while a rocker is pushed.
    rockerRepeatCountdown = std::max(rockerRepeatCountdown - 1, -1);
    if (rockerRepeatCountdown >= 0)
        return;

    switch (rockerRepeatMode)
    {
    case RepeatStepsMinus: SendKey(KeyShorter); break;
    case RepeatStepsPlus: SendKey(KeyLonger); break;
    case RepeatPatternMinus:
        SendKey(KeyPreviousPattern);
        pluginProcessor.ReselectCurrentPattern();
        break;
    case RepeatPatternPlus:
        SendKey(KeyNextPattern);
        pluginProcessor.ReselectCurrentPattern();
        break;
    case RepeatTempoMinus: pluginProcessor.StepTempo(-1.0); break;
    case RepeatTempoPlus: pluginProcessor.StepTempo(1.0); break;
    default: return;
    }
    rockerRepeatCountdown = 0;
}

void PluginEditor::UpdateLcd(const EngineDisplayView& view)
{
    switch (lcdMode)
    {
    case LcdStatus:
    {
        const int touched = view.LastTouchedParameter;
        const bool learning = pluginProcessor.MidiLearn.load(std::memory_order_relaxed) != 0;
        SetLcdText(learning || touched < 0 ? MidiLearnText(touched) : StatusText(view), 0);
        break;
    }
    case LcdStart:
        lcdCountdown = kVersionTicks;
        lcdMode = LcdVersion;
        break;
    case LcdVersion:
        SetLcdText(kVersionText, 0);
        if (--lcdCountdown <= 0)
        {
            lcdMode = LcdAfterVersion;
            lcdCountdown = kAfterVersionTicks;
        }
        break;
    case LcdAfterVersion:
    case LcdHeld:
        if (--lcdCountdown <= 0)
            lcdMode = LcdStatus;
        break;
    default: break;
    }
}

juce::String PluginEditor::StatusText(const EngineDisplayView& view) const
{
    // The tempo as a whole number of beats per minute (the controls keep it at 1 or more).
    const double tempo = std::isfinite(view.Tempo) ? std::clamp(view.Tempo, -999.0, 9999.0) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%3d BPM | %s | %s", static_cast<int>(tempo),
                  view.Host.MidiMode != 0 ? "Note" : "Pattern", view.Host.SyncMode != 0 ? "Host Sync" : "Midi Trigger");
    juce::String status(text);
    if (view.Host.MidiOutput != 0)
        status += " | M";
    return status;
}

juce::String PluginEditor::MidiLearnText(int parameter) const
{
    if (parameter < 0 || parameter >= kEndOfKeyIndices)
        return kTouchAParameter;

    char text[160];
    if (parameter >= kFirstKeyIndex)
    {
        std::snprintf(text, sizeof text, "Midi Key %d -> %s",
                      pluginProcessor.LastMidiNote.load(std::memory_order_relaxed),
                      HostParameterName(parameter).c_str());
        return juce::String::fromUTF8(text);
    }

    char controller[16] = "N/A";
    for (std::size_t cc = 0; cc < PluginProcessor::MidiMapView::size(); ++cc)
    {
        if (static_cast<const PluginProcessor::MidiMapView&>(pluginProcessor.MidiCCMap)[cc] == parameter)
        {
            std::snprintf(controller, sizeof controller, "CC #%2d", static_cast<int>(cc));
            break;
        }
    }
    const bool colon = tickCounter % kLearnBlinkTicks < kLearnColonTicks;
    std::snprintf(text, sizeof text, colon ? "Midi Learn: %s -> %s" : "Midi Learn  %s -> %s", controller,
                  HostParameterName(parameter).c_str());
    return juce::String::fromUTF8(text);
}

} // namespace vantrix
