/*
 * Writes two equal-length float channels as a 16-bit PCM stereo WAV. The whole file is built in
 * memory first: a RIFF header with one format chunk, then a data chunk of interleaved
 * little-endian samples, left before right. It is written with a single fwrite, and the path is
 * removed if writing or closing fails.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace vantrix::render
{
namespace
{

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr std::uint16_t kPcmFormat = 1;
/** RIFF header fields after the size word plus the format chunk and the data chunk header. */
constexpr std::uint64_t kHeaderBytesAfterRiffSize = 4 + (8 + kFormatChunkSize) + 8;

void PutU16(std::vector<unsigned char>& out, std::uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

std::int16_t ToPcm16(float x)
{
    if (std::isnan(x))
        return 0;
    const float clipped = std::clamp(x, -1.0f, 1.0f);
    // Values are clamped to [-1, 1] and scaled by 32767, so 0.5 rounds to 16384, and -1 gives
    // -32767, never -32768. NaN is caught first because clamping it would not give a number in
    // range.
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

} // namespace

bool WriteStereoWav16(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                      int sampleRate, std::string& error)
{
    if (left.size() != right.size())
    {
        error = "the two channels differ in length";
        return false;
    }
    if (sampleRate <= 0)
    {
        error = "the sample rate must be positive";
        return false;
    }
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(left.size()) * kChannels * kBytesPerSample;
    // The RIFF size field is 32 bits, so data plus the 36 bytes after that field must fit in it.
    if (dataBytes + kHeaderBytesAfterRiffSize > std::numeric_limits<std::uint32_t>::max())
    {
        error = "too long for a WAV file";
        return false;
    }

    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(dataBytes + kHeaderBytesAfterRiffSize + 8));
    PutTag(bytes, "RIFF");
    // For one second at 44100 Hz, dataBytes = 44100 × 2 × 2 = 176400. The size written is 176436,
    // and the file is 8 bytes longer than that.
    PutU32(bytes, static_cast<std::uint32_t>(dataBytes + kHeaderBytesAfterRiffSize));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, kFormatChunkSize);
    PutU16(bytes, kPcmFormat);
    PutU16(bytes, kChannels);
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
    // The byte rate is the sample rate times four bytes per frame, and the block align below is
    // four.
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample);
    PutU16(bytes, kChannels * kBytesPerSample);
    PutU16(bytes, 8 * kBytesPerSample);
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // The signed sample is cast to uint16 so PutU16 writes its two's complement bytes low byte
        // first.
        PutU16(bytes, static_cast<std::uint16_t>(ToPcm16(left[i])));
        PutU16(bytes, static_cast<std::uint16_t>(ToPcm16(right[i])));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot open " + path + " for writing";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        // The file may already hold partial data, so it is removed before the error is reported.
        std::remove(path.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace vantrix::render
