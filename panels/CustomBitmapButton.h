#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** The main panel's mute button: a pill outline with the word MUTE and a disc that is lit while
    the button is toggled on, all from the embedded pictures at half size. Message thread only. */
class CustomBitmapButton : public juce::TextButton
{
public:
    /** `name` becomes the component name, the component ID and the button text. */
    explicit CustomBitmapButton(const juce::String& name);
    ~CustomBitmapButton() override;

    void paint(juce::Graphics& g) override;

private:
    juce::Image onCircle;
    juce::Image offCircle;
    juce::Image muteLabel;
    juce::Image muteOutline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomBitmapButton)
};

} // namespace vantrix
