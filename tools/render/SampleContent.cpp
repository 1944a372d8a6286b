/*
 * Fills the engine's sample players from WAV or AIFF files in a folder, following the soundgen
 * manifest entry by entry. Each entry's file is folder + "/" + fileName. Load sends the 909 bass
 * drum entries to a Recording taken from GetBassDrumSample. Every other entry picks a PCMPlayer by
 * bank and index, then either loads the whole file with the entry's gain or places single channels
 * into numbered record slots. LoadSampleContent counts the entries that succeed and lists the
 * paths of those that fail.
 */
#include "SampleContent.h"

#include "engine/SampleBuffer.h"
#include "engine/Synth808.h"
#include "engine/WaveFileReader.h"
#include "soundgen/SampleBankManifest.h"

#include <utility>

namespace vantrix::render
{
namespace
{

using soundgen::EmbeddedLoad;
using soundgen::LoadKind;
using soundgen::SampleTarget;

PCMPlayer* PlayerOf(Synth808& engine, SampleTarget target, int index)
{
    // A negative or past-the-end index gives nullptr, so a bad entry is reported as missing
    // instead of reaching outside the bank.
    const auto pick = [index](auto& bank) -> PCMPlayer* {
        return index >= 0 && static_cast<std::size_t>(index) < bank.size() ? &bank[static_cast<std::size_t>(index)]
                                                                           : nullptr;
    };
    switch (target)
    {
    case SampleTarget::Bank909: return pick(engine.Bank909);
    case SampleTarget::Bank505: return pick(engine.Bank505);
    case SampleTarget::Bank505Alternates: return pick(engine.Bank505Alternates);
    case SampleTarget::Bank707: return pick(engine.Bank707);
    case SampleTarget::Bank727: return pick(engine.Bank727);
    case SampleTarget::SampleLayers: return pick(engine.SampleLayers);
    // The bass drum target has no player; Load handles it before ever calling PlayerOf.
    case SampleTarget::BassDrum909: return nullptr;
    }
    return nullptr;
}

/** Channel `channel` of the file; a mono file gives its only channel for every channel asked. */
bool ReadChannel(DecodedSample& decoded, const std::string& path, int channel)
{
    if (ReadWaveFile(decoded, path.c_str(), channel, nullptr))
        return true;
    // The fallback applies only for channel > 0, and only when the file is mono. For example,
    // asking a mono file for channel 1 fails, then channel 0 is read and accepted. A stereo file
    // whose channel 1 fails is refused even though channel 0 was just decoded.
    return channel > 0 && ReadWaveFile(decoded, path.c_str(), 0, nullptr) && decoded.channelCount == 1;
}

bool Load(Synth808& engine, const EmbeddedLoad& load, const std::string& path)
{
    if (load.target == SampleTarget::BassDrum909)
    {
        BassDrum909::Recording* recording = engine.GetBassDrumSample(load.record);
        DecodedSample decoded;
        if (recording == nullptr || !ReadChannel(decoded, path, 0))
            return false;
        // The samples are moved in and `loaded` is set only after a successful read.
        recording->samples = std::move(decoded.samples);
        recording->sampleRate = decoded.sampleRate;
        recording->loaded = true;
        return true;
    }

    PCMPlayer* player = PlayerOf(engine, load.target, load.player);
    if (player == nullptr)
        return false;
    switch (load.kind)
    {
    case LoadKind::WholeFile:
        if (!player->LoadWaveFile(path.c_str(), 0, nullptr))
            return false;
        // The gain is applied only once the file has loaded.
        player->SetGain(load.loadGain);
        return true;
    case LoadKind::ChannelPair:
    case LoadKind::FirstChannel:
    {
        const int channels = load.kind == LoadKind::ChannelPair ? 2 : 1;
        for (int channel = 0; channel < channels; ++channel)
        {
            DecodedSample decoded;
            SampleBuffer record;
            // Channel c goes to record slot load.record + c. A mono file in a ChannelPair entry
            // therefore fills both slots with the same samples.
            if (!ReadChannel(decoded, path, channel) || !record.Assign(std::move(decoded))
                || !player->SetBuffer(load.record + channel, std::move(record)))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

int LoadSampleContent(Synth808& engine, const std::string& folder, std::string& missing)
{
    int loaded = 0;
    for (const EmbeddedLoad& load : soundgen::EmbeddedLoads())
    {
        const std::string path = folder + "/" + load.fileName;
        if (Load(engine, load, path))
            ++loaded;
        else
            missing += path + "\n";
    }
    return loaded;
}

} // namespace vantrix::render
