#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrix
{

/** A picture chosen by index from sixteen slots, drawn centred at half size; with no picture in
    the chosen slot it paints as a plain TextButton. The main panel shows its rockers with it.
    Message thread only. */
class CustomBitmapDisplay : public juce::TextButton
{
public:
    static constexpr int imageCount = 16;

    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomBitmapDisplay(const juce::String& name);
    ~CustomBitmapDisplay() override;

    /** Puts a shared picture into slot 0..15; other slots are ignored. */
    void SetImage(int slot, const juce::Image& image);

    /** Shows slot `index` (0..15, fractions rounded down, anything outside clamped into that
        range); repaints only when the index changes. */
    void SetIndex(float index);

    void paint(juce::Graphics& g) override;

private:
    /** Starts on slot 2, the rocker at rest. */
    float displayIndex = 2.0f;
    std::array<juce::Image, imageCount> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomBitmapDisplay)
};

} // namespace vantrix
