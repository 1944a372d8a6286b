#pragma once

// The panel pictures: neutral drawings of our own (discs, outlines, keys with lamps, rockers, knob
// centres and plain panel faces), each at the pixel size and in the colours of
// resources/PanelPictureTable.h.

#include "resources/PanelPictureTable.h"

#include <juce_graphics/juce_graphics.h>

namespace vantrix::panelart
{

/** Draws one picture at its table size. `labelFont` writes the names on the select keys. */
juce::Image DrawPanelPicture(PanelPicture picture, const juce::Typeface::Ptr& labelFont);

/** Draws one of the four panel backgrounds (mainPanelBackground, rd9Panel, rd6Panel, rd505Panel);
    an invalid picture for any other. */
juce::Image DrawPanelBackground(PanelPicture picture);

} // namespace vantrix::panelart
