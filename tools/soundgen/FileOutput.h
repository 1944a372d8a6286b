#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix::soundgen
{

/** Writes `bytes` to `path` unless the file already holds exactly these bytes, so unchanged
    output keeps its timestamp and whatever depends on it does not rebuild. Returns false when the
    file cannot be written. */
bool WriteFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes);

/** Text variant of `WriteFileIfChanged`. */
bool WriteFileIfChanged(const std::string& path, const std::string& text);

} // namespace vantrix::soundgen
