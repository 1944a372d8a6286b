#pragma once

#include "panels/FrontPanelLayout.h"
#include "panels/PanelEditorBase.h"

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

    Without a processor every key and knob does nothing (see PanelEditorBase, which also moves the
    editor with a drag on the panel itself). The part modes (mute, solo, FX send) set the engine's
    panel flags, which only the panels read.

    Clicks, knob moves and drags print a line to standard output before they act (PanelTrace).

    Message thread only. */
class FrontPanelEditor
    : public PanelEditorBase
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

    /** Appends a picture to the editor's pictures and prints "Adding image size=W,H" (0,0 for an
        invalid picture); returns it. */
    juce::Image AddImage(juce::Image picture);

    /** The user's panel picture as read at construction (invalid when there was none). */
    const juce::Image& GetUserPicture() const noexcept { return gfxImage; }

    const Modes& GetModes() const noexcept { return modes; }

    /** Fills the panel colour, the subclass's picture, then the user's picture at half its size. */
    void paint(juce::Graphics& g) override;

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

    juce::Image gfxImage;
    std::vector<juce::Image> images;
    Modes modes;
    /** The layout row of each widget, by widget index. */
    std::vector<const front_panel::WidgetRow*> rows;
    /** RD505Editor's level knob; null on the other panels. */
    juce::Slider* levelKnob = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FrontPanelEditor)
};

} // namespace vantrix
