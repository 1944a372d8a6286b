#pragma once

#include "panels/FrontPanelEditor.h"

namespace vantrix
{

/** The wide front panel: 2000 x 661. Its own panel picture (at about 43 % opacity) fills the left
    half, with the data knob, write, start, stop, tap, master level and the step keys (two rows of
    eight) placed over it; the other shared keys and knobs sit in the right half, moved by
    (+984, -8). Three widgets of its own: a level knob that sets the level of the edit lane, an
    instrument-select key that turns the step keys into part keys, and a close key that hides the
    editor. Message thread only. */
class RD505Editor final : public FrontPanelEditor
{
public:
    static constexpr int kWidth = 2000;
    static constexpr int kHeight = 661;

    RD505Editor();
    ~RD505Editor() override;

private:
    void PaintBackground(juce::Graphics& g) override;

    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RD505Editor)
};

} // namespace vantrix
