/*
 * Makes the pad a momentary button whose picture follows a position set from outside, measured
 * again on each paint, with an optional red outline.
 */
#include "editor/CMovieBitmap.h"

namespace vantrix
{

CMovieBitmap::CMovieBitmap(const juce::Image* stripPicture, int frameCount)
    : CBitmapSlider(stripPicture, frameCount, false)
{}

void CMovieBitmap::mouseMove(const juce::MouseEvent&) {}

void CMovieBitmap::mouseExit(const juce::MouseEvent&) {}

void CMovieBitmap::mouseDown(const juce::MouseEvent&)
{
    repaint();
    setValue(1.0, kMouseNotification);
}

void CMovieBitmap::mouseUp(const juce::MouseEvent&)
{
    repaint();
    setValue(0.0, kMouseNotification);
}

void CMovieBitmap::paint(juce::Graphics& g)
{
    MeasureFrames();
    // The slider value only reports presses; the frame shown comes from the movie position.
    DrawFrame(g, FrameForValue(moviePosition));
    if (highlight)
    {
        g.setColour(juce::Colour(0xffff0000));
        // Inset by one pixel, with the size floored at zero so a tiny widget gets no negative
        // rectangle.
        g.drawRect(juce::Rectangle<float>(1.0f, 1.0f, static_cast<float>(juce::jmax(getWidth() - 2, 0)),
                                          static_cast<float>(juce::jmax(getHeight() - 2, 0))),
                   1.0f);
    }
}

} // namespace vantrix
