#pragma once

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>

namespace vantrix
{

/** Fixed-point text of a value with a given number of decimals, always with a '.' whatever the
    process locale is (a host may have switched the C locale). With plusSign, positive values and
    zero get a leading '+', like printf's "%+.*f". */
inline juce::String FormatFixed(double value, int decimals, bool plusSign = false)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");

    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    juce::String s(text, static_cast<size_t>(result.ptr - text));
    if (plusSign && !s.startsWithChar('-'))
        s = "+" + s;
    return s;
}

} // namespace vantrix
