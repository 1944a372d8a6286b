// Feeds arbitrary bytes to the Rebirth song importer, twice: once as they are, and once wrapped
// in a well-formed song whose 808 and 909 chunks are cut from them (the first byte picks the
// chunk sizes and whether the machines sit in a nested container), so the pattern conversion is
// reached from the first second instead of waiting for the fuzzer to find a chunk structure.
//
// Besides the sanitizers' own checks it holds the importer to its contract: a failed import is
// empty; a successful one changes patterns 0..31 and/or 32..63 only, sets their machine types and
// a pattern selection in range, and applies without touching header bytes 2 to 5 or lane 13, with
// every record in range and no automation recorded.

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "files/RebirthImport.h"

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
        std::fprintf(stderr, "rebirth import fuzz: %s\n", what);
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
            record.prescale = static_cast<int8_t>(p % 4);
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

void CheckImport(const uint8_t* data, std::size_t size, bool mustSucceed)
{
    static auto engine = [] {
        auto made = std::make_unique<Synth808>();
        made->UsePatternParameters = 1;
        made->EditLane = kFilterLane; // the state in which parameter changes would be recorded
        made->PatternWriteMode = 1;
        return made;
    }();
    static auto result = std::make_unique<PatternImport>();

    const bool ok = ImportRebirthSong(data, size, *result);
    Require(ok || !mustSucceed, "a well-formed song was refused");
    if (!ok)
    {
        Require(result->IsEmpty(), "a failed import is not empty");
        return;
    }

    const bool has808 = result->patterns[0].changed;
    const bool has909 = result->patterns[32].changed;
    Require(has808 || has909, "a successful import changes nothing");
    Require(result->ChangedPatternCount() == 32 * (int(has808) + int(has909)), "a machine imported only in part");
    Require(result->parameterWriteCount == 11 * result->ChangedPatternCount(), "machine types not set per pattern");
    Require(result->currentPattern >= 0 && result->currentPattern < kNumPatterns, "pattern selection out of range");
    Require(!has909 || (result->currentPattern >= 32 && result->currentPattern < 64), "909 selection outside 32..63");
    for (const int type : result->machineTypes)
        Require(type == (has909 ? Machine909 : Machine808), "final machine type is not the last machine's");

    const std::vector<PatternRecord>& marked = MarkedPatterns();
    std::memcpy(engine->PatternStore, marked.data(), sizeof(engine->PatternStore));
    ClearAutomationTable(engine->Automation);
    ApplyPatternImport(*result, *engine);
    Require(engine->Automation.count == 0, "automation recorded");
    for (int p = 0; p < kNumPatterns; ++p)
    {
        const PatternRecord& record = engine->PatternStore[p];
        const PatternRecord& old = marked[static_cast<std::size_t>(p)];
        const bool imported = p < 64 && result->patterns[static_cast<std::size_t>(p)].changed;
        if (!imported)
        {
            Require(std::memcmp(&record, &old, sizeof(record)) == 0, "a pattern not imported changed");
            continue;
        }
        Require(record.length >= 1 && record.length <= kMaxSteps, "length out of range");
        Require(record.shuffle >= 0 && record.shuffle <= kMaxShuffle, "shuffle out of range");
        Require(record.prescale == old.prescale && record.shuffleEnabled == old.shuffleEnabled
                    && record.flam == old.flam && record.spare == old.spare,
                "a header byte the song does not hold changed");
        for (int step = 0; step < kMaxSteps; ++step)
        {
            Require(record.steps[step].lanes[13] == old.steps[step].lanes[13], "lane 13 changed");
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                Require((record.steps[step].lanes[lane] & ~kLaneByteMask) == 0, "lane byte not masked");
        }
        const float select = p < 32 ? 0.0f : 0.0625f;
        for (int part = 0; part < kNumParts; ++part)
            Require(engine->PatternParameters[p][47 + part] == select, "stored machine type wrong");
    }
}

void AppendChunk(Bytes& to, const char* id, const uint8_t* data, std::size_t size)
{
    to.insert(to.end(), id, id + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        to.push_back(static_cast<uint8_t>(size >> shift));
    to.insert(to.end(), data, data + size);
    if (size % 2 != 0)
        to.push_back(0);
}

/** A song whose container holds an 808 and a 909 chunk cut from `body`. */
Bytes BuildSong(const uint8_t* body, std::size_t size, uint8_t shape)
{
    // Chunk sizes from a few bytes to a whole chunk and beyond, picked by the shape byte.
    const std::size_t split = size * (shape & 0x0F) / 15;
    Bytes machines;
    AppendChunk(machines, "808 ", body, split);
    AppendChunk(machines, "909 ", body + split, size - split);

    Bytes inner;
    if (shape & 0x10)
        AppendChunk(inner, "303 ", body, size / 3);
    if (shape & 0x20)
    {
        Bytes nested = { 'S', 'U', 'B', ' ' };
        nested.insert(nested.end(), machines.begin(), machines.end());
        AppendChunk(inner, "CAT ", nested.data(), nested.size());
    }
    else
    {
        inner.insert(inner.end(), machines.begin(), machines.end());
    }
    Bytes container = { 'R', 'B', '4', '0' };
    container.insert(container.end(), inner.begin(), inner.end());
    Bytes song;
    AppendChunk(song, "CAT ", container.data(), container.size());
    return song;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    CheckImport(data, size, false);
    if (size > 0)
    {
        const Bytes song = BuildSong(data + 1, size - 1, data[0]);
        CheckImport(song.data(), song.size(), true);
    }
    return 0;
}
