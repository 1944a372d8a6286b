#pragma once

// Helpers of the front-panel editor tests: the three panels by kind, a capture of the lines the
// panels print, a temporary home folder (where the user's panel picture is looked for), and a panel on
// the (Xvfb) desktop clicked through real mouse events. Data folders and the message pump are the
// editor tests' (EditorTestSupport.h).

#include "PanelTestSupport.h"
#include "panels/RD505Editor.h"
#include "panels/RD6Editor.h"
#include "panels/RD9Editor.h"
#include "tests/editor/EditorTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vantrix::panel_test
{

enum class PanelKind
{
    rd9,
    rd6,
    rd505
};

inline const char* NameOf(PanelKind kind)
{
    switch (kind)
    {
    case PanelKind::rd9: return "RD9Editor";
    case PanelKind::rd6: return "RD6Editor";
    case PanelKind::rd505: return "RD505Editor";
    }
    return "";
}

inline std::unique_ptr<FrontPanelEditor> MakePanel(PanelKind kind)
{
    switch (kind)
    {
    case PanelKind::rd9: return std::make_unique<RD9Editor>();
    case PanelKind::rd6: return std::make_unique<RD6Editor>();
    case PanelKind::rd505: return std::make_unique<RD505Editor>();
    }
    return nullptr;
}

/** Collects the lines written to standard output while it lives (one capture at a time). */
class PrintedLines
{
public:
    PrintedLines() { ::testing::internal::CaptureStdout(); }
    ~PrintedLines()
    {
        if (capturing)
            ::testing::internal::GetCapturedStdout();
    }

    /** Ends the capture (on the first call) and returns the lines written. */
    const juce::StringArray& Lines()
    {
        if (capturing)
        {
            capturing = false;
            lines = juce::StringArray::fromLines(juce::String(::testing::internal::GetCapturedStdout()));
            lines.removeEmptyStrings(false);
        }
        return lines;
    }

    /** How many lines equal `line`. */
    int Count(const juce::String& line)
    {
        int count = 0;
        for (const auto& each : Lines())
            count += each == line ? 1 : 0;
        return count;
    }

    /** Lines that start with `prefix`. */
    juce::StringArray StartingWith(const juce::String& prefix)
    {
        juce::StringArray found;
        for (const auto& line : Lines())
            if (line.startsWith(prefix))
                found.add(line);
        return found;
    }

private:
    bool capturing = true;
    juce::StringArray lines;
};

/** A fresh, empty home folder for as long as it lives: the user's documents folder (and with it the
    panel picture's place) lies inside it. */
class TemporaryHome
{
public:
    TemporaryHome()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("vantrix-home", ""))
    {
        if (const char* home = std::getenv("HOME"))
            previous = home;
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        ::setenv("HOME", previous.c_str(), 1);
        folder.deleteRecursively();
    }

    /** Where the panels look for the user's picture. */
    juce::File PictureFile() const { return folder.getChildFile("Documents/Kestrune/Vantrix/gfx/rd-9.png"); }

private:
    juce::File folder;
    std::string previous;
};

/** A panel in a 1200 x 700 window on the desktop, clicked with real mouse events. Widgets beyond
    the window (the right half of RD505Editor, the right edge of the main panel) are brought into
    it by sliding the panel left. */
class PanelOnScreen
{
public:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 700;

    explicit PanelOnScreen(PanelEditorBase& panelToShow)
        : panel(panelToShow)
        , window(panel, { 0, 0, panel.getWidth(), panel.getHeight() }, kWindowWidth, kWindowHeight)
    {}

    /** Clicks the first widget of that name with `held` (Shift, Ctrl) held. */
    void Click(const juce::String& name, juce::ModifierKeys held = {})
    {
        auto* widget = panel.FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        Click(*widget, held);
    }

    /** Clicks `widget`, one of the panel's, with `held` held. */
    void Click(juce::Component& widget, juce::ModifierKeys held = {})
    {
        const auto centre = widget.getBounds().getCentre();
        const int slide = centre.x < kWindowWidth - 100 ? 0 : kWindowWidth - 100 - centre.x;
        panel.setTopLeftPosition(slide, 0);
        const auto point = (panel.getPosition() + centre).toFloat();

        juce::ModifierKeys::currentModifiers = held;
        window.Mouse(point, held);
        window.Mouse(point, held.withFlags(juce::ModifierKeys::leftButtonModifier));
        window.Mouse(point, held);
        juce::ModifierKeys::currentModifiers = {};
    }

    DesktopWindow& Window() { return window; }

private:
    PanelEditorBase& panel;
    DesktopWindow window;
};

} // namespace vantrix::panel_test
