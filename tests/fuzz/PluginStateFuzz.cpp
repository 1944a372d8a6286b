// Fuzzes the plug-in state reader with arbitrary blocks.
//
// Beyond the sanitizers' memory checks it requires that a rejected block leaves the state exactly
// as it was, and that an accepted one holds only in-range values and writes and reads back to the
// same block.

#include "processor/PluginState.h"

#include "engine/PatternOperations.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vantrix;

namespace
{

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "plug-in state fuzz: %s\n", what);
        std::abort();
    }
}

bool SamePlainData(const InstrumentState& a, const InstrumentState& b)
{
    return std::memcmp(a.PatternStore, b.PatternStore, sizeof(a.PatternStore)) == 0
           && std::memcmp(&a.Automation, &b.Automation, sizeof(a.Automation)) == 0
           && std::memcmp(a.PatternParameters, b.PatternParameters, sizeof(a.PatternParameters)) == 0
           && std::memcmp(a.MidiCCMap, b.MidiCCMap, sizeof(a.MidiCCMap)) == 0
           && std::memcmp(a.KitPaths, b.KitPaths, sizeof(a.KitPaths)) == 0 && a.uiWidth == b.uiWidth
           && a.Tempo == b.Tempo && a.PatternNames == b.PatternNames;
}

void CheckRanges(const InstrumentState& state)
{
    Require(state.CurrentPattern >= 0 && state.CurrentPattern < kNumPatterns, "current pattern");
    Require(state.ParameterCount >= 0 && state.ParameterCount <= kNumParameters, "parameter count");
    Require(std::isfinite(state.Tempo) && state.Tempo > 0.0, "tempo");
    for (float value : state.Parameters)
        Require(value >= 0.0f && value <= 1.0f, "parameter value");
    for (const PatternRecord& record : state.PatternStore)
        Require(record.length >= 1 && record.length <= kMaxSteps && record.prescale >= 0 && record.prescale <= 3,
                "pattern header");
    Require(state.Automation.count >= 0 && state.Automation.count <= kAutomationCapacity, "automation count");
    for (int i = 0; i < InstrumentState::kMidiMapSize; ++i)
        Require(state.MidiCCMap[i] >= -1 && state.MidiCCMap[i] < kNumParameters && state.MidiKeyMap[i] >= -1
                    && state.MidiKeyMap[i] < kNumParameters,
                "map entry");
    for (const auto& kit : state.KitPaths)
        for (const auto& path : kit)
            Require(path[kPathSlotSize - 1] == '\0', "path terminator");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const auto initial = std::make_unique<InstrumentState>();
    auto state = std::make_unique<InstrumentState>(*initial);
    if (!ReadInstrumentState(data, static_cast<int>(size), *state))
    {
        Require(SamePlainData(*state, *initial), "a rejected block changed the state");
        return 0;
    }
    CheckRanges(*state);

    juce::MemoryBlock written;
    WriteInstrumentState(*state, written);
    auto again = std::make_unique<InstrumentState>(*initial);
    Require(ReadInstrumentState(written.getData(), static_cast<int>(written.getSize()), *again),
            "a written block does not read back");
    Require(SamePlainData(*state, *again), "a written block reads back differently");
    return 0;
}
