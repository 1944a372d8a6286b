#pragma once

// Sample files for the sample-voice and kit tests: 16-bit PCM WAV files written from float
// channels, and the signals they carry.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrix::test
{

/** The value a float sample reads back as after a 16-bit round trip (full scale 32767). */
inline float Quantised16(float value)
{
    const long v = std::lround(static_cast<double>(value) * 32767.0);
    return static_cast<float>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)) / 32767.0f;
}

/** The bytes of a 16-bit PCM WAV file holding `channels` (all of the same length) at `rateHz`. */
inline std::string MakeWav16(const std::vector<std::vector<float>>& channels, int rateHz)
{
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto channelCount = static_cast<std::uint32_t>(channels.size());
    const auto frames = static_cast<std::uint32_t>(channels.empty() ? 0 : channels[0].size());
    const std::uint32_t blockAlign = 2 * channelCount;
    const std::uint32_t dataBytes = frames * blockAlign;

    std::string file = "RIFF";
    put(file, 4 + (8 + 16) + (8 + dataBytes), 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 1, 2); // integer PCM
    put(file, channelCount, 2);
    put(file, static_cast<std::uint32_t>(rateHz), 4);
    put(file, static_cast<std::uint32_t>(rateHz) * blockAlign, 4);
    put(file, blockAlign, 2);
    put(file, 16, 2);
    file += "data";
    put(file, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels)
        {
            const long v = std::lround(static_cast<double>(Quantised16(channel[i])) * 32767.0);
            put(file, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 2);
        }
    return file;
}

/** `seconds` of a sine of `hz` at `rateHz`, peak `amplitude`. */
inline std::vector<float> Sine(double hz, int rateHz, double seconds, float amplitude)
{
    const auto count = static_cast<std::size_t>(seconds * rateHz);
    std::vector<float> x(count);
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = amplitude * static_cast<float>(std::sin(2.0 * pi * hz * static_cast<double>(i) / rateHz));
    return x;
}

/** `count` samples of one value (a DC "sample": the output then is the voice's gain itself). */
inline std::vector<float> Constant(float value, std::size_t count)
{
    return std::vector<float>(count, value);
}

} // namespace vantrix::test
