/*
 * Tests reading Rebirth song bytes into a PatternImport and applying the result to a marked
 * engine. The 808 chunk fills patterns 0..31 and the 909 chunk fills patterns 32..63. Step bytes
 * are mapped to lanes for each machine, and step counts and shuffle bytes are clamped. The parts'
 * machine types and the current pattern are also set. Songs are built with the builder helpers
 * (Song, Busy808, Busy909, Container, Chunk). Each test compares the engine with a snapshot or a
 * reference import, so both what is written and what is left alone are checked. A failed read
 * leaves the import empty, so applying it changes nothing, and ImportRebirthFile adds a limit on
 * file size.
 */
#include "files/RebirthImport.h"

#include "tests/files/ImportTestEngine.h"
#include "tests/files/RebirthSongBuilder.h"
#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vantrix;
using vantrix::testing::EditLanes;
using vantrix::testing::ImportState;
using vantrix::testing::kMarkedSelectValue;
using vantrix::testing::MakeMarkedEngine;
using vantrix::testing::MarkedLane;
using vantrix::testing::SameRecord;
using vantrix::testing::TempFolder;
using namespace vantrix::testing; // the song builders

namespace
{

// Returns the import whether or not the read succeeded, so failed reads can still be applied; ok,
// when given, receives the result of the read.
std::unique_ptr<PatternImport> Import(const Bytes& song, bool* ok = nullptr)
{
    auto result = std::make_unique<PatternImport>();
    const bool imported = ImportRebirthSong(song.data(), song.size(), *result);
    if (ok != nullptr)
        *ok = imported;
    return result;
}

// Fails the calling test if the song does not read, then applies the import to a fresh marked
// engine.
std::unique_ptr<Synth808> EngineAfterImport(const Bytes& song)
{
    auto engine = MakeMarkedEngine();
    bool ok = false;
    const auto result = Import(song, &ok);
    EXPECT_TRUE(ok);
    ApplyPatternImport(*result, *engine);
    return engine;
}

/** Lane of each step byte. */
const std::vector<int> k808Lanes = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
// On the 909, step bytes 8..11 go to lanes 11, 10, 8 and 9, and the first eight bytes keep their
// positions as on the 808; neither list names a lane past 11.
const std::vector<int> k909Lanes = { 0, 1, 2, 3, 4, 5, 6, 7, 11, 10, 8, 9 };

} // namespace

TEST(RebirthImport, SongWithBothMachinesImportsBoth)
{
    auto engine = MakeMarkedEngine(); // pattern parameters on, filter lane edited in write mode
    const auto before = std::make_unique<ImportState>(*engine);
    bool ok = false;
    // The argument of Busy808 and Busy909 is the pattern number the chunk names; the other tests
    // show 200 becoming 127 and 3 becoming 35.
    const auto result = Import(Song(Busy808(7), Busy909(0xE5)), &ok);
    ASSERT_TRUE(ok);
    ApplyPatternImport(*result, *engine);

    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        const PatternRecord& record = engine->PatternStore[pattern];
        // Only 64 patterns come from the song, 32 per machine.
        if (pattern >= 64)
        {
            EXPECT_TRUE(SameRecord(record, before->patterns[static_cast<std::size_t>(pattern)])) << pattern;
            continue;
        }
        // Each machine has 32 blocks, so block is the index within the machine. The busy fill
        // gives shuffle block % 2 and step bytes (block + step + byte) % 3; for example, pattern
        // 37 is 909 block 5, with shuffle 1.
        const int block = pattern % 32;
        const std::vector<int>& lanes = pattern < 32 ? k808Lanes : k909Lanes;
        EXPECT_EQ(record.length, 16) << pattern;
        EXPECT_EQ(record.shuffle, block % 2) << pattern;
        for (int step = 0; step < 16; ++step)
        {
            // A lane that no byte maps to is expected to be 0.
            std::vector<int> expected(kNumEditLanes, 0);
            for (int byte = 0; byte < 12; ++byte)
                expected[static_cast<std::size_t>(lanes[static_cast<std::size_t>(byte)])] = (block + step + byte) % 3;
            EXPECT_EQ(EditLanes(record.steps[step]), expected) << pattern << " step " << step;
        }
        // The machine type of every part in the pattern's parameter set.
        const float select = pattern < 32 ? 0.0f : 0.0625f;
        for (int part = 0; part < kNumParts; ++part)
            EXPECT_EQ(engine->PatternParameters[pattern][47 + part], select) << pattern;
    }
    // Pattern 64 was not imported, so its parameter set keeps the mark.
    EXPECT_EQ(engine->PatternParameters[64][47], kMarkedSelectValue);

    // The parts end on the 909, the last machine imported, and the host must be told so.
    for (int part = 0; part < kNumParts; ++part)
    {
        EXPECT_EQ(result->machineTypes[static_cast<std::size_t>(part)], Machine909);
        EXPECT_EQ(engine->Parameters[47 + part].target, 0.0625f);
    }
    // The 909 chunk names pattern 0xE5: 32 + its low five bits.
    EXPECT_EQ(engine->CurrentPattern, 37);
    EXPECT_EQ(engine->QueuedPattern, 37);
    // Setting the machines recorded no automation.
    EXPECT_EQ(engine->Automation.count, 0);
    // Other parameters are left alone.
    EXPECT_EQ(engine->PatternParameters[0][46], kMarkedSelectValue);
    EXPECT_EQ(engine->Parameters[58].target, kMarkedSelectValue);
}

TEST(RebirthImport, StepBytesGoToTheMachinesLanes)
{
    const struct
    {
        const char* machine;
        bool is909;
        std::vector<int> lanes;
    } cases[] = { { "808", false, k808Lanes }, { "909", true, k909Lanes } };

    for (const auto& c : cases)
    {
        for (int byte = 0; byte < 12; ++byte)
        {
            // Each step byte is tried alone, with every other byte zero, so the single non-zero
            // lane shows where that byte went.
            MachineChunk machine =
                c.is909 ? BusyMachine(k909Bytes, k909FirstBlock, 0) : BusyMachine(k808Bytes, k808FirstBlock, 0);
            std::fill(machine.bytes.begin() + 2, machine.bytes.end(), 0); // all blocks empty
            // Block 21, step 13: the last block positions and steps are reached too.
            machine.StepCount(21) = 16;
            machine.StepByte(21, 13, byte) = 2;
            const Bytes song = Container("RB40", { Chunk(c.is909 ? "909 " : "808 ", machine.bytes) });
            const auto engine = EngineAfterImport(song);

            std::vector<int> expected(kNumEditLanes, 0);
            expected[static_cast<std::size_t>(c.lanes[static_cast<std::size_t>(byte)])] = 2;
            // 808 blocks land on their own numbers and 909 blocks land 32 higher, so block 21 is
            // pattern 21 or pattern 53.
            const int pattern = (c.is909 ? 32 : 0) + 21;
            EXPECT_EQ(EditLanes(engine->PatternStore[pattern].steps[13]), expected)
                << c.machine << " step byte " << byte;
        }
    }
}

TEST(RebirthImport, StepValueThreeSurvivesOn808AndBecomesFlamOn909)
{
    MachineChunk m808 = Busy808();
    MachineChunk m909 = Busy909();
    m808.StepByte(4, 2, 0) = 3; // accent
    m808.StepByte(4, 2, 1) = 3; // BD
    m808.StepByte(4, 2, 2) = 7; // SD: value 3 with flam
    m909.StepByte(4, 2, 0) = 3;
    m909.StepByte(4, 2, 1) = 3;
    m909.StepByte(4, 2, 2) = 7;
    const auto engine = EngineAfterImport(Song(m808, m909));

    // On the 808, every step value arrives unchanged.
    const StepRecord& step808 = engine->PatternStore[4].steps[2];
    EXPECT_EQ(step808.lanes[0], 3);
    EXPECT_EQ(step808.lanes[1 + PartBD], 3);
    EXPECT_EQ(step808.lanes[1 + PartSD], 7);
    const StepRecord& step909 = engine->PatternStore[36].steps[2];
    EXPECT_EQ(step909.lanes[0], 3); // the accent is copied as it is
    // On the 909 a plain 3 arrives as 5, while 7, which already carries the flam, stays 7.
    EXPECT_EQ(step909.lanes[1 + PartBD], 5);
    EXPECT_EQ(step909.lanes[1 + PartSD], 7);
}

TEST(RebirthImport, StepCountSetsTheLengthAndTheStepsCopied)
{
    const struct
    {
        // count is the step count byte, length the expected record length and copied the number of
        // steps written. A count of 0 gives length 1 with no steps copied, and counts past 32 give
        // 32.
        int count, length, copied;
    } cases[] = { { 0, 1, 0 },    { 1, 1, 1 },    { 16, 16, 16 }, { 17, 17, 17 },
                  { 32, 32, 32 }, { 33, 32, 32 }, { 255, 32, 32 } };

    for (const auto& c : cases)
    {
        MachineChunk m808 = Busy808();
        m808.StepCount(9) = static_cast<uint8_t>(c.count);
        // The shuffle is set in every case to show that the step count does not disturb it.
        m808.Shuffle(9) = 100;
        const auto engine = EngineAfterImport(Song(m808, Busy909()));
        const PatternRecord& record = engine->PatternStore[9];
        EXPECT_EQ(record.length, c.length) << c.count;
        EXPECT_EQ(record.shuffle, 100) << c.count;
        for (int step = 0; step < kMaxSteps; ++step)
        {
            // Step bytes start two bytes into a block, kStep bytes per step, so steps 16 onward of
            // block 9 read the first bytes of block 10. Only the low three bits of each byte are
            // kept, hence the & 7.
            std::vector<int> expected(kNumEditLanes);
            for (int lane = 0; lane < kNumEditLanes; ++lane)
            {
                // Steps from copied on keep their marks, and copied steps get 0 in the filter
                // lane; the remaining lanes of steps below 16 come from the busy fill.
                if (step >= c.copied)
                    expected[static_cast<std::size_t>(lane)] = MarkedLane(9, step, lane); // kept
                else if (lane == kFilterLane)
                    expected[static_cast<std::size_t>(lane)] = 0;
                else if (step < 16)
                    expected[static_cast<std::size_t>(lane)] = (9 + step + lane) % 3;
                else // steps 17 onwards: the bytes after the block, which begin block 10
                    expected[static_cast<std::size_t>(lane)] =
                        m808.bytes[k808FirstBlock + kBlock * 9 + 2 + kStep * static_cast<std::size_t>(step)
                                   + static_cast<std::size_t>(lane)]
                        & 7;
            }
            EXPECT_EQ(EditLanes(record.steps[step]), expected) << "count " << c.count << " step " << step;
        }
    }
}

TEST(RebirthImport, ShuffleBytesAboveTheRecordsRangeBecomeItsTop)
{
    // The record holds shuffle amounts 0..127; a larger byte is the nearest amount it can hold.
    const struct
    {
        int byte, shuffle;
    } cases[] = { { 0, 0 }, { 100, 100 }, { 127, 127 }, { 128, 127 }, { 200, 127 }, { 255, 127 } };
    for (const auto& c : cases)
    {
        MachineChunk m808 = Busy808();
        MachineChunk m909 = Busy909();
        m808.Shuffle(4) = static_cast<uint8_t>(c.byte);
        m909.Shuffle(7) = static_cast<uint8_t>(c.byte);
        const auto engine = EngineAfterImport(Song(m808, m909));
        EXPECT_EQ(engine->PatternStore[4].shuffle, c.shuffle) << c.byte;
        // The 909's block 7 is pattern 39.
        EXPECT_EQ(engine->PatternStore[32 + 7].shuffle, c.shuffle) << c.byte;
    }
}

TEST(RebirthImport, StepsPastTheChunkReadZero)
{
    // Block 31 with 32 steps: its steps 16..31 lie past the end of the 808 chunk, which the 909
    // chunk follows in the file.
    MachineChunk m808 = Busy808();
    // With 32 steps, block 31 reaches past the end of the chunk. The 909 chunk is filled with 1s,
    // so any read into it would show in the lanes.
    m808.StepCount(31) = 32;
    MachineChunk m909 = Busy909();
    std::fill(m909.bytes.begin(), m909.bytes.end(), 1);
    const auto engine = EngineAfterImport(Song(m808, m909));
    for (int step = 16; step < 32; ++step)
        EXPECT_EQ(EditLanes(engine->PatternStore[31].steps[step]), std::vector<int>(kNumEditLanes, 0)) << step;

    // A chunk far shorter than a whole one: block 0 is cut after the first step's bytes.
    Bytes shortChunk(k808FirstBlock + 2 + kStep, 1);
    shortChunk[k808FirstBlock + 1] = 16;
    const auto shortEngine =
        EngineAfterImport(Container("RB40", { Chunk("808 ", shortChunk), Chunk("909 ", m909.bytes) }));
    const PatternRecord& first = shortEngine->PatternStore[0];
    EXPECT_EQ(first.length, 16);
    // Step 0 reads twelve 1s and 0 in the lane no byte maps to; step 1 lies past the end and reads
    // zeros.
    EXPECT_EQ(EditLanes(first.steps[0]), std::vector<int>({ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 }));
    EXPECT_EQ(EditLanes(first.steps[1]), std::vector<int>(kNumEditLanes, 0));
    EXPECT_EQ(shortEngine->PatternStore[1].length, 1); // blocks wholly past the end: count 0
}

TEST(RebirthImport, OneMachineAloneImportsOnlyItsPatterns)
{
    {
        auto engine = MakeMarkedEngine();
        const auto before = std::make_unique<ImportState>(*engine);
        bool ok = false;
        const auto result = Import(Container("RB40", { Chunk("808 ", Busy808(200).bytes) }), &ok);
        ASSERT_TRUE(ok);
        ApplyPatternImport(*result, *engine);
        EXPECT_EQ(engine->CurrentPattern, 127); // the number named, at most 127
        EXPECT_EQ(engine->QueuedPattern, 127);
        for (int part = 0; part < kNumParts; ++part)
            EXPECT_EQ(engine->Parameters[47 + part].target, 0.0f);
        EXPECT_EQ(result->machineTypes[PartCH], Machine808);
        for (int pattern = 32; pattern < kNumPatterns; ++pattern)
            EXPECT_TRUE(SameRecord(engine->PatternStore[pattern], before->patterns[static_cast<std::size_t>(pattern)]));
        EXPECT_EQ(engine->PatternParameters[32][47], kMarkedSelectValue);
    }
    {
        auto engine = MakeMarkedEngine();
        const auto before = std::make_unique<ImportState>(*engine);
        bool ok = false;
        const auto result = Import(Container("RB40", { Chunk("909 ", Busy909(3).bytes) }), &ok);
        ASSERT_TRUE(ok);
        ApplyPatternImport(*result, *engine);
        // Busy909(3) names pattern 3, which is pattern 35 among the 909's patterns.
        EXPECT_EQ(engine->CurrentPattern, 35);
        for (int pattern = 0; pattern < 32; ++pattern)
            EXPECT_TRUE(SameRecord(engine->PatternStore[pattern], before->patterns[static_cast<std::size_t>(pattern)]));
        EXPECT_EQ(engine->PatternParameters[31][47], kMarkedSelectValue);
        EXPECT_EQ(engine->PatternParameters[32][57], 0.0625f);
    }
}

TEST(RebirthImport, ChunkLayoutsThatReadTheSame)
{
    const MachineChunk m808 = Busy808();
    const MachineChunk m909 = Busy909();
    // Every layout below must leave the engine exactly as this plain two-chunk song does.
    auto reference = EngineAfterImport(Song(m808, m909));

    // stale808 differs from m808 in every block, so the two-808 case shows that the later chunk is
    // the one used.
    MachineChunk stale808 = Busy808(1);
    std::fill(stale808.bytes.begin() + 2, stale808.bytes.end(), 2);
    Bytes trailing = Song(m808, m909);
    // Three bytes cannot hold a chunk header, so they must be ignored rather than fail the read.
    Append(trailing, { 0, 0, 0 });

    const std::vector<std::pair<std::string, Bytes>> cases = {
        { "chunks without a container",
          [&] {
              Bytes song = Chunk("808 ", m808.bytes);
              Append(song, Chunk("909 ", m909.bytes));
              return song;
          }() },
        { "machines in a nested container",
          Container("RB40", { Chunk("HEAD", Bytes(6, 1)),
                              Container("SUB ", { Chunk("808 ", m808.bytes), Chunk("909 ", m909.bytes) }) }) },
        { "odd-sized chunks before each machine",
          Container("RB40", { Chunk("ODD ", Bytes(5, 0xF0)), Chunk("808 ", m808.bytes), Chunk("303 ", Bytes(1, 9)),
                              Chunk("909 ", m909.bytes) }) },
        { "an earlier 808 chunk is replaced by the last",
          Container("RB40", { Chunk("808 ", stale808.bytes), Chunk("808 ", m808.bytes), Chunk("909 ", m909.bytes) }) },
        { "trailing bytes too few for a chunk", trailing },
        { "machines in containers nested 8 deep",
          [&] {
              Bytes machines = Chunk("808 ", m808.bytes);
              Append(machines, Chunk("909 ", m909.bytes));
              // Nesting 8 deep is accepted here; the bad-song test below rejects nesting 9 deep.
              return Nested(machines, 8);
          }() },
        { "an empty container and an empty chunk",
          Container("RB40", { Container("NONE", {}), Chunk("EMPT", {}), Chunk("808 ", m808.bytes),
                              Chunk("909 ", m909.bytes) }) },
    };
    for (const auto& [name, song] : cases)
    {
        auto engine = MakeMarkedEngine();
        bool ok = false;
        ApplyPatternImport(*Import(song, &ok), *engine);
        EXPECT_TRUE(ok) << name;
        EXPECT_TRUE(ImportState(*engine) == ImportState(*reference)) << name;
    }

    // ReadRebirthChunks counts every chunk of each kind, including an 808 chunk that a later one
    // replaces.
    RebirthChunks chunks;
    const Bytes twice =
        Container("RB40", { Chunk("808 ", stale808.bytes), Chunk("303 ", {}), Chunk("808 ", m808.bytes) });
    ASSERT_TRUE(ReadRebirthChunks(twice.data(), twice.size(), chunks));
    EXPECT_EQ(chunks.count808, 2);
    EXPECT_EQ(chunks.count303, 1);
    EXPECT_EQ(chunks.count909, 0);
}

TEST(RebirthImport, BadSongsImportNothingAndChangeNothing)
{
    const Bytes good = Song(Busy808(), Busy909());
    // cut returns the first size bytes of a good song.
    auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };

    // The chunk states a size of 7000 bytes while fewer follow.
    Bytes oversizedChunk = Container("RB40", { Chunk("808 ", Busy808().bytes, 7000) });
    // A size that, added to the position in 32-bit arithmetic, leads back to the chunk itself.
    Bytes selfReferencing = Chunk("808 ", Busy808().bytes);
    Append(selfReferencing, Chunk("JUNK", {}, 0xFFFFFFF8));
    // The container states 0xFFFFFFFF bytes but holds only 64.
    Bytes hugeContainer = Chunk("CAT ", Bytes(64, 0), 0xFFFFFFFF);

    std::vector<std::pair<std::string, Bytes>> cases = {
        { "empty file", {} },
        { "text", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g' } },
        { "no 808 or 909 chunk", Container("RB40", { Chunk("HEAD", Bytes(6, 1)), Chunk("303 ", Bytes(1097, 3)) }) },
        { "cut inside the container header", cut(10) },
        { "cut inside the 808 chunk", cut(good.size() / 2) },
        { "cut by one byte", cut(good.size() - 1) },
        { "chunk size past the end of the file", oversizedChunk },
        { "size that wraps onto the chunk itself", selfReferencing },
        { "container claiming 4 GB", hugeContainer },
        { "containers nested 9 deep", Nested(Chunk("808 ", Busy808().bytes), 9) },
    };
    // The fixed seed makes the random cases the same on every run; their sizes run from 1 to 14000
    // bytes.
    std::mt19937 random(808);
    for (int i = 0; i < 8; ++i)
    {
        Bytes noise(1 + random() % 14000);
        for (auto& byte : noise)
            byte = static_cast<uint8_t>(random());
        cases.emplace_back("random bytes " + std::to_string(i), noise);
    }

    for (const auto& [name, song] : cases)
    {
        auto engine = MakeMarkedEngine();
        const auto before = std::make_unique<ImportState>(*engine);
        // ok starts true, so a passing check shows that the import wrote false.
        bool ok = true;
        const auto result = Import(song, &ok);
        EXPECT_FALSE(ok) << name;
        // A failed read must leave the import empty, so applying it leaves the engine as it was.
        EXPECT_TRUE(result->IsEmpty()) << name;
        ApplyPatternImport(*result, *engine);
        EXPECT_TRUE(ImportState(*engine) == *before) << name;
    }
}

TEST(RebirthImport, ReadsFilesUpToTheSizeLimit)
{
    TempFolder folder;
    const Bytes song = Song(Busy808(), Busy909());
    const std::string songText(song.begin(), song.end());

    auto result = std::make_unique<PatternImport>();
    EXPECT_TRUE(ImportRebirthFile(folder.Write("song.rbs", songText), *result));
    // 32 patterns per machine.
    EXPECT_EQ(result->ChangedPatternCount(), 64);

    EXPECT_FALSE(ImportRebirthFile(folder.Path() + "/missing.rbs", *result));
    // The failed read empties the import, which still held 64 patterns from the call before.
    EXPECT_TRUE(result->IsEmpty());

    // A valid song followed by a chunk that takes it past the limit.
    const std::size_t junkBytes = kMaxRebirthFileBytes + 1 - song.size() - 8;
    Bytes oversized = song;
    Append(oversized, Chunk("JUNK", Bytes(junkBytes, 0)));
    ASSERT_GT(oversized.size(), kMaxRebirthFileBytes);
    EXPECT_FALSE(
        ImportRebirthFile(folder.Write("oversized.rbs", std::string(oversized.begin(), oversized.end())), *result));
    // A song whose leading chunks are valid still fails as a whole when the file is over the
    // limit, and the import is emptied again.
    EXPECT_TRUE(result->IsEmpty());
}
