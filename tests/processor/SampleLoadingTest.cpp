// Sample loading through the processor: the kit search, the JUCE decoding with its checks of
// what a file claims, the built-in content loaded at construction, and every machine type
// sounding through processBlock with its samples and layers in place.

#include "ProcessorRig.h"
#include "WavFixture.h"

#include "engine/DrumNoteMap.h"
#include "processor/PartSampleSearch.h"
#include "processor/SampleDecoding.h"
#include "resources/EmbeddedLoadTable.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

// Sample rate used for the AIFF writer and for the user sample in the rendering test, where kRate
// / 2 frames is half a second.
constexpr int kRate = 44100;

// Overwrites four bytes at offset with value, low byte first, so 0x01000000 becomes 00 00 00 01.
// The caller must keep offset + 4 within the string, because operator[] does no bounds check.
void PatchLE32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

/** Writes a file under `root`, creating its folders. */
std::string WriteFile(const TempDirectory& root, const std::string& relative, const std::string& bytes)
{
    // root.File gives the full path. The parent folders are created first so that nested names
    // such as "Samples/909/BD.wav" can be opened.
    const std::filesystem::path file(root.File(relative));
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

/** A processor whose sample and patterns folders are a fresh directory of the test's own. */
struct KitRig
{
    // The body runs after both members are built, so the rig first exists with its own folders and
    // is then pointed at the empty Samples and Patterns folders.
    KitRig()
    {
        std::filesystem::create_directories(root.File("Samples"));
        std::filesystem::create_directories(root.File("Patterns"));
        // The trailing slash matters because candidates are built by joining this string and the
        // name directly, as "/d/Samples/BD.wav" in the search table shows.
        rig->SampleFolderPath = juce::String(root.File("Samples")) + "/";
        rig->PatternsFolder = juce::File(juce::String(root.File("Patterns")));
    }

    // Each helper addresses a kit slot by pattern and part in the rig's engine. Path returns the
    // stored string, not the file that was actually opened.
    PCMPlayer& Player(int pattern, int part) { return rig.Engine().KitPlayers.Player(pattern, part); }
    std::string Path(int pattern, int part) { return rig.Engine().KitPaths[pattern][part]; }
    // Frame count of record 0. A count of zero is how these tests detect an empty or silenced
    // slot.
    int Frames(int pattern, int part) { return Player(pattern, part).GetBuffer(0)->count; }

    // Declared before rig, so it is destroyed after the rig that points into its folders.
    TempDirectory root;
    ProcessorRig rig;
};

} // namespace

//==============================================================================
TEST(PartSampleSearch, CandidatesComeInTheOrderOfTheSearch)
{
    // Fixed folder strings that never touch the disk, so the expected lists compare text only.
    const juce::String samples = "/d/Samples/";
    const juce::String patterns = "/d/Patterns";
    struct Case
    {
        const char* path;
        std::vector<const char*> expected;
    };
    // The lists show the order: for a path with separators, each tail starting with the last
    // component is tried under samples and then patterns, written with backslashes. After those
    // come the path as given, then the path joined to each folder. An empty path gives no
    // candidates at all.
    const Case cases[] = {
        { "C:\\Old\\Samples\\909\\BD.wav",
          { "\\d\\Samples\\BD.wav", "\\d\\Patterns\\BD.wav", "\\d\\Samples\\909\\BD.wav", "\\d\\Patterns\\909\\BD.wav",
            "\\d\\Samples\\Samples\\909\\BD.wav", "\\d\\Patterns\\Samples\\909\\BD.wav",
            "C:\\Old\\Samples\\909\\BD.wav", "/d/Samples/C:\\Old\\Samples\\909\\BD.wav",
            "/d/Patterns/C:\\Old\\Samples\\909\\BD.wav" } },
        // No separator: only the three plain attempts.
        { "BD.wav", { "BD.wav", "/d/Samples/BD.wav", "/d/Patterns/BD.wav" } },
        // One separator: n = 1 only.
        { "kit/BD.wav",
          { "\\d\\Samples\\BD.wav", "\\d\\Patterns\\BD.wav", "kit/BD.wav", "/d/Samples/kit/BD.wav",
            "/d/Patterns/kit/BD.wav" } },
        { "", {} },
    };
    for (const Case& c : cases)
    {
        const juce::StringArray got = PartSampleCandidates(juce::String(c.path), samples, patterns);
        // Asserting the size first stops the loop from indexing past c.expected when the counts
        // differ.
        ASSERT_EQ(got.size(), static_cast<int>(c.expected.size())) << c.path;
        for (int i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], juce::String(c.expected[static_cast<std::size_t>(i)])) << c.path << " #" << i;
    }
}

// None of the candidates with only the file name exists here, so the third candidate,
// Samples\909\BD.wav, is the one that loads.
TEST(SampleLoading, AWindowsPathIsFoundByItsLastTwoComponentsAndKeptAsGiven)
{
    KitRig kit;
    WriteFile(kit.root, "Samples/909/BD.wav", ToneWav(1000));
    const juce::String path = "C:\\Old\\Samples\\909\\BD.wav";

    EXPECT_TRUE(kit.rig->LoadSampleForPart(PartSD, 3, path));
    EXPECT_EQ(kit.Frames(3, PartSD), 1000);
    // The stored path is the original Windows string, not the file that was resolved on this
    // machine.
    EXPECT_EQ(kit.Path(3, PartSD), path.toStdString());
    // Parts and patterns around the target slot must stay empty.
    EXPECT_EQ(kit.Frames(3, PartBD), 0) << "only the addressed part of the addressed pattern";
    EXPECT_EQ(kit.Frames(0, PartSD), 0);
}

// Each case places files so that exactly one candidate earlier in the order competes with a later
// one, and the frame count shows which file was read.
TEST(SampleLoading, TheFirstCandidateThatLoadsWins)
{
    struct File
    {
        const char* where;
        int frames;
    };
    struct Case
    {
        const char* name;
        const char* path;
        std::vector<File> files;
        int expectedFrames;
    };
    // Worked order for the first case: Samples\BD.wav is candidate 1 and Samples\909\BD.wav is
    // candidate 3, so 100 frames are expected. In the second case Patterns\BD.wav is candidate 2,
    // which wins with 300.
    const Case cases[] = {
        { "file name under samples beats two components",
          "C:\\x\\909\\BD.wav",
          { { "Samples/BD.wav", 100 }, { "Samples/909/BD.wav", 200 } },
          100 },
        { "patterns folder comes before the next tail",
          "C:\\x\\909\\BD.wav",
          { { "Patterns/BD.wav", 300 }, { "Samples/909/BD.wav", 200 } },
          300 },
        { "three components", "/elsewhere/a/b/c/BD.wav", { { "Samples/b/c/BD.wav", 400 } }, 400 },
        { "a bare name under the patterns folder", "BD.wav", { { "Patterns/BD.wav", 500 } }, 500 },
    };
    for (const Case& c : cases)
    {
        // A fresh rig and temp folder for each case, so files from one case cannot satisfy the
        // search in the next.
        KitRig kit;
        for (const File& f : c.files)
            WriteFile(kit.root, f.where, ToneWav(f.frames));
        EXPECT_TRUE(kit.rig->LoadSampleForPart(PartCH, 0, c.path)) << c.name;
        EXPECT_EQ(kit.Frames(0, PartCH), c.expectedFrames) << c.name;
        EXPECT_EQ(kit.Path(0, PartCH), c.path) << c.name;
    }
}

// An absolute path is itself one of the plain candidates and loads without any folder being joined
// to it.
TEST(SampleLoading, AnAbsolutePathLoadsAsItIs)
{
    KitRig kit;
    const std::string file = WriteFile(kit.root, "elsewhere/Snare.wav", ToneWav(700));
    EXPECT_TRUE(kit.rig->LoadSampleForPart(PartSD, 127, juce::String(file)));
    EXPECT_EQ(kit.Frames(127, PartSD), 700);
    EXPECT_EQ(kit.Path(127, PartSD), file);
}

// A good sample is loaded first. Every refused or failed attempt must then leave its buffer
// pointer and stored path untouched.
TEST(SampleLoading, RefusedOrFailedLoadsKeepThePreviousSampleAndPath)
{
    KitRig kit;
    const std::string good = WriteFile(kit.root, "Samples/good.wav", ToneWav(900));
    std::string lying = ToneWav(64);
    PatchLE32(lying, kDataSizeOffset, 1u << 24); // 8 M frames claimed, 64 there
    const std::string liar = WriteFile(kit.root, "Samples/liar.wav", lying);
    ASSERT_TRUE(kit.rig->LoadSampleForPart(PartOH, 5, juce::String(good)));
    // The raw buffer address is captured so that any replacement, even one with the same length,
    // is caught.
    const float* before = kit.Player(5, PartOH).GetBuffer(0)->samples.get();

    // A 305-character path.
    const std::string longPath = "/" + std::string(300, 'a') + ".wav";
    // The attempts cover an empty path, a name found nowhere, a WAV whose header lies about its
    // size, a name containing a quote, the long path, and a folder instead of a file.
    const juce::String attempts[] = { "",
                                      "missing.wav",
                                      juce::String(liar),
                                      "/x/with\"quote.wav",
                                      juce::String(longPath),
                                      juce::String(kit.root.File("Samples")) };
    for (const juce::String& path : attempts)
    {
        EXPECT_FALSE(kit.rig->LoadSampleForPart(PartOH, 5, path)) << path;
        EXPECT_EQ(kit.Player(5, PartOH).GetBuffer(0)->samples.get(), before) << path;
        EXPECT_EQ(kit.Path(5, PartOH), good) << path;
    }
    // Part and pattern indices one past the end, and a negative part, are refused before any file
    // is read.
    EXPECT_FALSE(kit.rig->LoadSampleForPart(kNumParts, 5, juce::String(good)));
    EXPECT_FALSE(kit.rig->LoadSampleForPart(PartOH, kNumPatterns, juce::String(good)));
    EXPECT_FALSE(kit.rig->LoadSampleForPart(-1, 0, juce::String(good)));
}

// Both parts hold a sample before the restore, so the restore must actively clear them rather than
// simply leave them empty.
TEST(SampleLoading, ARestoredKitSilencesWhatItCannotFindAndKeepsThePath)
{
    KitRig kit;
    const std::string good = WriteFile(kit.root, "Samples/good.wav", ToneWav(900));
    ASSERT_TRUE(kit.rig->LoadSampleForPart(PartBD, 0, juce::String(good)));
    ASSERT_TRUE(kit.rig->LoadSampleForPart(PartSD, 0, juce::String(good)));

    KitPathSet paths;
    paths[PartBD] = "/gone/kick.wav";
    paths[PartSD] = "";
    paths[PartLT] = good;
    // The restore still reports success when one of the files cannot be found.
    EXPECT_TRUE(kit.rig->LoadKitOfPattern(0, paths, KitLoadMode::stateRestore));

    EXPECT_EQ(kit.Frames(0, PartBD), 0);
    // A file that cannot be found leaves the part silent but flagged, with its path kept for a
    // later search.
    EXPECT_TRUE(kit.Player(0, PartBD).IsSampleMissing());
    EXPECT_EQ(kit.Path(0, PartBD), "/gone/kick.wav");
    EXPECT_EQ(kit.Frames(0, PartSD), 0);
    // An empty path silences the part without flagging it as missing.
    EXPECT_FALSE(kit.Player(0, PartSD).IsSampleMissing());
    EXPECT_EQ(kit.Path(0, PartSD), "");
    EXPECT_EQ(kit.Frames(0, PartLT), 900);
    EXPECT_EQ(kit.Path(0, PartLT), good);
}

TEST(SampleLoading, ChannelsAndRateOfTheFile)
{
    KitRig kit;
    struct Case
    {
        const char* name;
        int channels;
        int rate;
    };
    // The cases load one after another into the same player, so each load has to replace the
    // previous channel data.
    const Case cases[] = { { "mono", 1, 44100 }, { "stereo", 2, 44100 }, { "four channels", 4, 48000 } };
    for (const Case& c : cases)
    {
        constexpr int kFrames = 500;
        const std::string file = WriteFile(
            kit.root, std::string(c.name) + ".wav",
            WavBytes(c.channels, c.rate, kFrames, [](int ch, int i) { return 0.1 * (ch + 1) * std::sin(0.05 * i); }));
        PCMPlayer& player = kit.Player(1, PartCY);
        ASSERT_TRUE(kit.rig->LoadSampleFile(player, juce::String(file))) << c.name;
        const SampleBuffer& left = *player.GetBuffer(0);
        const SampleBuffer& right = *player.GetBuffer(1);
        ASSERT_EQ(left.count, kFrames);
        ASSERT_EQ(right.count, kFrames);
        // Channel ch is written at level 0.1 * (ch + 1). Records 0 and 1 therefore take channels 0
        // and 1 at levels 0.1 and 0.2. A mono file fills both records from its single channel, and
        // a four-channel file contributes only its first two channels.
        const float rightLevel = c.channels == 1 ? 0.1f : 0.2f; // mono: both records the one channel
        for (int i = 0; i < kFrames; ++i)
        {
            ASSERT_NEAR(left.samples[static_cast<std::size_t>(i)], 0.1f * std::sin(0.05f * i), 1e-4f) << c.name;
            ASSERT_NEAR(right.samples[static_cast<std::size_t>(i)], rightLevel * std::sin(0.05f * i), 1e-4f) << c.name;
        }
        // 48000 stays 48000: the player keeps the file's own rate and the data is not converted.
        EXPECT_EQ(player.GetSampleRate(), c.rate) << c.name << ": the rate travels with the data";
    }
}

TEST(SampleLoading, TheLoadGainGoesWithTheSample)
{
    KitRig kit;
    const std::string file = WriteFile(kit.root, "g.wav", ToneWav(100));
    // The gain is set before loading and ends up on the player that receives the sample.
    kit.rig->SetSampleLoadGain(1.2f);
    ASSERT_TRUE(kit.rig->LoadSampleFile(kit.Player(2, PartMT), juce::String(file)));
    EXPECT_FLOAT_EQ(kit.Player(2, PartMT).GetGain(), 1.2f);
}

TEST(SampleLoading, FilesThatClaimMoreThanTheyHoldFailAndChangeNothing)
{
    // A short stereo WAV from which each broken variant is cut or patched. The unpatched copy must
    // still load at the end.
    const std::string base = ToneWav(64, 2);
    std::string dataTooLong = base;
    PatchLE32(dataTooLong, kDataSizeOffset, 64u << 20); // 16 M frames of stereo claimed
    std::string dataHuge = base;
    PatchLE32(dataHuge, kDataSizeOffset, 0xFFFFFFF0u);
    // A metadata chunk whose size runs past the end, before the data chunk.
    std::string chunkTooLong = base.substr(0, 36) + "smpl" + std::string("\xF0\xFF\xFF\x7F", 4) + base.substr(36);
    // Thirty bytes cut the header off before the format chunk is complete.
    std::string truncated = base.substr(0, 30);
    std::string noChannels = base;
    // Zeroes the two bytes at offset 22, which the canonical WAV header uses for the channel
    // count.
    noChannels[22] = 0;
    noChannels[23] = 0;

    // An AIFF whose sound data chunk claims more bytes than the file holds.
    juce::MemoryBlock aiffBlock;
    {
        // The writer and the stream it owns are destroyed at the close of this scope. That
        // completes the AIFF header in aiffBlock before its bytes are copied out below.
        juce::AiffAudioFormat aiff;
        // false starts the stream at the beginning of aiffBlock instead of appending. Once it is
        // created, the writer takes ownership of the stream.
        auto* stream = new juce::MemoryOutputStream(aiffBlock, false);
        std::unique_ptr<juce::AudioFormatWriter> writer(aiff.createWriterFor(stream, kRate, 1, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        juce::AudioBuffer<float> tone(1, 64);
        tone.clear();
        writer->writeFromAudioSampleBuffer(tone, 0, 64);
    }
    std::string aiffLying(static_cast<const char*>(aiffBlock.getData()), aiffBlock.getSize());
    const std::size_t ssnd = aiffLying.find("SSND");
    ASSERT_NE(ssnd, std::string::npos);
    // 4,194,304 bytes are claimed, while the file holds only 64 silent frames.
    const std::uint32_t claimed = 1u << 22;
    // AIFF sizes are big-endian, so the shift starts at 24: 0x00400000 is written as 00 40 00 00.
    for (int i = 0; i < 4; ++i) // chunk size, big-endian
        aiffLying[ssnd + 4 + static_cast<std::size_t>(i)] = static_cast<char>((claimed >> (24 - 8 * i)) & 0xFF);

    struct Case
    {
        const char* name;
        const std::string* bytes;
        const char* extension;
    };
    const Case cases[] = {
        { "data chunk longer than the file", &dataTooLong, ".wav" },
        { "data chunk of 4 GiB", &dataHuge, ".wav" },
        { "a chunk past the end", &chunkTooLong, ".wav" },
        { "truncated header", &truncated, ".wav" },
        { "no channels", &noChannels, ".wav" },
        { "AIFF sound data beyond the file", &aiffLying, ".aif" },
    };

    KitRig kit;
    const std::string good = WriteFile(kit.root, "good.wav", ToneWav(333));
    PCMPlayer& player = kit.Player(0, PartRS);
    ASSERT_TRUE(kit.rig->LoadSampleFile(player, juce::String(good)));
    // The good sample at 333 frames is the baseline that every bad input must leave in place.
    const float* before = player.GetBuffer(0)->samples.get();
    for (const Case& c : cases)
    {
        const std::string file = WriteFile(kit.root, std::string("bad") + c.extension, *c.bytes);
        EXPECT_FALSE(kit.rig->LoadSampleFile(player, juce::String(file))) << c.name;
        // Each broken input goes through all three entry points: from a file, from memory, and
        // from memory into one chosen record.
        EXPECT_FALSE(kit.rig->LoadEmbeddedSample(player, c.bytes->data(), c.bytes->size())) << c.name;
        EXPECT_FALSE(kit.rig->LoadEmbeddedSampleChannel(player, 4, c.bytes->data(), c.bytes->size(), 0)) << c.name;
        EXPECT_EQ(player.GetBuffer(0)->samples.get(), before) << c.name;
        EXPECT_EQ(player.GetBuffer(0)->count, 333) << c.name;
        // Record 4 is the target of the channel loader, so it must stay empty after each refused
        // load.
        EXPECT_EQ(player.GetBuffer(4)->count, 0) << c.name;
    }
    // The same files told the truth load (the checks refuse lies, not formats).
    EXPECT_TRUE(kit.rig->LoadEmbeddedSample(player, base.data(), base.size()));
    // The untouched AIFF bytes load through the same path that refused the patched copy.
    const std::string aiffGood(static_cast<const char*>(aiffBlock.getData()), aiffBlock.getSize());
    EXPECT_TRUE(kit.rig->LoadEmbeddedSample(player, aiffGood.data(), aiffGood.size()));
    // At least the 64 frames that were written must be present.
    EXPECT_GE(player.GetBuffer(0)->count, 64);
}

// Records 6 and 7 are filled one at a time. Every other record, including 0, must stay empty.
TEST(SampleLoading, TheChannelLoaderFillsOneRecordWithTheChosenChannel)
{
    KitRig kit;
    const std::string stereo = WavBytes(2, kRate, 50, [](int ch, int) { return ch == 0 ? 0.25 : -0.5; });
    const std::string mono = WavBytes(1, kRate, 40, [](int, int) { return 0.75; });
    PCMPlayer& player = kit.Player(9, PartCB);
    // Channel 1 of the stereo block is the constant -0.5 channel.
    ASSERT_TRUE(kit.rig->LoadEmbeddedSampleChannel(player, 6, stereo.data(), stereo.size(), 1));
    // Channel 1 is asked of a mono block. The expectation below shows that the loader falls back
    // to channel 0 instead of failing.
    ASSERT_TRUE(kit.rig->LoadEmbeddedSampleChannel(player, 7, mono.data(), mono.size(), 1));
    EXPECT_NEAR(player.GetBuffer(6)->samples[10], -0.5f, 1e-4f);
    EXPECT_NEAR(player.GetBuffer(7)->samples[10], 0.75f, 1e-4f) << "a mono block gives its only channel";
    EXPECT_EQ(player.GetBuffer(0)->count, 0) << "the other records stay";
    // kRecordCount is one past the last record, and a null block with zero size is refused as
    // well.
    EXPECT_FALSE(kit.rig->LoadEmbeddedSampleChannel(player, PCMPlayer::kRecordCount, mono.data(), mono.size(), 0));
    EXPECT_FALSE(kit.rig->LoadEmbeddedSampleChannel(player, 0, nullptr, 0, 0));
}

//==============================================================================
TEST(BuiltInContent, EveryPlayerAndRecordOfTheTableHoldsItsRecordingAfterConstruction)
{
    // A plain rig with no sample loads of its own, so everything checked here comes from
    // construction.
    ProcessorRig rig;
    Synth808& e = rig.Engine();
    // Maps a table entry to the engine's player. .at() throws on an index outside the bank, which
    // fails the test instead of reading out of range. The BassDrum909 target has no player and is
    // checked through GetBassDrumSample instead.
    auto playerOf = [&e](const soundgen::EmbeddedLoad& load) -> PCMPlayer* {
        const auto i = static_cast<std::size_t>(load.player);
        switch (load.target)
        {
        case soundgen::SampleTarget::Bank909: return &e.Bank909.at(i);
        case soundgen::SampleTarget::Bank505: return &e.Bank505.at(i);
        case soundgen::SampleTarget::Bank505Alternates: return &e.Bank505Alternates.at(i);
        case soundgen::SampleTarget::Bank707: return &e.Bank707.at(i);
        case soundgen::SampleTarget::Bank727: return &e.Bank727.at(i);
        case soundgen::SampleTarget::SampleLayers: return &e.SampleLayers.at(i);
        case soundgen::SampleTarget::BassDrum909: return nullptr;
        }
        return nullptr;
    };

    for (const soundgen::EmbeddedLoad& load : soundgen::kEmbeddedLoads)
    {
        SCOPED_TRACE(load.fileName);
        if (load.target == soundgen::SampleTarget::BassDrum909)
        {
            const BassDrum909::Recording* recording = e.GetBassDrumSample(load.record);
            ASSERT_NE(recording, nullptr);
            EXPECT_TRUE(recording->loaded);
            EXPECT_GT(Peak(std::vector<float>(recording->samples)), 0.01);
            continue;
        }
        PCMPlayer* player = playerOf(load);
        // FirstChannel fills only load.record. The other kinds fill that record and the next one.
        const int records = load.kind == soundgen::LoadKind::FirstChannel ? 1 : 2;
        for (int r = load.record; r < load.record + records; ++r)
        {
            const SampleBuffer& record = *player->GetBuffer(r);
            ASSERT_TRUE(record.loaded) << "record " << r;
            ASSERT_GT(record.count, 100) << "record " << r;
            const std::vector<float> x(record.samples.get(), record.samples.get() + record.count);
            EXPECT_GT(Peak(x), 0.01) << "record " << r;
        }
        // Only whole-file loads are expected to carry the table's gain and the 44100 rate onto the
        // player.
        if (load.kind == soundgen::LoadKind::WholeFile)
        {
            EXPECT_FLOAT_EQ(player->GetGain(), load.loadGain);
            EXPECT_EQ(player->GetSampleRate(), 44100.0);
        }
    }
    // The 909 clap layer: seven recordings over eight pairs, the third on two.
    auto samplesOf = [](const SampleBuffer* r) {
        return std::vector<float>(r->samples.get(), r->samples.get() + r->count);
    };
    // Records come in pairs, record r belonging to pair r / 2. Records 4 and 6 (pairs 2 and 3)
    // must be identical, while record 8 (pair 4) must differ.
    EXPECT_EQ(samplesOf(e.SampleLayers[13].GetBuffer(4)), samplesOf(e.SampleLayers[13].GetBuffer(6)));
    EXPECT_NE(samplesOf(e.SampleLayers[13].GetBuffer(4)), samplesOf(e.SampleLayers[13].GetBuffer(8)));
    // The per-entry gains of the built-in loads must not change the user load gain, which stays at
    // 1.
    EXPECT_FLOAT_EQ(rig->SampleLoadGain, 1.0f);
}

//==============================================================================
namespace
{

/** The parts a machine type has a sound for. */
bool HasVoice(int machine, int part)
{
    // Only Machine606 lacks parts. Every other machine type sounds on all parts.
    if (machine == Machine606)
        return part != PartMT && part != PartRS && part != PartCP && part != PartCB;
    return true;
}

} // namespace

TEST(MachineRendering, EveryMachineTypeSoundsOnEveryPartItHasAVoiceFor)
{
    TempDirectory root;
    // Half a second of tone, loaded into pattern 0 of every part when the machine is the sampler.
    const std::string userSample = WriteFile(root, "user.wav", ToneWav(kRate / 2));
    constexpr int kRigBlock = 256;
    constexpr int kListenBlocks = 40; // about 0.23 s per hit
    constexpr double kAudible = 1e-3;

    for (int machine : { Machine808, Machine909, Machine606, MachineSampler, Machine505, Machine707, Machine727 })
    {
        // A new rig for each machine type, so no setting or sample carries over from one type to
        // the next.
        ProcessorRig rig(44100.0, kRigBlock, true);
        rig->SetOption(EngineOption::MultioutEnabled, true);
        for (int part = 0; part < kNumParts; ++part)
        {
            rig->SetPartMachineType(part, machine);
            if (machine == MachineSampler)
                ASSERT_TRUE(rig->LoadSampleForPart(part, 0, juce::String(userSample)));
        }
        // The check relies on all three improved variants being on by default.
        ASSERT_TRUE(rig.Engine().Improved808 && rig.Engine().Improved909 && rig.Engine().Improved606);
        rig.WarmUp();

        for (int part = 0; part < kNumParts; ++part)
        {
            SCOPED_TRACE("machine " + std::to_string(machine) + ", part " + std::to_string(part));
            ASSERT_EQ(rig.Engine().GetMachineType(part), machine);
            rig.Forget();
            juce::MidiBuffer note;
            // A full-velocity trigger note for this part at sample 0 of the block.
            AddNote(note, 0, kPartTriggerNote[part], 127);
            rig.Block(note);
            rig.Blocks(kListenBlocks);
            // Multi-out puts each part on its own channel, read at index 2 * (part + 1): part 0 is
            // channel 2 and part 3 is channel 8.
            const auto& out = rig.Channel(2 * (part + 1));
            // Parts without a voice must stay below the same threshold, so a note can neither
            // sound on the wrong output nor produce a stray sound.
            if (HasVoice(machine, part))
                EXPECT_GT(Peak(out), kAudible);
            else
                EXPECT_LT(Peak(out), kAudible);
        }
    }
}
