#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** The main panel's look-and-feel: rotary sliders as a thin ring with a pointer and 25 tick
    marks (the knob design of CustomKnob, with fixed pixel radii), labels as centred light text in
    PT Sans 16. Everything else is LookAndFeel_V4's. Message thread only. */
class OtherLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OtherLookAndFeel();
    ~OtherLookAndFeel() override;

    /** The knob at `sliderPosProportional`, always at full strength: the angles and the slider
        itself (its enablement included) are not looked at. */
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The label's text centred in its bounds, dimmed while disabled; its own font, justification,
        border and colours are not used and no background is filled. */
    void drawLabel(juce::Graphics& g, juce::Label& label) override;

    /** `text` centred in `area` in the current font, light (0xffdce6ff) or dimmed (0x7fdce6ff). */
    virtual void DrawCentredText(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, bool enabled);

    /** A ring of half the rectangle's size around its middle, the pointer at `proportion` and
        `count` ticks; disabled halves every alpha. */
    virtual void DrawTicks(juce::Graphics& g, juce::Rectangle<float> area, float proportion, int count, bool enabled);

private:
    float lineWidth = 2.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OtherLookAndFeel)
};

} // namespace vantrix
