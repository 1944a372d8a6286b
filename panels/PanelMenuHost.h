#pragma once

#include <juce_core/juce_core.h>

namespace vantrix
{

/** What a panel editor asks of the processor's editor window: the menus it opens there, and the
    window's LCD line for what went wrong. The window that implements it shows the menus
    asynchronously; a panel editor finds it as the processor's active editor and does nothing
    when the active editor is none (or there is no active editor); the skin panel finds it as the
    window it lies in. Message thread only. */
class PanelMenuHost
{
public:
    virtual ~PanelMenuHost() = default;

    virtual void ShowOptionMenu() = 0;
    virtual void ShowPatternMenu() = 0;
    /** The machine menu of `part` (0..10); with `chooseDirectly` the sample chooser at once. */
    virtual void ShowMachineMenu(int part, int chooseDirectly) = 0;
    /** Says on the LCD line, for a while, that the sample file at `path` could not be loaded. */
    virtual void ShowLoadFailure(const juce::String& path) = 0;
};

} // namespace vantrix
