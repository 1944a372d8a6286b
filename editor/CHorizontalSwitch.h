#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A two-position switch (skin kind 2): a film-strip slider with the framework's horizontal style,
    dragged sideways. It keeps the frame size of its construction. The skin gives it no component
    ID, so nothing that finds widgets by ID reaches it.

    Message thread only. */
class CHorizontalSwitch : public CBitmapSlider
{
public:
    CHorizontalSwitch(const juce::Image* picture, int frames);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHorizontalSwitch)
};

} // namespace vantrix
