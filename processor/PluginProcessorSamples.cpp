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

/** Player `index` of a bank, or nullptr outside it. */
template <std::size_t N>
PCMPlayer* PlayerAt(PlayerBank<N>& bank, int index) noexcept
{
    // The sign test runs before the cast, so -1 gives nullptr and does not wrap to a huge unsigned
    // index; with N = 4, index 4 also gives nullptr.
    return index >= 0 && static_cast<std::size_t>(index) < N ? &bank[static_cast<std::size_t>(index)] : nullptr;
}

bool IsValidKitSlot(int part, int pattern) noexcept
{
    // Both indices must fall inside the kit grid, kNumParts by kNumPatterns.
    return part >= 0 && part < kNumParts && pattern >= 0 && pattern < kNumPatterns;
}

} // namespace

//==============================================================================
bool PluginProcessor::LoadSampleFile(PCMPlayer& player, const juce::String& path)
{
    // All sample decoding goes through one format manager and reads SampleLoadGain, so every load,
    // including kit preparation, takes sampleLoadMutex.
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    return vantrix::LoadSampleFile(*formatManager, player, path, SampleLoadGain);
}

bool PluginProcessor::LoadEmbeddedSample(PCMPlayer& player, const void* data, std::size_t size)
{
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    return vantrix::LoadEmbeddedSample(*formatManager, player, data, size, SampleLoadGain);
}

bool PluginProcessor::LoadEmbeddedSampleChannel(PCMPlayer& player, int record, const void* data, std::size_t size,
                                                int channel)
{
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    // Decodes a single channel into the given record of the player; no load gain is passed on this
    // path.
    return vantrix::LoadEmbeddedSampleChannel(*formatManager, player, record, data, size, channel);
}

bool PluginProcessor::LoadEmbeddedSampleChannel(BassDrum909::Recording& recording, const void* data, std::size_t size,
                                                int channel)
{
    // This overload fills a bass drum recording instead of a player, also without a gain.
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    return vantrix::LoadEmbeddedSampleChannel(*formatManager, recording, data, size, channel);
}

void PluginProcessor::SetSampleFolder(const juce::String& path)
{
    // The folder is guarded by stateMutex, not by the sample-load lock, so setting it does not
    // wait on a running load.
    const std::lock_guard<std::mutex> lock(stateMutex);
    SamplesFolder = juce::File(path);
}

bool PluginProcessor::PrepareKitSlot(int part, int pattern, const juce::String& path, KitLoadMode mode,
                                     KitSlotUpdate& slot)
{
    // Target part and pattern are set before any early return, so a refused slot posted on restore
    // still names its place.
    slot.pattern = pattern;
    slot.part = part;
    // Only a restore turns a failure into a slot to post; other modes report false and leave the
    // part as it is.
    const bool restoring = mode == KitLoadMode::stateRestore;
    PCMPlayer& player = engine->KitPlayers.Player(pattern, part);
    const std::string_view text(path.toRawUTF8(), path.getNumBytesAsUTF8());

    if (path.isEmpty())
    {
        // An empty path clears the part on restore, passing false where the refused and failed
        // paths below pass true.
        if (restoring)
            player.PrepareEmptySet(slot.samples, false);
        return false;
    }
    // The engine keeps a kit path in a fixed slot that a kit file must be able to carry: a path
    // that does not fit is refused, never cut to a different one.
    if (!IsStorableKitPath(text))
    {
        if (restoring)
            player.PrepareEmptySet(slot.samples, true);
        return false;
    }

    // Candidates are tried in order and the first file that decodes wins; the others are not
    // opened.
    const juce::StringArray candidates = PartSampleCandidates(path, SampleFolderPath, PatternsFolder.getFullPathName());
    for (const juce::String& candidate : candidates)
    {
        if (PrepareSampleFile(*formatManager, player, OpenablePath(candidate), SampleLoadGain, slot.samples))
        {
            // The path as given, not the one that worked: saved again, the kit names what the
            // user picked.
            slot.SetPath(text);
            slot.loaded = true;
            return true;
        }
    }

    if (restoring)
    {
        // A restore that finds no file still installs an empty set but keeps the requested path,
        // so saving again keeps naming the missing file.
        player.PrepareEmptySet(slot.samples, true);
        slot.SetPath(text);
    }
    return false;
}

void PluginProcessor::PrepareKit(int pattern, const KitPathSet& paths, KitLoadMode mode,
                                 std::vector<KitSlotUpdate>& slots)
{
    // The caller must hold sampleLoadMutex and pass a valid pattern; PostChangeWithKit checks both
    // before calling.
    for (int part = 0; part < kNumParts; ++part)
    {
        KitSlotUpdate slot;
        const bool loaded = PrepareKitSlot(
            part, pattern, juce::String::fromUTF8(paths[static_cast<std::size_t>(part)].c_str()), mode, slot);
        // Outside a restore a part that does not load keeps its sample and path.
        if (loaded || mode == KitLoadMode::stateRestore)
            slots.push_back(std::move(slot));
    }
}

bool PluginProcessor::LoadSampleForPart(int part, int pattern, const juce::String& path, KitLoadMode mode)
{
    // Indices are checked before taking the lock, so bad input returns false without waiting on
    // other loads.
    if (!IsValidKitSlot(part, pattern))
        return false;
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    KitSlotUpdate slot;
    const bool loaded = PrepareKitSlot(part, pattern, path, mode, slot);
    if (loaded || mode == KitLoadMode::stateRestore)
    {
        std::vector<KitSlotUpdate> slots;
        slots.push_back(std::move(slot));
        // A single slot travels in its own KitSlotsChange, just as a whole kit does.
        bridge.PostBulk(std::make_unique<KitSlotsChange>(std::move(slots)));
    }
    return loaded;
}

bool PluginProcessor::LoadKitOfPattern(int pattern, const KitPathSet& paths, KitLoadMode mode)
{
    PostChangeWithKit(nullptr, {}, pattern, &paths, mode);
    // The result is true even when no part loads or the pattern is out of range; per-part failures
    // show only in which slots are posted.
    return true;
}

void PluginProcessor::PostChangeWithKit(std::unique_ptr<BulkChange> change, const HostValues& values, int pattern,
                                        const KitPathSet* paths, KitLoadMode mode)
{
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    std::vector<KitSlotUpdate> slots;
    // An invalid pattern or missing paths still posts the change and host values, just with no kit
    // slots.
    if (paths != nullptr && pattern >= 0 && pattern < kNumPatterns)
        PrepareKit(pattern, *paths, mode, slots);
    PostKitSlots(std::move(change), values, std::move(slots));
}

bool PluginProcessor::HoldKit(int pattern, HeldKit& kit)
{
    if (pattern < 0 || pattern >= kNumPatterns)
        return false;
    // Loads wait meanwhile, so the paths read and the samples held belong together.
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    // The kit is assembled in a separate object and moved into the caller's kit only once every
    // part is held, so a failure leaves the caller's kit untouched.
    auto held = std::make_unique<HeldKit>();
    const bool read = bridge.ReadConsistent([&held, pattern](const EngineSnapshot& snapshot) {
        for (int part = 0; part < kNumParts; ++part)
            held->paths[static_cast<std::size_t>(part)] = snapshot.KitPaths[pattern][part];
    });
    // If no consistent snapshot could be read, nothing is held and the result is false.
    if (!read)
        return false;
    for (int part = 0; part < kNumParts; ++part)
        if (!engine->KitPlayers.Player(pattern, part).HoldNewestSet(held->samples[static_cast<std::size_t>(part)]))
            return false;
    kit = std::move(*held);
    return true;
}

void PluginProcessor::PostChangeWithHeldKit(std::unique_ptr<BulkChange> change, const HostValues& values,
                                            int pattern, const HeldKit& kit)
{
    const std::lock_guard<std::mutex> lock(sampleLoadMutex);
    std::vector<KitSlotUpdate> slots;
    // The pattern check in the loop condition means an invalid pattern yields no slots, while the
    // change and values are still posted.
    for (int part = 0; part < kNumParts && pattern >= 0 && pattern < kNumPatterns; ++part)
    {
        KitSlotUpdate slot;
        slot.pattern = pattern;
        slot.part = part;
        const auto index = static_cast<std::size_t>(part);
        // Without memory for the set the part keeps what it plays, path included.
        if (!engine->KitPlayers.Player(pattern, part).PrepareHeldSet(kit.samples[index], slot.samples))
            continue;
        slot.SetPath(kit.paths[index]);
        slot.loaded = true;
        slots.push_back(std::move(slot));
    }
    PostKitSlots(std::move(change), values, std::move(slots));
}

void PluginProcessor::PostKitSlots(std::unique_ptr<BulkChange> change, const HostValues& values,
                                   std::vector<KitSlotUpdate> slots)
{
    // The slots wrap the incoming change, so the kit and the other change arrive at the engine
    // together as one bulk change.
    if (!slots.empty())
        change = std::make_unique<KitSlotsChange>(std::move(slots), std::move(change));
    // When any host value is marked given, the posting goes through the host-value path instead of
    // straight to the bridge.
    if (values.given.any())
        PostChangeWithHostValues(std::move(change), values, false);
    else
        bridge.PostBulk(std::move(change));
}

//==============================================================================
int PluginProcessor::LoadEmbeddedContent()
{
    using soundgen::LoadKind;
    using soundgen::SampleTarget;

    Synth808& e = *engine;
    int loaded = 0;
    // Each table entry names a file, a target bank, a player or record index and a load kind; the
    // count returned is of entries that fully loaded.
    for (const soundgen::EmbeddedLoad& load : soundgen::kEmbeddedLoads)
    {
        const EmbeddedSample sample = FindEmbeddedSample(load.fileName);
        // The gain is set per entry before loading, so each whole-file load decodes with its own
        // entry's gain.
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
        // The bass drum target has no player; its entries reach their recording through
        // GetBassDrumSample in the FirstChannel case.
        case SampleTarget::BassDrum909: break;
        }

        bool ok = false;
        switch (load.kind)
        {
        case LoadKind::WholeFile:
            // An index outside the bank leaves player null, so the entry fails and is not counted.
            ok = player != nullptr && LoadEmbeddedSample(*player, sample.data, sample.size);
            break;
        case LoadKind::ChannelPair:
            // Channel 0 goes to record and channel 1 to record + 1 (record 2 fills records 2 and
            // 3); if the first fails the second is not tried, and the pair counts once.
            ok = player != nullptr && LoadEmbeddedSampleChannel(*player, load.record, sample.data, sample.size, 0)
                 && LoadEmbeddedSampleChannel(*player, load.record + 1, sample.data, sample.size, 1);
            break;
        case LoadKind::FirstChannel:
            // An unknown record number gives no recording, leaving ok false.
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
