#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A momentary button with a lamp (skin kinds 4, 6 and 8): pressing sends 1, releasing 0, each
    to the listeners at once; dragging does nothing.

    Its strip holds a released and a pressed frame per lamp level: frame lamp x 2 + value, so a
    4-frame strip is off-released, off-pressed, lit-released, lit-pressed and a 6-frame strip adds a
    second lit level (lamp 2). With blending on, the unlit frame of the value is drawn and the lit
    frame over it at the lamp's brightness, which eases toward the lamp by half its distance on
    every SetLamp call. Frames beyond the strip are drawn as its last.

    Message thread only. */
class CIlluButton : public CBitmapSlider
{
public:
    CIlluButton(const juce::Image* picture, int frames);

    /** Sets the lamp state (repainting on a change) and moves the brightness half of its distance
        toward it, repainting while it moves by more than 0.001. Called once per display tick. */
    void SetLamp(int lampState);
    int GetLamp() const noexcept { return lamp; }

    float GetBrightness() const noexcept { return brightness; }
    void SetBrightness(float value) noexcept { brightness = value; }

    void SetBlend(bool on) noexcept { blend = on; }
    bool IsBlending() const noexcept { return blend; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    int lamp = 0;
    float brightness = 0.0f;
    bool blend = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CIlluButton)
};

} // namespace vantrix
