#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrix
{

/** A button drawn in code: either a pair of pictures, the on picture fading in over the off
    picture with the hover, press, toggle and glow amounts, or (without both pictures) a thin
    frame whose alpha follows the same amounts, with the text in PT Sans Bold.

    There is no timer: a paint whose amounts differ from the previous paint's asks for the next
    one, so a glow set by the owner fades over about five paints and then the button costs nothing.
    Message thread only. */
class CustomTextButton : public juce::TextButton
{
public:
    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomTextButton(const juce::String& name);
    ~CustomTextButton() override;

    /** Slot 0 is the off picture, slot 1 the on picture; other slots are ignored. The picture is
        shared, not copied. */
    void SetImage(int slot, const juce::Image& image);

    void paint(juce::Graphics& g) override;

    /** Flash amount 0..1: the owner sets 1 to light the button up; painting fades it out. */
    float glow = 0.0f;

private:
    void PaintPictures(juce::Graphics& g);
    void PaintText(juce::Graphics& g);

    static constexpr int imageCount = 2;

    float lastGlow = 1.0f;
    float pressGlow = 0.0f;
    float toggleGlow = 0.0f;
    float lastPressGlow = 1.0f;
    float lastToggleGlow = 1.0f;
    float lastBrightness = 0.0f;
    juce::Typeface::Ptr typeface;
    std::array<juce::Image, imageCount> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomTextButton)
};

} // namespace vantrix
