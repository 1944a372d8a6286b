#pragma once

#include "soundgen/SoundRecipe.h"

#include <string_view>
#include <vector>

namespace vantrix::soundgen
{

/** Every sound the generator knows, in a fixed order (families in the order they are added in
    SoundRegistry.cpp, sounds in the order each family lists them). A new family adds its
    `AddSounds...` function there. */
const std::vector<SoundRecipe>& AllSounds();

/** The sound called `name`, or nullptr. */
const SoundRecipe* FindSound(std::string_view name);

/** The sounds of one group ("" or "all" selects every group) with the given output kind. */
std::vector<const SoundRecipe*> SelectSounds(std::string_view group, SoundOutput output);

} // namespace vantrix::soundgen
