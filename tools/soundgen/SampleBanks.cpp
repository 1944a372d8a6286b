/*
 * Registers the bank families' recipes in a fixed order (909, 505, 707, 727, layers) and builds
 * the WAV recipe at the bank rate that all of them share.
 */
#include "soundgen/SampleBanks.h"

#include "soundgen/DrumSynthesis.h"

namespace vantrix::soundgen
{

void AddSampleBankSounds(std::vector<SoundRecipe>& registry)
{
    AddSounds909Bank(registry);
    AddSounds505(registry);
    AddSounds707(registry);
    AddSounds727(registry);
    AddSoundsLayers(registry);
}

SoundRecipe BankRecipe(const char* name, const char* symbol, const char* group, const char* description,
                       std::vector<float> (*synthesise)(), int channels, const char* fileName)
{
    return { name, symbol, group, SoundOutput::Wav, kBankRateHz, description, synthesise, channels, fileName };
}

} // namespace vantrix::soundgen
