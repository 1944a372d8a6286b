#pragma once

#include "panels/FrontPanelEditor.h"

#include <memory>

namespace vantrix
{

/** The first front panel: 1000 x 661, the shared keys and knobs (FrontPanelEditor) over a faint
    drawing of its panel (10 % opacity). Message thread only. */
class RD9Editor final : public FrontPanelEditor
{
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 661;

    RD9Editor();
    ~RD9Editor() override;

private:
    void PaintBackground(juce::Graphics& g) override;

    std::unique_ptr<juce::DrawableImage> background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RD9Editor)
};

} // namespace vantrix
