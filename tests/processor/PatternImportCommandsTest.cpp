#include "processor/PatternImportCommands.h"

#include "processor/PluginProcessor.h"
#include "tests/engine/TempDirectory.h"
#include "tests/files/RebirthSongBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{
/** Writes `bytes` to `name` in `folder`, a folder of this test's own: tests running at the same
    time, in this tree or another, never share the file. */
std::string WriteTempFile(const enginetest::TempDirectory& folder, const std::string& name,
                          const std::vector<uint8_t>& bytes)
{
    return folder.Write(name, std::string(bytes.begin(), bytes.end()));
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
    const enginetest::TempDirectory folder;
    const auto path = WriteTempFile(folder, "song.rbs", Song(Busy808(), Busy909()));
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
}

TEST(PatternImportCommands, AFileThatDoesNotImportChangesNothing)
{
    auto processor = std::make_unique<PluginProcessor>();
    const auto before = processor->GetEngine().PatternStore[0];
    const auto selectBefore = processor->GetHostParameterValue(47);

    const enginetest::TempDirectory folder;
    const auto junk = WriteTempFile(folder, "junk.rbs", std::vector<uint8_t>(500, 0x5A));
    EXPECT_FALSE(ImportRebirthSongFile(*processor, junk));
    EXPECT_FALSE(ImportSysExDumpFile(*processor, junk));
    EXPECT_FALSE(ImportSysExDumpFile(*processor, "/no/such/dump.syx"));

    EXPECT_EQ(std::memcmp(&before, &processor->GetEngine().PatternStore[0], sizeof(before)), 0);
    EXPECT_FLOAT_EQ(processor->GetHostParameterValue(47), selectBefore);
}
