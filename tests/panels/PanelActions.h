#pragma once

// What a panel test's user does, as data a table of cases can hold, and playing it on a panel on the
// desktop: clicks through real mouse events with Shift or Ctrl held, values set on a knob or slider
// with notification, and a wait that lets asynchronous notifications arrive.

#include "FrontPanelTestSupport.h"
#include "panels/VTX2Editor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix::panel_test
{

/** One thing a user does on a panel. */
struct PanelAction
{
    enum Kind
    {
        click,
        shiftClick,
        ctrlClick,
        /** Sets a knob's or slider's value. */
        value,
        /** Runs the message loop, so asynchronous notifications arrive. */
        wait
    };
    Kind kind;
    const char* widget = "";
    double number = 0.0;
};

inline PanelAction Click(const char* widget)
{
    return { PanelAction::click, widget };
}
inline PanelAction Shift(const char* widget)
{
    return { PanelAction::shiftClick, widget };
}
inline PanelAction Ctrl(const char* widget)
{
    return { PanelAction::ctrlClick, widget };
}
inline PanelAction SetValue(const char* widget, double number)
{
    return { PanelAction::value, widget, number };
}
inline PanelAction Wait()
{
    return { PanelAction::wait };
}

/** Plays `action` on `panel`, whose widget `find(name)` gives (the first widget of that name unless
    a panel's tests say otherwise). */
template <typename Find>
void Play(PanelOnScreen& screen, const PanelAction& action, Find&& find)
{
    auto* widget = find(juce::String(action.widget));
    if (action.kind != PanelAction::wait && widget == nullptr)
    {
        ADD_FAILURE() << "no widget " << action.widget;
        return;
    }
    switch (action.kind)
    {
    case PanelAction::click: screen.Click(*widget); break;
    case PanelAction::shiftClick: screen.Click(*widget, juce::ModifierKeys::shiftModifier); break;
    case PanelAction::ctrlClick: screen.Click(*widget, juce::ModifierKeys::ctrlModifier); break;
    case PanelAction::value:
        if (auto* slider = dynamic_cast<juce::Slider*>(widget))
            slider->setValue(action.number, juce::sendNotificationSync);
        else
            ADD_FAILURE() << action.widget << " takes no value";
        break;
    case PanelAction::wait: vantrix::testing::PumpMessages(50); break;
    }
}

inline void Play(PanelOnScreen& screen, PanelEditorBase& panel, const PanelAction& action)
{
    Play(screen, action, [&panel](const juce::String& name) { return panel.FindWidget(name); });
}

/** The main panel's widget of that name; its write button, which shares its name with the rocker
    displays, is "WRITE". */
inline juce::Component* MainPanelWidget(VTX2Editor& panel, const juce::String& name)
{
    if (name == "WRITE")
    {
        for (const auto& widget : panel.GetWidgets())
            if (panel.RowOf(widget.get())->role == main_panel::Role::write)
                return widget.get();
    }
    return panel.FindWidget(name);
}

/** Plays `action` on the main panel (MainPanelWidget names its widgets). */
inline void Play(PanelOnScreen& screen, VTX2Editor& panel, const PanelAction& action)
{
    Play(screen, action, [&panel](const juce::String& name) { return MainPanelWidget(panel, name); });
}

} // namespace vantrix::panel_test
