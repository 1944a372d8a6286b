#pragma once

// Small WAV files for the sample loading tests, written byte by byte.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace vantrix::test
{

inline void PutLE(std::string& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/** A 16-bit PCM WAV file; sample(channel, frame) gives values in -1..1. */
inline std::string WavBytes(int channels, int rate, int frames, const std::function<double(int, int)>& sample)
{
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::string bytes = "RIFF";
    PutLE(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLE(bytes, 16, 4);
    PutLE(bytes, 1, 2); // PCM
    PutLE(bytes, static_cast<std::uint32_t>(channels), 2);
    PutLE(bytes, static_cast<std::uint32_t>(rate), 4);
    PutLE(bytes, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLE(bytes, static_cast<std::uint32_t>(channels * 2), 2);
    PutLE(bytes, 16, 2);
    bytes += "data";
    PutLE(bytes, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            PutLE(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(sample(c, i) * 32767.0))), 2);
    return bytes;
}

/** Offset of the data chunk's size field in WavBytes' layout. */
constexpr std::size_t kDataSizeOffset = 40;

/** A decaying 440 Hz tone, one channel per call, each channel at its own level. */
inline std::string ToneWav(int frames, int channels = 1, int rate = 44100)
{
    constexpr double kPi = 3.14159265358979323846;
    return WavBytes(channels, rate, frames, [rate](int c, int i) {
        return (0.8 - 0.2 * c) * std::exp(-3.0 * i / rate) * std::sin(2.0 * kPi * 440.0 * i / rate);
    });
}

} // namespace vantrix::test
