#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** The common base of the code-drawn knobs, digits and switches: a Slider whose name is also its
    component ID, and a scale for the pixel radii the knob draws with. Message thread only. */
class ResizeableSlider : public juce::Slider
{
public:
    /** `name` becomes the component name and the component ID. */
    explicit ResizeableSlider(const juce::String& name);
    ~ResizeableSlider() override;

protected:
    /** Multiplies the knob's pixel radii; 1 everywhere in the program. */
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResizeableSlider)
};

} // namespace vantrix
