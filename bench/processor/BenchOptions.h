#pragma once

// The processor benchmark's command line: how long each kind of case runs, which cases run, and
// the usage text that --help prints.

#include <string>

namespace vantrix::bench
{

/** How long things run. */
struct Durations
{
    /** Audio rendered before timing starts: the level smoothing settles, the pattern starts. */
    double warmUpSeconds = 0.5;
    /** Each back-to-back case renders at least this much audio and at least minCpuSeconds of CPU
        time... */
    double minAudioSeconds = 10.0;
    double minCpuSeconds = 0.5;
    /** ... but never more than this much audio. */
    double maxAudioSeconds = 3600.0;
    /** Audio of each paced case: it runs in real time, so this is also how long it takes. Long
        enough for a steady 99th percentile at 512-sample blocks (about 1400 blocks at 48 kHz). */
    double pacedAudioSeconds = 15.0;
    /** Instances built for the construction and memory figures (besides the first). */
    int constructedInstances = 7;
    /** Audio each of them plays before its memory is read again. */
    double playSeconds = 1.0;
};

struct Options
{
    Durations durations;
    std::string caseName;
    bool list = false;
    /** The paced cases alone (no construction section, no back-to-back cases). */
    bool pacedOnly = false;
    /** Each instance has an editor watching it: its display view is attached. */
    bool editorOpen = false;
};

/** The options of `argv`. Prints the usage and exits: with status 0 for --help, with status 2
    and the problem on standard error for an unknown or incomplete option. */
Options ParseOptions(int argc, char** argv);

/** Prints `problem` and the usage on standard error and exits with status 2. */
[[noreturn]] void Usage(const char* problem);

} // namespace vantrix::bench
