/*
 * Fills the 512-entry gain table on first use and maps octave offsets to factors by indexing it
 * around the unity entry.
 */
#include "engine/dsp/GainCurve.h"

#include <cmath>

namespace vantrix
{

const std::array<float, kGainCurveSize>& GainCurve() noexcept
{
    static const std::array<float, kGainCurveSize> table = [] {
        std::array<float, kGainCurveSize> values {};
        // Four octaves over 512 entries, starting two octaves down.
        for (int j = 0; j < kGainCurveSize; ++j)
            values[static_cast<std::size_t>(j)] = std::pow(2.0f, static_cast<float>(j) * (1.0f / 512.0f) * 4.0f - 2.0f);
        return values;
    }();
    return table;
}

float GainAt(float octaves) noexcept
{
    // For example, 0.5 octave gives index 320 and factor 2^(64/128), about 1.414, while -3 octaves
    // gives -128, which the clamp below turns into entry 0.
    float index = static_cast<float>(kGainCurveUnity) + kGainCurveStepsPerOctave * octaves;
    if (std::isnan(index))
        index = static_cast<float>(kGainCurveUnity);
    index = std::fmin(std::fmax(index, 0.0f), static_cast<float>(kGainCurveSize - 1));
    return GainCurve()[static_cast<std::size_t>(static_cast<int>(index))];
}

} // namespace vantrix
