#include "BenchCases.h"

#include <iterator>

namespace vantrix::bench
{

namespace
{

/** The two host settings every case runs at: a common mixing setting and a small-block,
    low-latency one. */
struct RateAndBlock
{
    double sampleRateHz;
    int blockSamples;
    const char* name;
};
constexpr RateAndBlock kSettings[] = { { 44100.0, 512, "44k-512" }, { 48000.0, 64, "48k-64" } };

/** The paced cases' settings: a DAW's common setting (Ardour's default period) and a small,
    low-latency one, both at 48 kHz. */
constexpr RateAndBlock kPacedSettings[] = { { 48000.0, 512, "48k-512" }, { 48000.0, 64, "48k-64" } };

/** Instances of the many-instances case: a session with a drum machine on many tracks. */
constexpr int kManyInstances = 16;

const char* OutputsName(Outputs outputs) noexcept
{
    switch (outputs)
    {
    case Outputs::mainBus: return "main";
    case Outputs::allBuses: return "25bus";
    case Outputs::multiOutput: return "multi";
    }
    return "?";
}

BenchCase MakeCase(const std::string& what, Activity activity, int machine, Outputs outputs,
                   const RateAndBlock& setting, int instances = 1)
{
    BenchCase c;
    c.name = what + "-" + OutputsName(outputs) + "-" + setting.name;
    c.activity = activity;
    c.machine = machine;
    c.outputs = outputs;
    c.sampleRateHz = setting.sampleRateHz;
    c.blockSamples = setting.blockSamples;
    c.instances = instances;
    return c;
}

} // namespace

std::vector<BenchCase> AllCases()
{
    std::vector<BenchCase> cases;
    for (const auto activity : { Activity::idleStopped, Activity::idlePlaying })
        for (const auto outputs : { Outputs::mainBus, Outputs::allBuses })
            for (const auto& setting : kSettings)
                cases.push_back(MakeCase(activity == Activity::idleStopped ? "idle-stopped" : "idle-playing", activity,
                                         Machine808, outputs, setting));

    // Machine order as the table reads best: the analog models, the sample machines, the sampler.
    for (const int machine : { Machine808, Machine909, Machine606, Machine505, Machine707, Machine727, MachineSampler })
        for (const auto outputs : { Outputs::mainBus, Outputs::multiOutput })
            for (const auto& setting : kSettings)
                cases.push_back(
                    MakeCase(std::string("busy-") + MachineName(machine), Activity::busy, machine, outputs, setting));
    for (const auto& setting : kSettings)
        cases.push_back(MakeCase("busy-808", Activity::busy, Machine808, Outputs::allBuses, setting));

    for (const auto& setting : kSettings)
        cases.push_back(MakeCase("automation-808", Activity::busyAutomated, Machine808, Outputs::mainBus, setting));

    cases.push_back(MakeCase(std::to_string(kManyInstances) + "x-busy-mix", Activity::busy, kMixedMachines,
                             Outputs::mainBus, kSettings[1], kManyInstances));

    // Paced, with every bus enabled as a host that enables all the buses a plug-in offers. The busy
    // pattern needs the engine itself, so through the VST3 the sound comes from notes alone.
    struct PacedActivity
    {
        const char* what;
        Activity activity;
        bool throughVst3;
    };
    constexpr PacedActivity kPacedActivities[] = {
        { "idle-stopped", Activity::idleStopped, true },
        { "idle-playing", Activity::idlePlaying, true },
        { "busy-808", Activity::busy, false },
        { "notes-808", Activity::notes, true },
    };
    for (const auto plugin : { Plugin::processor, Plugin::vst3 })
        for (const auto& paced : kPacedActivities)
        {
            if (plugin == Plugin::vst3 && !paced.throughVst3)
                continue;
            for (const auto& setting : kPacedSettings)
            {
                const std::string prefix = plugin == Plugin::vst3 ? "paced-vst3-" : "paced-";
                BenchCase c = MakeCase(prefix + paced.what, paced.activity, Machine808, Outputs::allBuses, setting);
                c.pacing = Pacing::paced;
                c.plugin = plugin;
                cases.push_back(c);
            }
        }
    return cases;
}

int MachineOfInstance(const BenchCase& benchCase, int instance) noexcept
{
    if (benchCase.machine != kMixedMachines)
        return benchCase.machine;
    return kMachineOrder[static_cast<std::size_t>(instance) % std::size(kMachineOrder)];
}

const char* MachineName(int machine) noexcept
{
    switch (machine)
    {
    case Machine808: return "808";
    case Machine909: return "909";
    case Machine606: return "606";
    case Machine505: return "505";
    case Machine707: return "707";
    case Machine727: return "727";
    case MachineSampler: return "pcm";
    case kMixedMachines: return "mix";
    default: return "?";
    }
}

HostSetup HostSetupOf(const BenchCase& benchCase) noexcept
{
    HostSetup setup;
    setup.sampleRateHz = benchCase.sampleRateHz;
    setup.blockSamples = benchCase.blockSamples;
    setup.allBuses = benchCase.outputs != Outputs::mainBus;
    return setup;
}

} // namespace vantrix::bench
