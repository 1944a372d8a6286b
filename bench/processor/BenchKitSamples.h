#pragma once

// The user samples the sampler cases play: five short drum-like sounds synthesised here (no
// recordings), written as 16-bit WAV files, and the part of the kit each one is loaded into.
// Two of them differ from the instrument's rate of 44.1 kHz or are stereo, so the sample players
// run their rate conversion and both channels as they do with samples users bring.

#include "engine/EngineTypes.h"

#include <array>
#include <filesystem>
#include <string>

namespace vantrix::bench
{

/** The kit's file for each part, in `Part` order. */
using KitSamplePaths = std::array<std::string, kNumParts>;

/** Writes the kit's WAV files into `folder` (which must exist). Returns each part's file; throws
    std::runtime_error when a file cannot be written. Deterministic: the same bytes every run. */
KitSamplePaths WriteKitSamples(const std::filesystem::path& folder);

} // namespace vantrix::bench
