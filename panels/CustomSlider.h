#pragma once

#include "panels/ResizeableSlider.h"

namespace vantrix
{

/** A two-position switch: a pill track with a dot, lying for the LinearHorizontal style and
    standing for LinearVertical, from the embedded pictures at half size. Once inverted it shows
    and drags the other way round. The owner gives it the range 0..1 with interval 1.
    Message thread only. */
class CustomSlider : public ResizeableSlider
{
public:
    /** `name` becomes the component name and the component ID. */
    explicit CustomSlider(const juce::String& name);
    ~CustomSlider() override;

    /** Mirrors the value-to-position mapping for good: value 0 shows and drags where 1 would. */
    void SetInverted();

    void paint(juce::Graphics& g) override;
    double proportionOfLengthToValue(double proportion) override;
    double valueToProportionOfLength(double value) override;

    /** A two-position bar in `area` with its dot at `position`; `text` is not drawn. Not drawn by
        paint. */
    virtual void DrawBar(juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::String& text);

private:
    /** Number of switch positions: the value runs 0..positions - 1. */
    static constexpr int positions = 2;

    float lineWidth = 1.0f;
    /** Adds 40 x brightness to the frame alpha of DrawBar. */
    float brightness = 1.0f;
    bool inverted = false;
    juce::Image horizontalTrack;
    juce::Image verticalTrack;
    juce::Image thumb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomSlider)
};

} // namespace vantrix
