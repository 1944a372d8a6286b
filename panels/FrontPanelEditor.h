#pragma once

#include "panels/FrontPanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantrix
{

class PluginProcessor;
struct EngineDisplayView;

/*  What the three front-panel editors (RD9Editor, RD6Editor, RD505Editor) share: fixed-layout
    panels of rotary knobs and keys laid over a picture of a drum machine's front panel, which play
    the engine with a drum machine's controls (part keys that select, mute, solo or record; sixteen
    step keys; start, stop, write and tap; a data knob whose meaning follows a data mode).

    Construction builds every widget of the layout (FrontPanelLayout.h) in one loop, each fully set
    up before the next, then reads the user's panel picture (UserPanelPicture) and prints one
    "Adding image size=W,H" line for it (0,0 without one), and takes the panel's size. The panel
    picture behind the widgets is the subclass's (PaintBackground).

    The editor window builds these editors with every window and keeps them off the screen, without
    a processor: then every key and knob does nothing. An owner that shows one hands it a processor
    first (SetProcessor). The callbacks then reach the engine only through the processor: they read
    the engine through its display view at the moment of the click and change it through the
    bridge's commands and the processor's operations; the editor keeps no copy of engine state.
    The part modes (mute, solo, FX send) set the engine's panel flags, which only the panels read.

    Clicks, knob moves and drags print a line to standard output before they act (PanelTrace).

    Message thread only. The processor, once set, must outlive the editor or be replaced first. */
class FrontPanelEditor
    : public juce::Component
    , public juce::Slider::Listener
    , public juce::Button::Listener
{
public:
    /** The editor-side modes of the keys. */
    struct Modes
    {
        int length = 0;
        int mute = 0;
        int solo = 0;
        int fxSend = 0;
        int tap = 0;
        /** What the data knob edits: 0 tempo, 1 shuffle, 2 nothing, 3 flam. */
        int data = 0;
        /** RD505Editor: the step keys select instruments. */
        bool instrumentSelect = false;
    };

    ~FrontPanelEditor() override;

    /** Gives the callbacks a processor to work on (null: none, the callbacks do nothing); while it
        has one the editor is attached to the processor's display view. */
    void SetProcessor(PluginProcessor* newProcessor);
    PluginProcessor* GetProcessor() const noexcept { return processor; }

    /** Appends a picture to the editor's pictures and prints "Adding image size=W,H" (0,0 for an
        invalid picture); returns it. */
    juce::Image AddImage(juce::Image picture);

    /** The user's panel picture as read at construction (invalid when there was none). */
    const juce::Image& GetUserPicture() const noexcept { return gfxImage; }

    const Modes& GetModes() const noexcept { return modes; }

    /** Every widget, in construction order. */
    const std::vector<std::unique_ptr<juce::Component>>& GetWidgets() const noexcept { return widgets; }

    /** The first widget of that name, or null. */
    juce::Component* FindWidget(const juce::String& name) const;

    /** Fills the panel colour, the subclass's picture, then the user's picture at half its size. */
    void paint(juce::Graphics& g) override;
    /** Does nothing: every widget keeps its place. */
    void resized() override;

    /** A press on the panel itself starts a drag that moves the whole editor within its parent. */
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;

protected:
    explicit FrontPanelEditor(const front_panel::PanelLayout& layout);

    /** Draws the panel's own picture over the panel colour. */
    virtual void PaintBackground(juce::Graphics& g) = 0;

private:
    void AddWidget(const front_panel::WidgetRow& row, juce::Rectangle<int> bounds);
    /** The layout row of a widget, or null for a component that is none of the widgets. */
    const front_panel::WidgetRow* RowOf(const juce::Component* widget) const;

    // Dispatch (FrontPanelDispatch.cpp)
    void HandlePartKeyModes(const front_panel::PartKey* partKey);
    void HandleKey(const front_panel::WidgetRow& row, juce::Button& button);
    void HandleStepKey(int step);
    void HandleDataKnob(float value);
    void HandleLevelKnob(float value);
    void PostKey(int code, int value = -1);
    void SetHostParameter(int index, float value);
    void SelectCurrentPatternAgain();
    /** The newest display view; false (nothing read) when the processor has none yet. */
    bool ReadView(EngineDisplayView& view);

    float dragStartX = 0.0f;
    float dragStartY = 0.0f;
    juce::Image gfxImage;
    std::vector<juce::Image> images;
    PluginProcessor* processor = nullptr;
    Modes modes;
    std::vector<std::unique_ptr<juce::Component>> widgets;
    /** The layout row of each widget, by widget index. */
    std::vector<const front_panel::WidgetRow*> rows;
    /** RD505Editor's level knob; null on the other panels. */
    juce::Slider* levelKnob = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FrontPanelEditor)
};

} // namespace vantrix
