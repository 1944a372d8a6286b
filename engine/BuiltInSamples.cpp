/*
 * Loads the shipped 909 recordings from the sample folder into the bank players, the bass drum
 * variation buffers of the first player, and the body and click recordings of the BassDrum909
 * voice, and returns how many files were read. Each file is handled on its own: a failed one
 * leaves its target empty and loading continues. All paths are built with SampleFolderFile from
 * the folder and a relative name.
 */
#include "engine/BuiltInSamples.h"

#include "engine/KitLoader.h"
#include "engine/SampleBuffer.h"
#include "engine/WaveFileReader.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/PCMPlayer.h"

#include <string>
#include <utility>

namespace vantrix
{
namespace
{

/** The recording of each `Bank909` player, in player order. The fourth name ends in ".wav1": the
    file shipped under that name. */
constexpr const char* kBank909Files[kBank909Size] = {
    "909/BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav",
    "909/vorel-bd909-click3.wav",
    "909/vorel909-bd-tune100.wav",
    "909/real909-lt.wav1",
    "909/real909-mt.wav",
    "909/real909-ht.wav",
    "909/909-RS.wav",
    "909/CP_2.wav",
    "909/CH_Decay100.wav",
    "909/OH_Decay100.wav",
    "909/CR_Tune50.wav",
    "909/RD_Tune50.wav",
    "909/SD_noise.wav",
};

// These two feed the BassDrum909 voice, not a bank player.
constexpr const char* kBassDrumBodyFile = "909/Vorel909_BD_Cycle.wav";
constexpr const char* kBassDrumClickFile = "909/vorel-bd909.wav-click-vs-noclick_2.wav";

/** Reads channel 0 of the file into a record; an unreadable file gives an empty record. */
bool ReadRecord(SampleBuffer& record, const std::string& file, std::FILE* trace)
{
    DecodedSample decoded;
    // A read that succeeds but fails to Assign also clears the record and counts as not read.
    if (ReadWaveFile(decoded, file.c_str(), 0, trace) && record.Assign(std::move(decoded)))
        return true;
    record.Clear();
    return false;
}

bool ReadRecording(BassDrum909::Recording* recording, const std::string& file, std::FILE* trace)
{
    // A missing recording slot counts as a file not read.
    if (recording == nullptr)
        return false;
    DecodedSample decoded;
    const bool ok = ReadWaveFile(decoded, file.c_str(), 0, trace);
    // Samples are replaced even on failure, so audio from an earlier load does not survive, and
    // loaded records the outcome.
    recording->samples = std::move(decoded.samples); // empty when the read failed
    recording->sampleRate = decoded.sampleRate;
    recording->loaded = ok;
    return ok;
}

} // namespace

int LoadBuiltInSamples(std::span<PCMPlayer* const, kBank909Size> bank909, BassDrum909& bassDrum,
                       std::string_view sampleFolder, std::FILE* trace)
{
    int filesRead = 0;
    for (int i = 0; i < kBank909Size; ++i)
    {
        PCMPlayer* player = bank909[static_cast<std::size_t>(i)];
        // A null player is skipped and adds nothing to the count.
        if (player == nullptr)
            continue;
        const std::string file = SampleFolderFile(sampleFolder, kBank909Files[i]);
        // On failure the player is cleared, so it does not keep an earlier sample.
        if (player->LoadWaveFile(file.c_str(), 0, trace))
            ++filesRead;
        else
            player->ClearSample(false);
    }

    // Variation k reads "909/BD<k>.wav" (k = 0 gives "909/BD0.wav"). Each buffer is set even when
    // empty, replacing what that slot held.
    if (PCMPlayer* bassDrumBank = bank909[0]; bassDrumBank != nullptr)
        for (int k = 0; k < kBank909BassDrumVariations; ++k)
        {
            SampleBuffer record;
            const std::string name = "909/BD" + std::to_string(k) + ".wav";
            if (ReadRecord(record, SampleFolderFile(sampleFolder, name), trace))
                ++filesRead;
            bassDrumBank->SetBuffer(k, std::move(record));
        }

    if (ReadRecording(bassDrum.GetRecording(BassDrum909::kBody), SampleFolderFile(sampleFolder, kBassDrumBodyFile),
                      trace))
        ++filesRead;
    if (ReadRecording(bassDrum.GetRecording(BassDrum909::kClick), SampleFolderFile(sampleFolder, kBassDrumClickFile),
                      trace))
        ++filesRead;
    // The count ranges from 0 up to the non-null players plus kBank909BassDrumVariations plus 2.
    return filesRead;
}

} // namespace vantrix
