// Fuzzes the pattern text reader with arbitrary file contents.
//
// Each input is written to a file of this process's own in the temporary directory and read into
// a marked record. Beyond the sanitizers' memory checks it requires that a failed read leaves the
// record byte for byte unchanged, that a successful one leaves every field in range, and that the
// result survives a write and a second read unchanged.

#include "engine/PatternOperations.h"
#include "engine/PatternText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

using namespace vantrix;

namespace
{

/** A path of this process's own in the temporary directory (several fuzz jobs may run at once). */
std::string TempPath(const char* name)
{
    static const std::string tag = std::to_string(std::random_device {}());
    return (std::filesystem::temp_directory_path() / ("vantrix-fuzz-" + tag + "-" + name)).string();
}

std::string inputPath;
std::string echoPath;

void RemoveTempFiles()
{
    std::error_code ignored;
    std::filesystem::remove(inputPath, ignored);
    std::filesystem::remove(echoPath, ignored);
}

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "pattern text fuzz: %s\n", what);
        std::abort();
    }
}

PatternRecord MarkedRecord()
{
    PatternRecord record {};
    InitPattern(record);
    record.shuffle = 17;
    record.flam = 99;
    record.spare = 0xAB;
    for (int step = 0; step < kMaxSteps; ++step)
        for (int lane = 0; lane < kNumLanes; ++lane)
            record.steps[step].lanes[lane] = static_cast<uint8_t>((step + lane) % 8);
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (inputPath.empty())
    {
        inputPath = TempPath("input.vtx");
        echoPath = TempPath("echo.vtx");
        std::atexit(RemoveTempFiles);
    }

    std::FILE* file = std::fopen(inputPath.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;

    const PatternRecord before = MarkedRecord();
    PatternRecord record = before;
    if (!ParsePatternTextFile(record, inputPath.c_str()))
    {
        Require(std::memcmp(&record, &before, sizeof(record)) == 0, "failed read changed the record");
        return 0;
    }

    Require(record.length >= 1 && record.length <= kMaxSteps, "length out of range");
    Require(record.shuffle >= 0 && record.shuffle <= kMaxShuffle, "shuffle out of range");
    Require(record.prescale >= 0 && record.prescale <= kMaxPrescale, "prescale out of range");
    Require(record.shuffleEnabled == before.shuffleEnabled, "shuffle switch changed");
    Require(record.flam == before.flam, "flam changed");
    Require(record.spare == before.spare, "spare byte changed");
    for (int step = 0; step < kMaxSteps; ++step)
    {
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            Require((record.steps[step].lanes[lane] & ~kLaneByteMask) == 0, "lane byte not masked");
        Require(record.steps[step].lanes[13] == before.steps[step].lanes[13], "lane 13 changed");
        if (step >= record.length)
            Require(std::memcmp(&record.steps[step], &before.steps[step], sizeof(StepRecord)) == 0,
                    "step beyond the length changed");
    }

    // What was read writes and reads back the same.
    Require(WritePatternTextFile(record, echoPath.c_str()), "write failed");
    PatternRecord echo = before;
    Require(ParsePatternTextFile(echo, echoPath.c_str()), "echo read failed");
    Require(std::memcmp(&echo, &record, sizeof(record)) == 0, "write and read back differ");
    return 0;
}
