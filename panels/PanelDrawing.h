#pragma once

// Drawing shared by the code-drawn widgets and the panel look-and-feel: pictures at half their
// pixel size, the knob's angle convention with its pointer and tick marks, and the two-position
// bar of the knob and the switch.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix::panel_drawing
{

/** Draws the whole picture into (x, y) at half its pixel size (integer halves, rounded down).
    Draws nothing for an invalid picture. */
void DrawHalfSize(juce::Graphics& g, const juce::Image& picture, int x, int y);

/** Where a picture drawn at half size sits centred in a component of `width` x `height`:
    ((width - w / 2) / 2, (height - h / 2) / 2) in integer divisions. */
juce::Point<int> CentredHalfSizeOrigin(const juce::Image& picture, int width, int height);

/** Draws the picture at half size centred in a component of `width` x `height`. */
void DrawCentredHalfSize(juce::Graphics& g, const juce::Image& picture, int width, int height);

/** The angle of a knob position `proportion` (0..1), in radians with y growing downwards:
    0 points to the lower left, 0.5 straight up and 1 to the lower right, 300 degrees clockwise. */
float KnobAngle(float proportion);

/** A point `radius` pixels from `centre` at `angle` (KnobAngle). */
juce::Point<float> KnobPoint(juce::Point<float> centre, float angle, float radius);

/** The panels' text colour (the knob colour, opaque) and its form on disabled widgets. */
inline constexpr juce::uint32 kTextArgb = 0xffdce6ff;
inline constexpr juce::uint32 kDisabledTextArgb = 0x7fdce6ff;

/** The knob colour of the rings, pointers and ticks (RGB 0xdce6ff) at `alpha` (0..255). */
juce::Colour KnobInk(int alpha);

/** A knob's pointer and its scale of `count` ticks around `centre`, drawn in KnobInk.
    `strength` (1 enabled, 0.5 disabled) scales every alpha: the pointer 255, from radius 5 to 15;
    every fourth tick 250, from radius 17 to 22; the others 150, from 17 to 21. Every radius is
    multiplied by `scale`. A count below 2 gives no ticks (their angles would divide by
    count - 1). */
void DrawPointerAndTicks(juce::Graphics& g, juce::Point<float> centre, float proportion, int count, float strength,
                         float scale, float pointerThickness, float tickThickness);

/** The bar of a two-position control: a rounded frame around `area` in `frameColour`, and a
    dot for `position` that travels `1 / travelDivisor` of the free length, along the width for a
    LinearHorizontal style and up the height for LinearVertical and RotaryVerticalDrag (no dot
    for other styles), with the number int(position) + 1 in black in it. */
void DrawPositionBar(juce::Graphics& g, juce::Rectangle<float> area, float position, juce::Slider::SliderStyle style,
                     juce::Colour frameColour, float thickness, float travelDivisor);

} // namespace vantrix::panel_drawing
