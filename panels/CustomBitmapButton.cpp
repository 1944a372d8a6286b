/*
 * Paints the mute button from four pictures fetched once in the constructor; clicking and toggling
 * are left to juce::TextButton, and only paint is replaced, reading the toggle state anew on every
 * paint.
 */
#include "panels/CustomBitmapButton.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelPictures.h"

namespace vantrix
{

namespace
{
using panelart::PanelPicture;

/** Where the label and the disc sit on the outline, in component pixels. */
constexpr int kLabelX = 16;
constexpr int kLabelY = 4;
constexpr int kCircleX = 4;
constexpr int kCircleY = 3;
} // namespace

CustomBitmapButton::CustomBitmapButton(const juce::String& name)
    : juce::TextButton(name)
    , onCircle(PanelPictures::Get(PanelPicture::onCircle))
    , offCircle(PanelPictures::Get(PanelPicture::offCircle))
    , muteLabel(PanelPictures::Get(PanelPicture::muteLabel))
    , muteOutline(PanelPictures::Get(PanelPicture::muteOutline))
{
    setComponentID(name);
}

CustomBitmapButton::~CustomBitmapButton() = default;

void CustomBitmapButton::paint(juce::Graphics& g)
{
    // Order matters: each later picture lands on top, so the disc stays visible over the outline
    // and the label.
    panel_drawing::DrawHalfSize(g, muteOutline, 0, 0);
    panel_drawing::DrawHalfSize(g, muteLabel, kLabelX, kLabelY);
    panel_drawing::DrawHalfSize(g, getToggleState() ? onCircle : offCircle, kCircleX, kCircleY);
}

} // namespace vantrix
