#include "panels/RD6Editor.h"

#include "panels/PanelPictures.h"

namespace vantrix
{

namespace
{
/** The picture is centred in this area, scaled to fit with its aspect kept. */
constexpr int kRD6PictureY = -41;
} // namespace

RD6Editor::RD6Editor()
    : FrontPanelEditor({ kWidth, kHeight, 0, 0, front_panel::kRD6MovedKnobs })
    , background(PanelPictures::Get(panelart::PanelPicture::rd6Panel))
{}

RD6Editor::~RD6Editor() = default;

void RD6Editor::PaintBackground(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.drawImageWithin(background, 0, kRD6PictureY, kWidth, kHeight, juce::RectanglePlacement::centred);
}

} // namespace vantrix
