#pragma once

#include "soundgen/SoundRecipe.h"

#include <string>
#include <vector>

namespace vantrix::soundgen
{

/** Checks what every generated sound must be before it is written: not empty, mono (a table) or
    mono or stereo (a recording) in whole frames, every sample finite and inside -1..+1. Returns an empty string when the sound passes, else the reason. */
std::string CheckSound(const SoundRecipe& recipe, const std::vector<float>& samples);

} // namespace vantrix::soundgen
