#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace vantrix::testing
{

/** The CRC-32 of PNG chunks. */
inline uint32_t PngCrc32(const std::string& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (const char c : bytes)
    {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string BigEndian32(uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
    return bytes;
}

/** One PNG chunk: its length, type, data and CRC. */
inline std::string PngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    return BigEndian32(static_cast<uint32_t>(data.size())) + body + BigEndian32(PngCrc32(body));
}

inline std::string PngSignature()
{
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

/** A PNG with a well-formed header claiming a size (8-bit RGBA), and no picture after it. */
inline std::string PngHeaderClaiming(uint32_t width, uint32_t height)
{
    return PngSignature() + PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\0\0\0", 5))
           + std::string(64, 'x');
}

/** A whole, valid PNG of width x height black pixels, one bit each (grey), whose zeros compress so
    well that a picture of millions of pixels takes a few kilobytes: a decoder that took it would
    set aside the whole picture's memory. */
inline std::string BlackPng(uint32_t width, uint32_t height)
{
    const std::string row(1 + (width + 7) / 8, '\0'); // filter type 0, then the row's bits
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib(compressed, 9); // the zlib format PNG uses
        for (uint32_t y = 0; y < height; ++y)
            zlib.write(row.data(), row.size());
    }
    const std::string pixels(static_cast<const char*>(compressed.getData()), compressed.getDataSize());
    return PngSignature() + PngChunk("IHDR", BigEndian32(width) + BigEndian32(height) + std::string("\x01\0\0\0\0", 5))
           + PngChunk("IDAT", pixels) + PngChunk("IEND", {});
}

} // namespace vantrix::testing
