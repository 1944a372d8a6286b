// The editor's budgets, measured as a host opens and closes it: how long an editor takes to open
// (construction, and construction with its first full paint; the window builds the main panel and
// the three front-panel editors with it), cold (the skin's and panels' pictures decoded for the
// first time in the process) and warm, the resident memory an open window adds, and what 50
// open/close cycles in one process do to its resident memory. The framework's own start-up (the display connection and the default
// look-and-feel, which any JUCE window in the process needs once) is timed on its own first.
//
// Then the display timer at work: what one tick (and the skin panel's refresh within it) costs the
// message thread and which widgets it asks to repaint, with the sequencer stopped and no audio, and
// with a pattern playing while an audio thread renders blocks in real time.
//
//   vantrix_editor_bench [--cycles N] [--quick]
//
// --quick runs 5 cycles, fewer ticks, and skips resident memory once the image cache has let the
// pictures go. Needs a display (run it under xvfb-run) and uses a data folder of its own in the
// temporary folder. Prints figures only; it sets no limits.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using vantrix::testing::PumpMessages;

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
    /** Resident memory while the editor is open, in megabytes. */
    double openMb;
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
    const double openMb = ResidentMegabytes();
    editor.reset();
    return { constructMs, withPaintMs, openMb };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintTimes(const char* what, std::vector<Opening> openings)
{
    std::vector<double> construct;
    std::vector<double> withPaint;
    for (const Opening& opening : openings)
    {
        construct.push_back(opening.constructMs);
        withPaint.push_back(opening.withPaintMs);
    }
    std::printf("%-28s construct %7.2f ms median %7.2f ms max | with first paint %7.2f ms median %7.2f ms max\n", what,
                Median(construct), *std::max_element(construct.begin(), construct.end()), Median(withPaint),
                *std::max_element(withPaint.begin(), withPaint.end()));
}

/** Runs `ticks` display ticks of an open editor, 50 ms apart as the timer runs them, and prints
    what they cost and which widgets they asked to repaint; then as many refreshes of the skin
    panel alone, timed the same way. */
void MeasureTicks(const char* what, vantrix::PluginEditor& editor, int ticks)
{
    const auto period = std::chrono::milliseconds(vantrix::PluginEditor::kDisplayTimerPeriodMs);
    std::vector<double> tickMs;
    std::map<juce::String, int> repainted;
    int repaints = 0;
    int mostInOneTick = 0;
    {
        vantrix::testing::RepaintRecorder recorder(editor);
        for (int i = 0; i < ticks; ++i)
        {
            recorder.Clear();
            const auto start = Clock::now();
            editor.timerCallback();
            tickMs.push_back(MillisecondsSince(start));
            for (const auto& [component, count] : recorder.Requests())
                repainted[component->getName().isEmpty() ? juce::String("(unnamed)") : component->getName()] += count;
            repaints += recorder.Total();
            mostInOneTick = std::max(mostInOneTick, recorder.Total());
            std::this_thread::sleep_for(period);
        }
    }
    std::vector<double> refreshMs;
    for (int i = 0; i < ticks; ++i)
    {
        const auto start = Clock::now();
        editor.GetSkinPanel()->RefreshFromEngine();
        refreshMs.push_back(MillisecondsSince(start));
        std::this_thread::sleep_for(period);
    }

    std::printf("%-8s tick %.3f ms median, %.3f ms max | refresh alone %.3f ms median, %.3f ms max | repaint "
                "requests per tick %.2f (at most %d)\n",
                what, Median(tickMs), *std::max_element(tickMs.begin(), tickMs.end()), Median(refreshMs),
                *std::max_element(refreshMs.begin(), refreshMs.end()), static_cast<double>(repaints) / ticks,
                mostInOneTick);
    std::string names;
    for (const auto& [name, count] : repainted)
        names += " " + name.toStdString() + " x" + std::to_string(count);
    std::printf("         asked to repaint over %d ticks:%s\n", ticks, names.empty() ? " nothing" : names.c_str());
}

/** Ticks enough for the lamps of a new editor to fade to what they show. */
void SettleLamps(vantrix::PluginEditor& editor)
{
    constexpr int kSettleTicks = 40;
    for (int i = 0; i < kSettleTicks; ++i)
        editor.timerCallback();
}

/** The display timer with the sequencer stopped (no audio), then with a pattern playing while an
    audio thread renders blocks in real time. */
void MeasureDisplayTimer(vantrix::PluginProcessor& processor, int ticks)
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;
    processor.setRateAndBufferSizeDetails(kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
    processor.releaseResources();

    std::printf("Display timer, default skin (budget: the refresh under 1 ms per tick)\n");
    {
        vantrix::PluginEditor editor(processor);
        SettleLamps(editor);
        MeasureTicks("stopped", editor, ticks);
    }

    // Hits on every lane of the first pattern, a few steps apart, and the sequencer on its own clock.
    processor.bridge.RunOnIdleEngine([](vantrix::Synth808& engine) {
        for (int step = 0; step < 16; ++step)
            engine.PatternStore[0].steps[step].lanes[1 + step % 11] = 1;
    });
    processor.SetSyncMode(0);
    processor.SetPlaying(true);

    std::atomic<bool> stop { false };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlock);
        juce::MidiBuffer midi;
        auto next = Clock::now();
        while (!stop.load())
        {
            midi.clear();
            processor.processBlock(buffer, midi);
            next += std::chrono::microseconds(static_cast<int>(kBlock / kRate * 1e6));
            std::this_thread::sleep_until(next);
        }
    });
    {
        vantrix::PluginEditor editor(processor);
        PumpMessages(200);
        SettleLamps(editor);
        MeasureTicks("playing", editor, ticks);
    }
    stop = true;
    audio.join();
    processor.SetPlaying(false);
    processor.releaseResources();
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
        std::printf("Resident memory one open window adds (budget: under 60 MB): %+.1f MB the first, %+.1f MB the "
                    "last of the cycles\n",
                    cold.openMb - before, warm.back().openMb - afterCycles);
        std::printf("Resident memory: %.1f MB before the first editor, %.1f MB after it closed, %.1f MB after %d more "
                    "open/close cycles (%+.1f MB over the cycles; budget: within 5 MB)\n",
                    before, afterFirst, afterCycles, cycles, afterCycles - afterFirst);
        if (!quick)
            std::printf("Once the image cache let the pictures go: %.1f MB, %.1f MB after the allocator returned "
                        "what it keeps for reuse (%+.1f MB over the state before the first editor)\n",
                        afterRelease, afterTrim, afterTrim - before);

        MeasureDisplayTimer(processor, quick ? 20 : 200);
    }
    data.deleteRecursively();
    return 0;
}
