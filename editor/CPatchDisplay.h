#pragma once

#include "editor/ValueChangedListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

class PluginEditor;
class PluginProcessor;

/** The LCD line: one line of text (the tempo and modes, a message, the value just touched) drawn
    left-aligned at the top of its bounds, 14 pixels high at scale 1, with an ellipsis when it does
    not fit. The display timer and the editor's other operations give it its text (through the
    editor's SetLcdText, which repaints it).

    A Shift-click switches a mode of the processor and shows it at the next display tick: the left
    half toggles note mode (MIDI mode 1) and pattern mode (0), the right half host sync on and off.
    Any other press reports ValueChanged (id, 1.0) to the listener; a release or the pointer
    leaving reports ValueChanged (id, 0.0).

    Message thread only. The editor and the processor outlive it. */
class CPatchDisplay : public juce::Component
{
public:
    /** The identifier it reports clicks with. */
    static constexpr int kDefaultId = 1001;

    CPatchDisplay(PluginEditor& owner, PluginProcessor& processor);

    /** Replaces the text; repainting is the caller's (SetLcdText does it). */
    void SetText(const juce::String& newText) { text = newText; }
    const juce::String& GetText() const noexcept { return text; }

    void SetColour(juce::Colour newColour) noexcept { colour = newColour; }
    juce::Colour GetColour() const noexcept { return colour; }

    void SetListener(ValueChangedListener* newListener) noexcept { listener = newListener; }
    void SetId(int newId) noexcept { id = newId; }
    void SetScale(float newScale) noexcept { scale = newScale; }

    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    /** Text height at scale 1, in pixels. */
    static constexpr float kTextHeight = 14.0f;

    void Report(float value, const juce::MouseEvent& event);

    PluginEditor& editor;
    PluginProcessor& processor;
    juce::String text;
    juce::Colour colour { 0xffffff00 };
    int id = kDefaultId;
    ValueChangedListener* listener = nullptr;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CPatchDisplay)
};

} // namespace vantrix
