/*
 * Builds the switch as a film-strip slider, passing false for the horizontal-rocker flag.
 */
#include "editor/CHorizontalSwitch.h"

namespace vantrix
{

CHorizontalSwitch::CHorizontalSwitch(const juce::Image* stripPicture, int frameCount)
    : CBitmapSlider(stripPicture, frameCount, false)
{}

} // namespace vantrix
