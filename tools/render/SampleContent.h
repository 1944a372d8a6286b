#pragma once

#include <string>

namespace vantrix
{
class Synth808;
}

namespace vantrix::render
{

/** Loads the instrument's built-in recordings into `engine` the way the instrument loads its
    embedded copies at start-up: the 909 bank, the 909 bass drum's body and click, the 505, 707
    and 727 banks and the sample layers of the improved models. The recordings are read as WAV or
    AIFF files from `folder`, under the names the sound generator writes them with
    (`vantrix_soundgen --wav FOLDER --sound NAME`).

    Returns the number of files loaded; each file that cannot be read is named in `missing` (one
    per line) and leaves its player as it was. Call before rendering. */
int LoadSampleContent(Synth808& engine, const std::string& folder, std::string& missing);

} // namespace vantrix::render
