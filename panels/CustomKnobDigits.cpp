#include "panels/CustomKnobDigits.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelFonts.h"

namespace vantrix
{

namespace
{
constexpr int kTextMarginPixels = 4;
/** Values are shown within what three (or, beyond, eight) digits can hold. */
constexpr float kLargestShown = 99999999.0f;
} // namespace

CustomKnobDigits::CustomKnobDigits(const juce::String& name)
    : ResizeableSlider(name)
    , typeface(PanelFonts::Narrow())
{}

CustomKnobDigits::~CustomKnobDigits() = default;

void CustomKnobDigits::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(isEnabled() ? panel_drawing::kTextArgb : panel_drawing::kDisabledTextArgb));
    // Single precision first, then toward zero: 120.9 shows as 120, 0.99 as 000.
    const auto value = juce::jlimit(-kLargestShown, kLargestShown, static_cast<float>(getValue()));
    const auto text = juce::String::formatted("%03d", static_cast<int>(value));
    g.setFont(juce::Font(typeface).withHeight(static_cast<float>(getHeight() - kTextMarginPixels)));
    g.drawText(text, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
}

} // namespace vantrix
