#pragma once

#include "panels/FrontPanelEditor.h"

namespace vantrix
{

/** The compact front panel: 1000 x 661, the shared keys and knobs (FrontPanelEditor) with six
    knobs placed for its own panel picture, which fills the width (aspect kept). Message thread
    only. */
class RD6Editor final : public FrontPanelEditor
{
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 661;

    RD6Editor();
    ~RD6Editor() override;

private:
    void PaintBackground(juce::Graphics& g) override;

    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RD6Editor)
};

} // namespace vantrix
