/*
 * Paints the first front panel's background: the rd9 panel picture, fetched once when the editor
 * is built, drawn over the whole panel area at 10 % opacity beneath the shared widgets.
 */
#include "panels/RD9Editor.h"

#include "panels/PanelPictures.h"

namespace vantrix
{

namespace
{
/** The panel drawing shows only faintly over the panel colour. */
constexpr float kBackgroundOpacity = 0.1f;
} // namespace

RD9Editor::RD9Editor()
    : FrontPanelEditor({ kWidth, kHeight })
    , background(std::make_unique<juce::DrawableImage>())
{
    background->setImage(PanelPictures::Get(panelart::PanelPicture::rd9Panel));
}

RD9Editor::~RD9Editor() = default;

void RD9Editor::PaintBackground(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(kBackgroundOpacity));
    // stretchToFit fills the panel even when the picture's aspect differs from the panel's.
    background->drawWithin(g, { 0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight) },
                           juce::RectanglePlacement::stretchToFit, kBackgroundOpacity);
}

} // namespace vantrix
