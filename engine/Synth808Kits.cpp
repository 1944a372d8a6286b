// Kits and built-in samples: the engine's operations over its kit players, path slots and sample
// banks. Message thread (or a host's state thread), apart from ResetKitPlayers.

#include "engine/Synth808.h"

#include <cstddef>

namespace vantrix
{

bool Synth808::SaveKit(const KitPathSlots& slots, const std::string& filePath)
{
    return vantrix::SaveKit(slots, filePath);
}

bool Synth808::LoadKit(KitPathSlots& slots, const std::string& filePath)
{
    return vantrix::LoadKit(slots, filePath);
}

int Synth808::LoadKitSamples(const KitPathSet& paths, std::FILE* trace)
{
    // The players loaded and the paths stored both belong to pattern 0, so a restored kit never
    // names samples that another pattern's players hold.
    return vantrix::LoadKitSamples(KitPlayers, KitPaths, 0, paths, SampleFolder, KitLoadMode::stateRestore, trace);
}

void Synth808::ResetKitPlayers() noexcept
{
    vantrix::ResetKitPlayers(KitPlayers);
}

int Synth808::LoadBuiltInSamples(std::FILE* trace)
{
    PCMPlayer* bank[kBank909Size];
    for (std::size_t i = 0; i < Bank909.size(); ++i)
        bank[i] = &Bank909[i];
    return vantrix::LoadBuiltInSamples(bank, BassDrum909Model, SampleFolder, trace);
}

BassDrum909::Recording* Synth808::GetBassDrumSample(int index) noexcept
{
    return BassDrum909Model.GetRecording(index);
}

bool Synth808::AllocateSampleBuffer(SampleBuffer& record, std::uint64_t count)
{
    return record.Allocate(count) != nullptr;
}

} // namespace vantrix
