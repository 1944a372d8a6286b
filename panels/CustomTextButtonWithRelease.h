#pragma once

#include "panels/CustomBitmapDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** An invisible hot spot over the owner's background (the main panel's step rockers): it draws
    nothing, and releasing the mouse turns its linked display back to the rocker at rest (slot 2).

    Its mouse-up skips the button's own release handling, so a release produces no click: the
    owner makes it act on mouse-down and repeat while held. Message thread only. */
class CustomTextButtonWithRelease : public juce::TextButton
{
public:
    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomTextButtonWithRelease(const juce::String& name);
    ~CustomTextButtonWithRelease() override;

    /** The display that a mouse-up resets; null for none. Not owned: the link clears itself when
        the display is deleted. */
    void SetDisplay(CustomBitmapDisplay* display);

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    juce::Component::SafePointer<CustomBitmapDisplay> linkedDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomTextButtonWithRelease)
};

} // namespace vantrix
