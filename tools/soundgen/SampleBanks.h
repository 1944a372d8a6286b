#pragma once

#include "soundgen/SoundRecipe.h"

#include <vector>

namespace vantrix::soundgen
{

/** Adds every sample-bank recording (the "909", "505", "707", "727" and "layers" groups) to the
    registry. The file names and what loads each one are listed in SampleBankManifest. */
void AddSampleBankSounds(std::vector<SoundRecipe>& registry);

/** The recipe of one bank recording: a WAV-kind sound at 44.1 kHz written under `fileName`. */
SoundRecipe BankRecipe(const char* name, const char* symbol, const char* group, const char* description,
                       std::vector<float> (*synthesise)(), int channels, const char* fileName);

/** The families, each in its own file. */
void AddSounds909Bank(std::vector<SoundRecipe>& registry);
void AddSounds505(std::vector<SoundRecipe>& registry);
void AddSounds707(std::vector<SoundRecipe>& registry);
void AddSounds727(std::vector<SoundRecipe>& registry);
void AddSoundsLayers(std::vector<SoundRecipe>& registry);

} // namespace vantrix::soundgen
