/*
 * Draws a toggle button in one of three ways: a picture chosen by the toggle state, a lamp drawn
 * in code when neither picture is set, or, through DrawCheckBox, a rounded box with the button
 * text beside it, which paint never calls. Colours come from Ink, whose alpha is the base plus 40
 * x brightness, and sizes from Inset, which keeps rectangles from going negative.
 */
#include "panels/CustomToggleButton.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelFonts.h"

namespace vantrix
{

namespace
{
constexpr juce::uint32 kLampRgb = 0xffe6dc;
constexpr juce::uint32 kCheckRgb = 0xdce6ff;
constexpr juce::uint32 kCheckFillArgb = 0xfadce6ff;

/** Alphas: a base plus a share of the brightness. */
constexpr float kLampRingBaseAlpha = 50.0f;
constexpr float kFillBaseAlpha = 150.0f;
constexpr float kBrightnessAlpha = 40.0f;

constexpr float kLampRingInset = 7.0f;
constexpr float kLampDiscInset = 1.0f;
constexpr float kCheckInset = 3.0f;
constexpr float kCheckCornerSize = 2.0f;
constexpr float kCheckTextGap = 4.0f;
constexpr float kCheckTextHeight = 16.0f;

/** `rgb` at the alpha int(brightness x 40 + base). */
juce::Colour Ink(juce::uint32 rgb, float brightness, float baseAlpha)
{
    // The uint8 cast takes the sum as it is: brightness 1 over base 150 gives alpha 190.
    return juce::Colour(rgb).withAlpha(static_cast<juce::uint8>(brightness * kBrightnessAlpha + baseAlpha));
}

/** `area` shrunk by `inset` on every side, never below zero size. */
juce::Rectangle<float> Inset(juce::Rectangle<float> area, float inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax(area.getWidth() - 2.0f * inset, 0.0f),
             juce::jmax(area.getHeight() - 2.0f * inset, 0.0f) };
}
} // namespace

CustomToggleButton::CustomToggleButton(const juce::String& name)
    : juce::ToggleButton(name)
{
    setComponentID(name);
}

CustomToggleButton::~CustomToggleButton() = default;

// The slot is not read: every picture given here becomes the on picture.
void CustomToggleButton::SetImage(int, const juce::Image& image)
{
    onImage = image;
}

void CustomToggleButton::paint(juce::Graphics& g)
{
    const auto on = getToggleState() ? 1.0f : 0.0f;
    if (!onImage.isValid() && !offImage.isValid())
    {
        auto area = getLocalBounds().toFloat();
        DrawLamp(g, area, on, "Test");
    }
    const auto& image = getToggleState() ? onImage : offImage;
    if (image.isValid())
        panel_drawing::DrawCentredHalfSize(g, image, getWidth(), getHeight());
}

void CustomToggleButton::DrawLamp(juce::Graphics& g, juce::Rectangle<float>& area, float onAmount, const juce::String&)
{
    // Both insets write back to `area`, which the caller passed by reference: a 30 x 30 area
    // leaves a 16 x 16 ring at 7, 7 and a 14 x 14 disc at 8, 8.
    area = Inset(area, kLampRingInset);
    g.setColour(Ink(kLampRgb, brightness, kLampRingBaseAlpha));
    g.drawEllipse(area, 1.0f);

    area = Inset(area, kLampDiscInset);
    g.setColour(Ink(kLampRgb, brightness, kFillBaseAlpha));
    if (onAmount > 0.0f)
        g.fillEllipse(area);
}

void CustomToggleButton::DrawCheckBox(juce::Graphics& g, juce::Rectangle<float>& area, float onAmount,
                                      const juce::String&)
{
    // The box side is the height less 6, matching the 3-pixel inset at top and bottom: height 24
    // gives an 18-pixel box.
    const auto side = static_cast<float>(juce::jmax(static_cast<int>(area.getHeight()) - 6, 0));
    const juce::Rectangle<float> box(area.getX() + kCheckInset, area.getY() + kCheckInset, side, side);
    g.setColour(Ink(kCheckRgb, brightness, kFillBaseAlpha));
    g.drawRoundedRectangle(box, kCheckCornerSize, lineWidth);

    if (onAmount > 0.0f)
    {
        g.setColour(juce::Colour(kCheckFillArgb));
        g.fillEllipse(box);
        g.fillRoundedRectangle(box, kCheckCornerSize);
    }

    g.setFont(juce::Font(PanelFonts::Regular()).withHeight(kCheckTextHeight));
    g.setColour(juce::Colour(isEnabled() ? panel_drawing::kTextArgb : panel_drawing::kDisabledTextArgb));
    // The text starts height + 4 pixels from the left edge, clear of the box: for 200 x 24 it
    // starts at x + 28 and is 200 - 48 - 4 = 148 wide.
    const juce::Rectangle<float> textArea(area.getX() + area.getHeight() + kCheckTextGap, area.getY(),
                                          juce::jmax(area.getWidth() - 2.0f * area.getHeight() - kCheckTextGap, 0.0f),
                                          area.getHeight());
    g.drawText(getButtonText(), textArea, juce::Justification::centredLeft, true);
}

} // namespace vantrix
