// The processor's sample loading: user samples into the per-pattern kits, and the embedded
// recordings into the engine's banks and layers at construction.

#include "processor/PluginProcessor.h"

#include "processor/EmbeddedSamples.h"
#include "processor/PartSampleSearch.h"
#include "processor/SampleDecoding.h"
#include "resources/EmbeddedLoadTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vantrix
{
namespace
{

/** A kit slot's new text, written by whoever owns the engine (the audio thread while audio runs:
    it also copies the slots for state saves), so the slot never changes under a reader. */
class KitSlotChange final : public BulkChange
{
public:
    KitSlotChange(int patternIndex, int partIndex, std::string_view path, bool afterLoad) noexcept
        : pattern(patternIndex)
        , part(partIndex)
        , resetStart(afterLoad)
    {
        // Callers pass storable paths (shorter than a slot); the copy is bounded all the same.
        const std::size_t size = std::min(path.size(), static_cast<std::size_t>(kPathSlotSize - 1));
        std::memcpy(slot, path.data(), size);
    }

    void Apply(Synth808& engine) noexcept override
    {
        std::memcpy(engine.KitPaths[pattern][part], slot, sizeof(slot));
        if (resetStart)
            engine.KitPlayers.Player(pattern, part).SetStartIndex(0);
    }

private:
    int pattern;
    int part;
    bool resetStart;
    char slot[kPathSlotSize] {};
};

/** Player `index` of a bank, or nullptr outside it. */
template <std::size_t N>
PCMPlayer* PlayerAt(PlayerBank<N>& bank, int index) noexcept
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? &bank[static_cast<std::size_t>(index)] : nullptr;
}

bool IsValidKitSlot(int part, int pattern) noexcept
{
    return part >= 0 && part < kNumParts && pattern >= 0 && pattern < kNumPatterns;
}

} // namespace

//==============================================================================
bool PluginProcessor::LoadSampleFile(PCMPlayer& player, const juce::String& path)
{
    return vantrix::LoadSampleFile(*formatManager, player, path, SampleLoadGain);
}

bool PluginProcessor::LoadEmbeddedSample(PCMPlayer& player, const void* data, std::size_t size)
{
    return vantrix::LoadEmbeddedSample(*formatManager, player, data, size, SampleLoadGain);
}

bool PluginProcessor::LoadEmbeddedSampleChannel(PCMPlayer& player, int record, const void* data, std::size_t size,
                                                int channel)
{
    return vantrix::LoadEmbeddedSampleChannel(*formatManager, player, record, data, size, channel);
}

bool PluginProcessor::LoadEmbeddedSampleChannel(BassDrum909::Recording& recording, const void* data, std::size_t size,
                                                int channel)
{
    return vantrix::LoadEmbeddedSampleChannel(*formatManager, recording, data, size, channel);
}

void PluginProcessor::SetSampleFolder(const juce::String& path)
{
    SamplesFolder = juce::File(path);
}

void PluginProcessor::StoreKitSlot(int pattern, int part, const juce::String& path, bool loaded)
{
    const std::string_view text(path.toRawUTF8(), path.getNumBytesAsUTF8());
    bridge.PostBulk(std::make_unique<KitSlotChange>(pattern, part, text, loaded));
}

bool PluginProcessor::LoadSampleForPart(int part, int pattern, const juce::String& path, KitLoadMode mode)
{
    if (!IsValidKitSlot(part, pattern))
        return false;
    const bool restoring = mode == KitLoadMode::stateRestore;
    PCMPlayer& player = engine->KitPlayers.Player(pattern, part);

    if (path.isEmpty())
    {
        if (restoring)
        {
            player.ClearSample(false);
            StoreKitSlot(pattern, part, {}, false);
        }
        return false;
    }
    // The engine keeps a kit path in a fixed slot that a kit file must be able to carry: a path
    // that does not fit is refused, never cut to a different one.
    if (!IsStorableKitPath(std::string_view(path.toRawUTF8(), path.getNumBytesAsUTF8())))
    {
        if (restoring)
        {
            player.ClearSample(true);
            StoreKitSlot(pattern, part, {}, false);
        }
        return false;
    }

    const juce::StringArray candidates = PartSampleCandidates(path, SampleFolderPath, PatternsFolder.getFullPathName());
    for (const juce::String& candidate : candidates)
    {
        if (LoadSampleFile(player, OpenablePath(candidate)))
        {
            // The path as given, not the one that worked: saved again, the kit names what the
            // user picked.
            StoreKitSlot(pattern, part, path, true);
            return true;
        }
    }

    if (restoring)
    {
        player.ClearSample(true);
        StoreKitSlot(pattern, part, path, false);
    }
    return false;
}

bool PluginProcessor::LoadKitOfPattern(int pattern, const KitPathSet& paths, KitLoadMode mode)
{
    for (int part = 0; part < kNumParts; ++part)
        LoadSampleForPart(part, pattern, juce::String::fromUTF8(paths[static_cast<std::size_t>(part)].c_str()), mode);
    return true;
}

//==============================================================================
int PluginProcessor::LoadEmbeddedContent()
{
    using soundgen::LoadKind;
    using soundgen::SampleTarget;

    Synth808& e = *engine;
    int loaded = 0;
    for (const soundgen::EmbeddedLoad& load : soundgen::kEmbeddedLoads)
    {
        const EmbeddedSample sample = FindEmbeddedSample(load.fileName);
        SetSampleLoadGain(load.loadGain);

        PCMPlayer* player = nullptr;
        switch (load.target)
        {
        case SampleTarget::Bank909: player = PlayerAt(e.Bank909, load.player); break;
        case SampleTarget::Bank505: player = PlayerAt(e.Bank505, load.player); break;
        case SampleTarget::Bank505Alternates: player = PlayerAt(e.Bank505Alternates, load.player); break;
        case SampleTarget::Bank707: player = PlayerAt(e.Bank707, load.player); break;
        case SampleTarget::Bank727: player = PlayerAt(e.Bank727, load.player); break;
        case SampleTarget::SampleLayers: player = PlayerAt(e.SampleLayers, load.player); break;
        case SampleTarget::BassDrum909: break;
        }

        bool ok = false;
        switch (load.kind)
        {
        case LoadKind::WholeFile:
            ok = player != nullptr && LoadEmbeddedSample(*player, sample.data, sample.size);
            break;
        case LoadKind::ChannelPair:
            ok = player != nullptr && LoadEmbeddedSampleChannel(*player, load.record, sample.data, sample.size, 0)
                 && LoadEmbeddedSampleChannel(*player, load.record + 1, sample.data, sample.size, 1);
            break;
        case LoadKind::FirstChannel:
            if (BassDrum909::Recording* recording = e.GetBassDrumSample(load.record))
                ok = LoadEmbeddedSampleChannel(*recording, sample.data, sample.size, 0);
            break;
        }
        if (ok)
            ++loaded;
    }
    return loaded;
}

} // namespace vantrix
