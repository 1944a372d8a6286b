#pragma once

#include "editor/CBitmapSlider.h"
#include "engine/EngineDisplayView.h"
#include "engine/EngineTypes.h"
#include "files/ControlParameterMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace vantrix
{

class CIlluButton;
class CMovieBitmap;
class PluginProcessor;

/** The skin panel: the component that fills the editor, paints the skin's background and holds
    every film-strip widget of the skin as a child, in file order (later ones on top). It owns its
    widgets; their pictures belong to the editor's picture list, which outlives the panel.

    It mirrors the instrument in its widgets: `RefreshFromEngine` reads the processor's newest
    display view (the only way the editor sees the engine) and shows it, each widget repainting
    only where its value, lamp, brightness or frame really changes. The display timer refreshes
    20 times a second, and the control callbacks after most key commands. Widgets are found by
    their component IDs (the skin's element IDs); a skin that lacks an ID has no widget for that
    state, and a widget of another kind than the state needs is left alone.

    It also takes sample files dropped onto the part pads ("INSSELECT1" .. "INSSELECT11").

    Message thread only. The processor outlives the panel. */
class VTX2Display
    : public juce::Component
    , public juce::FileDragAndDropTarget
{
public:
    explicit VTX2Display(PluginProcessor& owner);
    ~VTX2Display() override;

    /** The background picture (owned by the editor's picture list), or null for none. */
    void SetBackground(const juce::Image* picture) noexcept { background = picture; }
    const juce::Image* GetBackground() const noexcept { return background; }

    /** Takes a widget: adds it as the topmost child, visible, and keeps it until the panel goes. */
    void AddWidget(std::unique_ptr<CBitmapSlider> widget);

    /** The widgets in the order they were added. */
    const std::vector<std::unique_ptr<CBitmapSlider>>& GetWidgets() const noexcept { return widgets; }

    /** The widget of component ID `id`, if any, takes `value` without notifying its listeners. */
    void SetControlValue(const juce::String& id, float value);

    //==========================================================================
    // The engine mirror.

    /** Reads the processor's newest display view, then shows it (ShowView). */
    void RefreshFromEngine();

    /** Reads the processor's newest display view and keeps it; when none can be read yet, the one
        kept before stays. */
    void ReadView();

    /** The view last read (a default view before the first). */
    const EngineDisplayView& GetView() const noexcept { return view; }

    /** Shows the view last read in the widgets, takes the lanes fired since the last refresh from
        the processor (they flash) and flips the step LEDs' blink. */
    void ShowView();

    /** 0 or 1: whether the next refresh lights the step LED at the play position. */
    int GetBlink() const noexcept { return blink; }

    //==========================================================================
    // Files dropped onto the part pads.

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    /** Turns on the highlight of the pad under (x, y) and off every other's. */
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    /** For every pad under (x, y): loads the first file into that part of the current pattern
        and, when it loaded, switches the part to the sampler machine (notifying the host) and
        makes the part's lane the edit lane; a file that does not load changes nothing and the
        LCD line of the editor window holding the panel says so. Turns the pad's highlight off. */
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    /** Opaque black, then the whole background picture stretched onto the panel. */
    void paint(juce::Graphics& g) override;

private:
    /** The widgets the refresh sets, found once by ID after the skin is built. */
    struct Mirror
    {
        CIlluButton* startStop = nullptr;
        CBitmapSlider* midiLed = nullptr;
        CBitmapSlider* syncSwitch = nullptr;
        CBitmapSlider* modeSwitch = nullptr;
        CBitmapSlider* tempoKnob = nullptr;
        CBitmapSlider* tempoDigits = nullptr;
        CBitmapSlider* patternDigits = nullptr;
        CBitmapSlider* editSteps = nullptr;
        CBitmapSlider* stepsDigits = nullptr;
        CBitmapSlider* shuffleAmount = nullptr;
        CIlluButton* shuffleButton = nullptr;
        CIlluButton* flamButton = nullptr;
        CBitmapSlider* flamAmount = nullptr;
        std::array<CBitmapSlider*, 2> prescale {};
        CIlluButton* clearButton = nullptr;
        std::array<CBitmapSlider*, kNumParts> fxButtons {};
        std::array<CBitmapSlider*, kNumParts> outputSelects {};
        std::array<CIlluButton*, 16> stepButtons {};
        std::array<CIlluButton*, kNumEditLanes> laneSelects {};
        std::array<CBitmapSlider*, 16> stepLeds {};
        std::array<CBitmapSlider*, kNumControlParameterEntries> knobs {};
        std::array<CMovieBitmap*, kNumParts> pads {};
    };

    /** The first child of component ID `id` when it is a T, else null. */
    template <typename T>
    T* Find(const juce::String& id) const;

    const Mirror& Widgets();
    void ShowStepButtons();
    void ShowLaneLamps(uint32_t firedLanes);
    void ShowStepLeds();
    void ShowPads();

    PluginProcessor& processor;
    const juce::Image* background = nullptr;
    std::vector<std::unique_ptr<CBitmapSlider>> widgets;
    Mirror mirror;
    bool mirrorFound = false;
    EngineDisplayView view;
    int blink = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VTX2Display)
};

} // namespace vantrix
