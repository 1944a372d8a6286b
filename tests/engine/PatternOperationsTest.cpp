/*
 * Tests the pattern-editing functions that work in place on a PatternRecord. These cover
 * initialisation, step and lane rotation, repeating, clearing, copy and paste through the global
 * PatternClipboard, seeded randomisation, sanitising and the range-clamping accessors. Most checks
 * build a record whose lane bytes follow a known formula, apply an edit, and compare the whole
 * record byte by byte against an expected copy, with Differences naming each mismatching header
 * byte or step and lane. PatternClipboard is process-wide and is changed by the copy test, so a
 * gtest environment snapshots it before any test runs.
 */
#include "engine/PatternOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{

/** The pattern clipboard as the process starts, taken before any test runs (other tests copy
    patterns into it). */
PatternRecord initialPatternClipboard {};

// gtest calls SetUp once before the first test, after static initialisation has filled
// PatternClipboard, so the snapshot sees the clipboard as the process started.
class ClipboardSnapshot : public ::testing::Environment
{
public:
    void SetUp() override { initialPatternClipboard = PatternClipboard; }
};

// Registering during static initialisation makes the environment active without any code in main;
// gtest takes ownership of the new object.
[[maybe_unused]] ::testing::Environment* const clipboardSnapshot =
    ::testing::AddGlobalTestEnvironment(new ClipboardSnapshot);

/** Every lane byte distinct per step, lane 13 marked: any unintended change shows. */
PatternRecord NumberedRecord(int length)
{
    // Zero-initialising before InitPattern gives defined bytes everywhere. The spare byte is then
    // set to 0xAB, a value InitPattern never writes, so any operation that touches it shows up.
    PatternRecord record {};
    InitPattern(record);
    record.length = static_cast<int8_t>(length);
    record.spare = 0xAB;
    for (int step = 0; step < kMaxSteps; ++step)
    {
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            record.steps[step].lanes[lane] = static_cast<uint8_t>((step * 3 + lane) % 7);
        // Lane 13 lies outside the editable lanes, and the marker 0x5A lets every test check that
        // it is left untouched.
        record.steps[step].lanes[13] = 0x5A;
    }
    return record;
}

bool SameBytes(const PatternRecord& a, const PatternRecord& b)
{
    // Comparing raw bytes covers the header, the spare byte and every lane of all kMaxSteps steps,
    // not just the steps below the length.
    return std::memcmp(&a, &b, sizeof(PatternRecord)) == 0;
}

std::string Differences(const PatternRecord& actual, const PatternRecord& expected)
{
    std::string text;
    const auto* a = reinterpret_cast<const uint8_t*>(&actual);
    const auto* e = reinterpret_cast<const uint8_t*>(&expected);
    for (std::size_t i = 0; i < sizeof(PatternRecord); ++i)
        if (a[i] != e[i])
        {
            // The first six bytes are treated as the header. After that, each step takes kNumLanes
            // bytes, so offset 6 + 2 * kNumLanes + 3 is reported as step 2, lane 3.
            const long step = i < 6 ? -1 : static_cast<long>((i - 6) / kNumLanes);
            const long lane = i < 6 ? static_cast<long>(i) : static_cast<long>((i - 6) % kNumLanes);
            text += (step < 0 ? "header byte " + std::to_string(lane)
                              : "step " + std::to_string(step) + " lane " + std::to_string(lane))
                    + ": " + std::to_string(a[i]) + " != " + std::to_string(e[i]) + "\n";
        }
    return text;
}

} // namespace

TEST(PatternOperations, NewRecordAndClipboardStartInitialised)
{
    PatternRecord record;
    // The 0x77 fill shows which fields InitPattern writes: the header fields and every lane
    // change, while the spare byte keeps 0x77.
    std::memset(&record, 0x77, sizeof(record));
    InitPattern(record);
    EXPECT_EQ(record.length, 16);
    EXPECT_EQ(record.shuffle, 0);
    EXPECT_EQ(record.prescale, 2);
    EXPECT_EQ(record.shuffleEnabled, 0);
    EXPECT_EQ(record.flam, 64);
    EXPECT_EQ(record.spare, 0x77); // initialisation never sets the spare byte
    for (const auto& step : record.steps)
        for (const auto lane : step.lanes)
            EXPECT_EQ(lane, 0);

    // A paste before any copy gives a playable empty pattern.
    PatternRecord expectedClipboard {};
    InitPattern(expectedClipboard);
    // The clipboard as it was before any test ran must equal a freshly initialised record, so
    // pasting before any copy gives a valid empty pattern.
    EXPECT_TRUE(SameBytes(initialPatternClipboard, expectedClipboard))
        << Differences(initialPatternClipboard, expectedClipboard);
}

TEST(PatternOperations, EditCases)
{
    using Edit = std::function<void(PatternRecord&)>;
    struct Case
    {
        const char* name;
        int length;
        Edit setup; // applied to the numbered record before the operation
        Edit operation;
        Edit expected; // applied to the set-up record to give the expected result
    };

    const Edit none = [](PatternRecord&) {};
    // The returned edit overwrites the given lane from step 0 onwards with the listed values and
    // leaves every other byte as NumberedRecord set it.
    const auto laneValues = [](int lane, std::vector<int> values) -> Edit {
        return [lane, values](PatternRecord& r) {
            int step = 0;
            for (const int v : values)
                r.steps[step++].lanes[lane] = static_cast<uint8_t>(v);
        };
    };

    const Case cases[] = {
        { "ShiftPart +1 rotates the lane later within the length", 4, laneValues(1, { 1, 0, 0, 2 }),
          [](PatternRecord& r) { ShiftPart(r, +1, 1); }, laneValues(1, { 2, 1, 0, 0 }) },
        { "ShiftPart -1 rotates the lane earlier", 4, laneValues(1, { 1, 0, 0, 2 }),
          [](PatternRecord& r) { ShiftPart(r, -1, 1); }, laneValues(1, { 0, 0, 2, 1 }) },
        { "ShiftPattern +1 rotates whole steps", 3, none, [](PatternRecord& r) { ShiftPattern(r, +1); },
          [](PatternRecord& r) {
              // For length 3 a +1 shift moves each step one later and wraps step 2 to step 0,
              // while steps 3..31 keep their bytes.
              const PatternRecord old = r;
              r.steps[0] = old.steps[2];
              r.steps[1] = old.steps[0];
              r.steps[2] = old.steps[1];
          } },
        { "ShiftPattern -1 on length 1 changes nothing", 1, none, [](PatternRecord& r) { ShiftPattern(r, -1); }, none },
        { "RepeatSteps on length 5 fills 5..31 with repeats", 5, none, [](PatternRecord& r) { RepeatSteps(r); },
          [](PatternRecord& r) {
              // Each step from 5 upward copies step % 5, so for example step 12 takes step 2.
              for (int step = 5; step < kMaxSteps; ++step)
                  r.steps[step] = r.steps[step % 5];
          } },
        { "RepeatSteps on length 32 changes nothing", 32, none, [](PatternRecord& r) { RepeatSteps(r); }, none },
        { "ClearPart clears the lane below the length only", 6, none, [](PatternRecord& r) { ClearPart(r, 12); },
          [](PatternRecord& r) {
              for (int step = 0; step < 6; ++step)
                  r.steps[step].lanes[12] = 0;
          } },
        { "ClearPatternSteps clears all 32 steps and keeps the header", 6, none,
          [](PatternRecord& r) { ClearPatternSteps(r); },
          [](PatternRecord& r) { std::memset(r.steps, 0, sizeof(r.steps)); } },
        { "lanes outside 0..12 are ignored", 8, none,
          [](PatternRecord& r) {
              // PatternRandom is constructed but only reaches RandomizePatternPart with invalid
              // lanes, so the expected record is unchanged.
              PatternRandom random;
              for (const int lane : { -1, 13, 99 })
              {
                  ClearPart(r, lane);
                  PastePart(r, lane);
                  ShiftPart(r, 1, lane);
                  RandomizePatternPart(r, lane, random);
              }
          },
          none },
        { "a corrupt length 0 acts as 1: shifts change nothing, nothing leaves the record", 0, none,
          [](PatternRecord& r) {
              ShiftPart(r, 1, 3);
              ShiftPattern(r, -1);
              RepeatSteps(r);
          },
          [](PatternRecord& r) {
              // Treated as length 1, the shifts rotate a single step and do nothing. RepeatSteps
              // then copies step 0 into steps 1..31.
              for (int step = 1; step < kMaxSteps; ++step)
                  r.steps[step] = r.steps[0];
          } },
        { "a corrupt length 100 acts as 32", 100, none, [](PatternRecord& r) { ShiftPart(r, 1, 2); },
          [](PatternRecord& r) {
              const PatternRecord old = r;
              // Treated as length 32, a +1 shift on lane 2 makes step s take old step (s + 31) %
              // 32, so step 0 receives step 31.
              for (int step = 0; step < kMaxSteps; ++step)
                  r.steps[step].lanes[2] = old.steps[(step + kMaxSteps - 1) % kMaxSteps].lanes[2];
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The order matters: setup runs first, then the expected edit is applied to a copy of the
        // set-up record, and only then does the operation run on the original.
        PatternRecord record = NumberedRecord(c.length);
        c.setup(record);
        PatternRecord expected = record;
        c.expected(expected);
        c.operation(record);
        EXPECT_TRUE(SameBytes(record, expected)) << Differences(record, expected);
    }
}

TEST(PatternOperations, CopyAndPastePartCoverAll32Steps)
{
    // Copy from a 4-step pattern, paste into an 8-step one: the steps beyond either length travel.
    PatternRecord source = NumberedRecord(4);
    PatternRecord target = NumberedRecord(8);
    for (int step = 0; step < kMaxSteps; ++step)
        source.steps[step].lanes[5] = static_cast<uint8_t>(step % 3 == 0 ? 2 : 1);
    PatternRecord expected = target;
    for (int step = 0; step < kMaxSteps; ++step)
        expected.steps[step].lanes[7] = source.steps[step].lanes[5];

    // CopyPart writes the global PatternClipboard, and the later PastePart reads it. This is why
    // the clipboard is snapshotted before tests run.
    CopyPart(source, 5);
    PastePart(target, 7);
    EXPECT_TRUE(SameBytes(target, expected)) << Differences(target, expected);
}

TEST(PatternOperations, RandomiseWritesOnlyZeroAndOneBelowTheLength)
{
    const struct
    {
        const char* name;
        int lane; // -1: the whole pattern
    } cases[] = { { "pattern", -1 }, { "part 4", 4 }, { "filter lane", 12 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int length = 20;
        PatternRecord record = NumberedRecord(length);
        const PatternRecord before = record;
        // A fixed seed keeps the drawn bits, and thus the one-count checks below, the same on
        // every run.
        PatternRandom random(12345);
        if (c.lane < 0)
            RandomizePattern(record, random);
        else
            RandomizePatternPart(record, c.lane, random);

        int ones = 0;
        int written = 0;
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumLanes; ++lane)
            {
                // A cell counts as randomised only if it is below the length of 20, is in an
                // editable lane, and is in the chosen lane when a single part is randomised. Every
                // other cell must keep its numbered value.
                const bool randomised = step < length && lane < kNumEditLanes && (c.lane < 0 || lane == c.lane);
                const uint8_t value = record.steps[step].lanes[lane];
                if (randomised)
                {
                    EXPECT_LE(value, 1) << "step " << step << " lane " << lane;
                    ones += value;
                    ++written;
                }
                else
                {
                    EXPECT_EQ(value, before.steps[step].lanes[lane]) << "step " << step << " lane " << lane;
                }
            }
        // Not a constant: both values occur (20 or 260 draws).
        EXPECT_GT(ones, 0);
        EXPECT_LT(ones, written);
        // Randomising must leave the six header bytes unchanged, including length and spare.
        EXPECT_EQ(std::memcmp(&record, &before, 6), 0) << "header changed";

        // The same seed gives the same pattern.
        PatternRecord again = before;
        PatternRandom sameSeed(12345);
        if (c.lane < 0)
            RandomizePattern(again, sameSeed);
        else
            RandomizePatternPart(again, c.lane, sameSeed);
        EXPECT_TRUE(SameBytes(again, record));
    }
}

TEST(PatternOperations, RandomBitsAreBalanced)
{
    PatternRandom random;
    int ones = 0;
    static constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i)
        ones += random.NextBit();
    // A fair coin stays within about 4 standard deviations (158) of half.
    EXPECT_NEAR(ones, kDraws / 2, 700);
}

TEST(PatternOperations, SanitiseBringsEveryFieldIntoRange)
{
    const struct
    {
        // Each row pairs raw header bytes with the values after sanitising. Length is clamped to
        // 1..32, prescale to 0..3, a negative shuffle or flam becomes 0, and any nonzero
        // shuffleEnabled (-128, 2) becomes 1.
        int8_t length, shuffle, prescale, shuffleEnabled, flam;
        int8_t expectLength, expectShuffle, expectPrescale, expectShuffleEnabled, expectFlam;
    } cases[] = {
        { 0, -1, -1, 0, -1, 1, 0, 0, 0, 0 },        { -128, -128, -128, -128, -128, 1, 0, 0, 1, 0 },
        { 33, 127, 4, 1, 127, 32, 127, 3, 1, 127 }, { 127, 50, 127, 2, 90, 32, 50, 3, 1, 90 },
        { 16, 0, 2, 0, 64, 16, 0, 2, 0, 64 },
    };
    for (const auto& c : cases)
    {
        PatternRecord record = NumberedRecord(c.length);
        record.shuffle = c.shuffle;
        record.prescale = c.prescale;
        record.shuffleEnabled = c.shuffleEnabled;
        record.flam = c.flam;
        for (int lane = 0; lane < kNumLanes; ++lane)
            record.steps[31].lanes[lane] = static_cast<uint8_t>(0xF8 | lane);
        SanitizePatternRecord(record);

        EXPECT_EQ(record.length, c.expectLength);
        EXPECT_EQ(record.shuffle, c.expectShuffle);
        EXPECT_EQ(record.prescale, c.expectPrescale);
        EXPECT_EQ(record.shuffleEnabled, c.expectShuffleEnabled);
        EXPECT_EQ(record.flam, c.expectFlam);
        EXPECT_EQ(record.spare, 0xAB); // never read: kept
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            EXPECT_EQ(record.steps[31].lanes[lane], lane & 0x07) << "lane " << lane; // value 3 stays
        EXPECT_EQ(record.steps[31].lanes[13], 0xF8 | 13);                            // spare lane kept
        // After sanitising, the accessor returns the stored length unchanged.
        EXPECT_EQ(GetLength(record), c.expectLength);
    }
}

TEST(PatternOperations, AccessorsNeverLeaveTheirRanges)
{
    PatternRecord record {};
    InitPattern(record);
    const struct
    {
        int8_t raw;
        int length, prescale, shuffle, enabled;
    } cases[] = {
        { 0, 1, 0, 0, 0 },
        { -7, 1, 0, 0, 1 },
        { 40, 32, 3, 40, 1 },
        { 2, 2, 2, 2, 1 },
    };
    for (const auto& c : cases)
    {
        // All four fields are given the same raw byte. The expected columns show that reading
        // clamps without rewriting: 40 reads as length 32, prescale 3, shuffle 40, enabled 1, and
        // -7 as length 1 and enabled 1.
        record.length = record.prescale = record.shuffle = record.shuffleEnabled = c.raw;
        EXPECT_EQ(GetLength(record), c.length) << int(c.raw);
        EXPECT_EQ(GetPrescale(record), c.prescale) << int(c.raw);
        EXPECT_EQ(GetShuffle(record), c.shuffle) << int(c.raw);
        EXPECT_EQ(GetShuffleEnabled(record), c.enabled) << int(c.raw);
    }
}
