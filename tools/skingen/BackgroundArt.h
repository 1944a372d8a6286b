#pragma once

#include "CoalLayout.h"
#include "CoalStyle.h"

#include <juce_graphics/juce_graphics.h>

namespace vantrix::skingen
{

/** Paints the skin's background: the panel, its section plates and windows, and every label. */
juce::Image PaintBackground(const CoalLayout& layout, const CoalFonts& fonts);

} // namespace vantrix::skingen
