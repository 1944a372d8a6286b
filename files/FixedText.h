#pragma once

#include <charconv>
#include <string>

namespace vantrix
{

/** Appends `value` in fixed notation with `decimals` digits after the point, never in the C
    locale's style ("0.500000", never "0,500000"). A value too long for any number a file holds
    (far beyond every parameter's range) is written as "nan", which readers take as no value. */
inline void AppendFixed(std::string& text, double value, int decimals)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (error == std::errc {})
        text.append(buffer, end);
    else
        text += "nan";
}

} // namespace vantrix
