// The editor's budgets, measured as a host opens and closes it: how long an editor takes to open
// (construction, and construction with its first full paint), cold (the skin's pictures decoded
// for the first time in the process) and warm, and what 50 open/close cycles in one process do to
// its resident memory. The framework's own start-up (the display connection and the default
// look-and-feel, which any JUCE window in the process needs once) is timed on its own first.
//
//   vantrix_editor_bench [--cycles N] [--quick]
//
// --quick runs 5 cycles and skips the last figure, resident memory once the image cache has let
// the pictures go. Needs a display (run it under xvfb-run) and uses a data folder of its own in
// the temporary folder. Prints figures only; it sets no limits.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace juce
{
// The framework's own message pump step (its modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/** Runs the message loop for a while, as a host's would between openings. */
void PumpMessages(int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Opening
{
    double constructMs;
    double withPaintMs;
};

/** Opens an editor, paints it whole once, and closes it. */
Opening OpenAndClose(vantrix::PluginProcessor& processor)
{
    const auto start = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    const double constructMs = MillisecondsSince(start);
    const juce::Image painted = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    const double withPaintMs = MillisecondsSince(start);
    if (!painted.isValid())
        std::fprintf(stderr, "the editor painted nothing\n");
    editor.reset();
    return { constructMs, withPaintMs };
}

void PrintTimes(const char* what, std::vector<Opening> openings)
{
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::vector<double> construct;
    std::vector<double> withPaint;
    for (const Opening& opening : openings)
    {
        construct.push_back(opening.constructMs);
        withPaint.push_back(opening.withPaintMs);
    }
    std::printf("%-28s construct %7.2f ms median %7.2f ms max | with first paint %7.2f ms median %7.2f ms max\n", what,
                median(construct), *std::max_element(construct.begin(), construct.end()), median(withPaint),
                *std::max_element(withPaint.begin(), withPaint.end()));
}

} // namespace

int main(int argc, char** argv)
{
    int cycles = 50;
    bool quick = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--quick")
        {
            cycles = 5;
            quick = true;
        }
        else if (argument == "--cycles" && i + 1 < argc)
            cycles = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fprintf(stderr, "usage: vantrix_editor_bench [--cycles N] [--quick]\n");
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File data = juce::File::createTempFile("vantrix-editor-bench");
    data.createDirectory();
    data.getChildFile("Config.ini").replaceWithText("CheckForUpdates = 0\n");
    setenv("VANTRIX_DATA_DIR", (data.getFullPathName() + "/").toRawUTF8(), 1);

    {
        vantrix::PluginProcessor processor;
        const auto startUp = Clock::now();
        juce::Desktop::getInstance();
        juce::LookAndFeel::getDefaultLookAndFeel();
        const double startUpMs = MillisecondsSince(startUp);
        PumpMessages(200);
        const double before = ResidentMegabytes();

        const Opening cold = OpenAndClose(processor);
        PumpMessages(20);
        const double afterFirst = ResidentMegabytes();

        std::vector<Opening> warm;
        for (int i = 0; i < cycles; ++i)
        {
            warm.push_back(OpenAndClose(processor));
            PumpMessages(20);
        }
        const double afterCycles = ResidentMegabytes();
        // The framework's image cache lets a picture nobody uses go five seconds after its last
        // use, checking every two seconds; then the allocator is asked to return what it keeps
        // for reuse, to tell memory held from memory cached.
        constexpr int kImageCacheTimeoutMs = 8000;
        if (!quick)
            PumpMessages(kImageCacheTimeoutMs);
        const double afterRelease = ResidentMegabytes();
        malloc_trim(0);
        const double afterTrim = ResidentMegabytes();

        std::printf("Framework start-up (once per process): %.2f ms\n", startUpMs);
        std::printf("Editor open (budget: under 250 ms), %d cycles\n", cycles);
        PrintTimes("first (pictures decoded)", { cold });
        PrintTimes("later (pictures cached)", warm);
        std::printf("Resident memory: %.1f MB before the first editor, %.1f MB after it closed, %.1f MB after %d more "
                    "open/close cycles (%+.1f MB over the cycles; budget: within 5 MB)\n",
                    before, afterFirst, afterCycles, cycles, afterCycles - afterFirst);
        if (!quick)
            std::printf("Once the image cache let the pictures go: %.1f MB, %.1f MB after the allocator returned "
                        "what it keeps for reuse (%+.1f MB over the state before the first editor)\n",
                        afterRelease, afterTrim, afterTrim - before);
    }
    data.deleteRecursively();
    return 0;
}
