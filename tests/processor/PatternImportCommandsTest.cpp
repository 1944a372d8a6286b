#include "processor/PatternImportCommands.h"

#include "processor/PluginProcessor.h"
#include "tests/files/RebirthSongBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace vantrix;

namespace
{
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / ("vantrix-import-" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

void RunOneBlock(PluginProcessor& processor)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}
} // namespace

TEST(PatternImportCommands, ARebirthSongReachesTheEngineAndTheHostSelectParameters)
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->prepareToPlay(44100.0, 64);
    RunOneBlock(*processor); // audio is running: the import goes through the bridge

    using namespace vantrix::testing;
    const auto path = WriteTempFile("song.rbs", Song(Busy808(), Busy909()));
    ASSERT_TRUE(ImportRebirthSongFile(*processor, path));
    RunOneBlock(*processor);
    processor->releaseResources();

    // The song's 808 patterns land in the first bank and set the 808 parts' machine, on the engine
    // and on the host parameters alike, so the next parameter poll keeps them.
    const auto& engine = processor->GetEngine();
    bool anyStep = false;
    for (int step = 0; step < 16; ++step)
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            anyStep = anyStep || engine.PatternStore[0].steps[step].lanes[lane] != 0;
    EXPECT_TRUE(anyStep);
    EXPECT_FLOAT_EQ(processor->GetHostParameterValue(47), engine.PatternParameters[engine.CurrentPattern][47]);
    std::filesystem::remove(path);
}

TEST(PatternImportCommands, AFileThatDoesNotImportChangesNothing)
{
    auto processor = std::make_unique<PluginProcessor>();
    const auto before = processor->GetEngine().PatternStore[0];
    const auto selectBefore = processor->GetHostParameterValue(47);

    const auto junk = WriteTempFile("junk.rbs", std::vector<uint8_t>(500, 0x5A));
    EXPECT_FALSE(ImportRebirthSongFile(*processor, junk));
    EXPECT_FALSE(ImportSysExDumpFile(*processor, junk));
    EXPECT_FALSE(ImportSysExDumpFile(*processor, "/no/such/dump.syx"));

    EXPECT_EQ(std::memcmp(&before, &processor->GetEngine().PatternStore[0], sizeof(before)), 0);
    EXPECT_FLOAT_EQ(processor->GetHostParameterValue(47), selectBefore);
    std::filesystem::remove(junk);
}
