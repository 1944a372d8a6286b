#include "editor/VTX2Display.h"

namespace vantrix
{

VTX2Display::VTX2Display()
{
    setOpaque(true);
}

VTX2Display::~VTX2Display()
{
    // Children first, in reverse order, while the panel is still whole.
    while (!widgets.empty())
        widgets.pop_back();
}

void VTX2Display::AddWidget(std::unique_ptr<CBitmapSlider> widget)
{
    addAndMakeVisible(*widget);
    widgets.push_back(std::move(widget));
}

void VTX2Display::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    if (background != nullptr && background->isValid())
        g.drawImage(*background, getLocalBounds().toFloat());
}

} // namespace vantrix
