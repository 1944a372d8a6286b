// Kits: the kit file commands over the engine's path slots, finding a kit's samples (also those
// of a kit made on Windows), what a failed load leaves in and out of a state restore, the reset
// of every kit player, and the built-in 909 samples read from the sample folder.

#include "PCMPlayerRig.h"

#include "engine/BuiltInSamples.h"
#include "engine/KitLoader.h"
#include "engine/KitPlayerSet.h"
#include "engine/voices/BassDrum909.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

/** 11 slots of the engine's form, filled from `paths`. */
struct Slots
{
    // Value-initialized, so every slot starts empty, and slots past the paths given to Of stay
    // empty.
    KitPathSlots values {};

    // Each path is copied with strcpy into the slot of the same index, so there can be at most 11
    // paths and each must fit its slot with its terminating zero. The 255-character path in the
    // round-trip test is the longest that fits a 256-byte slot.
    static Slots Of(const std::vector<std::string>& paths)
    {
        Slots slots;
        for (std::size_t i = 0; i < paths.size(); ++i)
            std::strcpy(slots.values[i], paths[i].c_str());
        return slots;
    }

    // Reads the slot up to its first zero byte.
    std::string At(int part) const { return values[part]; }
};

/** The engine's kit path table (128 x 11 slots of 256 bytes), on the heap. */
struct PathTable
{
    // The table is wrapped in a struct so that make_unique value-initializes all of it. At 128 x
    // 11 x 256 bytes it is 360448 bytes, which is why it lives on the heap.
    struct Holder
    {
        KitPathTable slots;
    };
    KitPathTable& operator*() { return holder->slots; }
    std::string At(int pattern, int part) const { return holder->slots[pattern][part]; }
    std::unique_ptr<Holder> holder = std::make_unique<Holder>(); // zeroed: every path empty
};

// A 441 Hz sine at half amplitude, lasting frames / rateHz seconds. The default of 2000 frames at
// 44100 Hz is about 45 ms, and it is the count the tests expect a loaded buffer to hold.
std::string SmallWav(int frames = 2000, int rateHz = 44100)
{
    return MakeWav16({ Sine(441.0, rateHz, static_cast<double>(frames) / rateHz, 0.5f) }, rateHz);
}

/** Creates the folders of `relative` under `root` and writes a small WAV file there. */
std::string WriteSample(const std::filesystem::path& root, const std::string& relative, int rateHz = 44100)
{
    // The returned full path is the one the tests hand to the loader as the good sample.
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    const std::string bytes = SmallWav(2000, rateHz);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return file.string();
}

/** What was written to a trace stream. */
std::string TraceText(std::FILE* trace)
{
    // The loader leaves the stream positioned after its last write, so it has to be rewound before
    // reading. Lines longer than the buffer arrive in pieces but are joined back in order.
    std::rewind(trace);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, trace) != nullptr)
        text += buffer;
    return text;
}

} // namespace

// The kit mixes a drive-letter path with backslashes, a space, empty slots and a slot-filling
// path. All of them must survive SaveKit and LoadKit unchanged.
TEST(KitLoader, SavedSlotsLoadBackTheSame)
{
    TempDirectory folder;
    const std::string file = folder.File("kit.pcm");
    const Slots saved = Slots::Of({ "C:\\Samples\\bd.wav", "Kits/sd 2.wav", "", "lt.wav", "", "rs.aif",
                                    std::string(255, 'p'), "cb.wav", "cy.wav", "oh.wav", "ch.wav" });
    ASSERT_TRUE(SaveKit(saved.values, file));

    // Every slot is prefilled with "old", so an empty saved part must actually be written back as
    // empty rather than left alone.
    Slots loaded = Slots::Of(std::vector<std::string>(kNumParts, "old"));
    ASSERT_TRUE(LoadKit(loaded.values, file));
    for (int part = 0; part < kNumParts; ++part)
        EXPECT_EQ(loaded.At(part), saved.At(part)) << "part " << part;
}

// A file of ten quoted lines still loads. The missing eleventh part takes the tenth line's path.
TEST(KitLoader, ATenLineKitGivesTheEleventhPartTheTenthPath)
{
    TempDirectory folder;
    const std::string file =
        folder.Write("ten.pcm", "\"a\"\n\"b\"\n\"c\"\n\"d\"\n\"e\"\n\"f\"\n\"g\"\n\"h\"\n\"i\"\n\"j\"\n");
    Slots slots;
    ASSERT_TRUE(LoadKit(slots.values, file));
    EXPECT_EQ(slots.At(9), "j");
    EXPECT_EQ(slots.At(10), "j");
}

TEST(KitLoader, KitsThatCannotBeStoredOrReadChangeNothing)
{
    TempDirectory folder;
    Slots quoted = Slots::Of({ "a.wav", "say \"hi\".wav" });
    // A failed save creates no file at all.
    EXPECT_FALSE(SaveKit(quoted.values, folder.File("quoted.pcm")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("quoted.pcm")));

    Slots unterminated;
    // The whole slot is filled with 'x', leaving it with no terminating zero.
    std::memset(unterminated.values[3], 'x', kPathSlotSize);
    EXPECT_FALSE(SaveKit(unterminated.values, folder.File("unterminated.pcm")));

    const Slots original = Slots::Of({ "keep.wav" });
    Slots slots = original;
    EXPECT_FALSE(LoadKit(slots.values, folder.File("missing.pcm")));
    EXPECT_FALSE(LoadKit(slots.values, folder.Write("junk.pcm", "no quotes here\n")));
    // memcmp covers every byte of all 11 slots, including the bytes past each terminator. Neither
    // failed load may touch any of them.
    EXPECT_EQ(std::memcmp(slots.values, original.values, sizeof slots.values), 0);
}

TEST(KitLoader, AWindowsMadePathIsTriedInFivePlaces)
{
    // The five tries are the path as given, the folder joined to the whole path, and then the
    // folder joined to the file name, to Snares\sd1.wav and to Kits\Snares\sd1.wav.
    EXPECT_EQ(KitSampleCandidates("D:\\Old\\Kits\\Snares\\sd1.wav", "C:\\Data\\Samples\\"),
              (std::vector<std::string> { "D:\\Old\\Kits\\Snares\\sd1.wav",
                                          "C:\\Data\\Samples\\D:\\Old\\Kits\\Snares\\sd1.wav",
                                          "C:\\Data\\Samples\\sd1.wav", "C:\\Data\\Samples\\Snares\\sd1.wav",
                                          "C:\\Data\\Samples\\Kits\\Snares\\sd1.wav" }));
    // Fewer separators, fewer tries; both separators count, and a folder without a separator at
    // its end gets one.
    EXPECT_EQ(KitSampleCandidates("BD.wav", "/data/Samples/"),
              (std::vector<std::string> { "BD.wav", "/data/Samples/BD.wav" }));
    // One separator gives one tail, the file name alone, so there are three tries.
    EXPECT_EQ(KitSampleCandidates("909/BD.wav", "/data/Samples/"),
              (std::vector<std::string> { "909/BD.wav", "/data/Samples/909/BD.wav", "/data/Samples/BD.wav" }));
    // "/s" gains a "/" before each join. Both "/" and "\" split the tails, so c.wav and b\c.wav
    // are tried.
    EXPECT_EQ(KitSampleCandidates("a/b\\c.wav", "/s"),
              (std::vector<std::string> { "a/b\\c.wav", "/s/a/b\\c.wav", "/s/c.wav", "/s/b\\c.wav" }));
}

TEST(KitLoader, AWindowsMadeKitFindsItsSamplesUnderTheSampleFolder)
{
    TempDirectory root;
    const std::filesystem::path samples = std::filesystem::path(root.File("Samples"));
    WriteSample(samples, "Snares/sd1.wav");
    WriteSample(samples, "bd.wav", 48000);
    // The folder is passed with its trailing separator.
    const std::string folder = samples.string() + "/";

    VoiceContext context;
    KitPlayerSet players(context);
    PathTable paths;
    KitPathSet kit;
    kit[PartBD] = "C:\\Users\\someone\\Documents\\bd.wav";
    kit[PartSD] = "D:\\Old\\Kits\\Snares\\sd1.wav";
    kit[PartLT] = "D:\\Old\\Kits\\Toms\\nowhere.wav";

    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    // Two samples load: BD is found by its file name alone (at 48 kHz), and SD by the tail
    // Snares\sd1.wav. LT is found nowhere.
    EXPECT_EQ(LoadKitSamples(players, *paths, 5, kit, folder, KitLoadMode::keepOnFailure, trace), 2);
    const std::string text = TraceText(trace);
    std::fclose(trace);

    // The players and the paths of pattern 5 got them; the paths stored are the ones given.
    EXPECT_EQ(paths.At(5, PartBD), kit[PartBD]);
    EXPECT_EQ(paths.At(5, PartSD), kit[PartSD]);
    // The failed LT leaves pattern 5's slot as it was, which is empty.
    EXPECT_EQ(paths.At(5, PartLT), "");
    EXPECT_TRUE(players.Player(5, PartSD).GetBuffer(0)->loaded);
    EXPECT_EQ(players.Player(5, PartSD).GetBuffer(0)->count, 2000);
    // The player takes the file's own rate, not 44.1 kHz.
    EXPECT_EQ(players.Player(5, PartBD).GetSampleRate(), 48000.0);
    EXPECT_FALSE(players.Player(5, PartLT).GetBuffer(0)->loaded);
    EXPECT_FALSE(players.Player(0, PartSD).GetBuffer(0)->loaded) << "pattern 0 is not touched";
    EXPECT_EQ(paths.At(0, PartSD), "");

    // The sample numbers follow the part order, SD 1 and LT 2. The traced path is the one from the
    // kit, not the candidate that was found.
    EXPECT_NE(text.find("Loading sample 1: D:\\Old\\Kits\\Snares\\sd1.wav \n"), std::string::npos) << text;
    EXPECT_NE(text.find("... success\n"), std::string::npos);
    EXPECT_NE(text.find("Loading sample 2: D:\\Old\\Kits\\Toms\\nowhere.wav \n... failed\n"), std::string::npos);

    // Pattern indices outside 0 to kNumPatterns - 1 load nothing and return 0. A null trace stream
    // is accepted.
    EXPECT_EQ(LoadKitSamples(players, *paths, kNumPatterns, kit, folder, KitLoadMode::keepOnFailure, nullptr), 0);
    EXPECT_EQ(LoadKitSamples(players, *paths, -1, kit, folder, KitLoadMode::keepOnFailure, nullptr), 0);
}

TEST(KitLoader, AFailedLoadKeepsSampleAndPathOutsideARestoreAndMarksTheSlotInOne)
{
    TempDirectory root;
    const std::string good = WriteSample(root.File("Samples"), "good.wav");
    const std::string folder = root.File("Samples") + "/";
    // Over 300 characters, more than a slot can hold.
    const std::string tooLong = folder + std::string(300, 'x') + ".wav";
    const std::string quoted = folder + "a\"b.wav";

    // silent means the buffer's samples are released, missing is the player's missing mark, and
    // storedPath is the slot's content after the failed load.
    const struct
    {
        const char* name;
        std::string path;
        KitLoadMode mode;
        bool silent;
        bool missing;
        std::string storedPath;
    } cases[] = {
        { "missing file", "gone.wav", KitLoadMode::keepOnFailure, false, false, good },
        { "path too long for a slot", tooLong, KitLoadMode::keepOnFailure, false, false, good },
        { "path with a quote", quoted, KitLoadMode::keepOnFailure, false, false, good },
        { "empty path", "", KitLoadMode::keepOnFailure, false, false, good },
        { "restore: missing file", "gone.wav", KitLoadMode::stateRestore, true, true, "gone.wav" },
        { "restore: empty path", "", KitLoadMode::stateRestore, true, false, "" },
        { "restore: path too long", tooLong, KitLoadMode::stateRestore, true, true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VoiceContext context;
        PCMPlayer player(context);
        char slot[kPathSlotSize] = {};
        // Each case starts from a player and slot already holding the good sample, so a kept
        // sample and path can be told apart from new ones.
        ASSERT_TRUE(LoadKitSample(player, slot, good, folder, KitLoadMode::keepOnFailure, nullptr));
        // The pointer is kept to check that a kept buffer is the very same one.
        const float* samples = player.GetBuffer(0)->samples.get();

        // Outside a restore every failure keeps both the sample and the path. In a restore the
        // player goes silent and only the empty path leaves no missing mark; a path too long for
        // the slot leaves the slot empty.
        EXPECT_FALSE(LoadKitSample(player, slot, c.path, folder, c.mode, nullptr));
        EXPECT_EQ(std::string(slot), c.storedPath);
        EXPECT_EQ(player.IsSampleMissing(), c.missing);
        if (c.silent)
            EXPECT_EQ(player.GetBuffer(0)->samples, nullptr);
        else
            EXPECT_EQ(player.GetBuffer(0)->samples.get(), samples);

        // Whatever happened, the next good load plays and clears the mark.
        EXPECT_TRUE(LoadKitSample(player, slot, good, folder, c.mode, nullptr));
        EXPECT_FALSE(player.IsSampleMissing());
        EXPECT_EQ(std::string(slot), good);
    }
}

TEST(KitLoader, AResetSilencesEveryPlayerOfEveryPattern)
{
    VoiceContext context;
    // 128 patterns of 11 parts, 1408 players.
    KitPlayerSet players(context);
    // One shared recording for all 1408 players (copies of a record share its samples).
    SampleBuffer record;
    // One second of frames at 44.1 kHz; a null return means the allocation failed.
    float* out = record.Allocate(44100);
    ASSERT_NE(out, nullptr);
    std::fill(out, out + 44100, 0.5f);
    for (const auto& player : players.All())
    {
        ASSERT_TRUE(player->SetBuffer(0, record));
        ASSERT_TRUE(player->SetBuffer(1, record));
        // Decay 1.0, so that, with 44100 frames per record, each player is still sounding when the
        // first 64 samples are rendered.
        player->SetDecay(1.0f);
        player->Trigger(2);
    }
    // For each sample the noise advances once, then every player renders one stereo frame. The
    // result is the largest absolute value over all of them.
    auto renderAll = [&](int samples) {
        double peak = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            context.AdvanceNoise();
            for (const auto& player : players.All())
            {
                float pair[2] = { 0.0f, 0.0f };
                player->RenderInto(pair);
                peak = std::max(
                    { peak, static_cast<double>(std::fabs(pair[0])), static_cast<double>(std::fabs(pair[1])) });
            }
        }
        return peak;
    };
    EXPECT_GT(renderAll(64), 0.1);

    ResetKitPlayers(players);
    // The check is for exact zero, not just quieter: a reset stops every player outright.
    EXPECT_EQ(renderAll(256), 0.0);
    float pair[2] = { 0.0f, 0.0f };
    // The last player of the last pattern is checked on its own as well.
    players.Player(127, PartCH).RenderInto(pair);
    EXPECT_EQ(pair[0], 0.0f);

    // The players still play their next hit.
    players.Player(127, PartCH).Trigger(1);
    // The reset leaves the buffers loaded, so a new trigger sounds again.
    EXPECT_GT(renderAll(64), 0.1);
}

TEST(KitLoader, BuiltInSamplesComeFromThe909FolderAndMissingOnesStayEmpty)
{
    TempDirectory root;
    const std::filesystem::path samples(root.File("Samples"));
    WriteSample(samples, "909/BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav", 48000);
    // The low tom's file name ends in .wav1, not .wav.
    WriteSample(samples, "909/real909-lt.wav1");
    for (int k = 0; k < 4; ++k)
        WriteSample(samples, "909/BD" + std::to_string(k) + ".wav");
    WriteSample(samples, "909/Vorel909_BD_Cycle.wav");

    VoiceContext context;
    std::vector<std::unique_ptr<PCMPlayer>> bank;
    PCMPlayer* pointers[kBank909Size];
    for (int i = 0; i < kBank909Size; ++i)
    {
        bank.push_back(std::make_unique<PCMPlayer>(context));
        pointers[i] = bank.back().get();
    }
    BassDrum909 bassDrum(context);

    // Seven files were written (1 + 1 + 4 + 1) and all seven load. A null trace is accepted.
    EXPECT_EQ(LoadBuiltInSamples(pointers, bassDrum, samples.string() + "/", nullptr), 7);

    EXPECT_TRUE(bank[0]->GetBuffer(0)->loaded);
    EXPECT_EQ(bank[0]->GetSampleRate(), 48000.0) << "a whole-file load plays at the file's rate";
    EXPECT_TRUE(bank[3]->GetBuffer(0)->loaded) << "the low tom's file ends in .wav1";
    // Players 1, 2, 4 and 12 have no files and stay unloaded.
    for (const int missing : { 1, 2, 4, 12 })
        EXPECT_FALSE(bank[static_cast<std::size_t>(missing)]->GetBuffer(0)->loaded) << "player " << missing;
    // The nine bass-drum variations: four present, five missing and empty.
    for (int k = 0; k < kBank909BassDrumVariations; ++k)
        EXPECT_EQ(bank[0]->GetBuffer(k)->loaded, k < 4) << "record " << k;
    // 2000 frames, the SmallWav default.
    EXPECT_EQ(bank[0]->GetBuffer(3)->count, 2000);

    EXPECT_TRUE(bassDrum.GetRecording(BassDrum909::kBody)->loaded);
    // The body recording holds all 2000 frames of a file. The click has no file, so it stays
    // unloaded with no samples.
    EXPECT_EQ(bassDrum.GetRecording(BassDrum909::kBody)->samples.size(), 2000u);
    EXPECT_FALSE(bassDrum.GetRecording(BassDrum909::kClick)->loaded);
    EXPECT_TRUE(bassDrum.GetRecording(BassDrum909::kClick)->samples.empty());
}
