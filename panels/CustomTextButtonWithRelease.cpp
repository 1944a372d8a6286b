/*
 * Draws nothing; on mouse-up it sets the linked display back to the rest slot.
 */
#include "panels/CustomTextButtonWithRelease.h"

namespace vantrix
{

namespace
{
/** The display slot of the rocker at rest. */
constexpr float kRestSlot = 2.0f;
} // namespace

CustomTextButtonWithRelease::CustomTextButtonWithRelease(const juce::String& name)
    : juce::TextButton(name)
{
    setComponentID(name);
}

CustomTextButtonWithRelease::~CustomTextButtonWithRelease() = default;

void CustomTextButtonWithRelease::SetDisplay(CustomBitmapDisplay* display)
{
    linkedDisplay = display;
}

void CustomTextButtonWithRelease::paint(juce::Graphics&) {}

void CustomTextButtonWithRelease::mouseUp(const juce::MouseEvent&)
{
    // The SafePointer reads as null once the display is deleted, so this check covers both no link
    // and a deleted display.
    if (linkedDisplay != nullptr)
        linkedDisplay->SetIndex(kRestSlot);
}

} // namespace vantrix
