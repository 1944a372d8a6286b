/*
 * Turns a control value into a frame index of a vertical film strip and draws that frame scaled.
 * FilmStripFrame and FrameNumber reduce a double to a usable index. DrawFilmStripFrame turns the
 * index into a pixel row and passes it to DrawPictureRows, which rejects any source rectangle
 * reaching outside the picture before drawing.
 */
#include "editor/FilmStrip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantrix
{

int FilmStripFrame(double value, double minimum, double maximum, int frames, bool inverted) noexcept
{
    if (frames <= 1)
        return 0;
    const double span = maximum - minimum;
    // With a zero span, every value maps to position 0. Example: frames 5, range 0..1, value 0.6
    // gives scaled 2.4 and frame 2 (also 2 when inverted); value 1.0 gives frame 4, or 0 when
    // inverted.
    const double position = span != 0.0 ? (value - minimum) / span : 0.0;
    const double scaled = position * (frames - 1);
    int frame = 0;
    // Values above maximum, including +infinity, are clamped here before the cast, so the cast
    // never sees an out-of-range double.
    if (scaled >= frames - 1)
        frame = frames - 1;
    else if (scaled > 0.0)
        frame = static_cast<int>(scaled); // NaN fails both tests and stays 0
    return inverted ? frames - 1 - frame : frame;
}

int FrameNumber(double value) noexcept
{
    constexpr double kBeyondAnyStrip = 1.0e6;
    // The negated test also catches NaN, which compares false with everything.
    if (!(value > 0.0))
        return 0;
    return static_cast<int>(std::min(value, kBeyondAnyStrip));
}

void DrawFilmStripFrame(juce::Graphics& g, const juce::Image& picture, int frame, int frameWidth, int frameHeight,
                        juce::Rectangle<int> target)
{
    if (frame < 0 || frameHeight <= 0)
        return;
    // The multiply is done in 64 bits because it can pass the int range: frame 100000 with height
    // 30000 is 3000000000.
    const int64_t top = static_cast<int64_t>(frame) * frameHeight;
    if (top > INT32_MAX)
        return;
    DrawPictureRows(g, picture, static_cast<int>(top), frameWidth, frameHeight, target);
}

void DrawPictureRows(juce::Graphics& g, const juce::Image& picture, int sourceY, int sourceWidth, int sourceHeight,
                     juce::Rectangle<int> target)
{
    if (!picture.isValid() || sourceY < 0 || sourceWidth <= 0 || sourceHeight <= 0 || target.isEmpty())
        return;
    // The sum is taken in 64 bits so that a large sourceY cannot wrap around and pass the height
    // check.
    if (sourceWidth > picture.getWidth() || static_cast<int64_t>(sourceY) + sourceHeight > picture.getHeight())
        return;
    g.drawImage(picture, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, sourceY, sourceWidth,
                sourceHeight);
}

} // namespace vantrix
