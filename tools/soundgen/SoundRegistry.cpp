/*
 * Builds, once, the single list of every recipe and answers lookups against it. Names, groups and
 * outputs are matched exactly, with no case folding.
 */
#include "soundgen/SoundRegistry.h"

#include "soundgen/SampleBanks.h"
#include "soundgen/Sounds606.h"
#include "soundgen/Sounds808.h"

namespace vantrix::soundgen
{

const std::vector<SoundRecipe>& AllSounds()
{
    // A function-local static is initialised once, on the first call and safely across threads. It
    // is never changed afterwards, so the pointers that FindSound and SelectSounds return stay
    // valid for the whole run.
    static const std::vector<SoundRecipe> sounds = [] {
        std::vector<SoundRecipe> list;
        AddSounds808(list);
        AddSounds606(list);
        AddSampleBankSounds(list);
        return list;
    }();
    return sounds;
}

const SoundRecipe* FindSound(std::string_view name)
{
    for (const SoundRecipe& recipe : AllSounds())
        if (name == recipe.name)
            return &recipe;
    return nullptr;
}

std::vector<const SoundRecipe*> SelectSounds(std::string_view group, SoundOutput output)
{
    // An empty group and "all" both turn the group filter off, but the output kind still filters.
    const bool everyGroup = group.empty() || group == "all";
    std::vector<const SoundRecipe*> selected;
    for (const SoundRecipe& recipe : AllSounds())
        if (recipe.output == output && (everyGroup || group == recipe.group))
            selected.push_back(&recipe);
    return selected;
}

} // namespace vantrix::soundgen
