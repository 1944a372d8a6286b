/*
 * Implements the shared drawing: half-size picture placement, the knob angle turned into points on
 * circles, the spokes of pointer and ticks, and the two-position bar. KnobAngle and KnobPoint feed
 * DrawSpoke, which DrawPointerAndTicks calls once for the pointer and once for each tick.
 * DrawCentredHalfSize places a picture with CentredHalfSizeOrigin and then draws it with
 * DrawHalfSize.
 */
#include "panels/PanelDrawing.h"

namespace vantrix::panel_drawing
{

namespace
{
/** The knob sweep: 300 degrees starting 240 degrees anticlockwise of the x axis (4 pi / 3 and
    5 pi / 3 in single precision). */
constexpr float kSweepStartRadians = 4.1887903f;
// Worked: KnobAngle(0) = -4.18879, the same direction as 2.0944 and lower left with y growing
// down; KnobAngle(0.5) = -1.5708, straight up; KnobAngle(1) = 1.0472, lower right.
constexpr float kSweepRadians = 5.2359877f;

constexpr juce::uint32 kKnobInkRgb = 0xdce6ff;
constexpr juce::uint32 kDotArgb = 0xfadce6ff;
constexpr float kBarCornerSize = 4.0f;

/** Pointer and tick radii in pixels at scale 1. */
constexpr float kPointerInnerRadius = 5.0f;
constexpr float kPointerOuterRadius = 15.0f;
constexpr float kTickInnerRadius = 17.0f;
constexpr float kLongTickOuterRadius = 22.0f;
constexpr float kShortTickOuterRadius = 21.0f;
// Ticks 0, 4, 8 and so on are long; with 25 ticks that gives 7 long ones, both ends (0 and 24)
// among them.
constexpr int kLongTickEvery = 4;
constexpr int kPointerAlpha = 255;
constexpr int kLongTickAlpha = 250;
constexpr int kShortTickAlpha = 150;

void DrawSpoke(juce::Graphics& g, juce::Point<float> centre, float angle, float innerRadius, float outerRadius,
               float thickness)
{
    g.drawLine({ KnobPoint(centre, angle, innerRadius), KnobPoint(centre, angle, outerRadius) }, thickness);
}
} // namespace

void DrawHalfSize(juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    const auto width = picture.getWidth();
    const auto height = picture.getHeight();
    // The check is on the halves, so a picture 1 pixel wide or high, or an invalid one of size 0,
    // draws nothing.
    if (width / 2 > 0 && height / 2 > 0)
        g.drawImage(picture, x, y, width / 2, height / 2, 0, 0, width, height);
}

juce::Point<int> CentredHalfSizeOrigin(const juce::Image& picture, int width, int height)
{
    // Example: a 60 x 40 picture in a 64 x 64 component is drawn 30 x 20 at ((64 - 30) / 2, (64 -
    // 20) / 2) = (17, 22).
    return { (width - picture.getWidth() / 2) / 2, (height - picture.getHeight() / 2) / 2 };
}

void DrawCentredHalfSize(juce::Graphics& g, const juce::Image& picture, int width, int height)
{
    const auto origin = CentredHalfSizeOrigin(picture, width, height);
    DrawHalfSize(g, picture, origin.x, origin.y);
}

float KnobAngle(float proportion)
{
    return -(kSweepStartRadians - proportion * kSweepRadians);
}

juce::Point<float> KnobPoint(juce::Point<float> centre, float angle, float radius)
{
    return { centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius };
}

juce::Colour KnobInk(int alpha)
{
    // jlimit keeps the alpha within 0..255 before the cast, so a strength above 1 cannot wrap the
    // byte.
    return juce::Colour(kKnobInkRgb).withAlpha(static_cast<juce::uint8>(juce::jlimit(0, 255, alpha)));
}

void DrawPointerAndTicks(juce::Graphics& g, juce::Point<float> centre, float proportion, int count, float strength,
                         float scale, float pointerThickness, float tickThickness)
{
    g.setColour(KnobInk(static_cast<int>(strength * kPointerAlpha)));
    DrawSpoke(g, centre, KnobAngle(proportion), kPointerInnerRadius * scale, kPointerOuterRadius * scale,
              pointerThickness);

    // The pointer is already drawn, so a count below 2 still shows it.
    if (count < 2)
        return;
    for (int i = 0; i < count; ++i)
    {
        const bool longTick = i % kLongTickEvery == 0;
        g.setColour(KnobInk(static_cast<int>(strength * (longTick ? kLongTickAlpha : kShortTickAlpha))));
        // Dividing i by count - 1 puts the first tick at position 0 and the last at 1; with 25
        // ticks they lie 1/24 of 300 degrees, 12.5 degrees, apart.
        const auto angle = KnobAngle(static_cast<float>(i) / static_cast<float>(count - 1));
        DrawSpoke(g, centre, angle, kTickInnerRadius * scale,
                  (longTick ? kLongTickOuterRadius : kShortTickOuterRadius) * scale, tickThickness);
    }
}

void DrawPositionBar(juce::Graphics& g, juce::Rectangle<float> area, float position, juce::Slider::SliderStyle style,
                     juce::Colour frameColour, float thickness, float travelDivisor)
{
    g.setColour(frameColour);
    g.drawRoundedRectangle(area, kBarCornerSize, thickness);

    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    juce::Rectangle<float> dot;
    // The dot is a circle as big as the bar is thick, and it travels the length left after its own
    // size, divided by travelDivisor. Example: a 40 x 16 horizontal bar with travelDivisor 1 puts
    // the dot at x + 24 * position. Vertically, 1 - position puts position 0 at the bottom.
    if (style == juce::Slider::LinearHorizontal)
        dot = { x + (w - h) / travelDivisor * position, y, h, h };
    else if (style == juce::Slider::LinearVertical || style == juce::Slider::RotaryVerticalDrag)
        dot = { x, y + (h - w) / travelDivisor * (1.0f - position), w, w };

    g.setColour(juce::Colour(kDotArgb));
    g.fillEllipse(dot);
    g.setColour(juce::Colours::black);
    // The position is truncated, so 0.99 still shows 1 and only 1.0 shows 2.
    g.drawText(juce::String(static_cast<int>(position) + 1), dot, juce::Justification::centred, true);
}

} // namespace vantrix::panel_drawing
