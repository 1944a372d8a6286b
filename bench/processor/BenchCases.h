#pragma once

// The cases the processor benchmark times: what plays, on which outputs, at which rate and block
// size, in how many instances, blocks back to back or paced as a host's audio thread runs them,
// through the processor itself or through the built VST3. Each has a name for `--case`
// (bench/callgrind.sh uses them).

#include "HostedInstance.h"

#include <string>
#include <vector>

namespace vantrix::bench
{

/** What an instance does while it is timed. */
enum class Activity
{
    /** The host transport stopped; nothing sounds. */
    idleStopped,
    /** The host transport playing through an empty pattern; nothing sounds. */
    idlePlaying,
    /** The host playing the busy pattern (see WriteBusyPattern). */
    busy,
    /** The busy pattern with automation on every step (see WriteStepAutomation). */
    busyAutomated,
    /** The host playing the empty pattern and sending the parts' notes on every sixteenth, as
        from a drum region (see AddDrumNotes). */
    notes
};

/** Which outputs the host has enabled and the instrument writes. */
enum class Outputs
{
    /** The main bus alone, multi-output off (a VST3 or standalone instance as it starts). */
    mainBus,
    /** All 25 buses enabled, multi-output off (the VST2 plug-in as it starts). */
    allBuses,
    /** All 25 buses enabled and multi-output on: every part on its own bus too. */
    multiOutput
};

/** How the host calls the blocks. */
enum class Pacing
{
    /** One block after the other, as fast as they render. */
    backToBack,
    /** One block, then a sleep until its audio has played: a host's audio thread (see RenderPaced). */
    paced
};

/** What the host loads. */
enum class Plugin
{
    /** The processor itself, built in the benchmark's process. */
    processor,
    /** The built VST3 bundle, loaded through JUCE's VST3 hosting: its VST3 wrapper in every block. */
    vst3
};

/** A machine code that gives instance i of a case the machine kMixedMachines[i % 7]. */
inline constexpr int kMixedMachines = -1;

struct BenchCase
{
    std::string name;
    Activity activity = Activity::idleStopped;
    /** A `MachineType` for every part (busy cases), or kMixedMachines. */
    int machine = Machine808;
    Outputs outputs = Outputs::mainBus;
    double sampleRateHz = 44100.0;
    int blockSamples = 512;
    /** Instances rendered in turn, block by block, on the one thread. */
    int instances = 1;
    Pacing pacing = Pacing::backToBack;
    Plugin plugin = Plugin::processor;
};

/** The machine types of the mixed cases, one per instance in turn. */
inline constexpr int kMachineOrder[] = { Machine808, Machine909, Machine606,    Machine505,
                                         Machine707, Machine727, MachineSampler };

/** Every timed case, in the order of the tables: the back-to-back cases, then the paced ones. */
std::vector<BenchCase> AllCases();

/** The machine of instance `instance` of `benchCase`. */
int MachineOfInstance(const BenchCase& benchCase, int instance) noexcept;

/** "808", "909", "606", "505", "707", "727", "pcm", or "mix". */
const char* MachineName(int machine) noexcept;

/** What a host sets up for `benchCase`. */
HostSetup HostSetupOf(const BenchCase& benchCase) noexcept;

} // namespace vantrix::bench
