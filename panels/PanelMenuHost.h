#pragma once

namespace vantrix
{

/** The menus a panel editor opens on the processor's editor window. The window that implements
    it shows them asynchronously; a panel finds it as the processor's active editor and does
    nothing when the active editor is none (or there is no active editor). Message thread only. */
class PanelMenuHost
{
public:
    virtual ~PanelMenuHost() = default;

    virtual void ShowOptionMenu() = 0;
    virtual void ShowPatternMenu() = 0;
    /** The machine menu of `part` (0..10); with `chooseDirectly` the sample chooser at once. */
    virtual void ShowMachineMenu(int part, int chooseDirectly) = 0;
};

} // namespace vantrix
