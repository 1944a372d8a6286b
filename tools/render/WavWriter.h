#pragma once

#include <string>
#include <vector>

namespace vantrix::render
{

/** Writes a 16-bit PCM stereo WAV file from two float channels of equal length (samples outside
    -1..1 are clipped, the rest rounded to the nearest step). Returns false, with the reason in
    `error`, when the channels differ in length, the rate is not positive, the data would not fit
    a WAV file, or the file cannot be written; a file that failed half way is removed. */
bool WriteStereoWav16(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                      int sampleRate, std::string& error);

} // namespace vantrix::render
