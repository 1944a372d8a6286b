#include "editor/CScrollDigits.h"

#include "editor/FilmStrip.h"

#include <cmath>

namespace vantrix
{
namespace
{

/** A digit strip holds the ten digits 0 to 9. */
constexpr int kDigitFrames = 10;

/** No display has more digits than this; a larger count draws only these. */
constexpr int kMaxDigits = 16;

} // namespace

CScrollDigits::CScrollDigits(const juce::Image* stripPicture)
    : CBitmapSlider(stripPicture, kDigitFrames, false)
{}

void CScrollDigits::paint(juce::Graphics& g)
{
    if (!HasPicture())
        return;
    MeasureFrames();
    const int digitWidth = FrameNumber(frameWidth * static_cast<double>(scale));
    const int count = juce::jlimit(0, kMaxDigits, digits);
    float number = std::trunc(static_cast<float>(getValue()));
    int x = (count - 1) * digitWidth;
    for (int i = 0; i < count; ++i)
    {
        const int digit = FrameNumber(std::fmod(number, 10.0f));
        DrawPictureRows(g, Picture(), FrameNumber(static_cast<double>(frameHeight) * digit), Picture().getWidth(),
                        frameHeight, { x, 0, digitWidth, getHeight() });
        x -= digitWidth;
        number = std::trunc(number / 10.0f);
    }
}

} // namespace vantrix
