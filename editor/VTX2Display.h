#pragma once

#include "editor/CBitmapSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantrix
{

/** The skin panel: the component that fills the editor, paints the skin's background and holds
    every film-strip widget of the skin as a child, in file order (later ones on top). It owns its
    widgets; their pictures belong to the editor's picture list, which outlives the panel.

    Message thread only. */
class VTX2Display : public juce::Component
{
public:
    VTX2Display();
    ~VTX2Display() override;

    /** The background picture (owned by the editor's picture list), or null for none. */
    void SetBackground(const juce::Image* picture) noexcept { background = picture; }
    const juce::Image* GetBackground() const noexcept { return background; }

    /** Takes a widget: adds it as the topmost child, visible, and keeps it until the panel goes. */
    void AddWidget(std::unique_ptr<CBitmapSlider> widget);

    /** The widgets in the order they were added. */
    const std::vector<std::unique_ptr<CBitmapSlider>>& GetWidgets() const noexcept { return widgets; }

    /** Opaque black, then the whole background picture stretched onto the panel. */
    void paint(juce::Graphics& g) override;

private:
    const juce::Image* background = nullptr;
    std::vector<std::unique_ptr<CBitmapSlider>> widgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VTX2Display)
};

} // namespace vantrix
