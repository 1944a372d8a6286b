#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrix
{

/** A key with three states (0 off, 1 on, 2 strong), drawn as a rounded frame in the state's
    colour, brightened while the mouse is over it and more while pressed, with its text in
    PT Sans Narrow 20. The step keys of the main panel and every key of the front panels.
    Message thread only. */
class CustomMultiStateButton : public juce::ToggleButton
{
public:
    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomMultiStateButton(const juce::String& name);
    ~CustomMultiStateButton() override;

    /** Sets the state, clamped to 0..2; repaints only when it changes. */
    void SetState(int newState);
    int GetState() const noexcept { return state; }

    void paint(juce::Graphics& g) override;

private:
    int state = 0;
    juce::Typeface::Ptr typeface;
    /** ARGB colours of states 0, 1 and 2. */
    static constexpr std::array<juce::uint32, 3> stateColours { 0xff323232, 0xff646493, 0xffc8c8c8 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomMultiStateButton)
};

} // namespace vantrix
