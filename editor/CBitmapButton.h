#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A toggle (skin kind 7, and the editor's invisible "Menu" button): a press flips the value
    between 0 and 1 and tells the listeners at once; release and drag do nothing. Its strip always has two rows,
    off and on, whatever its frame count says; with one frame it always shows the first.

    Message thread only. */
class CBitmapButton : public CBitmapSlider
{
public:
    CBitmapButton(const juce::Image* picture, int frames);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CBitmapButton)
};

} // namespace vantrix
