/*
 * Each slider's name doubles as its component ID, so ID lookups find it.
 */
#include "panels/ResizeableSlider.h"

namespace vantrix
{

ResizeableSlider::ResizeableSlider(const juce::String& name)
    : juce::Slider(name)
{
    setComponentID(name);
}

ResizeableSlider::~ResizeableSlider() = default;

} // namespace vantrix
