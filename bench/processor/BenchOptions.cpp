/*
 * Turns the command line into Options. ParseOptions walks argv once, recording the flags and any
 * --seconds value, and adjusts Durations only after the loop, so --seconds overrides --quick's
 * audio lengths whatever their order. --help and every error end the process through std::exit,
 * with the text taken from kUsage.
 */
#include "BenchOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrix::bench
{

namespace
{

constexpr const char* kUsage =
    R"(usage: vantrix_processor_bench [--quick] [--case NAME] [--paced] [--seconds S] [--list]
                               [--editor-open] [--help]

The instrument's real-time cost as a host sees it: PluginProcessor::processBlock driven block by
block with a host transport on one thread, and the construction time and resident memory of an
instance.

  (no option)     every case, each long enough for a steady figure
  --quick         every case, very short (CI: it only has to run)
  --case NAME     one case ("construction" for the instance section)
  --paced         the paced cases alone
  --seconds S     S seconds of audio per case, exactly
  --list          the case names
  --editor-open   each instance as with an editor open (display view attached), for what
                  publishing the view costs (not the "-vst3" cases)
  --help          this text

Back-to-back cases (every name not starting with "paced-"): blocks rendered one after the other,
timed by the CPU time of the rendering thread. Real-time factor: seconds of audio rendered per CPU
second of that thread (one core). "% core" is its inverse in percent; "ns/sample" is CPU time per
sample frame of the case (all of its instances together).

Paced cases ("paced-..."): one block, then the thread sleeps until that block's audio has played
(the next block's period starts), as a host's audio thread waits for its next period. Every block
then starts with caches and predictors cooled by the sleep, which back-to-back blocks never see.
Each block is timed twice: by the thread's CPU time (what the block cost; other programs on the
machine do not add to it) and by the wall clock (what a host's deadline sees, preemption
included); both as microseconds per block, median, 99th percentile and mean. "late" counts blocks
that ended after their period: the next one then starts at once. The paced cases run at 48 kHz
with all 25 stereo buses enabled and multi-output off, as a host that enables every bus the
plug-in offers (Ardour does) runs a new instance. "-vst3" cases load the built VST3 bundle through
JUCE's VST3 hosting, so the plug-in's VST3 wrapper runs in every block as in a VST3 host.

Activities: "idle-stopped" the host transport stopped; "idle-playing" the transport playing
through the empty pattern a new instance has; "busy-<machine>" the transport playing a pattern
with all eleven parts on every step; "notes-808" the transport playing the empty pattern while
the host sends the eleven parts' own notes on every sixteenth (a drum region); "automation-808"
the busy pattern with automation on every step.

The instrument prints traces to standard output at construction; they are discarded so the
report stays readable. bench/callgrind.sh runs single cases under callgrind and counts only what
RenderMeasured runs (the rendering of the timed blocks, paced or not).
)";

} // namespace

void Usage(const char* problem)
{
    // The problem is printed before the usage text, and status 2 tells a misuse apart from
    // --help's status 0.
    std::fprintf(stderr, "%s\n%s", problem, kUsage);
    std::exit(2);
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    // -1 marks "not given", since 0 is a valid number of seconds.
    double seconds = -1.0;
    bool quick = false;
    // An option given twice takes its last value; --case or --seconds as the last argument has no
    // value and ends in Usage as incomplete.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        else if (arg == "--quick")
            quick = true;
        else if (arg == "--list")
            options.list = true;
        else if (arg == "--paced")
            options.pacedOnly = true;
        else if (arg == "--editor-open")
            options.editorOpen = true;
        else if (arg == "--case" && i + 1 < argc)
            options.caseName = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
        {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            // Each check has a reason: `end == argv[i]` means no digits at all, a non-NUL `*end`
            // means trailing text such as "5s", and isfinite rejects inf and nan. So "1e6" fails
            // on the range check and "-0" is accepted.
            if (end == argv[i] || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || seconds > 1.0e5)
                Usage("--seconds takes a number of seconds from 0 to 100000");
        }
        else
            Usage(("unknown or incomplete option: " + arg).c_str());
    }

    Durations& d = options.durations;
    if (quick)
    {
        d.warmUpSeconds = 0.05;
        d.minAudioSeconds = d.maxAudioSeconds = 0.2;
        // Setting minCpuSeconds to zero lets the audio length alone decide when a back-to-back
        // case stops.
        d.minCpuSeconds = 0.0;
        d.pacedAudioSeconds = 0.2;
        d.constructedInstances = 2;
        d.playSeconds = 0.1;
    }
    // This runs after the --quick block, so `--quick --seconds 3` renders 3 s per case while
    // keeping --quick's 0.05 s warm-up, 2 constructed instances and 0.1 s of play.
    if (seconds >= 0.0)
    {
        d.minAudioSeconds = d.maxAudioSeconds = seconds;
        d.minCpuSeconds = 0.0;
        d.pacedAudioSeconds = seconds;
    }
    return options;
}

} // namespace vantrix::bench
