#pragma once

#include "panels/ResizeableSlider.h"

namespace vantrix
{

/** A knob: its centre picture at half size with a white pointer over it. The value is the knob's
    position itself (the owner gives it the range 0..1): 0 points to the lower left, 0.5 straight
    up, 1 to the lower right. Message thread only. */
class CustomKnob : public ResizeableSlider
{
public:
    /** `name` becomes the component name and the component ID. */
    explicit CustomKnob(const juce::String& name);
    ~CustomKnob() override;

    /** The picture under the pointer (shared, not copied); an invalid image for none. */
    void SetCentreImage(const juce::Image& image);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    /** A ring inside (x, y, w, h), a pointer at `proportion` and `count` tick marks around the
        middle of the rectangle; disabled halves every alpha. Not drawn by paint. */
    virtual void DrawTicks(juce::Graphics& g, int x, int y, int w, int h, float proportion, int count, bool enabled);

    /** A two-position bar in `area` with its dot at `position`; `text` is not drawn. Not drawn by
        paint. */
    virtual void DrawBar(juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::String& text);

private:
    float lineWidth = 0.5f;
    /** Adds 40 x brightness to the ring alpha of DrawTicks. */
    float brightness = 0.0f;
    /** 1 while the mouse is over the knob; nothing draws with it. */
    float hover = 0.0f;
    juce::Image centreImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomKnob)
};

} // namespace vantrix
