/*
 * Tests the text form of a PatternRecord. WritePatternTextFile writes a header line "101 length
 * shuffle prescale" and then one line of edit-lane values for each step below the length.
 * ParsePatternTextFile reads such text back into an existing record. The helpers build a record
 * whose every field and lane carries a known mark, and text for any number of steps, so each test
 * compares a whole expected record field by field. The reader table runs each case in its own
 * temporary folder, with guard bytes around the target record.
 */
#include "engine/PatternText.h"
#include "engine/PatternOperations.h"

#include "tests/engine/TempDirectory.h"
#include "tests/support/PlatformText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using namespace vantrix;
using vantrix::enginetest::TempDirectory;

namespace
{

/** A record whose every byte says where it came from, so a test sees exactly what a read changed:
    length 7, shuffle 9, prescale 1, shuffle on, flam 33, spare 0xAB, lane bytes cycling 0..7 and
    lane 13 holding 0x5A. */
PatternRecord MarkedRecord()
{
    // Value-initialised, so any field not set below starts at zero.
    PatternRecord record {};
    record.length = 7;
    record.shuffle = 9;
    record.prescale = 1;
    record.shuffleEnabled = 1;
    record.flam = 33;
    record.spare = 0xAB;
    for (int step = 0; step < kMaxSteps; ++step)
    {
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            record.steps[step].lanes[lane] = static_cast<uint8_t>((step + lane) % 8);
        // Lane 13 is set after the loop, outside the edit lanes that the text form carries, so a
        // test can see whether a read touches it.
        record.steps[step].lanes[13] = 0x5A;
    }
    return record;
}

// Copies exactly kNumEditLanes bytes, so lanes past the edit lanes keep whatever the record held.
void SetLanes(PatternRecord& record, int step, std::array<uint8_t, kNumEditLanes> lanes)
{
    std::memcpy(record.steps[step].lanes, lanes.data(), lanes.size());
}

// Lane values are (first + lane) % 3, so they stay in 0..2 and come back unchanged when read; for
// example, first 1 gives "1 2 0 1 ...", ending in a newline.
std::string StepLine(int first)
{
    std::string line;
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        line += std::to_string((first + lane) % 3) + (lane + 1 < kNumEditLanes ? " " : "\n");
    return line;
}

// Must use the same formula as StepLine so that the bytes expected after a read match the text
// written.
std::array<uint8_t, kNumEditLanes> StepLanes(int first)
{
    std::array<uint8_t, kNumEditLanes> lanes {};
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        lanes[lane] = static_cast<uint8_t>((first + lane) % 3);
    return lanes;
}

// Step n's line uses first = n, so it matches StepLanes(n) in the stepsRead helper.
std::string Steps(int count)
{
    std::string text;
    for (int step = 0; step < count; ++step)
        text += StepLine(step);
    return text;
}

std::string WithCrlf(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Checks all kNumLanes lanes, not only the edit lanes, and names the step and lane on each
// failure.
void ExpectSameBytes(const PatternRecord& actual, const PatternRecord& expected)
{
    EXPECT_EQ(actual.length, expected.length);
    EXPECT_EQ(actual.shuffle, expected.shuffle);
    EXPECT_EQ(actual.prescale, expected.prescale);
    EXPECT_EQ(actual.shuffleEnabled, expected.shuffleEnabled);
    EXPECT_EQ(actual.flam, expected.flam);
    EXPECT_EQ(actual.spare, expected.spare);
    for (int step = 0; step < kMaxSteps; ++step)
        for (int lane = 0; lane < kNumLanes; ++lane)
            EXPECT_EQ(actual.steps[step].lanes[lane], expected.steps[step].lanes[lane])
                << "step " << step << " lane " << lane;
}

} // namespace

TEST(PatternText, WriterWritesHeaderAndStepsBelowLength)
{
    TempDirectory folder;
    PatternRecord record = MarkedRecord();
    record.length = 3;
    record.shuffle = 5;
    record.prescale = 3;
    // The marked value here would be (1 + 12) % 8 = 5; the expected second line ends in 6, so the
    // set byte is written as it stands.
    record.steps[1].lanes[12] = 6; // filter lane with flam
    // ASSERT stops the test here, so the file is never compared when the write fails.
    ASSERT_TRUE(WritePatternTextFile(record, folder.File("p.vtx").c_str()));

    // Header, then exactly three step lines of lanes 0..12: no shuffle switch, flam or lane 13.
    EXPECT_EQ(folder.Read("p.vtx"), test::WithPlatformLineEnds("101 3 5 3\n"
                                                               "0 1 2 3 4 5 6 7 0 1 2 3 4\n"
                                                               "1 2 3 4 5 6 7 0 1 2 3 4 6\n"
                                                               "2 3 4 5 6 7 0 1 2 3 4 5 6\n"));
}

TEST(PatternText, WriterFailsWhereTheFileCannotBeCreated)
{
    TempDirectory folder;
    const PatternRecord record = MarkedRecord();
    // The parent folder does not exist, so the file cannot be opened.
    EXPECT_FALSE(WritePatternTextFile(record, folder.File("missing-folder/p.vtx").c_str()));
    EXPECT_FALSE(WritePatternTextFile(record, nullptr));
}

TEST(PatternText, RoundTripKeepsLanesAndTheTargetsOwnFields)
{
    TempDirectory folder;
    PatternRecord source = MarkedRecord();
    source.length = 3;
    source.shuffle = 100;
    source.prescale = 0;
    // The marked value would be (2 + 0) % 8 = 2; a different value proves this lane travels
    // through the file.
    source.steps[2].lanes[0] = 3; // imported songs store value 3
    const std::string path = folder.File("round.vtx");
    ASSERT_TRUE(WritePatternTextFile(source, path.c_str()));

    PatternRecord target {};
    // Target and expected both start from InitPattern, so the fields the read leaves alone compare
    // equal.
    InitPattern(target);
    target.shuffleEnabled = 1;
    target.flam = 12;
    target.spare = 7;
    target.steps[3].lanes[4] = 2;
    ASSERT_TRUE(ParsePatternTextFile(target, path.c_str()));

    PatternRecord expected {};
    InitPattern(expected);
    expected.length = 3;
    expected.shuffle = 100;
    expected.prescale = 0;
    expected.shuffleEnabled = 1;
    expected.flam = 12;
    expected.spare = 7;
    expected.steps[3].lanes[4] = 2;
    // Only the first three steps take the source's edit lanes; their lane 13 and every later step
    // keep the InitPattern values.
    for (int step = 0; step < 3; ++step)
        std::memcpy(expected.steps[step].lanes, source.steps[step].lanes, kNumEditLanes);
    ExpectSameBytes(target, expected);
}

TEST(PatternText, ReaderCases)
{
    using Edit = std::function<void(PatternRecord&)>;
    struct Case
    {
        const char* name;
        std::optional<std::string> file; // nullopt: no file at that path
        bool ok;
        Edit expectedChange; // applied to MarkedRecord() to give the expected record
    };

    // headerFields sets only shuffle and prescale, because the cases show that the stored length
    // is the count of steps read, not the header's 16.
    const std::string header = "101 16 4 3\n";
    const auto headerFields = [](PatternRecord& r) {
        r.shuffle = 4;
        r.prescale = 3;
    };
    const auto stepsRead = [](int count) {
        return [count](PatternRecord& r) {
            // The kMaxSteps cap keeps the "40 steps" case inside the record.
            for (int step = 0; step < count && step < kMaxSteps; ++step)
                SetLanes(r, step, StepLanes(step));
        };
    };
    // Every failing case expects the record to come back exactly as marked.
    const Edit unchanged = [](PatternRecord&) {};

    const Case cases[] = {
        { "header and 3 steps", header + Steps(3), true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(3)(r);
              r.length = 3;
          } },
        { "CRLF line ends read the same", WithCrlf(header + Steps(3)), true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(3)(r);
              r.length = 3;
          } },
        { "header length 16 with 4 steps gives 4", header + Steps(4), true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(4)(r);
              r.length = 4;
          } },
        { "no final newline", "101 16 4 3\n" + Steps(2).substr(0, Steps(2).size() - 1), true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(2)(r);
              r.length = 2;
          } },
        { "older form: first number 0, read from the start", Steps(2), true,
          [&](PatternRecord& r) {
              stepsRead(2)(r);
              // The first number is 0 rather than 101, so no header is taken, and shuffle and
              // prescale keep their marked 9 and 1.
              r.length = 2;
          } },
        { "line breaks carry no meaning", "101 16 4 3 " + std::string(Steps(2)).replace(StepLine(0).size() - 1, 1, " "),
          true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(2)(r);
              r.length = 2;
          } },
        { "40 steps give 32", header + Steps(40), true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(32)(r);
              r.length = 32;
          } },
        { "header only gives length 1, steps unchanged", header, true,
          [&](PatternRecord& r) {
              headerFields(r);
              // Length becomes 1 even though no step is read.
              r.length = 1;
          } },
        { "header cut short keeps the missing fields", "101 16 4", true,
          [](PatternRecord& r) {
              r.shuffle = 4;
              // Only shuffle is read; prescale keeps the marked 1.
              r.length = 1;
          } },
        { "step cut short by the end of file counts", header + Steps(1) + "1 2 1", true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(1)(r);
              // Lanes 0..2 of step 1 are stored and its other lanes keep their marks; the partial
              // step still counts, giving length 2.
              r.steps[1].lanes[0] = 1;
              r.steps[1].lanes[1] = 2;
              r.steps[1].lanes[2] = 1;
              r.length = 2;
          } },
        { "malformed number ends reading", header + "1 0 2 x 1 1 1 1 1 1 1 1 1\n" + Steps(3), true,
          [&](PatternRecord& r) {
              headerFields(r);
              // The "x" stops reading after three lanes of step 0. The three whole steps that
              // follow are never read, and the call still succeeds.
              r.steps[0].lanes[0] = 1;
              r.steps[0].lanes[1] = 0;
              r.steps[0].lanes[2] = 2;
              r.length = 1;
          } },
        { "junk after whole steps counts one more step, unchanged", header + Steps(2) + "junk\n", true,
          [&](PatternRecord& r) {
              headerFields(r);
              stepsRead(2)(r);
              // The junk raises the length to 3, while step 2 keeps its marked lanes.
              r.length = 3;
          } },
        { "header values clamped: shuffle 200, prescale 9", "101 16 200 9\n" + Steps(1), true,
          [&](PatternRecord& r) {
              // 200 is held at 127 and 9 at 3; the header length plays no part, since the length
              // is one step read.
              r.shuffle = 127;
              r.prescale = 3;
              stepsRead(1)(r);
              r.length = 1;
          } },
        { "negative header values clamped to 0", "101 16 -5 -1\n" + Steps(1), true,
          [&](PatternRecord& r) {
              r.shuffle = 0;
              r.prescale = 0;
              stepsRead(1)(r);
              r.length = 1;
          } },
        { "huge numbers saturate, then clamp or mask",
          "101 99999999999999999999 99999999999999999999 -99999999999999999999\n"
          "99999999999999999999 -99999999999999999999 0 0 0 0 0 0 0 0 0 0 0\n",
          true,
          [](PatternRecord& r) {
              // Each huge number saturates first. Shuffle is then held at 127 and prescale at 0,
              // while the lane values are masked: the positive one to 7, the negative one to 0.
              r.shuffle = 127;
              r.prescale = 0;
              SetLanes(r, 0, { 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
              r.length = 1;
          } },
        { "lane values keep only value and flam bits", "101 16 4 3\n3 4 7 8 9 255 256 -1 -2 +1 6 5 2\n", true,
          [&](PatternRecord& r) {
              headerFields(r);
              // Only the low three bits survive: 8 gives 0, 9 gives 1, 255 gives 7, 256 gives 0,
              // -1 gives 7, -2 gives 6, and +1 reads as 1.
              SetLanes(r, 0, { 3, 4, 7, 0, 1, 7, 0, 7, 6, 1, 6, 5, 2 });
              r.length = 1;
          } },
        { "a thousand-digit number reads as its value", "101 16 " + std::string(1000, '0') + "4 3\n" + Steps(1), true,
          [&](PatternRecord& r) {
              // The leading zeros add nothing, so the value is 4.
              headerFields(r);
              stepsRead(1)(r);
              r.length = 1;
          } },
        { "empty file fails", std::string(), false, unchanged },
        { "blanks only fail", std::string(" \r\n\t \n"), false, unchanged },
        { "text without numbers fails", std::string("hello pattern\n"), false, unchanged },
        { "binary junk fails", std::string("\x00\xff\x13\x80junk\x01", 9), false, unchanged },
        { "binary junk after a small number: one step", std::string("5\x00\xff\x13", 4), true,
          [](PatternRecord& r) {
              // "5" alone is not the header marker, so it is read as lane 0 of step 0; the binary
              // bytes after it end reading without failing.
              r.steps[0].lanes[0] = 5;
              r.length = 1;
          } },
        { "a lone sign fails", std::string("-"), false, unchanged },
        { "missing file fails", std::nullopt, false, unchanged },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDirectory folder;
        // With no file content, the path points at a name that is never written.
        const std::string path = c.file ? folder.Write("case.vtx", *c.file) : folder.File("none.vtx");

        // Guard bytes around the record catch any write outside it.
        struct Guarded
        {
            uint8_t before[32];
            PatternRecord record;
            uint8_t after[32];
        } guarded;
        std::memset(guarded.before, 0xEE, sizeof(guarded.before));
        std::memset(guarded.after, 0xEE, sizeof(guarded.after));
        guarded.record = MarkedRecord();

        // The return value must match the case's expectation, failing cases included.
        EXPECT_EQ(ParsePatternTextFile(guarded.record, path.c_str()), c.ok);

        // Every byte that a case does not name must come back exactly as MarkedRecord set it.
        PatternRecord expected = MarkedRecord();
        c.expectedChange(expected);
        ExpectSameBytes(guarded.record, expected);
        for (int i = 0; i < 32; ++i)
        {
            EXPECT_EQ(guarded.before[i], 0xEE);
            EXPECT_EQ(guarded.after[i], 0xEE);
        }
    }
}

// The file sets only step 0, yet step 9 is cleaned too. The 0xF3 lane byte keeps only its low
// bits, the same masking that the lane-value case shows for bytes read from text.
TEST(PatternText, ReadSanitisesTheWholeRecord)
{
    // A target that already held out-of-range bytes comes back in range after a successful read.
    TempDirectory folder;
    const std::string path = folder.Write("p.vtx", "101 16 4 3\n" + Steps(1));
    PatternRecord record = MarkedRecord();
    record.flam = -20;
    record.shuffleEnabled = 5;
    record.steps[9].lanes[3] = 0xF3;
    ASSERT_TRUE(ParsePatternTextFile(record, path.c_str()));
    EXPECT_EQ(record.flam, 0);
    EXPECT_EQ(record.shuffleEnabled, 1);
    EXPECT_EQ(record.steps[9].lanes[3], 0x03);
    EXPECT_EQ(record.steps[9].lanes[13], 0x5A); // spare lane kept
    EXPECT_EQ(record.spare, 0xAB);
}
