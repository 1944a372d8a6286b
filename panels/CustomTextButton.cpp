/*
 * Chooses per paint between picture mode and text mode, and in both keeps the previous paint's
 * amounts so that paint itself calls repaint until they settle. The owner lights the button by
 * writing glow; each paint moves glow, and in text mode the press and toggle amounts, one step
 * toward their targets. ScopedSaveState restores the graphics context after either mode.
 */
#include "panels/CustomTextButton.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelFonts.h"

namespace vantrix
{

namespace
{
/** Picture mode: brightness of the on picture per unit of button state (0 normal, 1 over,
    2 down), of toggle state and of glow; glow falls by kGlowFadePerPaint each paint. */
constexpr float kStateBrightness = 0.1f;
constexpr float kToggleBrightness = 0.8f;
constexpr float kGlowBrightness = 0.8f;
constexpr float kGlowFadePerPaint = 0.2f;

/** Text mode: every amount moves by kTextStep per paint; the frame alpha is their weighted sum. */
constexpr float kTextStep = 0.6f;
constexpr float kFrameGlowWeight = 0.4f;
constexpr float kFramePressWeight = 0.05f;
constexpr float kFrameToggleWeight = 0.4f;
constexpr float kFrameRestAlpha = 0.2f;
constexpr float kFrameCornerSize = 3.0f;
constexpr float kTextHeight = 14.0f;
} // namespace

CustomTextButton::CustomTextButton(const juce::String& name)
    : juce::TextButton(name)
    , typeface(PanelFonts::Bold())
{
    setComponentID(name);
}

CustomTextButton::~CustomTextButton() = default;

void CustomTextButton::SetImage(int slot, const juce::Image& image)
{
    if (slot >= 0 && slot < imageCount)
        images[static_cast<size_t>(slot)] = image;
}

void CustomTextButton::paint(juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved(g);
    // Picture mode needs both pictures; a button missing one draws as text.
    if (images[0].isValid() && images[1].isValid())
        PaintPictures(g);
    else
        PaintText(g);
}

void CustomTextButton::PaintPictures(juce::Graphics& g)
{
    const auto& selected = getToggleState() ? images[1] : images[0];
    const auto origin = panel_drawing::CentredHalfSizeOrigin(selected, getWidth(), getHeight());

    // State counts buttonNormal 0, buttonOver 1, buttonDown 2: hovering over a toggled button with
    // no glow gives 0.1 + 0.8 = 0.9, alpha 229.
    const auto state = static_cast<float>(getState());
    const auto toggled = getToggleState() ? 1.0f : 0.0f;
    const auto brightness =
        juce::jmin(1.0f, kStateBrightness * state + kToggleBrightness * toggled + kGlowBrightness * glow);
    // Glow fades after brightness has used it, so a glow of 1 shows at full strength for one
    // paint, then at 0.8, 0.6, 0.4 and 0.2.
    glow = juce::jmax(0.0f, glow - kGlowFadePerPaint);
    if (brightness != lastBrightness)
        repaint();

    g.setColour(juce::Colours::white);
    panel_drawing::DrawHalfSize(g, images[0], origin.x, origin.y);
    // The colour's alpha carries brightness into the second draw, so at brightness 0 only the off
    // picture is seen.
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(brightness * 255.0f)));
    panel_drawing::DrawHalfSize(g, images[1], origin.x, origin.y);
    lastBrightness = brightness;
}

void CustomTextButton::PaintText(juce::Graphics& g)
{
    // Each amount steps 0.6 and is clamped, so a glow of 1 is 0.4 after one paint and 0 after two,
    // and a press reaches 1 in two paints.
    glow = juce::jlimit(0.0f, 1.0f, glow - kTextStep);
    pressGlow = juce::jlimit(0.0f, 1.0f, pressGlow + (getState() != buttonNormal ? kTextStep : -kTextStep));
    toggleGlow = juce::jlimit(0.0f, 1.0f, toggleGlow + (getToggleState() ? kTextStep : -kTextStep));
    // The last values start at 1, so the first paint of a resting button differs and asks for one
    // more paint.
    if (glow != lastGlow || pressGlow != lastPressGlow || toggleGlow != lastToggleGlow)
        repaint();
    lastGlow = glow;
    lastPressGlow = pressGlow;
    lastToggleGlow = toggleGlow;

    const auto alpha =
        kFrameGlowWeight * glow + kFramePressWeight * pressGlow + kFrameToggleWeight * toggleGlow + kFrameRestAlpha;
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(alpha * 255.0f)));
    const auto width = static_cast<float>(juce::jmax(getWidth() - 2, 0));
    const auto height = static_cast<float>(juce::jmax(getHeight() - 2, 0));
    g.drawRoundedRectangle(1.0f, 1.0f, width, height, kFrameCornerSize, 1.0f);

    g.setFont(juce::Font(typeface).withHeight(kTextHeight));
    g.setColour(juce::Colours::white);
    g.drawText(getButtonText(), 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
}

} // namespace vantrix
