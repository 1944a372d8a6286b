/*
 * Holds the strip picture and frame count, measures the frame size from them, and maps the slider
 * value to a frame through the film-strip helpers; the subclasses reuse this measuring and
 * drawing.
 */
#include "editor/CBitmapSlider.h"

#include "editor/FilmStrip.h"

namespace vantrix
{

CBitmapSlider::CBitmapSlider(const juce::Image* stripPicture, int frameCount, bool isHorizontal)
    : juce::Slider("Knob")
    , picture(stripPicture)
    , frames(frameCount)
    , horizontal(isHorizontal)
{
    MeasureFrames();
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}

int CBitmapSlider::FrameForValue(double value) const noexcept
{
    return FilmStripFrame(value, getMinimum(), getMaximum(), frames, inverted);
}

void CBitmapSlider::paint(juce::Graphics& g)
{
    if (!HasPicture())
        return;
    // Horizontal sliders keep the frame size measured at construction; the others measure again so
    // that a SetFrames change shows.
    if (!isHorizontal())
        MeasureFrames();
    DrawFrame(g, FrameForValue(getValue()));
}

const juce::Image& CBitmapSlider::Picture() const noexcept
{
    static const juce::Image none;
    return picture != nullptr ? *picture : none;
}

void CBitmapSlider::MeasureFrames() noexcept
{
    if (!HasPicture())
        return;
    frameWidth = picture->getWidth();
    frameHeight = frames > 0 ? picture->getHeight() / frames : 0;
}

void CBitmapSlider::DrawFrame(juce::Graphics& g, int frame) const
{
    // Clamps the frame to 0..frames-1, so an out-of-range frame, or a frame count of zero, draws
    // frame 0.
    DrawFilmStripFrame(g, Picture(), juce::jlimit(0, juce::jmax(0, frames - 1), frame), frameWidth, frameHeight,
                       getLocalBounds());
}

} // namespace vantrix
