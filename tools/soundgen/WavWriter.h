#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/** Encodes samples as a RIFF/WAVE file image: PCM, 16 or 24 bits, little-endian, `channels`
    interleaved per frame (1 mono, 2 stereo). Samples are clamped to -1..+1 and rounded to the
    nearest step (full scale 32767 or 8388607). Returns an empty image for any other bit depth, a
    non-positive rate or channel count, or a sample count that is not whole frames. */
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRateHz, int bitsPerSample,
                                    int channels = 1);

} // namespace vantrix::soundgen
