/*
 * Checks the SysEx pattern importer against dumps built from known memory images. Each test
 * unpacks a dump into a 4096-byte image, or imports it into a PatternImport and applies that to an
 * engine from MakeMarkedEngine. It then compares pattern records, lanes and header fields with the
 * bytes they came from. Other tests move messages around in the stream, append or cut data, feed
 * random noise, and read dumps from files near the size limit. A failed import must return false,
 * leave the result empty and change nothing when it is applied.
 */
#include "files/SysExImport.h"

#include "tests/files/ImportTestEngine.h"
#include "tests/files/SysExDumpBuilder.h"
#include "tests/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vantrix;
using vantrix::testing::EditLanes;
using vantrix::testing::ImportState;
using vantrix::testing::MakeMarkedEngine;
using vantrix::testing::MarkedLane;
using vantrix::testing::SameRecord;
using vantrix::testing::TempFolder;
using namespace vantrix::testing::sysex;

namespace
{

// Appends what to the end of to, so further messages or bytes can follow a built dump.
void AppendDump(Bytes& to, const Bytes& what)
{
    to.insert(to.end(), what.begin(), what.end());
}

// Imports into a fresh PatternImport on each call, so no result is shared between calls. The
// success flag is stored only when ok is given, and the result is returned even after a failed
// import so callers can check that it stayed empty.
std::unique_ptr<PatternImport> ImportDump(const Bytes& dump, bool* ok = nullptr)
{
    auto result = std::make_unique<PatternImport>();
    const bool imported = ImportSysexDump(dump.data(), dump.size(), *result);
    if (ok != nullptr)
        *ok = imported;
    return result;
}

/** The engine after importing a whole standard dump of `memory`. */
std::unique_ptr<Synth808> EngineAfterDumpImport(const Memory& memory)
{
    auto engine = MakeMarkedEngine();
    bool ok = false;
    const auto result = ImportDump(Dump(memory, Layout::Standard), &ok);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed import is reported and the engine is still returned.
    EXPECT_TRUE(ok);
    ApplyPatternImport(*result, *engine);
    return engine;
}

} // namespace

TEST(SysExImport, StandardDumpFillsPatternsZeroTo47)
{
    const Memory memory = BusyMemory();
    const Bytes dump = Dump(memory, Layout::Standard);
    // The builder's standard layout must give exactly the size the importer names for a standard
    // dump.
    ASSERT_EQ(dump.size(), kStandardSysexDumpBytes);

    SysexImage image;
    // Unpacking alone must fill all 4096 bytes of the image and reproduce the memory byte for
    // byte, before any pattern is built from it.
    ASSERT_TRUE(UnpackSysexDump(dump.data(), dump.size(), image));
    EXPECT_EQ(image.fillCount, 4096);
    EXPECT_EQ(std::memcmp(image.bytes, memory.data(), memory.size()), 0);

    auto engine = MakeMarkedEngine();
    // The engine's state is saved before the import so every kept field can be compared with its
    // old value.
    const auto before = std::make_unique<ImportState>(*engine);
    bool ok = false;
    const auto result = ImportDump(dump, &ok);
    ASSERT_TRUE(ok);
    // 48 patterns are three banks of 16: pattern number is 16 × bank + pattern for banks 0 to 2,
    // so 47 is the last one the memory fills.
    EXPECT_EQ(result->ChangedPatternCount(), 48);
    ApplyPatternImport(*result, *engine);

    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        const PatternRecord& record = engine->PatternStore[pattern];
        const PatternRecord& old = before->patterns[static_cast<std::size_t>(pattern)];
        // Patterns 48 and up lie outside the memory and must come through whole.
        if (pattern >= 48)
        {
            EXPECT_TRUE(SameRecord(record, old)) << "pattern " << pattern;
            continue;
        }
        // Kept: header bytes 3 to 5, lane 13, steps 16 to 31.
        EXPECT_EQ(record.shuffleEnabled, old.shuffleEnabled);
        EXPECT_EQ(record.flam, old.flam);
        EXPECT_EQ(record.spare, old.spare);
        // Lane 13 keeps its old value on every step, steps 16 to 31 keep the whole step record,
        // and steps 0 to 15 have the filter lane cleared.
        for (int step = 0; step < kMaxSteps; ++step)
        {
            EXPECT_EQ(record.steps[step].lanes[13], old.steps[step].lanes[13]);
            if (step >= 16)
                EXPECT_EQ(std::memcmp(&record.steps[step], &old.steps[step], sizeof(StepRecord)), 0)
                    << "pattern " << pattern << " step " << step;
            else
                EXPECT_EQ(record.steps[step].lanes[kFilterLane], 0);
        }
    }
    // The import changes patterns only: no machine, selection or parameter, no automation.
    EXPECT_EQ(before->storedParameters, ImportState(*engine).storedParameters);
    EXPECT_EQ(before->liveTargets, ImportState(*engine).liveTargets);
    EXPECT_EQ(engine->CurrentPattern, before->currentPattern);
    EXPECT_EQ(engine->Automation.count, 0);
}

// Each case sets one step in every area of one pattern and checks that the importer finds it
// there. Worked through for bank 1, pattern 5, step 7: X = 1024 + 80 + 7 = 1111, Y = 1111 + 256 =
// 1367, Z = 3072 + 256 + 80 + 7 = 3415, and the header is at 3968 + 40 + 2 = 4010.
TEST(SysExImport, EveryAreaIsReadAtItsOffset)
{
    // Offsets worked out by hand from the memory layout: X at 1024 b + 16 j + s, Y 256 further,
    // Z at 3072 + 256 b + 16 j + s, header at 3968 + 8 j + 2 b and shuffle one after it.
    const struct
    {
        int bank, pattern, step;
        int x, y, z, header;
    } cases[] = {
        { 0, 0, 0, 0, 256, 3072, 3968 },
        { 1, 5, 7, 1111, 1367, 3415, 4010 },
        { 2, 15, 15, 2303, 2559, 3839, 4092 },
        { 2, 0, 9, 2057, 2313, 3593, 3972 },
    };
    for (const auto& c : cases)
    {
        Memory memory = EmptyMemory();
        memory[static_cast<std::size_t>(c.x)] = 0x01;          // BD, lower bit: strong
        memory[static_cast<std::size_t>(c.y)] = 0x80;          // CY
        memory[static_cast<std::size_t>(c.z)] = 0x01;          // accent
        memory[static_cast<std::size_t>(c.header)] = 0x0A;     // length 11
        memory[static_cast<std::size_t>(c.header + 1)] = 0x09; // shuffle 9
        const auto engine = EngineAfterDumpImport(memory);

        // Patterns are numbered 16 per bank, so bank 1, pattern 5 is pattern 21.
        const int number = 16 * c.bank + c.pattern;
        const PatternRecord& record = engine->PatternStore[number];
        EXPECT_EQ(record.length, 11) << "pattern " << number;
        EXPECT_EQ(record.shuffle, 9) << "pattern " << number;
        for (int step = 0; step < 16; ++step)
        {
            std::vector<int> expected(kNumEditLanes, 0);
            // Lane 0 is the accent and lane 1 + part is that part's lane. So only the chosen step
            // carries accent 1, BD 2 and CY 1, and every other step of the pattern must read all
            // zeros.
            if (step == c.step)
            {
                expected[0] = 1;
                expected[1 + PartBD] = 2;
                expected[1 + PartCY] = 1;
            }
            EXPECT_EQ(EditLanes(record.steps[step]), expected) << "pattern " << number << " step " << step;
        }
        // Every other pattern of the memory read zeros: length 1, no step set.
        const PatternRecord& other = engine->PatternStore[(number + 1) % 48];
        // (number + 1) % 48 stays among the memory's 48 patterns. No case writes that pattern, so
        // its zero header must give length 1 and shuffle 0.
        EXPECT_EQ(other.length, 1);
        EXPECT_EQ(other.shuffle, 0);
    }
}

// From the cases: each two-bit field of X, from bits 0–1 for BD up to bits 6–7 for MT, gives 2 for
// the lower bit, 1 for the upper bit and 5 for both. 0xE4 splits into 00, 01, 10, 11 from BD up,
// giving BD 0, SD 2, LT 1, MT 5. In Y, bits 0–1 are HT in the same way, bits 2, 3, 6 and 7 switch
// RS, CP, CB and CY, and bits 4 and 5 choose between the CH and OH lanes. Only bit 0 of Z is the
// accent.
TEST(SysExImport, StepBytesBecomeLaneValues)
{
    struct StepCase
    {
        const char* name;
        uint8_t x, y, z;
        // AC  BD SD LT MT HT RS CP CB CY OH CH PCF
        std::vector<int> lanes;
    };
    const StepCase cases[] = {
        // 0xE4 is, from bit 7 down, 1 1 1 0 0 1 0 0.
        { "four-lane example", 0xE4, 0x00, 0x00, { 0, 0, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "four lanes the other way", 0x1B, 0x00, 0x00, { 0, 5, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "HT lower bit", 0x00, 0x01, 0x00, { 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0 } },
        { "HT upper bit", 0x00, 0x02, 0x00, { 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
        { "HT both bits", 0x00, 0x03, 0x00, { 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 } },
        { "RS, CP, CB, CY", 0x00, 0xCC, 0x00, { 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0 } },
        { "hat bit 4: closed, strong", 0x00, 0x10, 0x00, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0 } },
        { "hat bit 5: closed, on", 0x00, 0x20, 0x00, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 } },
        { "hat bits 4 and 5: open", 0x00, 0x30, 0x00, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0 } },
        { "accent", 0x00, 0x00, 0x01, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "accent byte without bit 0", 0x00, 0x00, 0xFE, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "everything", 0xFF, 0xFF, 0xFF, { 1, 5, 5, 5, 5, 5, 1, 1, 1, 1, 1, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        Memory memory = EmptyMemory();
        // Bank 1, pattern 2, step 3.
        memory[1024 + 32 + 3] = c.x;
        memory[1280 + 32 + 3] = c.y;
        memory[3328 + 32 + 3] = c.z;
        const auto engine = EngineAfterDumpImport(memory);
        const StepRecord& step = engine->PatternStore[18].steps[3];
        EXPECT_EQ(EditLanes(step), c.lanes) << c.name;
        // Lane 13 is not an edit lane and must keep the value MakeMarkedEngine gave it, whatever
        // the step bytes hold.
        EXPECT_EQ(step.lanes[13], MarkedLane(18, 3, 13)) << c.name;
    }
}

// From the cases: the header's low four bits are the last step, so length is that plus one (0x1F
// gives 16, 0xC5 gives 6). Bits 4 and 5 are a scale code mapped to prescale 2, 3, 0, 1 for codes 0
// to 3. The shuffle byte's low four bits give the amount (0xF7 gives 7). Shuffle enabled and flam
// are not in the dump, so they keep kMarkedShuffleEnabled and kMarkedFlam.
TEST(SysExImport, HeaderGivesLengthPrescaleAndShuffle)
{
    const struct
    {
        uint8_t header, shuffle;
        int length, prescale, shuffleAmount;
    } cases[] = {
        { 0x1F, 0x00, 16, 3, 0 }, // the header example: last step 15, scale code 1
        { 0x00, 0x0F, 1, 2, 15 }, // scale code 0
        { 0x2F, 0x05, 16, 0, 5 }, // scale code 2
        { 0x37, 0xF7, 8, 1, 7 },  // scale code 3; the shuffle's upper bits are not part of it
        { 0xC5, 0x00, 6, 2, 0 },  // bits 6 and 7 belong to neither field
    };
    for (const auto& c : cases)
    {
        Memory memory = EmptyMemory();
        // Bank 2, pattern 4 puts the header at 3968 + 32 + 4 = 4004 and the shuffle byte at 4005;
        // the record is pattern 32 + 4 = 36.
        memory[3968 + 8 * 4 + 2 * 2] = c.header; // bank 2, pattern 4
        memory[3969 + 8 * 4 + 2 * 2] = c.shuffle;
        auto engine = EngineAfterDumpImport(memory);
        const PatternRecord& record = engine->PatternStore[36];
        EXPECT_EQ(record.length, c.length) << int(c.header);
        EXPECT_EQ(record.prescale, c.prescale) << int(c.header);
        EXPECT_EQ(record.shuffle, c.shuffleAmount) << int(c.header);
        EXPECT_EQ(record.shuffleEnabled, vantrix::testing::kMarkedShuffleEnabled);
        EXPECT_EQ(record.flam, vantrix::testing::kMarkedFlam);
    }
}

// The same memory, dumped in each other message layout, must give the same 4096-byte image and
// leave the engine exactly as the standard layout does.
TEST(SysExImport, MessagesAreReadWhereverTheyStart)
{
    const Memory memory = BusyMemory();
    auto reference = MakeMarkedEngine();
    ApplyPatternImport(*ImportDump(Dump(memory, Layout::Standard)), *reference);

    const struct
    {
        const char* name;
        Layout layout;
    } cases[] = {
        { "data messages back to back", Layout::BackToBack },
        { "each data message right after a short message", Layout::ShortFirst },
        { "back to back, then after short messages", Layout::Mixed },
        { "filler bytes and an unknown Roland message between", Layout::WithStrangers },
    };
    for (const auto& c : cases)
    {
        const Bytes dump = Dump(memory, c.layout);
        SysexImage image;
        ASSERT_TRUE(UnpackSysexDump(dump.data(), dump.size(), image)) << c.name;
        EXPECT_EQ(image.fillCount, 4096) << c.name;
        EXPECT_EQ(std::memcmp(image.bytes, memory.data(), memory.size()), 0) << c.name;

        auto engine = MakeMarkedEngine();
        bool ok = false;
        ApplyPatternImport(*ImportDump(dump, &ok), *engine);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_TRUE(ImportState(*engine) == ImportState(*reference)) << c.name;
    }
}

// An extra data message after a full dump must neither raise fillCount above 4096 nor overwrite
// the image with its 0x5F bytes.
TEST(SysExImport, DataBeyondTheMemoryIsDropped)
{
    const Memory memory = BusyMemory();
    Bytes dump = Dump(memory, Layout::Standard);
    Memory other(4096, 0x5F);
    AppendDump(dump, DataMessage(other, 0)); // a 17th message

    SysexImage image;
    ASSERT_TRUE(UnpackSysexDump(dump.data(), dump.size(), image));
    EXPECT_EQ(image.fillCount, 4096);
    EXPECT_EQ(std::memcmp(image.bytes, memory.data(), memory.size()), 0);
}

// Every case, from empty input to cut dumps, a foreign first message and random noise, must return
// false and give an empty result. Applying that empty result must leave the engine as it was.
TEST(SysExImport, BadDumpsImportNothingAndChangeNothing)
{
    const Memory memory = BusyMemory();
    const Bytes good = Dump(memory, Layout::Standard);
    // Keeps the first size bytes of the good dump; cuts at multiples of 523 fall between whole
    // data messages, as the case names below show.
    auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };

    Bytes noClosingByte = good;
    // Overwrites the byte at 5 × 523 + 518, inside the sixth message, with 0x00; the case below
    // names this the message without its closing F7.
    noClosingByte[523 * 5 + 518] = 0x00;
    // A well-formed message of another maker at the start makes the whole file refused, even
    // though a full good dump follows it.
    Bytes foreignMessageFirst = { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }; // a universal message
    AppendDump(foreignMessageFirst, good);
    // Fifteen whole messages followed by a lone F0 with nothing after it.
    Bytes loneStartAtEnd = cut(523 * 15);
    loneStartAtEnd.push_back(0xF0);

    std::vector<std::pair<std::string, Bytes>> cases = {
        { "empty file", {} },
        { "text", Bytes { 'n', 'o', 't', ' ', 's', 'y', 's', 'e', 'x' } },
        { "short messages only", Dump(memory, Layout::Standard, 0) },
        { "data message without its closing F7", noClosingByte },
        { "a message of another maker", foreignMessageFirst },
        { "F0 as the last byte of a dump cut short", loneStartAtEnd },
        { "cut one byte short", cut(good.size() - 5) }, // the last data message loses its F7
        { "cut inside a data message", cut(523 * 7 + 300) },
        { "cut between messages: 8 of 16", cut(523 * 8) },
        { "cut between messages: 15 of 16", cut(523 * 15) },
        { "one data message", cut(523) },
    };
    // A fixed seed makes the eight noise inputs, each 1 to 12000 bytes long, the same on every
    // run.
    std::mt19937 random(909);
    for (int i = 0; i < 8; ++i)
    {
        Bytes noise(1 + random() % 12000);
        for (auto& byte : noise)
            byte = static_cast<uint8_t>(random());
        cases.emplace_back("random bytes " + std::to_string(i), noise);
    }

    for (const auto& [name, dump] : cases)
    {
        auto engine = MakeMarkedEngine();
        const auto before = std::make_unique<ImportState>(*engine);
        // ok starts true, so the check below proves that ImportDump set it to false.
        bool ok = true;
        const auto result = ImportDump(dump, &ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_TRUE(result->IsEmpty()) << name;
        // Applying the empty result must change nothing compared with the snapshot taken before.
        ApplyPatternImport(*result, *engine);
        EXPECT_TRUE(ImportState(*engine) == *before) << name;
    }
}

// Once a complete dump has been read, whatever follows it (a stray F0, a second dump cut short, a
// foreign message) must neither fail the import nor change its 48 patterns.
TEST(SysExImport, AWholeDumpIsNotUndoneByWhatFollowsIt)
{
    const Memory memory = BusyMemory();
    const Bytes good = Dump(memory, Layout::Standard);
    auto reference = MakeMarkedEngine();
    ApplyPatternImport(*ImportDump(good), *reference);

    Bytes strayStart = good;
    strayStart.push_back(0xF0);
    Bytes secondDumpCutShort = good;
    AppendDump(secondDumpCutShort, Bytes(good.begin(), good.begin() + 700));
    Bytes foreignMessageAfter = good;
    AppendDump(foreignMessageAfter, { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 });
    // The byte right after the first data message starts no Roland message: it is stepped over.
    Bytes otherMakerAfterData = good;
    otherMakerAfterData[520] = 0x42;

    const std::pair<const char*, Bytes> cases[] = {
        { "one stray F0 after the dump", strayStart },
        { "a second dump cut short", secondDumpCutShort },
        { "a message of another maker after the dump", foreignMessageAfter },
        { "F0 42 right after the first data message", otherMakerAfterData },
    };
    for (const auto& [name, dump] : cases)
    {
        auto engine = MakeMarkedEngine();
        bool ok = false;
        const auto result = ImportDump(dump, &ok);
        EXPECT_TRUE(ok) << name;
        EXPECT_EQ(result->ChangedPatternCount(), 48) << name;
        ApplyPatternImport(*result, *engine);
        EXPECT_TRUE(ImportState(*engine) == ImportState(*reference)) << name;
    }
}

TEST(SysExImport, NothingIsLeftOverFromAnEarlierImport)
{
    const Memory memory = BusyMemory();
    const Bytes whole = Dump(memory, Layout::Standard);
    const Bytes fifteen = Dump(memory, Layout::Standard, 15);

    bool ok = false;
    // Each call builds a fresh PatternImport, so the first dump's 16th message could reach the
    // second import only through state the importer keeps itself.
    ImportDump(whole, &ok);
    ASSERT_TRUE(ok);
    // The missing 16th message must not be taken from the import before.
    ImportDump(fifteen, &ok);
    EXPECT_FALSE(ok);
}

// Reading a file runs the same import on its contents; files longer than kMaxSysexFileBytes are
// refused.
TEST(SysExImport, ReadsFilesUpToTheSizeLimit)
{
    TempFolder folder;
    const Bytes dump = Dump(BusyMemory(), Layout::Standard);
    const std::string dumpText(dump.begin(), dump.end());

    auto result = std::make_unique<PatternImport>();
    EXPECT_TRUE(ImportSysexFile(folder.Write("dump.syx", dumpText), *result));
    EXPECT_EQ(result->ChangedPatternCount(), 48);

    // Trailing bytes after the dump are scanned too; plain filler does not hurt.
    EXPECT_TRUE(ImportSysexFile(folder.Write("padded.syx", dumpText + std::string(5000, '\0')), *result));

    // The result still holds 48 patterns from the earlier reads, so IsEmpty after a missing file
    // shows that a failed read clears it.
    EXPECT_FALSE(ImportSysexFile(folder.Path() + "/missing.syx", *result));
    EXPECT_TRUE(result->IsEmpty());

    // Pads with zeros to kMaxSysexFileBytes + 1 bytes, one over the limit; that file is refused
    // even though the dump inside is whole, while the file at exactly the limit is read.
    const std::string oversized = dumpText + std::string(kMaxSysexFileBytes + 1 - dumpText.size(), '\0');
    EXPECT_FALSE(ImportSysexFile(folder.Write("oversized.syx", oversized), *result));
    EXPECT_TRUE(result->IsEmpty());

    const std::string atLimit = dumpText + std::string(kMaxSysexFileBytes - dumpText.size(), '\0');
    EXPECT_TRUE(ImportSysexFile(folder.Write("at-limit.syx", atLimit), *result));
}
