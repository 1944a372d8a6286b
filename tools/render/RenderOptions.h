#pragma once

#include "engine/EngineTypes.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vantrix::render
{

/** What the offline renderer plays: one pattern on the engine's own clock, with the instrument's
    initial parameter values and a machine type per part. */
struct RenderOptions
{
    std::string outputPath = "vantrix_render.wav";
    double tempoBpm = 120.0;
    int sampleRate = 44100;
    /** Length of the render; 0 means two passes through the pattern plus one second to ring out. */
    double seconds = 0.0;
    /** Machine type code per part (0 808, 1 909, 2 606, 3 sampler, 5 505, 7 707, 8 727). */
    std::array<int, kNumParts> machines {};
    /** Start from an empty pattern instead of the built-in groove. */
    bool clear = false;
    /** Lane texts given on the command line (lanes 0..12: accent, the parts, the filter lane);
        empty where none was given. One character per step, see `RenderUsage`. */
    std::array<std::string, kNumEditLanes> lanes;
    int flam = 64;
    int shuffle = 0;
    bool shuffleOn = false;
    int speed = 2;
    /** Folder of the built-in recordings (as the sound generator writes them); empty: none,
        so the sample players stay silent. */
    std::string samplesFolder;
    /** The improved 606, 808 and 909 models (sample layers for the parts that have them). */
    bool improved = true;
    /** Parameter values set over the initial ones (index 0..165, value), in command line order. */
    std::vector<std::pair<int, float>> parameters;
    bool help = false;
};

/** The built-in groove: every part plays somewhere in 16 steps (lane texts, lanes 0..12). */
std::array<std::string, kNumEditLanes> DefaultGroove();

/** Reads the command line into `options`. Returns false with a message in `error` for an unknown
    option, a missing or malformed value, or a value out of range. */
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

/** The help text. */
const char* RenderUsage();

} // namespace vantrix::render
