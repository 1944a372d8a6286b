/*
 * Writes what the instances play straight into the processor's engine before any audio runs. The
 * functions are independent of one another and each touches only pattern 0. WriteBusyPattern fills
 * pattern 0's steps, WriteStepAutomation fills the automation table for pattern 0, and SetMachine
 * sets every part's machine type, loading the kit samples when that machine is the sampler.
 */
#include "BenchContent.h"

#include "engine/AutomationTable.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"

#include <array>
#include <stdexcept>
#include <string>

namespace vantrix::bench
{

namespace
{

constexpr int kPlayedPattern = 0; // a new instance plays pattern 0
constexpr int kBusySteps = 16;    // the pattern's initial length
constexpr int8_t kBusyFlam = 40;  // flam delay, 40/127 of a step
constexpr uint8_t kLaneOn = 1;
constexpr uint8_t kLaneStrong = 2;

/** The automated parameters: every part's sound (levels, tunings, decays, tones) and the filter. */
constexpr std::array<ParameterIndex, 32> kAutomatedParameters = {
    ParamBdLevel,  ParamBdTone,   ParamBdDecay,  ParamSdLevel, ParamSdTone,   ParamSdSnappy,  ParamLtLevel,
    ParamLtTuning, ParamMtLevel,  ParamMtTuning, ParamHtLevel, ParamHtTuning, ParamRsLevel,   ParamCpLevel,
    ParamCbLevel,  ParamCbTuning, ParamCyTone,   ParamCyDecay, ParamOhDecay,  ParamPcfCutoff, ParamPcfResonance,
    ParamBdTuning, ParamSdTuning, ParamLtDecay,  ParamMtDecay, ParamHtDecay,  ParamChDecay,   ParamOhTuning,
    ParamChTuning, ParamRsDecay,  ParamCpDecay,  ParamCbDecay
};
// The parameter count times kMaxSteps must equal the table's capacity, so the loop in
// WriteStepAutomation fills it exactly; adding or removing a parameter breaks the build here.
static_assert(kAutomatedParameters.size() * kMaxSteps == kAutomationCapacity, "the table is filled exactly");

} // namespace

void WriteBusyPattern(PluginProcessor& processor)
{
    PatternRecord& pattern = processor.GetEngine().PatternStore[kPlayedPattern];
    pattern.length = kBusySteps;
    pattern.flam = kBusyFlam;
    for (int step = 0; step < kBusySteps; ++step)
    {
        StepRecord& record = pattern.steps[step];
        // Odd steps carry the flam bit and even steps the strong level, so each step of the 16
        // exercises one of the two paths.
        const bool flam = step % 2 == 1;
        record.lanes[0] = step % 4 == 0 ? kLaneOn : 0; // the accent lane
        // Lane 0 is the accent lane, so part p uses lane p + 1; step 3, for example, gets kLaneOn
        // with kLaneFlamBit on every part lane.
        for (int part = 0; part < kNumParts; ++part)
            record.lanes[part + 1] =
                static_cast<uint8_t>((step % 2 == 0 ? kLaneStrong : kLaneOn) | (flam ? kLaneFlamBit : 0));
    }
}

void WriteStepAutomation(PluginProcessor& processor)
{
    AutomationTable& table = processor.GetEngine().Automation;
    // Cleared first so that the count check below sees only the entries written here.
    ClearAutomationTable(table);
    constexpr int kValueSteps = 16; // values 0.25..0.75 in 16 steps
    for (int step = 0; step < kMaxSteps; ++step)
        for (std::size_t k = 0; k < kAutomatedParameters.size(); ++k)
        {
            // Level steps by 5 per step and by 3 per parameter, modulo 16, so each parameter's
            // value changes from one step to the next. Step 2, k 1 gives (10 + 3) % 16 = 13, so
            // the value is 0.25 + 0.5 * 13 / 15, about 0.683.
            const int level = (5 * step + 3 * static_cast<int>(k)) % kValueSteps;
            const float value = 0.25f + 0.5f * static_cast<float>(level) / static_cast<float>(kValueSteps - 1);
            SetAutomation(table, kAutomatedParameters[k], kPlayedPattern, step, value);
        }
    // Throws when fewer entries than the capacity ended up in the table.
    if (table.count != kAutomationCapacity)
        throw std::runtime_error("the automation table did not fill");
}

void SetMachine(PluginProcessor& processor, int machine, const KitSamplePaths& kit)
{
    for (int part = 0; part < kNumParts; ++part)
    {
        processor.SetPartMachineType(part, machine);
        // Only the sampler loads files; the error names the file that failed.
        if (machine == MachineSampler
            && !processor.LoadSampleForPart(part, kPlayedPattern, juce::String(kit[static_cast<std::size_t>(part)])))
            throw std::runtime_error("cannot load the kit sample " + kit[static_cast<std::size_t>(part)]);
    }
}

} // namespace vantrix::bench
