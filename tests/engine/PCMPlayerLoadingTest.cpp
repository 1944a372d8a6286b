// Loading samples into a player that may be playing: a failed load keeps what was there, staged
// records and their rate reach the audio thread in one step, the rate travels with the data
// (records loaded one by one keep the player's rate), and a loading thread never makes the
// rendering thread wait or read memory it frees. Run the last two under ThreadSanitizer.

#include "PCMPlayerRig.h"

#include "engine/SampleBuffer.h"
#include "engine/WaveFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

constexpr double kToneHz = 441.0;

std::vector<float> Tone(int rateHz, double hz = kToneHz, double seconds = 2.0)
{
    return Sine(hz, rateHz, seconds, 0.5f);
}

/** Triggers the player at pitch 0 and measures the frequency it plays. */
double PlayedFrequency(PlayerRig& rig)
{
    rig.player.SetPitch(0.0f);
    rig.player.Trigger(1);
    const StereoTake take = rig.Render(0.5, [](PCMPlayer& p, std::size_t) {
        p.SetPitch(0.0f);
        p.SetDecay(1.0f);
    });
    return FrequencyByZeroCrossings(take.left, rig.Rate(), 0.1, 0.45);
}

/** A record decoded from a WAV file held in memory, channel 0. */
SampleBuffer DecodedRecord(const std::string& wavBytes)
{
    DecodedSample decoded;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(wavBytes.data());
    EXPECT_TRUE(ReadWaveMemory(decoded, std::span<const std::uint8_t>(bytes, wavBytes.size()), 0));
    SampleBuffer record;
    EXPECT_TRUE(record.Assign(std::move(decoded)));
    return record;
}

/** Fills staging records 0 and 1 with `samples`, as the processor's loaders do. */
void Stage(PCMPlayer& player, const std::vector<float>& samples)
{
    for (int i = 0; i < 2; ++i)
    {
        SampleBuffer* record = player.GetLoadedBuffer(i);
        ASSERT_NE(record, nullptr);
        float* out = record->Allocate(samples.size());
        ASSERT_NE(out, nullptr);
        std::copy(samples.begin(), samples.end(), out);
    }
}

} // namespace

TEST(PCMPlayerLoading, AFailedLoadKeepsThePreviousSampleAndRate)
{
    PlayerRig rig;
    rig.Load({ Tone(48000), Tone(48000) }, 48000);
    const float* samples = rig.player.GetBuffer(0)->samples.get();
    const std::int32_t count = rig.player.GetBuffer(0)->count;

    const std::string good = rig.files.Write("good.wav", MakeWav16({ Tone(44100, 882.0) }, 44100));
    const std::string cutShort = rig.files.Write("cut.wav", MakeWav16({ Tone(44100) }, 44100).substr(0, 30));
    const std::string text = rig.files.Write("text.wav", "not a sound file");
    const struct
    {
        const char* name;
        const char* path;
        int slot;
    } failures[] = {
        { "missing file", "/no/such/folder/sample.wav", 0 },
        { "header cut short", cutShort.c_str(), 0 },
        { "not a sound file", text.c_str(), 0 },
        { "no path", nullptr, 0 },
        { "negative slot", good.c_str(), -1 },
        { "slot without a right-hand record", good.c_str(), PCMPlayer::kMaxSlot + 1 },
    };
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.name);
        EXPECT_FALSE(rig.player.LoadWaveFile(failure.path, failure.slot, nullptr));
        EXPECT_EQ(rig.player.GetBuffer(0)->samples.get(), samples);
        EXPECT_EQ(rig.player.GetBuffer(0)->count, count);
        EXPECT_EQ(rig.player.GetSampleRate(), 48000.0);
    }
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5);
}

TEST(PCMPlayerLoading, StagedRecordsPlayFromTheSwapOnAtTheirRate)
{
    PlayerRig rig;
    rig.Load({ Tone(44100), Tone(44100) }, 44100);
    const float* firstLeft = rig.player.GetBuffer(0)->samples.get();
    SampleBuffer marker;
    ASSERT_NE(marker.Allocate(100), nullptr);
    ASSERT_TRUE(rig.player.SetBuffer(9, marker));

    Stage(rig.player, Tone(48000));
    rig.player.SetSampleRate(48000.0f);
    // Nothing staged is heard before the swap.
    EXPECT_EQ(rig.player.GetBuffer(0)->samples.get(), firstLeft);
    EXPECT_EQ(rig.player.GetSampleRate(), 44100.0);
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5);

    ASSERT_TRUE(rig.player.SwapSampleBuffers());
    EXPECT_EQ(rig.player.GetSampleRate(), 48000.0);
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5); // 48 kHz data at its own rate
    EXPECT_EQ(rig.player.GetLoadedBuffer(0)->samples.get(), firstLeft) << "the previous pair waits in staging";
    EXPECT_EQ(rig.player.GetBuffer(9)->count, 100) << "records 8..15 take no part in the swap";

    // A swap without a new rate keeps the playing one: the 44.1 kHz pair comes back at 48 kHz.
    ASSERT_TRUE(rig.player.SwapSampleBuffers());
    EXPECT_EQ(rig.player.GetBuffer(0)->samples.get(), firstLeft);
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz * 48000.0 / 44100.0, 0.5);
}

TEST(PCMPlayerLoading, RecordsLoadedOneByOneKeepThePlayersRate)
{
    PlayerRig rig(96000.0);
    const SampleBuffer record = DecodedRecord(MakeWav16({ Tone(48000) }, 48000));
    ASSERT_TRUE(rig.player.SetBuffer(0, record));
    ASSERT_TRUE(rig.player.SetBuffer(1, record));
    EXPECT_EQ(rig.player.GetBuffer(0)->sampleRate, 48000) << "the record notes the file's rate";
    EXPECT_EQ(rig.player.GetSampleRate(), 44100.0);
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz * 44100.0 / 48000.0, 0.5);

    EXPECT_FALSE(rig.player.SetBuffer(-1, record));
    EXPECT_FALSE(rig.player.SetBuffer(PCMPlayer::kRecordCount, record));
    EXPECT_EQ(rig.player.GetBuffer(PCMPlayer::kRecordCount), nullptr);
    EXPECT_EQ(rig.player.GetLoadedBuffer(-1), nullptr);
}

TEST(PCMPlayerLoading, ClearingSilencesAndAMissingMarkLastsUntilTheNextLoad)
{
    PlayerRig rig;
    rig.Load({ Tone(44100), Tone(44100) }, 44100);
    ASSERT_TRUE(rig.player.ClearSample(true));
    EXPECT_TRUE(rig.player.IsSampleMissing());
    EXPECT_FALSE(rig.player.GetBuffer(0)->loaded);
    rig.player.Trigger(1);
    EXPECT_LT(Peak(rig.Render(0.2).left), 1e-6);

    rig.Load({ Tone(44100) }, 44100);
    EXPECT_FALSE(rig.player.IsSampleMissing());
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5);
}

TEST(PCMPlayerLoading, AHeldSetPlaysAgainAsItWasOnceThePlayersHaveMovedOn)
{
    PlayerRig rig;
    rig.Load({ Tone(48000) }, 48000, "first.wav");
    rig.player.SetGain(0.5f);
    PCMPlayer::HeldSet held;
    ASSERT_TRUE(rig.player.HoldNewestSet(held));
    PCMPlayer::HeldSet heldEmpty;
    PCMPlayer fresh(rig.context);
    ASSERT_TRUE(fresh.HoldNewestSet(heldEmpty));
    ASSERT_TRUE(fresh.ClearSample(true));
    PCMPlayer::HeldSet heldMissing;
    ASSERT_TRUE(fresh.HoldNewestSet(heldMissing));

    // The player and its file move on; the held set still has the first sample, its rate and gain.
    rig.Load({ Tone(44100, 2 * kToneHz) }, 44100, "first.wav");
    rig.player.SetGain(1.0f);
    EXPECT_NEAR(PlayedFrequency(rig), 2 * kToneHz, 0.5);
    PCMPlayer::PreparedSet prepared;
    ASSERT_TRUE(rig.player.PrepareHeldSet(held, prepared));
    rig.player.InstallPrepared(prepared);
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5);
    EXPECT_EQ(rig.player.GetGain(), 0.5f);
    EXPECT_FALSE(rig.player.IsSampleMissing());

    // Held from a player that had nothing (or had lost its sample): the player is silent again,
    // missing mark and all.
    for (const PCMPlayer::HeldSet* empty : { &heldEmpty, &heldMissing })
    {
        ASSERT_TRUE(rig.player.PrepareHeldSet(*empty, prepared));
        rig.player.InstallPrepared(prepared);
        EXPECT_EQ(rig.player.IsSampleMissing(), empty == &heldMissing);
        rig.Render(0.1); // the output glides down from the note that played
        rig.player.Trigger(1);
        EXPECT_LT(Peak(rig.Render(0.2).left), 1e-6);
    }
}

TEST(PCMPlayerLoading, APlayerThatRendersOnlyLaterPlaysTheLastLoad)
{
    PlayerRig rig;
    const double tones[] = { 300.0, 500.0, 700.0 };
    for (const double hz : tones)
        rig.Load({ Tone(44100, hz) }, 44100, "tone" + std::to_string(static_cast<int>(hz)) + ".wav");
    EXPECT_NEAR(PlayedFrequency(rig), tones[2], 0.5);
}

TEST(PCMPlayerLoading, RenderingNeverWaitsForALoadInProgress)
{
    PlayerRig rig;
    rig.Load({ Tone(44100) }, 44100);

    // The loading thread stages a new sample and then stops half-way, before its swap.
    std::atomic<int> phase { 0 };
    std::thread loader([&] {
        Stage(rig.player, Tone(44100, 2.0 * kToneHz));
        rig.player.SetSampleRate(44100.0f);
        phase.store(1);
        while (phase.load() != 2)
            std::this_thread::yield();
        rig.player.SwapSampleBuffers();
    });
    while (phase.load() != 1)
        std::this_thread::yield();

    // Rendering goes on undisturbed, with the old sample.
    EXPECT_NEAR(PlayedFrequency(rig), kToneHz, 0.5);

    phase.store(2);
    loader.join();
    EXPECT_NEAR(PlayedFrequency(rig), 2.0 * kToneHz, 1.0);
}

TEST(PCMPlayerLoading, LoadsOnOneThreadWhileAnotherRendersShareNothingUnsafely)
{
    PlayerRig rig;
    const std::string low = rig.files.Write("low.wav", MakeWav16({ Tone(44100, 220.0, 0.3) }, 44100));
    const std::string high =
        rig.files.Write("high.wav", MakeWav16({ Tone(48000, 880.0, 0.2), Tone(48000, 660.0, 0.2) }, 48000));
    const std::vector<float> staged = Tone(32000, 330.0, 0.25);

    constexpr int kRounds = 240;
    std::atomic<bool> done { false };
    std::thread loader([&] {
        for (int round = 0; round < kRounds; ++round)
        {
            switch (round % 4)
            {
            case 0: rig.player.LoadWaveFile(low.c_str(), 0, nullptr); break;
            case 1: rig.player.LoadWaveFile(high.c_str(), 0, nullptr); break;
            case 2:
                Stage(rig.player, staged);
                rig.player.SetSampleRate(32000.0f);
                rig.player.SwapSampleBuffers();
                break;
            default:
            {
                SampleBuffer record;
                if (float* out = record.Allocate(4096))
                    std::fill(out, out + 4096, 0.125f);
                rig.player.SetBuffer(round % PCMPlayer::kRecordCount, record);
                rig.player.SetGain(1.0f + 0.25f * static_cast<float>(round % 3));
                if (round % 8 == 3)
                    rig.player.Silence();
                rig.player.Trigger(1); // an audition from the message thread
                break;
            }
            }
        }
        done.store(true);
    });

    // This thread is the audio thread: it renders and triggers until the loads are over.
    std::size_t rendered = 0;
    double peak = 0.0;
    bool finite = true;
    while (!done.load())
    {
        for (int i = 0; i < 64; ++i, ++rendered)
        {
            PCMPlayer& p = rig.player;
            rig.context.AdvanceNoise();
            p.SetLevel(1.0f);
            p.SetDecay(0.8f);
            p.SelectSlot(static_cast<int>(rendered / 1000 % 3) * 2);
            p.SetLayered(rendered / 3000 % 2 == 1);
            p.SelectSecondSlot(4);
            if (rendered % 400 == 0)
                p.Trigger(2);
            float pair[2] = { 0.0f, 0.0f };
            p.RenderInto(pair);
            finite = finite && std::isfinite(pair[0]) && std::isfinite(pair[1]);
            peak = std::max({ peak, static_cast<double>(std::fabs(pair[0])), static_cast<double>(std::fabs(pair[1])) });
        }
    }
    loader.join();

    EXPECT_TRUE(finite);
    EXPECT_LT(peak, 4.0);
    EXPECT_GT(rendered, 0u);
    // The next render takes the last set published.
    rig.Render(0.001);
    EXPECT_EQ(rig.player.GetPlayingSampleRate(), rig.player.GetSampleRate());
}
