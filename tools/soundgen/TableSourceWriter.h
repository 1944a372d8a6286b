#pragma once

#include "soundgen/SoundRecipe.h"

#include <string>
#include <vector>

namespace vantrix::soundgen
{

/** A synthesised sound ready to be written. */
struct RenderedSound
{
    const SoundRecipe* recipe;
    std::vector<float> samples;
};

/** Text of the header that declares every table: for each sound, in namespace vantrix::tables,
    `inline constexpr int <symbol>Length` and `extern const float <symbol>[]`. */
std::string TableHeaderText(const std::vector<RenderedSound>& sounds);

/** Text of the source that defines every table. Values are written as hexadecimal float literals,
    so the compiled arrays hold exactly the generated floats. `headerInclude` is the include path
    of the header. */
std::string TableSourceText(const std::vector<RenderedSound>& sounds, const std::string& headerInclude);

} // namespace vantrix::soundgen
