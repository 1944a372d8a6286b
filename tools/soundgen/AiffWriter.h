#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/** Encodes samples as an AIFF file image ("FORM"/"AIFF" with a "COMM" and an "SSND" chunk):
    PCM, 16 or 24 bits, big-endian, `channels` interleaved per frame, the rate as the format's
    80-bit extended float. Samples are clamped to -1..+1 and rounded to the nearest step, as
    EncodeWav does. Returns an empty image for any other bit depth, a non-positive rate or
    channel count, or a sample count that is not whole frames. */
std::vector<std::uint8_t> EncodeAiff(const std::vector<float>& samples, int sampleRateHz, int bitsPerSample,
                                     int channels = 1);

} // namespace vantrix::soundgen
