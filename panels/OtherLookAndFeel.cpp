/*
 * Draws the main panel's rotary sliders and labels through the shared panel_drawing helpers and
 * the shared regular typeface. drawRotarySlider always goes through DrawTicks with 25 ticks and
 * enabled set to true, and drawLabel goes through DrawCentredText, so a subclass that overrides
 * one of those two virtuals changes every knob or every label.
 */
#include "panels/OtherLookAndFeel.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelFonts.h"

namespace vantrix
{

namespace
{
constexpr juce::uint32 kSliderBackgroundArgb = 0xffff0000;
constexpr float kLabelTextHeight = 16.0f;
constexpr int kKnobTicks = 25;
constexpr float kRingAlpha = 190.0f;
} // namespace

OtherLookAndFeel::OtherLookAndFeel()
{
    setColour(juce::Slider::backgroundColourId, juce::Colour(kSliderBackgroundArgb));
}

OtherLookAndFeel::~OtherLookAndFeel() = default;

void OtherLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float, float, juce::Slider&)
{
    DrawTicks(g, juce::Rectangle<int>(x, y, width, height).toFloat(), sliderPosProportional, kKnobTicks, true);
}

void OtherLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.setFont(juce::Font(PanelFonts::Regular()).withHeight(kLabelTextHeight));
    DrawCentredText(g, label.getLocalBounds(), label.getText(), label.isEnabled());
}

void OtherLookAndFeel::DrawCentredText(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                                       bool enabled)
{
    g.setColour(juce::Colour(enabled ? panel_drawing::kTextArgb : panel_drawing::kDisabledTextArgb));
    g.drawText(text, area.toFloat(), juce::Justification::centred, true);
}

void OtherLookAndFeel::DrawTicks(juce::Graphics& g, juce::Rectangle<float> area, float proportion, int count,
                                 bool enabled)
{
    const auto strength = enabled ? 1.0f : 0.5f;
    const auto halfWidth = area.getWidth() * 0.5f;
    const auto halfHeight = area.getHeight() * 0.5f;
    const juce::Point<float> centre(area.getX() + halfWidth, area.getY() + halfHeight);

    g.setColour(panel_drawing::KnobInk(static_cast<int>(strength * kRingAlpha)));
    // The ellipse is half the area's width and height and starts a quarter of the size before the
    // centre, so a 64 x 64 area gets a 32 x 32 ring spanning 16..48 on each axis.
    g.drawEllipse(centre.x - halfWidth * 0.5f, centre.y - halfHeight * 0.5f, halfWidth, halfHeight, lineWidth);

    // Scale 1 keeps the pointer and tick radii at their pixel values whatever the area's size, and
    // both thicknesses take lineWidth.
    panel_drawing::DrawPointerAndTicks(g, centre, proportion, count, strength, 1.0f, lineWidth, lineWidth);
}

} // namespace vantrix
