#pragma once

#include "soundgen/SoundRecipe.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix::soundgen
{

/** The name of the file a sound is written to: its exact `fileName` when it has one (a bank
    recording, whose name the instrument loads it by), else "<name>.wav". */
std::string FileNameOf(const SoundRecipe& recipe);

/** True when the file name asks for AIFF (it ends in ".aif" or ".aiff", in any case). */
bool IsAiffFileName(std::string_view fileName);

/** The file image of a rendered sound: AIFF or WAV as its file name says, with the recipe's
    channels and rate, at 16 or 24 bits. Empty when the sound cannot be encoded (bad bit depth,
    or samples that are not whole frames). */
std::vector<std::uint8_t> EncodeSoundFile(const SoundRecipe& recipe, const std::vector<float>& samples,
                                          int bitsPerSample);

/** The sound called `nameOrFile`, by its registry name or by its file name; nullptr when none. */
const SoundRecipe* FindSoundByNameOrFile(std::string_view nameOrFile);

} // namespace vantrix::soundgen
