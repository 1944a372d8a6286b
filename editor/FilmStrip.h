#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantrix
{

/*  Film strips: one picture holding every state of a control as equal frames stacked from top to
    bottom. The widgets of the skin panel pick a frame from their value and draw it scaled onto
    their whole bounds; these are the two steps they share.

    A strip is never trusted to hold what a skin claims: a frame index is kept within the strip,
    and a frame that does not lie wholly inside the picture (a picture shorter than its frame
    count, or an empty picture) draws nothing. */

/** The frame a value shows: its position p in minimum..maximum times (frames - 1), truncated
    toward zero; counted from the last frame when `inverted`. Kept within 0..frames - 1; an empty
    range or a value that is not a number gives frame 0 (the last when inverted). */
int FilmStripFrame(double value, double minimum, double maximum, int frames, bool inverted) noexcept;

/** A value as a frame or row number: truncated toward zero, with negative values and NaN giving 0
    and anything beyond the largest strip its last frame. */
int FrameNumber(double value) noexcept;

/** Draws frame `frame` of a strip whose frames are frameWidth x frameHeight pixels, stretched onto
    `target`. Nothing when the picture is empty, the frame size is not positive, or the frame does
    not lie wholly inside the picture. */
void DrawFilmStripFrame(juce::Graphics& g, const juce::Image& picture, int frame, int frameWidth, int frameHeight,
                        juce::Rectangle<int> target);

/** Draws the source rectangle (0, sourceY, sourceWidth, sourceHeight) of a picture stretched onto
    `target`, under the same rule: nothing unless it lies wholly inside the picture. */
void DrawPictureRows(juce::Graphics& g, const juce::Image& picture, int sourceY, int sourceWidth, int sourceHeight,
                     juce::Rectangle<int> target);

} // namespace vantrix
