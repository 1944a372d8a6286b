#pragma once

#include "resources/PanelPictureTable.h"

#include <juce_graphics/juce_graphics.h>

namespace vantrix
{

/** The embedded panel pictures, decoded through JUCE's image cache: every widget that shows a
    picture shares one decoded copy with the others, and the pixels are freed a few seconds after
    the last widget lets go of them. Message thread only. */
class PanelPictures
{
public:
    /** The decoded picture; an invalid image when its data does not decode. */
    static juce::Image Get(panelart::PanelPicture picture);
};

} // namespace vantrix
