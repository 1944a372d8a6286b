// Feeds arbitrary bytes to the TR-909 SysEx importer, twice: once as they are, and once as the
// memory content of a well-formed dump built from them (the first byte picks how the messages are
// laid out and whether one is damaged), so the conversion is reached from the first second instead
// of waiting for the fuzzer to find sixteen valid 519-byte messages.
//
// Besides the sanitizers' own checks it holds the importer to its contract: a failed import is
// empty; a successful one changes exactly patterns 0..47, applies without touching anything but
// them, leaves header bytes 3 to 5, lane 13 and steps 16..31 as they were, and writes only the
// values a TR-909 step can have.

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "files/SysExImport.h"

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

using Bytes = std::vector<uint8_t>;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "sysex import fuzz: %s\n", what);
        std::abort();
    }
}

/** Pattern records with marks in every byte an import must keep, built once. */
const std::vector<PatternRecord>& MarkedPatterns()
{
    static const std::vector<PatternRecord> patterns = [] {
        std::vector<PatternRecord> records(kNumPatterns);
        for (int p = 0; p < kNumPatterns; ++p)
        {
            PatternRecord& record = records[static_cast<std::size_t>(p)];
            InitPattern(record);
            record.shuffleEnabled = 1;
            record.flam = 77;
            record.spare = 0xAB;
            for (int step = 0; step < kMaxSteps; ++step)
                for (int lane = 0; lane < kNumLanes; ++lane)
                    record.steps[step].lanes[lane] =
                        static_cast<uint8_t>(lane == 13 ? 0xE0 + step : (p + step + lane) % 8);
        }
        return records;
    }();
    return patterns;
}

bool IsStepValue(uint8_t value, int lane)
{
    if (lane == kFilterLane)
        return value == 0;
    return value == 0 || value == 1 || value == 2 || value == 5;
}

void CheckImport(const uint8_t* data, std::size_t size, bool mustSucceed)
{
    static auto engine = std::make_unique<Synth808>();
    static auto result = std::make_unique<PatternImport>();

    const bool ok = ImportSysexDump(data, size, *result);
    Require(ok || !mustSucceed, "a well-formed dump was refused");
    if (!ok)
    {
        Require(result->IsEmpty(), "a failed import is not empty");
        return;
    }
    Require(result->ChangedPatternCount() == 48, "a dump changes other than 48 patterns");
    Require(result->parameterWriteCount == 0 && result->currentPattern == kPatternSelectionUnchanged,
            "a dump changes more than patterns");

    const std::vector<PatternRecord>& marked = MarkedPatterns();
    std::memcpy(engine->PatternStore, marked.data(), sizeof(engine->PatternStore));
    ApplyPatternImport(*result, *engine);
    for (int p = 0; p < kNumPatterns; ++p)
    {
        const PatternRecord& record = engine->PatternStore[p];
        const PatternRecord& old = marked[static_cast<std::size_t>(p)];
        if (p >= 48)
        {
            Require(std::memcmp(&record, &old, sizeof(record)) == 0, "a pattern beyond 47 changed");
            continue;
        }
        Require(record.length >= 1 && record.length <= 16, "length out of range");
        Require(record.shuffle >= 0 && record.shuffle <= 15, "shuffle out of range");
        Require(record.prescale >= 0 && record.prescale <= 3, "prescale out of range");
        Require(record.shuffleEnabled == old.shuffleEnabled && record.flam == old.flam && record.spare == old.spare,
                "a header byte the dump does not hold changed");
        for (int step = 0; step < kMaxSteps; ++step)
        {
            Require(record.steps[step].lanes[13] == old.steps[step].lanes[13], "lane 13 changed");
            if (step >= 16)
            {
                Require(std::memcmp(&record.steps[step], &old.steps[step], sizeof(StepRecord)) == 0,
                        "a step beyond 15 changed");
                continue;
            }
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                Require(IsStepValue(record.steps[step].lanes[lane], lane), "a value no TR-909 step has");
            Require(record.steps[step].lanes[10] == 0 || record.steps[step].lanes[11] == 0,
                    "open and closed hat on one step");
        }
    }
}

/** A dump of 16 data messages carrying `memory` (zero-padded), laid out by `layout`. */
Bytes BuildDump(const uint8_t* memory, std::size_t memorySize, uint8_t layout)
{
    Bytes dump;
    for (std::size_t m = 0; m < 16; ++m)
    {
        if (layout & (1u << (m % 8)))
            dump.insert(dump.end(), { 0xF0, 0x41, 0x54, 0xF7 }); // a short message first
        dump.insert(dump.end(), { 0xF0, 0x41, 0x52, 0x01, layout });
        for (std::size_t i = 0; i < 256; ++i)
        {
            const std::size_t at = 256 * m + i;
            const uint8_t byte = at < memorySize ? memory[at] : 0;
            dump.push_back(static_cast<uint8_t>(byte & 0x0F));
            dump.push_back(static_cast<uint8_t>(byte >> 4));
        }
        dump.insert(dump.end(), { 0x00, 0xF7 });
    }
    return dump;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    CheckImport(data, size, false);
    if (size > 0)
    {
        const Bytes dump = BuildDump(data + 1, size - 1, data[0]);
        CheckImport(dump.data(), dump.size(), true);
    }
    return 0;
}
