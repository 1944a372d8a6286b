/*
 * Turns the film-strip slider into a press-to-flip toggle and paints it from a strip cut into two
 * rows, with the row chosen from the slider's value.
 */
#include "editor/CBitmapButton.h"

#include "editor/FilmStrip.h"

namespace vantrix
{
namespace
{

/** A toggle strip's rows: off and on. */
constexpr int kToggleRows = 2;

} // namespace

CBitmapButton::CBitmapButton(const juce::Image* stripPicture, int frameCount)
    : CBitmapSlider(stripPicture, frameCount, false)
{}

void CBitmapButton::mouseDown(const juce::MouseEvent&)
{
    // Any value below 0.5 counts as off, so a press on a value of 0.3 sets 1 and a press on 0.7
    // sets 0.
    setValue(getValue() < 0.5 ? 1.0 : 0.0, kMouseNotification);
}

void CBitmapButton::paint(juce::Graphics& g)
{
    if (!HasPicture())
        return;
    const juce::Image& strip = Picture();
    DrawFilmStripFrame(g, strip, FrameForValue(getValue()), strip.getWidth(), strip.getHeight() / kToggleRows,
                       getLocalBounds());
}

} // namespace vantrix
