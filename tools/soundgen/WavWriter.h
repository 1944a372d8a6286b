#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/** Encodes mono samples as a RIFF/WAVE file image: PCM, 16 or 24 bits, little-endian.
    Samples are clamped to -1..+1 and rounded to the nearest step (full scale 32767 or 8388607).
    Returns an empty image for any other bit depth or a non-positive rate. */
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRateHz, int bitsPerSample);

} // namespace vantrix::soundgen
