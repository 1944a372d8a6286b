// The instrument's real-time cost as a host sees it: PluginProcessor::processBlock driven block by
// block with a host transport, on one thread, blocks back to back (timed by that thread's CPU time)
// and paced as a host's audio thread runs them (each block timed by CPU and wall time). It prints a
// table row per case (see BenchCases.h) and the construction time and resident memory of an
// instance. `vantrix_processor_bench --help` prints the usage (BenchOptions.cpp).
//
// bench/callgrind.sh runs single cases under callgrind and counts only what RenderMeasured runs.

#include "BenchCases.h"
#include "BenchClock.h"
#include "BenchContent.h"
#include "BenchDataFolder.h"
#include "BenchOptions.h"
#include "BlockTimes.h"
#include "BuiltPlugin.h"
#include "HostedInstance.h"
#include "PacedRun.h"
#include "RenderMeasured.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef VANTRIX_BENCH_909_DIR
#define VANTRIX_BENCH_909_DIR ""
#endif

namespace vantrix::bench
{

namespace
{

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr const char* kConstructionCase = "construction";

/** Blocks that hold at least `seconds` of audio. */
long BlocksFor(double seconds, const BenchCase& c)
{
    return static_cast<long>(std::ceil(seconds * c.sampleRateHz / c.blockSamples));
}

/** Seconds of audio in `blocks` blocks. */
double SecondsIn(long blocks, const BenchCase& c)
{
    return static_cast<double>(blocks) * c.blockSamples / c.sampleRateHz;
}

//==============================================================================
// Setting up and running a case

void SetUp(HostedInstance& instance, const BenchCase& c, int index, const KitSamplePaths& kit, bool editorOpen)
{
    instance.Prepare(HostSetupOf(c));
    const bool busy = c.activity == Activity::busy || c.activity == Activity::busyAutomated;
    if (PluginProcessor* processor = instance.OwnProcessor())
    {
        if (editorOpen)
            processor->AttachDisplayView();
        processor->SetOption(EngineOption::MultioutEnabled, c.outputs == Outputs::multiOutput);
        if (busy)
        {
            WriteBusyPattern(*processor);
            SetMachine(*processor, MachineOfInstance(c, index), kit);
        }
        if (c.activity == Activity::busyAutomated)
            WriteStepAutomation(*processor);
    }
    else if (busy || c.outputs == Outputs::multiOutput)
        throw std::runtime_error(c.name + ": a loaded plug-in plays only what a host can set up");
    instance.PlayDrumNotes(c.activity == Activity::notes);
    instance.Transport().playing = c.activity != Activity::idleStopped;
}

/** The instances of `c`, set up and ready for their first block. */
Instances MakeInstances(const BenchCase& c, const KitSamplePaths& kit, bool editorOpen)
{
    Instances instances;
    for (int i = 0; i < c.instances; ++i)
    {
        if (c.plugin == Plugin::vst3)
            instances.push_back(
                std::make_unique<HostedInstance>(LoadBuiltVst3(BuiltVst3Path(), c.sampleRateHz, c.blockSamples)));
        else
            instances.push_back(std::make_unique<HostedInstance>());
        SetUp(*instances.back(), c, i, kit, editorOpen);
    }
    return instances;
}

/** Renders the warm-up; returns the largest main-output sample it made. */
float WarmUp(Instances& instances, const BenchCase& c, const Durations& d)
{
    float peak = 0.0f;
    for (long block = BlocksFor(d.warmUpSeconds, c); block > 0; --block)
        for (auto& instance : instances)
        {
            instance->RenderBlock();
            peak = std::max(peak, instance->MainPeak());
        }
    return peak;
}

struct CaseResult
{
    double audioSeconds = 0.0; // of the session: each instance rendered this much
    double cpuSeconds = 0.0;
    double frames = 0.0; // sample frames of all instances together
    float peak = 0.0f;   // main output during the warm-up
};

CaseResult RunCase(const BenchCase& c, const Durations& d, const KitSamplePaths& kit, bool editorOpen)
{
    Instances instances = MakeInstances(c, kit, editorOpen);
    CaseResult result;
    result.peak = WarmUp(instances, c, d);

    const long minBlocks = BlocksFor(d.minAudioSeconds, c);
    const long maxBlocks = BlocksFor(d.maxAudioSeconds, c);
    const long chunk = std::max(1L, BlocksFor(1.0, c)); // the clock is read once per second of audio
    long rendered = 0;
    const double start = ThreadCpuSeconds();
    while (rendered < maxBlocks)
    {
        const long blocks = std::min(chunk, maxBlocks - rendered);
        RenderMeasured(instances, blocks);
        rendered += blocks;
        if (rendered >= minBlocks && ThreadCpuSeconds() - start >= d.minCpuSeconds)
            break;
    }
    result.cpuSeconds = ThreadCpuSeconds() - start;
    result.audioSeconds = SecondsIn(rendered, c);
    result.frames = static_cast<double>(rendered) * c.blockSamples * c.instances;
    return result;
}

struct PacedResult
{
    BlockTimeSummary cpuMicros;
    BlockTimeSummary wallMicros;
    long lateBlocks = 0;
    double audioSeconds = 0.0;
    float peak = 0.0f; // main output during the warm-up
};

PacedResult RunPacedCase(const BenchCase& c, const Durations& d, const KitSamplePaths& kit, bool editorOpen)
{
    Instances instances = MakeInstances(c, kit, editorOpen);
    PacedResult result;
    // The warm-up runs back to back: it only settles the smoothing and starts the sound.
    result.peak = WarmUp(instances, c, d);

    const long blocks = BlocksFor(d.pacedAudioSeconds, c);
    PacedTimes times = RenderPaced(instances, blocks, c.blockSamples / c.sampleRateHz);
    result.cpuMicros = Summarise(std::move(times.cpuMicros));
    result.wallMicros = Summarise(std::move(times.wallMicros));
    result.lateBlocks = times.lateBlocks;
    result.audioSeconds = SecondsIn(blocks, c);
    return result;
}

//==============================================================================
// Construction and memory

struct ConstructionResult
{
    double firstMs = 0.0;
    double meanMs = 0.0;
    double minMs = 0.0;
    double maxMs = 0.0;
    int count = 0;
    double builtBytesPerInstance = 0.0;
    double playingBytesPerInstance = 0.0;
};

ConstructionResult MeasureConstruction(const Durations& d, const KitSamplePaths& kit)
{
    ConstructionResult result;
    double t = WallSeconds();
    // The first instance also computes the process's one-time tables; it stays alive so the
    // instances after it are measured alone.
    const auto first = std::make_unique<HostedInstance>();
    result.firstMs = 1000.0 * (WallSeconds() - t);

    Instances instances;
    std::vector<double> times;
    const std::size_t before = ResidentBytes();
    for (int i = 0; i < d.constructedInstances; ++i)
    {
        t = WallSeconds();
        instances.push_back(std::make_unique<HostedInstance>());
        times.push_back(1000.0 * (WallSeconds() - t));
    }
    const std::size_t built = ResidentBytes();

    // Each then plays the busy pattern on a machine of its own (the sampler with the user kit) and
    // so touches the memory its voices and players use.
    BenchCase playing;
    playing.activity = Activity::busy;
    playing.machine = kMixedMachines;
    for (int i = 0; i < d.constructedInstances; ++i)
    {
        SetUp(*instances[static_cast<std::size_t>(i)], playing, i, kit, false);
        for (long block = BlocksFor(d.playSeconds, playing); block > 0; --block)
            instances[static_cast<std::size_t>(i)]->RenderBlock();
    }
    const std::size_t played = ResidentBytes();

    result.count = d.constructedInstances;
    if (!times.empty())
    {
        result.minMs = *std::min_element(times.begin(), times.end());
        result.maxMs = *std::max_element(times.begin(), times.end());
        double sum = 0.0;
        for (const double ms : times)
            sum += ms;
        result.meanMs = sum / static_cast<double>(times.size());
        result.builtBytesPerInstance = (static_cast<double>(built) - static_cast<double>(before)) / result.count;
        result.playingBytesPerInstance = (static_cast<double>(played) - static_cast<double>(before)) / result.count;
    }
    return result;
}

//==============================================================================
// Report

/** The instrument prints traces at construction on standard output: the report gets a stream of
    its own on the original output, and standard output goes to /dev/null. */
std::FILE* OpenReport()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    std::FILE* report = saved >= 0 ? fdopen(saved, "w") : nullptr;
    if (report == nullptr)
        return stdout;
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
    {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    return report;
}

std::string CpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0)
        {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "unknown";
}

std::string LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/** Cores the process may run on (fewer than the machine's when pinned with taskset). */
int CoresAllowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

void PrintHeader(std::FILE* out, const BenchDataFolder& folder)
{
    std::fprintf(out, "Vantrix processor benchmark: processBlock as a host calls it, on one thread\n");
    std::fprintf(out, "machine: %u cores (this process may run on %d), %s; load average %s\n",
                 std::thread::hardware_concurrency(), CoresAllowed(), CpuModel().c_str(), LoadAverage().c_str());
#ifndef NDEBUG
    std::fprintf(out, "warning: assertions are on (not a release build); the figures mean little\n");
#endif
    if (folder.Files909() == 0)
        std::fprintf(out,
                     "note: no \"Samples/909\" files found; the built-in content is the embedded recordings alone\n");
}

void PrintTableHead(std::FILE* out)
{
    std::fprintf(out, "\nblocks back to back, timed by the thread's CPU time:\n"
                      "x real time = seconds of audio per CPU second; %% core = CPU per audio; "
                      "ns/sample = CPU per sample frame of all the case's instances;\n"
                      "44k-512 = 44.1 kHz in blocks of 512, 48k-64 = 48 kHz in blocks of 64; "
                      "peak = largest main-output sample in the warm-up (0: silent)\n");
    std::fprintf(out, "%-30s %-10s %12s %10s %8s %8s %6s\n", "case", "outputs", "x real time", "ns/sample", "% core",
                 "audio s", "peak");
}

const char* OutputsText(Outputs outputs)
{
    switch (outputs)
    {
    case Outputs::mainBus: return "main";
    case Outputs::allBuses: return "25 buses";
    case Outputs::multiOutput: return "25 multi";
    }
    return "?";
}

void PrintRow(std::FILE* out, const BenchCase& c, const CaseResult& r)
{
    const double factor = r.cpuSeconds > 0.0 ? r.audioSeconds / r.cpuSeconds : 0.0;
    const double nsPerSample = r.frames > 0.0 ? 1.0e9 * r.cpuSeconds / r.frames : 0.0;
    const double percentCore = r.audioSeconds > 0.0 ? 100.0 * r.cpuSeconds / r.audioSeconds : 0.0;
    std::fprintf(out, "%-30s %-10s %12.1f %10.2f %8.3f %8.1f %6.3f\n", c.name.c_str(), OutputsText(c.outputs), factor,
                 nsPerSample, percentCore, r.audioSeconds, static_cast<double>(r.peak));
    std::fflush(out);
}

void PrintPacedTableHead(std::FILE* out)
{
    std::fprintf(out, "\npaced: each block followed by a sleep until its audio has played, as in a host; "
                      "us per block by the thread's CPU time and by the wall clock;\n"
                      "late = blocks that ended after their period; peak = largest main-output sample in the "
                      "warm-up (0: silent)\n");
    std::fprintf(out, "%-38s %-9s %9s %9s %9s   %9s %9s %9s %6s %8s %6s\n", "case", "outputs", "cpu med", "cpu p99",
                 "cpu mean", "wall med", "wall p99", "wall mean", "late", "audio s", "peak");
}

void PrintPacedRow(std::FILE* out, const BenchCase& c, const PacedResult& r)
{
    std::fprintf(out, "%-38s %-9s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f %6ld %8.1f %6.3f\n", c.name.c_str(),
                 OutputsText(c.outputs), r.cpuMicros.median, r.cpuMicros.p99, r.cpuMicros.mean, r.wallMicros.median,
                 r.wallMicros.p99, r.wallMicros.mean, r.lateBlocks, r.audioSeconds, static_cast<double>(r.peak));
    std::fflush(out);
}

void PrintConstruction(std::FILE* out, const ConstructionResult& r)
{
    std::fprintf(
        out,
        "\nconstruction (all built-in content): first instance %.1f ms; next %d: mean %.1f ms (min %.1f, max %.1f)\n",
        r.firstMs, r.count, r.meanMs, r.minMs, r.maxMs);
    std::fprintf(out,
                 "resident memory per instance: %.1f MB built, %.1f MB after playing the busy pattern "
                 "(one machine type each, the sampler with its kit)\n",
                 r.builtBytesPerInstance / kMegabyte, r.playingBytesPerInstance / kMegabyte);
    std::fflush(out);
}

int Run(const Options& options)
{
    const auto cases = AllCases();
    if (options.list)
    {
        std::printf("%s\n", kConstructionCase);
        for (const auto& c : cases)
            std::printf("%s\n", c.name.c_str());
        return 0;
    }

    const BenchCase* only = nullptr;
    const bool constructionOnly = options.caseName == kConstructionCase;
    if (!options.caseName.empty() && !constructionOnly)
    {
        const auto found =
            std::find_if(cases.begin(), cases.end(), [&](const BenchCase& c) { return c.name == options.caseName; });
        if (found == cases.end())
            Usage(("no case named \"" + options.caseName + "\" (--list names them)").c_str());
        only = &*found;
    }

    const BenchDataFolder folder(VANTRIX_BENCH_909_DIR);
    std::FILE* out = OpenReport();
    PrintHeader(out, folder);

    // Construction first, in a process that has built nothing yet.
    if ((options.caseName.empty() && !options.pacedOnly) || constructionOnly)
        PrintConstruction(out, MeasureConstruction(options.durations, folder.KitSamples()));
    if (constructionOnly)
        return 0;

    bool tableHeadPrinted = false;
    bool pacedTableHeadPrinted = false;
    for (const auto& c : cases)
    {
        const bool paced = c.pacing == Pacing::paced;
        if ((only != nullptr && only != &c) || (options.pacedOnly && !paced))
            continue;
        if (c.plugin == Plugin::vst3 && BuiltVst3Path().empty())
        {
            std::fprintf(out, "%-38s (this build has no VST3 plug-in)\n", c.name.c_str());
            continue;
        }
        double audioSeconds = 0.0;
        if (paced)
        {
            if (!pacedTableHeadPrinted)
                PrintPacedTableHead(out);
            pacedTableHeadPrinted = true;
            const PacedResult result = RunPacedCase(c, options.durations, folder.KitSamples(), options.editorOpen);
            PrintPacedRow(out, c, result);
            audioSeconds = result.audioSeconds;
        }
        else
        {
            if (!tableHeadPrinted)
                PrintTableHead(out);
            tableHeadPrinted = true;
            const CaseResult result = RunCase(c, options.durations, folder.KitSamples(), options.editorOpen);
            PrintRow(out, c, result);
            audioSeconds = result.audioSeconds;
        }
        if (only != nullptr)
            std::fprintf(out, "audio-seconds %s %.6f\n", c.name.c_str(), audioSeconds);
    }
    std::fflush(out);
    return 0;
}

} // namespace
} // namespace vantrix::bench

int main(int argc, char** argv)
{
    const auto options = vantrix::bench::ParseOptions(argc, argv);
    // The benchmark opens no window. Without a display named, JUCE would try ":0.0" and attach the
    // run to whatever X server happens to live there (another program's private one, say), and
    // Xlib ends the process when that server goes away: a display that cannot exist instead.
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0')
        setenv("DISPLAY", "/nonexistent/vantrix-bench-has-no-display:0", 1);
    // The processor's parameter tree and timers want JUCE's message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        return vantrix::bench::Run(options);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "vantrix_processor_bench: %s\n", error.what());
        return 1;
    }
}
