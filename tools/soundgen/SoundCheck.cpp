#include "soundgen/SoundCheck.h"

#include <cmath>

namespace vantrix::soundgen
{

std::string CheckSound(const SoundRecipe& recipe, const std::vector<float>& samples)
{
    const std::string name = recipe.name;
    if (samples.empty())
        return name + ": no samples";
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (!std::isfinite(samples[i]))
            return name + ": sample " + std::to_string(i) + " is not finite";
        if (std::fabs(samples[i]) > 1.0f)
            return name + ": sample " + std::to_string(i) + " is beyond full scale";
    }
    return {};
}

} // namespace vantrix::soundgen
