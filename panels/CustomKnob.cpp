/*
 * Draws a knob: paint puts the centre picture under a white pointer whose angle comes from the
 * value, while DrawTicks and DrawBar are separate drawing helpers that paint never calls. Line
 * thicknesses scale with lineWidth, so with lineWidth 0.5 the pointer is 2 pixels thick.
 */
#include "panels/CustomKnob.h"

#include "panels/PanelDrawing.h"

namespace vantrix
{

namespace
{
/** The painted pointer runs from radius 5 to 12 pixels, four line widths thick. */
constexpr float kPointerInnerRadius = 5.0f;
constexpr float kPointerOuterRadius = 12.0f;
constexpr float kPointerWidths = 4.0f;

/** DrawTicks: ring alpha 150 + 40 x brightness, inset 2 pixels inside half the rectangle. */
constexpr float kKnobRingBaseAlpha = 150.0f;
constexpr float kRingBrightnessAlpha = 40.0f;
constexpr int kRingInset = 2;
constexpr float kRingWidths = 2.0f;

constexpr juce::uint32 kBarFrameArgb = 0xbedce6ff;
} // namespace

CustomKnob::CustomKnob(const juce::String& name)
    : ResizeableSlider(name)
{}

CustomKnob::~CustomKnob() = default;

void CustomKnob::SetCentreImage(const juce::Image& image)
{
    centreImage = image;
}

// Sets the flag before passing the event on, so the slider's own hover handling still runs.
void CustomKnob::mouseEnter(const juce::MouseEvent& event)
{
    hover = 1.0f;
    ResizeableSlider::mouseEnter(event);
}

void CustomKnob::mouseExit(const juce::MouseEvent& event)
{
    hover = 0.0f;
    ResizeableSlider::mouseExit(event);
}

void CustomKnob::paint(juce::Graphics& g)
{
    panel_drawing::DrawCentredHalfSize(g, centreImage, getWidth(), getHeight());

    // The pointer runs along the angle from 5 x scale to 12 x scale pixels from the middle, so at
    // scale 1 it is 7 pixels long.
    const auto angle = panel_drawing::KnobAngle(static_cast<float>(getValue()));
    const juce::Point<float> centre(static_cast<float>(getWidth()) * 0.5f, static_cast<float>(getHeight()) * 0.5f);
    g.setColour(juce::Colours::white);
    g.drawLine({ panel_drawing::KnobPoint(centre, angle, kPointerInnerRadius * scale),
                 panel_drawing::KnobPoint(centre, angle, kPointerOuterRadius * scale) },
               lineWidth * kPointerWidths);
}

void CustomKnob::DrawTicks(juce::Graphics& g, int x, int y, int w, int h, float proportion, int count, bool enabled)
{
    // Disabled halves the alpha: with brightness 0 the ring alpha is 150 enabled and 75 disabled.
    const auto strength = enabled ? 1.0f : 0.5f;
    const auto halfWidth = w / 2;
    const auto halfHeight = h / 2;
    const auto cx = static_cast<float>(x + halfWidth);
    const auto cy = static_cast<float>(y + halfHeight);

    g.setColour(
        panel_drawing::KnobInk(static_cast<int>((brightness * kRingBrightnessAlpha + kKnobRingBaseAlpha) * strength)));
    // The ring is half the rectangle less 2 pixels on each side, centred: for w = 40 it starts at
    // x + 12 and is 16 wide, ending at x + 28 with its middle at x + 20; jmax keeps a small
    // rectangle from a negative size.
    g.drawEllipse(cx - static_cast<float>(halfWidth) * 0.5f + kRingInset,
                  cy - static_cast<float>(halfHeight) * 0.5f + kRingInset,
                  static_cast<float>(juce::jmax(halfWidth - 2 * kRingInset, 0)),
                  static_cast<float>(juce::jmax(halfHeight - 2 * kRingInset, 0)), lineWidth * kRingWidths);

    panel_drawing::DrawPointerAndTicks(g, { cx, cy }, proportion, count, strength, scale, lineWidth * kPointerWidths,
                                       lineWidth);
}

void CustomKnob::DrawBar(juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::String&)
{
    panel_drawing::DrawPositionBar(g, area, position, getSliderStyle(), juce::Colour(kBarFrameArgb), lineWidth, 1.0f);
}

} // namespace vantrix
