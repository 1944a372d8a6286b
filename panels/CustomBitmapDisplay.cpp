/*
 * Keeps sixteen picture slots and a float index; SetIndex clamps and stores the index, and paint
 * truncates it to a slot, so 2.9 shows slot 2.
 */
#include "panels/CustomBitmapDisplay.h"

#include "panels/PanelDrawing.h"

namespace vantrix
{

CustomBitmapDisplay::CustomBitmapDisplay(const juce::String& name)
    : juce::TextButton(name)
{
    setComponentID(name);
}

CustomBitmapDisplay::~CustomBitmapDisplay() = default;

void CustomBitmapDisplay::SetImage(int slot, const juce::Image& image)
{
    if (slot >= 0 && slot < imageCount)
        images[static_cast<size_t>(slot)] = image;
}

void CustomBitmapDisplay::SetIndex(float index)
{
    // Written so that a NaN lands on slot 0.
    const auto slot = index >= 0.0f ? juce::jmin(index, static_cast<float>(imageCount - 1)) : 0.0f;
    // Compares the clamped float, not the slot, so going from 2.0 to 2.9 still repaints; repaint
    // only schedules a paint, so storing the index afterwards is in time.
    if (slot != displayIndex)
        repaint();
    displayIndex = slot;
}

void CustomBitmapDisplay::paint(juce::Graphics& g)
{
    const auto& image = images[static_cast<size_t>(displayIndex)];
    if (image.isValid())
        panel_drawing::DrawCentredHalfSize(g, image, getWidth(), getHeight());
    else
        juce::TextButton::paint(g);
}

} // namespace vantrix
