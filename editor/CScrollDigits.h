#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A number drawn digit by digit (skin kind 5) from a strip of the digits 0 to 9, top to bottom.
    The value's integer part is drawn right to left with leading zeros, one digit per frame width
    times the skin scale, so 7 on three digits shows 007 and 1234 shows 234. The digit width comes
    from the picture and the scale, not from the widget's width. The framework slider's vertical
    drag changes the number.

    Message thread only. */
class CScrollDigits : public CBitmapSlider
{
public:
    explicit CScrollDigits(const juce::Image* picture);

    void SetDigits(int count) noexcept { digits = count; }
    int GetDigits() const noexcept { return digits; }

    void paint(juce::Graphics& g) override;

private:
    int digits = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CScrollDigits)
};

} // namespace vantrix
