/*
 * Builds AIFF file images in memory. EncodeAiff checks its arguments and works out every chunk
 * size first. It then appends the FORM header, the COMM chunk and the SSND chunk in that order,
 * using the big-endian, tag and extended-float helpers, so each size written ahead of its data
 * matches the bytes that follow.
 */
#include "soundgen/AiffWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vantrix::soundgen
{

namespace
{

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int count)
{
    // Writes the lowest `count` bytes of value, most significant first, and drops the higher
    // bytes. This is how a negative sample cast to 32 bits becomes its 16- or 24-bit two's
    // complement: -8388607 as 0xFF800001 keeps 80 00 01.
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

/** A positive whole number as an 80-bit IEEE extended float: sign and 15-bit exponent (bias
    16383), then a 64-bit mantissa with its leading 1 explicit. */
void PutExtended(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // value must be non-zero, which EncodeAiff's rate check ensures. For 44100 the highest set bit
    // is 15, so the exponent is 16398 and the mantissa is 44100 shifted left by 48.
    const int highestBit = 31 - std::countl_zero(value);
    PutBigEndian(out, static_cast<std::uint64_t>(16383 + highestBit), 2);
    PutBigEndian(out, static_cast<std::uint64_t>(value) << (63 - highestBit), 8);
}

constexpr int kCommChunkSize = 18;
/** The "SSND" chunk starts with an offset and a block size (both 0 here). */
constexpr int kSsndHeaderSize = 8;

} // namespace

std::vector<std::uint8_t> EncodeAiff(const std::vector<float>& samples, int sampleRateHz, int bitsPerSample,
                                     int channels)
{
    if ((bitsPerSample != 16 && bitsPerSample != 24) || sampleRateHz <= 0 || channels <= 0
        || samples.size() % static_cast<std::size_t>(channels) != 0)
        return {};

    const int bytesPerSample = bitsPerSample / 8;
    const double fullScale = bitsPerSample == 16 ? 32767.0 : 8388607.0;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bytesPerSample));
    const auto frames = static_cast<std::uint32_t>(samples.size() / static_cast<std::size_t>(channels));
    const std::uint32_t ssndSize = kSsndHeaderSize + dataBytes;
    const std::uint32_t pad = ssndSize & 1u; // chunks are padded to an even size
    // Four bytes for the AIFF tag, then each chunk with its 8-byte header. Three 16-bit mono
    // samples give ssndSize 14, pad 0 and formSize 52; one 24-bit sample gives ssndSize 11 and one
    // pad byte.
    const std::uint32_t formSize = 4 + (8 + kCommChunkSize) + (8 + ssndSize + pad);

    std::vector<std::uint8_t> out;
    out.reserve(8 + formSize);
    PutTag(out, "FORM");
    PutBigEndian(out, formSize, 4);
    PutTag(out, "AIFF");

    PutTag(out, "COMM");
    PutBigEndian(out, kCommChunkSize, 4);
    PutBigEndian(out, static_cast<std::uint64_t>(channels), 2);
    PutBigEndian(out, frames, 4);
    PutBigEndian(out, static_cast<std::uint64_t>(bitsPerSample), 2);
    PutExtended(out, static_cast<std::uint32_t>(sampleRateHz));

    PutTag(out, "SSND");
    PutBigEndian(out, ssndSize, 4);
    PutBigEndian(out, 0, 4); // offset
    PutBigEndian(out, 0, 4); // block size
    for (float sample : samples)
    {
        const double clamped = std::isnan(sample) ? 0.0 : std::clamp(static_cast<double>(sample), -1.0, 1.0);
        const auto value = static_cast<std::int32_t>(std::lround(clamped * fullScale));
        PutBigEndian(out, static_cast<std::uint32_t>(value), bytesPerSample);
    }
    if (pad != 0)
        out.push_back(0);
    return out;
}

} // namespace vantrix::soundgen
