#pragma once

#include "editor/CBitmapSlider.h"
#include "files/SkinFile.h"

#include <memory>

namespace vantrix
{

/** Builds the widget a skin element describes, on its picture (null when it has none): the class,
    frames, range, slider style, order and scale of its kind and special ID, named after the element
    and, unless it is a kind-2 switch, with the element ID as its component ID. Rockers start at
    rest through SetRockerValue (1), which their listeners hear once, asynchronously.

    Message thread only. */
std::unique_ptr<CBitmapSlider> CreateSkinWidget(const SkinWidget& element, const juce::Image* picture);

} // namespace vantrix
