#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantrix
{

/** 1 for on, 0 for off: a switch as the processor's setters and the panel trace take it. */
constexpr int Flag(bool on) noexcept
{
    return on ? 1 : 0;
}

class PluginProcessor;
struct EngineDisplayView;

/*  What every panel editor (the main panel VTX2Editor and the three front panels) shares: the
    widgets it owns, the processor its callbacks work on, and the drag that moves the whole editor.

    The editor window builds the panel editors with every window and keeps them off the screen,
    without a processor: then their callbacks do nothing. An owner that shows one hands it a
    processor first (SetProcessor). The callbacks then reach the engine only through the processor:
    they change it through the bridge's commands and the processor's operations, and show it
    through its display view. A view lags behind the edits posted just before it, so what a key
    does by the engine's state (a clear only in write mode, a toggle, the level of the edit lane,
    the current pattern again) travels as a command the engine resolves when it takes it; a panel
    keeps no copy of engine state.

    A press on the panel itself (not on a widget) starts a drag that moves the editor within its
    parent; each drag event prints "mouseDrag bounds=DX,DY" (PanelTrace).

    Message thread only. The processor, once set, must outlive the editor or be replaced first. */
class PanelEditorBase : public juce::Component
{
public:
    ~PanelEditorBase() override;

    /** Gives the callbacks a processor to work on (null: none, the callbacks do nothing); while it
        has one the editor is attached to the processor's display view. */
    void SetProcessor(PluginProcessor* newProcessor);
    PluginProcessor* GetProcessor() const noexcept { return processor; }

    /** Every widget, in construction order. */
    const std::vector<std::unique_ptr<juce::Component>>& GetWidgets() const noexcept { return ownedWidgets; }

    /** The first widget of that name, or null. */
    juce::Component* FindWidget(const juce::String& name) const;

    /** Does nothing: every widget keeps its place. */
    void resized() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

protected:
    PanelEditorBase();

    /** Posts key command `code` with `value` (processor set). */
    void PostKey(int code, int value = -1);
    /** Sets a host parameter, notifying the host (processor set). */
    void SetHostParameter(int index, float value);
    /** The newest display view; false (nothing read) when the processor has none yet. */
    bool ReadView(EngineDisplayView& view);
    /** The write key: without Shift it toggles write mode; with Shift it clears the current
        pattern while write mode is on and does nothing while it is off (processor set). */
    void PressWriteKey();

    /** Appends a widget, made visible on top of the others. */
    juce::Component& AddWidget(std::unique_ptr<juce::Component> widget);
    /** The index of a widget in GetWidgets(), or -1 for a component that is none of them. */
    int IndexOf(const juce::Component* widget) const;
    /** Deletes the widgets in construction order. */
    void DeleteWidgets();

    PluginProcessor* processor = nullptr;

private:
    float dragStartX = 0.0f;
    float dragStartY = 0.0f;
    std::vector<std::unique_ptr<juce::Component>> ownedWidgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PanelEditorBase)
};

} // namespace vantrix
