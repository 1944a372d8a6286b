// Fuzzes the plug-in state reader with arbitrary blocks, twice when the block starts with the
// container's magic: once as it is, and once with the container's length field stating the text
// the block really holds (the framework's own layout: magic, length, text, a closing zero). A
// mutation that inserts or removes bytes inside the document leaves the stated length wrong, and
// the reader then cuts the text short; the second read lets such mutations reach the document.
//
// Beyond the sanitizers' memory checks it requires that a rejected block leaves the state exactly
// as it was, that an accepted one holds only in-range values, and that what was read writes and
// reads back the same. That last check writes and reads a whole state (some 300 kB of text, about
// a quarter of a second in the sanitizer build) whatever the input's size; run for every accepted
// input it left the fuzzer a few dozen inputs in its CI time. It runs for one accepted input in
// kRoundTripShare, picked by a hash of the input, so an input that fails it fails again when it is
// run alone.

#include "processor/PluginState.h"

#include "engine/PatternOperations.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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
           && std::memcmp(&a.AutomationClipboard, &b.AutomationClipboard, sizeof(a.AutomationClipboard)) == 0
           && std::memcmp(a.Parameters, b.Parameters, sizeof(a.Parameters)) == 0
           && std::memcmp(a.MidiCCMap, b.MidiCCMap, sizeof(a.MidiCCMap)) == 0
           && std::memcmp(a.MidiKeyMap, b.MidiKeyMap, sizeof(a.MidiKeyMap)) == 0
           && std::memcmp(a.KitPaths, b.KitPaths, sizeof(a.KitPaths)) == 0 && a.uiWidth == b.uiWidth
           && a.uiHeight == b.uiHeight && a.Tempo == b.Tempo && a.PatternNames == b.PatternNames;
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
        Require(state.MidiCCMap[i] >= -1 && state.MidiCCMap[i] < kNumParameters,
                "controller map entry"); // the key map holds any value a state gives it
    for (const auto& kit : state.KitPaths)
        for (const auto& path : kit)
            Require(path[kPathSlotSize - 1] == '\0', "path terminator");
}

/** One accepted input in this many is written and read back. */
constexpr uint32_t kRoundTripShare = 16;

/** FNV-1a: a fixed choice per input. */
uint32_t InputHash(const uint8_t* data, std::size_t size)
{
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

void Check(const uint8_t* data, std::size_t size)
{
    // Built once and reset by assignment: a fresh 600 kB state per input would cost more than
    // reading most inputs.
    static const auto initial = std::make_unique<InstrumentState>();
    static const auto state = std::make_unique<InstrumentState>();
    static const auto again = std::make_unique<InstrumentState>();
    *state = *initial;
    if (!ReadInstrumentState(data, static_cast<int>(size), *state))
    {
        Require(SamePlainData(*state, *initial), "a rejected block changed the state");
        return;
    }
    CheckRanges(*state);
    if (InputHash(data, size) % kRoundTripShare != 0)
        return;

    juce::MemoryBlock written;
    WriteInstrumentState(*state, written);
    *again = *initial;
    Require(ReadInstrumentState(written.getData(), static_cast<int>(written.getSize()), *again),
            "a written block does not read back");
    Require(SamePlainData(*state, *again), "a written block reads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Check(data, size);

    static constexpr std::size_t kHeaderBytes = 8; // magic and length
    if (size <= kHeaderBytes || std::memcmp(data, "VC2!", 4) != 0)
        return 0;
    const std::size_t text = size - kHeaderBytes - (data[size - 1] == 0 ? 1 : 0);
    uint8_t stated[4];
    for (int i = 0; i < 4; ++i)
        stated[i] = static_cast<uint8_t>(text >> (8 * i));
    if (std::memcmp(data + 4, stated, 4) == 0)
        return 0;
    std::vector<uint8_t> measured(data, data + size);
    std::memcpy(measured.data() + 4, stated, 4);
    Check(measured.data(), measured.size());
    return 0;
}
