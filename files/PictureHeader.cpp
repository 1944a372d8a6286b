#include "files/PictureHeader.h"

#include <cstring>

namespace vantrix
{
namespace
{

uint32_t BigEndian32(const uint8_t* p) noexcept
{
    return (uint32_t { p[0] } << 24) | (uint32_t { p[1] } << 16) | (uint32_t { p[2] } << 8) | p[3];
}

int BigEndian16(const uint8_t* p) noexcept
{
    return (p[0] << 8) | p[1];
}

/** PNG: the signature, then the IHDR chunk with width and height as 32-bit big-endian numbers. */
std::optional<PictureSize> ReadPngSize(const uint8_t* data, std::size_t size) noexcept
{
    static constexpr uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    static constexpr std::size_t kIhdrEnd = 24;
    if (size < kIhdrEnd || std::memcmp(data, kSignature, sizeof(kSignature)) != 0
        || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint32_t width = BigEndian32(data + 16);
    const uint32_t height = BigEndian32(data + 20);
    // Sides beyond the int range are reported as the largest int: refused all the same.
    const auto side = [](uint32_t v) { return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v); };
    return PictureSize { side(width), side(height) };
}

/** JPEG: the segments after the start marker up to the first start-of-frame, which holds the
    height and the width as 16-bit big-endian numbers. */
std::optional<PictureSize> ReadJpegSize(const uint8_t* data, std::size_t size) noexcept
{
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return std::nullopt;
    std::size_t position = 2;
    while (position < size)
    {
        if (data[position] != 0xff)
            return std::nullopt;
        while (position < size && data[position] == 0xff) // fill bytes
            ++position;
        if (position >= size)
            return std::nullopt;
        const uint8_t marker = data[position++];
        const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
        if (standalone)
            continue;
        if (marker == 0xd9 || marker == 0xda) // end of picture or scan data before any frame
            return std::nullopt;
        if (position + 2 > size)
            return std::nullopt;
        const int length = BigEndian16(data + position);
        if (length < 2)
            return std::nullopt;
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame)
        {
            // length (2), sample precision (1), height (2), width (2)
            if (length < 7 || position + 7 > size)
                return std::nullopt;
            return PictureSize { BigEndian16(data + position + 5), BigEndian16(data + position + 3) };
        }
        position += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> ReadPictureSize(const uint8_t* data, std::size_t size) noexcept
{
    if (data == nullptr)
        return std::nullopt;
    if (auto png = ReadPngSize(data, size))
        return png;
    return ReadJpegSize(data, size);
}

bool IsUsableSkinPictureSize(const PictureSize& size) noexcept
{
    return size.width >= 1 && size.height >= 1 && size.width <= kMaxSkinPictureSide
           && size.height <= kMaxSkinPictureSide
           && static_cast<int64_t>(size.width) * size.height <= kMaxSkinPicturePixels;
}

} // namespace vantrix
