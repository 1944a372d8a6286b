#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** A toggle drawn as its on picture (centred at half size) while on and nothing while off, or,
    with no picture at all, as a lamp: a faint ring, filled while on. The main panel's step lamps.
    Message thread only. */
class CustomToggleButton : public juce::ToggleButton
{
public:
    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomToggleButton(const juce::String& name);
    ~CustomToggleButton() override;

    /** Sets the on picture (shared, not copied); `slot` is not looked at. */
    void SetImage(int slot, const juce::Image& image);

    void paint(juce::Graphics& g) override;

    /** A check box in `area`: a rounded box `area.height - 6` pixels square at (3, 3) from the
        area's corner, filled while `onAmount` > 0, and the button's own text (not `text`) in
        PT Sans 16 to its right, dimmed while disabled. */
    virtual void DrawCheckBox(juce::Graphics& g, juce::Rectangle<float>& area, float onAmount,
                              const juce::String& text);

    /** A lamp in `area`: a ring inset by 7 pixels, and inside it a disc inset by 1 more that is
        filled while `onAmount` > 0. Leaves the disc's rectangle in `area`; `text` is not drawn. */
    virtual void DrawLamp(juce::Graphics& g, juce::Rectangle<float>& area, float onAmount, const juce::String& text);

private:
    float lineWidth = 1.0f;
    float brightness = 1.0f;
    juce::Image onImage;
    /** Nothing sets an off picture; it stays invalid. */
    juce::Image offImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomToggleButton)
};

} // namespace vantrix
