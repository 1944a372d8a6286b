/*
 * Drives a lamp button: SetLamp eases a brightness toward the lamp state, the mouse sets the value
 * to 1 or 0, and paint either picks one frame from lamp and value or blends the lit frame over the
 * unlit one.
 */
#include "editor/CIlluButton.h"

#include "editor/FilmStrip.h"

#include <cmath>

namespace vantrix
{
namespace
{

/** The brightness stops easing toward the lamp within this distance. */
constexpr float kBrightnessSettled = 0.001f;

} // namespace

CIlluButton::CIlluButton(const juce::Image* stripPicture, int frameCount)
    : CBitmapSlider(stripPicture, frameCount, false)
{}

void CIlluButton::SetLamp(int lampState)
{
    if (lampState != lamp)
        repaint();
    lamp = lampState;
    const auto target = static_cast<float>(lampState);
    if (std::abs(target - brightness) > kBrightnessSettled)
    {
        // Halves the gap on each call: from 0 toward lamp 1 the brightness goes 0.5, 0.75, 0.875
        // and so on, until it is within 0.001.
        brightness += (target - brightness) * 0.5f;
        repaint();
    }
}

void CIlluButton::mouseDown(const juce::MouseEvent&)
{
    setValue(1.0, kMouseNotification);
}

void CIlluButton::mouseDrag(const juce::MouseEvent&) {}

void CIlluButton::mouseUp(const juce::MouseEvent&)
{
    setValue(0.0, kMouseNotification);
}

void CIlluButton::paint(juce::Graphics& g)
{
    const double value = getValue();
    if (!blend)
    {
        DrawFrame(g, FrameNumber(lamp * 2.0 + value));
        return;
    }
    DrawFrame(g, FrameNumber(value));
    constexpr float kFullAlpha = 255.0f;
    // Scales the brightness to 0..255 and back, so a brightness above 1 draws at full opacity.
    g.setOpacity(static_cast<float>(juce::jlimit(0, 255, static_cast<int>(brightness * kFullAlpha))) / kFullAlpha);
    DrawFrame(g, FrameNumber(value + 2.0));
}

} // namespace vantrix
