/*
 * Checks a recipe's samples and returns an empty string when they pass, or a message naming the
 * recipe and the first failed check.
 */
#include "soundgen/SoundCheck.h"

#include <cmath>

namespace vantrix::soundgen
{

std::string CheckSound(const SoundRecipe& recipe, const std::vector<float>& samples)
{
    const std::string name = recipe.name;
    if (samples.empty())
        return name + ": no samples";
    // Only one channel, or two for a non-table output, passes; zero channels fail here, so the
    // modulo below never divides by zero.
    if (recipe.channels != 1 && (recipe.channels != 2 || recipe.output == SoundOutput::Table))
        return name + ": a table is mono and a recording mono or stereo";
    if (samples.size() % static_cast<std::size_t>(recipe.channels) != 0)
        return name + ": the samples are not whole frames";
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (!std::isfinite(samples[i]))
            return name + ": sample " + std::to_string(i) + " is not finite";
        // Exactly ±1.0 is allowed; only larger magnitudes fail.
        if (std::fabs(samples[i]) > 1.0f)
            return name + ": sample " + std::to_string(i) + " is beyond full scale";
    }
    return {};
}

} // namespace vantrix::soundgen
