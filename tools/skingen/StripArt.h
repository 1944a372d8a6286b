#pragma once

#include "CoalLayout.h"
#include "CoalStyle.h"

#include <juce_graphics/juce_graphics.h>

namespace vantrix::skingen
{

/** Paints every frame of a film strip, top to bottom, on a transparent picture of
    frameWidth x (frameHeight x frames) pixels. */
juce::Image PaintStrip(const StripInfo& info, const CoalFonts& fonts);

} // namespace vantrix::skingen
