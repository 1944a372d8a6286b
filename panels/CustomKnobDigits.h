#pragma once

#include "panels/ResizeableSlider.h"

namespace vantrix
{

/** A three-digit number dragged like a knob (tempo, pattern, length): the value truncated toward
    zero and written with leading zeros in PT Sans Narrow, as high as the component less 4 pixels,
    dimmed while disabled. Message thread only. */
class CustomKnobDigits : public ResizeableSlider
{
public:
    /** `name` becomes the component name and the component ID. */
    explicit CustomKnobDigits(const juce::String& name);
    ~CustomKnobDigits() override;

    void paint(juce::Graphics& g) override;

private:
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomKnobDigits)
};

} // namespace vantrix
