#pragma once

#include "panels/MainPanelLayout.h"
#include "panels/OtherLookAndFeel.h"
#include "panels/PanelEditorBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace vantrix
{

class CustomBitmapDisplay;
struct EngineDisplayView;

/*  The main panel: a fixed 1280 x 720 drum-machine front panel of 177 code-drawn widgets over one
    background picture (eleven part columns of knobs, mute, FX, machine and select buttons; the
    sixteen step keys with their lamps; pattern, tempo, length, shuffle, flam and filter controls).

    Construction builds every widget of the layout (MainPanelLayout.h) in one loop, each fully set
    up before the next, in the order the widgets lie on top of each other; then it takes its
    48 pictures, hands the pictures to the widgets, makes the keys that act on
    the press and links the rockers to their displays. A tooltip window for the widgets is its last
    child. The pictures and the typeface are the process's shared copies (PanelPictures,
    PanelFonts): a second panel decodes nothing while the first one's pictures are cached. The
    background picture is taken at the first paint, so a panel never shown never decodes it.

    What the widgets do (VTX2EditorDispatch.cpp): lane keys select a lane (with Shift, Ctrl or the
    right button they record a tap on it), step keys edit the pattern or select one, the mute and
    FX buttons switch their part's host parameter (with Shift: the rule for all parts), knobs and
    switches set their engine parameter through the host parameter, the machine buttons and menus
    open the editor window's menus, dropped sample files load into the parts under the drop.
    UpdateFromEngine copies the engine's state back onto the widgets without notifications.
    Without a processor all of it does nothing (see PanelEditorBase). Every click, value change,
    drag and drop prints a line first (PanelTrace).

    The editor window builds one with every window and never shows it.

    Message thread only. */
class VTX2Editor final
    : public PanelEditorBase
    , public juce::FileDragAndDropTarget
    , public juce::Button::Listener
    , public juce::Slider::Listener
{
public:
    VTX2Editor();
    ~VTX2Editor() override;

    /** The pictures the editor holds, in the order it took them (main_panel::kPictures). */
    const std::vector<juce::Image>& GetPictures() const noexcept { return ownedImages; }

    /** The layout row of a widget, or null for a component that is none of the widgets. */
    const main_panel::WidgetRow* RowOf(const juce::Component* widget) const;

    /** Fills black and draws the background stretched over the whole panel (decoding it on the
        first paint of the process, or taking the cached copy). */
    void paint(juce::Graphics& g) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** Any files: the machine buttons take samples. */
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    /** Lights the machine button under the pointer and turns every machine button red. */
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    /** Loads the files, in turn, into the part of the machine button under the drop and the parts
        after it (files beyond the last part are left), each part whose file loaded switched to
        the sample player, and makes the lane of the first part that loaded the edit lane. A file
        that does not load leaves its part as it was; the LCD line of the processor's editor
        window names it (the last one, when several fail). */
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

    /** Shows the engine's state on the widgets: step keys and lamps, the lane, page and mode
        buttons, machine labels, FX and mute lamps, knobs, digits, switches, the flash of the lanes
        fired since the last call, and the blink of the running key and the playing step. */
    void UpdateFromEngine();

    /** Toggles one part's FX send; with `all`, sets every part's send on when the part's send is
        off, else every part's off. */
    void ToggleFxSend(int part, bool all);
    /** Toggles one part's mute; with `all`: none muted mutes every other part; the clicked part
        playing while others are muted unmutes all; the clicked part muted leaves only it playing. */
    void ToggleMute(int part, bool all);

private:
    void AddWidget(const main_panel::WidgetRow& row);
    void TakePictures();
    /** The widget of that role and index, as a `Widget`; null when there is none. */
    template <typename Widget>
    Widget* Find(main_panel::Role role, int index = 0) const
    {
        return dynamic_cast<Widget*>(WidgetFor(role, index));
    }
    juce::Component* WidgetFor(main_panel::Role role, int index) const;
    /** The machine button (1..11) under (x, y), as a part 0..10, or -1. */
    int PartUnder(int x, int y) const;
    void OpenMenu(const main_panel::WidgetRow& row);
    void SetRockerDisplay(int display, float index);
    void ShowStepKeys(const EngineDisplayView& view, int beat);
    void ShowStepLamps(const EngineDisplayView& view);
    void ShowPartButtons(const EngineDisplayView& view);
    void ShowKnobs(const EngineDisplayView& view);
    juce::String MachineLabel(const EngineDisplayView& view, int part) const;

    std::unique_ptr<OtherLookAndFeel> lookAndFeel;
    int blinkPhase = 0;
    int lastShownPattern = -1;
    juce::Typeface::Ptr panelTypeface;
    bool showSampleNames = false;
    bool lengthDragActive = false;
    juce::TooltipWindow tooltipWindow { this, kTooltipDelayMs };
    std::vector<juce::Image> ownedImages;
    /** The layout row of each widget, by widget index. */
    std::vector<const main_panel::WidgetRow*> rows;
    std::array<CustomBitmapDisplay*, main_panel::kNumRockerDisplays> displays {};
    std::unique_ptr<juce::DrawableImage> backgroundDrawable;
    /** Whether the background's picture was taken (at the first paint). */
    bool backgroundTaken = false;

    static constexpr int kTooltipDelayMs = 700;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VTX2Editor)
};

} // namespace vantrix
