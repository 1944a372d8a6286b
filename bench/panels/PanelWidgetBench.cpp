// What the code-drawn panel widgets cost to build: every editor window builds the main panel's
// widgets and the three front panels' keys, so this constructs the same sets of widgets and prints
// the construction time and the resident memory they take, with the shared typefaces the widgets
// use and, for comparison, with one typeface made per widget that writes text (CustomTextButton,
// CustomMultiStateButton, CustomKnobDigits) as a widget owning its own font would; then the main
// panel editor and the three front-panel editors as a window builds them.
//
//   vantrix_panel_bench            the table (each memory figure measured in a fresh process)
//   vantrix_panel_bench --quick    fewer timing rounds (CI: it only has to run)
//   vantrix_panel_bench --memory <main|window> <shared|per-widget>
//                                  one memory figure in this process (what the table runs)

#include "panels/CustomBitmapButton.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomKnob.h"
#include "panels/CustomKnobDigits.h"
#include "panels/CustomMultiStateButton.h"
#include "panels/CustomSlider.h"
#include "panels/CustomTextButton.h"
#include "panels/CustomTextButtonWithRelease.h"
#include "panels/CustomToggleButton.h"
#include "panels/PanelFonts.h"
#include "panels/PanelPictures.h"
#include "panels/RD505Editor.h"
#include "panels/RD6Editor.h"
#include "panels/RD9Editor.h"
#include "panels/VTX2Editor.h"

#include "VantrixResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace vantrix::bench
{
namespace
{
/** The widgets of one set, kept alive together as an editor keeps them. */
struct WidgetSet
{
    std::vector<std::unique_ptr<juce::Component>> widgets;
    /** One typeface per text-writing widget, when measuring that design. */
    std::vector<juce::Typeface::Ptr> ownTypefaces;
};

/** How many of each class a panel builds. */
struct Mix
{
    int knobs, digits, switches, textButtons, multiStateKeys, toggles, muteButtons, rockerButtons, displays;

    int Total() const
    {
        return knobs + digits + switches + textButtons + multiStateKeys + toggles + muteButtons + rockerButtons
               + displays;
    }
};

/** The main panel's code-drawn widgets. */
constexpr Mix kMainPanel { 68, 3, 10, 40, 17, 16, 11, 6, 3 };
/** The main panel and the keys of the three front panels (50, 50 and 51): one editor window. */
constexpr Mix kWindow { 68, 3, 10, 40, 17 + 151, 16, 11, 6, 3 };

template <typename Widget>
Widget& Add(WidgetSet& set, const char* name)
{
    auto widget = std::make_unique<Widget>(name);
    auto& ref = *widget;
    set.widgets.push_back(std::move(widget));
    return ref;
}

void AddOwnTypeface(WidgetSet& set, const char* data, int size, bool perWidgetTypefaces)
{
    if (perWidgetTypefaces)
        set.ownTypefaces.push_back(juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)));
}

/** Builds the widgets as a panel does: each with its style and bounds. */
void Build(WidgetSet& set, const Mix& mix, bool perWidgetTypefaces)
{
    for (int i = 0; i < mix.knobs; ++i)
    {
        auto& knob = Add<CustomKnob>(set, "BDLEVEL");
        knob.setRange(0.0, 1.0, 0.0);
        knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
        knob.setBounds(0, 0, 64, 64);
    }
    for (int i = 0; i < mix.digits; ++i)
    {
        auto& digits = Add<CustomKnobDigits>(set, "TEMPODIGITS");
        digits.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        digits.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
        digits.setRange(1.0, 500.0, 1.0);
        digits.setBounds(0, 0, 64, 24);
        AddOwnTypeface(set, VantrixResources::PTN57F_ttf, VantrixResources::PTN57F_ttfSize, perWidgetTypefaces);
    }
    for (int i = 0; i < mix.switches; ++i)
    {
        auto& slider = Add<CustomSlider>(set, "SYNCMODE");
        slider.setRange(0.0, 1.0, 1.0);
        slider.setSliderStyle(juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
        slider.setBounds(0, 0, 40, 16);
    }
    for (int i = 0; i < mix.textButtons; ++i)
    {
        Add<CustomTextButton>(set, "FXBUTTON1").setBounds(0, 0, 32, 24);
        AddOwnTypeface(set, VantrixResources::PTS75F_ttf, VantrixResources::PTS75F_ttfSize, perWidgetTypefaces);
    }
    for (int i = 0; i < mix.multiStateKeys; ++i)
    {
        Add<CustomMultiStateButton>(set, "STEPBUTTON0").setBounds(0, 0, 54, 54);
        AddOwnTypeface(set, VantrixResources::PTN57F_ttf, VantrixResources::PTN57F_ttfSize, perWidgetTypefaces);
    }
    for (int i = 0; i < mix.toggles; ++i)
        Add<CustomToggleButton>(set, "STEPLIGHT0").setBounds(0, 0, 24, 24);
    for (int i = 0; i < mix.muteButtons; ++i)
        Add<CustomBitmapButton>(set, "BDMUTE").setBounds(0, 0, 43, 24);
    for (int i = 0; i < mix.rockerButtons; ++i)
        Add<CustomTextButtonWithRelease>(set, "TEMPOINC").setBounds(0, 0, 18, 18);
    for (int i = 0; i < mix.displays; ++i)
        Add<CustomBitmapDisplay>(set, "PATTERNWRITE").setBounds(0, 0, 31, 54);
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0.0;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/** Construction and destruction time of one set: the first of the process (which also makes
    JUCE's desktop and default look-and-feel) and the median of the following rounds. */
void PrintTimes(const char* label, const Mix& mix, bool perWidgetTypefaces, int rounds)
{
    std::vector<double> build;
    std::vector<double> destroy;
    double first = 0.0;
    for (int round = 0; round <= rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        auto set = std::make_unique<WidgetSet>();
        Build(*set, mix, perWidgetTypefaces);
        const auto built = MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        set.reset();
        const auto destroyed = MillisecondsSince(start);
        if (round == 0)
        {
            first = built;
            continue;
        }
        build.push_back(built);
        destroy.push_back(destroyed);
    }
    std::sort(build.begin(), build.end());
    std::sort(destroy.begin(), destroy.end());
    std::printf("%-28s %4d widgets  build %7.2f ms (first %7.2f ms)  destroy %6.2f ms\n", label, mix.Total(),
                build[build.size() / 2], first, destroy[destroy.size() / 2]);
}

/** Construction and destruction time of panel editors as an editor window builds them (the front
    panels print their "Adding image" lines, which go to /dev/null here): the first of the process,
    which decodes the panel pictures, and the median of the following rounds. `build` makes the
    editors and returns them. */
template <typename Build>
void PrintEditorTimes(const char* label, int widgetCount, int rounds, Build build)
{
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);

    std::vector<double> times;
    std::vector<double> destroy;
    double first = 0.0;
    for (int round = 0; round <= rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        auto editors = build();
        const auto built = MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        editors.clear();
        const auto destroyed = MillisecondsSince(start);
        if (round == 0)
            first = built;
        else
        {
            times.push_back(built);
            destroy.push_back(destroyed);
        }
    }

    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    close(nowhere);
    std::sort(times.begin(), times.end());
    std::sort(destroy.begin(), destroy.end());
    std::printf("%-28s %4d widgets  build %7.2f ms (first %7.2f ms)  destroy %6.2f ms\n", label, widgetCount,
                times[times.size() / 2], first, destroy[destroy.size() / 2]);
}

using Editors = std::vector<std::unique_ptr<juce::Component>>;

/** The main panel editor, then the three front-panel editors, as an editor window builds them. */
Editors BuildMainPanel()
{
    Editors editors;
    editors.push_back(std::make_unique<VTX2Editor>());
    return editors;
}

Editors BuildFrontPanels()
{
    Editors editors;
    editors.push_back(std::make_unique<RD9Editor>());
    editors.push_back(std::make_unique<RD6Editor>());
    editors.push_back(std::make_unique<RD505Editor>());
    return editors;
}

/** The resident memory a set adds to this process. One widget of each class is built first and
    kept, so the process's shared state (the system font list, the shared typefaces, the decoded
    pictures, the default look-and-feel) is made before the first reading. */
double MeasureMemory(const Mix& mix, bool perWidgetTypefaces)
{
    WidgetSet oneOfEach;
    Build(oneOfEach, { 1, 1, 1, 1, 1, 1, 1, 1, 1 }, false);
    const auto before = ResidentMegabytes();
    WidgetSet set;
    Build(set, mix, perWidgetTypefaces);
    return ResidentMegabytes() - before;
}

/** Runs this program again for one memory figure, so that every figure starts from a fresh
    process. */
double MeasureInChild(const juce::String& self, const char* set, const char* typefaces)
{
    juce::ChildProcess child;
    if (!child.start(juce::StringArray { self, "--memory", set, typefaces }))
        return -1.0;
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish(60000);
    return output.getDoubleValue();
}

int Run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args(argv + 1, argc - 1);

    if (args.size() == 3 && args[0] == "--memory")
    {
        const auto& mix = args[1] == "window" ? kWindow : kMainPanel;
        std::printf("%.2f\n", MeasureMemory(mix, args[2] == "per-widget"));
        return 0;
    }

    const bool quick = args.contains("--quick");
    const int rounds = quick ? 3 : 40;

    // What the first window of a process pays once: the typefaces (the first one also has JUCE
    // list the system's fonts) and the widgets' pictures.
    auto start = std::chrono::steady_clock::now();
    const auto bold = PanelFonts::Bold();
    const auto narrow = PanelFonts::Narrow();
    const auto typefaceMilliseconds = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    std::vector<juce::Image> pictures;
    for (const auto picture :
         { panelart::PanelPicture::onCircle, panelart::PanelPicture::offCircle, panelart::PanelPicture::muteLabel,
           panelart::PanelPicture::muteOutline, panelart::PanelPicture::sliderTrackHorizontal,
           panelart::PanelPicture::sliderTrackVertical })
        pictures.push_back(PanelPictures::Get(picture));
    std::printf("once per process: typefaces %.2f ms, widget pictures %.2f ms\n", typefaceMilliseconds,
                MillisecondsSince(start));
    PrintTimes("main panel", kMainPanel, false, rounds);
    PrintTimes("editor window (4 panels)", kWindow, false, rounds);
    PrintTimes("main panel, own typefaces", kMainPanel, true, rounds);
    PrintTimes("window, own typefaces", kWindow, true, rounds);
    // The main panel first, as a window builds it: its first build decodes the main panel's
    // pictures, the front panels' first build theirs.
    PrintEditorTimes("main panel editor", 177, rounds, BuildMainPanel);
    PrintEditorTimes("three front-panel editors", 95 + 95 + 98, rounds, BuildFrontPanels);

    const juce::String self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    for (const char* set : { "main", "window" })
    {
        const auto shared = MeasureInChild(self, set, "shared");
        const auto perWidget = MeasureInChild(self, set, "per-widget");
        std::printf("resident memory, %-6s %4d widgets: %7.2f MB with shared typefaces, %7.2f MB with one per "
                    "text widget\n",
                    set, (std::string(set) == "main" ? kMainPanel : kWindow).Total(), shared, perWidget);
        if (shared < 0.0 || perWidget < 0.0)
            return 1;
    }
    return 0;
}
} // namespace
} // namespace vantrix::bench

int main(int argc, char** argv)
{
    return vantrix::bench::Run(argc, argv);
}
