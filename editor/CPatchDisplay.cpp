/*
 * Draws the LCD text and turns mouse events into listener reports; a Shift-press instead flips the
 * processor's MIDI or sync mode and ends the editor's LCD hold.
 */
#include "editor/CPatchDisplay.h"

#include "editor/PluginEditor.h"
#include "panels/PanelFonts.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{
namespace
{

int Toggled(const std::atomic<int>& mode)
{
    // Any nonzero mode reads as on, so 0 becomes 1 and 1 or 2 becomes 0.
    return mode.load(std::memory_order_relaxed) == 0 ? 1 : 0;
}

} // namespace

CPatchDisplay::CPatchDisplay(PluginEditor& owner, PluginProcessor& owningProcessor)
    : editor(owner)
    , processor(owningProcessor)
{}

void CPatchDisplay::mouseExit(const juce::MouseEvent& event)
{
    Report(0.0f, event);
}

void CPatchDisplay::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isShiftDown())
    {
        Report(1.0f, event);
        return;
    }
    if (event.x < getWidth() / 2)
        processor.SetMidiMode(Toggled(processor.MidiMode));
    else
        processor.SetSyncMode(Toggled(processor.SyncMode));
    editor.EndLcdHold();
}

void CPatchDisplay::mouseUp(const juce::MouseEvent& event)
{
    Report(0.0f, event);
}

void CPatchDisplay::paint(juce::Graphics& g)
{
    g.setFont(juce::Font(PanelFonts::Regular()).withHeight(kTextHeight * scale));
    g.setColour(colour);
    g.drawText(text, getLocalBounds().toFloat(), juce::Justification::left, true);
}

void CPatchDisplay::Report(float value, const juce::MouseEvent& event)
{
    // Without a listener, presses, releases and exits are dropped.
    if (listener != nullptr)
        listener->ValueChanged(id, value, event);
}

} // namespace vantrix
