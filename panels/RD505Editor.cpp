#include "panels/RD505Editor.h"

#include "panels/PanelPictures.h"

namespace vantrix
{

namespace
{
/** The picture is centred in this 1000 x 661 area, scaled to fit with its aspect kept. */
constexpr int kPictureX = -8;
constexpr int kRD505PictureY = -1;
constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 661;
/** The picture's opacity, as the alpha of the colour it is drawn with (about 0.43). */
constexpr juce::uint8 kPictureAlpha = 110;
} // namespace

RD505Editor::RD505Editor()
    : FrontPanelEditor({ kWidth, kHeight, front_panel::kRD505OffsetX, front_panel::kRD505OffsetY,
                         front_panel::kRD505PlacedWidgets, front_panel::kRD505ExtraWidgets })
    , background(PanelPictures::Get(panelart::PanelPicture::rd505Panel))
{}

RD505Editor::~RD505Editor() = default;

void RD505Editor::PaintBackground(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(kPictureAlpha));
    g.drawImageWithin(background, kPictureX, kRD505PictureY, kPictureWidth, kPictureHeight,
                      juce::RectanglePlacement::centred);
}

} // namespace vantrix
