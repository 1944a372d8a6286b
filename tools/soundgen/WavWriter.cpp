/*
 * Builds a whole PCM WAV in memory: a RIFF header, a 16-byte fmt chunk and a data chunk, all
 * little-endian. It returns an empty vector for an unsupported bit depth, a non-positive rate or
 * channel count, or samples that don't fill whole frames.
 */
#include "soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace vantrix::soundgen
{

namespace
{

// Writes the low count bytes of value, least significant first.
void PutBytes(std::vector<std::uint8_t>& out, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr std::uint16_t kPcmFormat = 1;
constexpr int kFmtChunkSize = 16;
// 4 + 8 + 16 + 8 = 36 bytes follow the RIFF size field before the samples.
constexpr int kRiffHeaderAfterSize = 4 + 8 + kFmtChunkSize + 8; // "WAVE", fmt chunk, data header

} // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRateHz, int bitsPerSample,
                                    int channels)
{
    if ((bitsPerSample != 16 && bitsPerSample != 24) || sampleRateHz <= 0 || channels <= 0
        || samples.size() % static_cast<std::size_t>(channels) != 0)
        return {};

    const int bytesPerSample = bitsPerSample / 8;
    // These are 2^15 - 1 and 2^23 - 1, so -1 and 1 map to symmetric extremes.
    const double fullScale = bitsPerSample == 16 ? 32767.0 : 8388607.0;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bytesPerSample));

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(kRiffHeaderAfterSize) + 8 + dataBytes + 1);
    PutTag(out, "RIFF");
    // For 100 mono 16-bit samples, dataBytes is 200, the RIFF size 236 and the file 244 bytes.
    PutBytes(out, static_cast<std::uint32_t>(kRiffHeaderAfterSize) + dataBytes + (dataBytes & 1u), 4);
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    PutBytes(out, kFmtChunkSize, 4);
    PutBytes(out, kPcmFormat, 2);
    PutBytes(out, static_cast<std::uint32_t>(channels), 2);
    PutBytes(out, static_cast<std::uint32_t>(sampleRateHz), 4);
    PutBytes(out, static_cast<std::uint32_t>(sampleRateHz * bytesPerSample * channels), 4); // byte rate
    PutBytes(out, static_cast<std::uint32_t>(bytesPerSample * channels), 2);                // block align
    PutBytes(out, static_cast<std::uint32_t>(bitsPerSample), 2);

    PutTag(out, "data");
    PutBytes(out, dataBytes, 4);
    for (float sample : samples)
    {
        const double clamped = std::isnan(sample) ? 0.0 : std::clamp(static_cast<double>(sample), -1.0, 1.0);
        const auto value = static_cast<std::int32_t>(std::lround(clamped * fullScale));
        // A negative value's two's-complement low bytes form the correct 16- or 24-bit sample.
        PutBytes(out, static_cast<std::uint32_t>(value), bytesPerSample);
    }
    // Only 24-bit data with an odd sample count is odd-sized; one mono sample gives 3 bytes plus
    // this pad.
    if ((dataBytes & 1u) != 0)
        out.push_back(0); // chunks are padded to an even size
    return out;
}

} // namespace vantrix::soundgen
