#include "files/PictureHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{

std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    for (const uint32_t v : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(v >> shift));
    for (int i = 0; i < 9; ++i) // depth, colour type, methods, CRC
        bytes.push_back(0);
    return bytes;
}

/** A JPEG start, an application segment and a baseline frame header. */
std::vector<uint8_t> JpegHeader(int width, int height, uint8_t frameMarker = 0xc0)
{
    std::vector<uint8_t> bytes = {
        0xff, 0xd8, 0xff, 0xe0, 0, 6, 'J', 'F', 'I', 'F', 0xff, 0xff, frameMarker, 0, 11, 8
    };
    bytes.push_back(static_cast<uint8_t>(height >> 8));
    bytes.push_back(static_cast<uint8_t>(height));
    bytes.push_back(static_cast<uint8_t>(width >> 8));
    bytes.push_back(static_cast<uint8_t>(width));
    for (int i = 0; i < 6; ++i)
        bytes.push_back(1);
    return bytes;
}

std::optional<PictureSize> SizeOf(const std::vector<uint8_t>& bytes)
{
    return ReadPictureSize(bytes.data(), bytes.size());
}

} // namespace

TEST(PictureHeader, ReadsTheStatedSizeBeforeDecoding)
{
    EXPECT_EQ(SizeOf(PngHeader(40, 2560)), (PictureSize { 40, 2560 }));
    EXPECT_EQ(SizeOf(PngHeader(100000, 100000)), (PictureSize { 100000, 100000 }));
    EXPECT_EQ(SizeOf(PngHeader(0xffffffffu, 1)), (PictureSize { 0x7fffffff, 1 }));
    EXPECT_EQ(SizeOf(JpegHeader(640, 480)), (PictureSize { 640, 480 }));
    EXPECT_EQ(SizeOf(JpegHeader(9000, 12, 0xc2)), (PictureSize { 9000, 12 })); // progressive
    EXPECT_EQ(SizeOf(JpegHeader(10, 10, 0xc4)), std::nullopt);                 // a Huffman table, then nothing

    const std::string gif = "GIF89a\x10\x00\x10\x00";
    EXPECT_EQ(ReadPictureSize(reinterpret_cast<const uint8_t*>(gif.data()), gif.size()), std::nullopt);
    EXPECT_EQ(ReadPictureSize(nullptr, 0), std::nullopt);

    // Every truncation of a header reads nothing outside and gives no size or the full one.
    for (const auto& whole : { PngHeader(7, 9), JpegHeader(7, 9) })
        for (std::size_t length = 0; length < whole.size(); ++length)
        {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            const auto size = SizeOf(cut);
            EXPECT_TRUE(!size || *size == (PictureSize { 7, 9 })) << length;
        }
}

TEST(PictureHeader, SkinsTakePicturesBoundedByTheirPixelsAndALongSide)
{
    struct Case
    {
        PictureSize size;
        bool usable;
    };
    const Case cases[] = {
        { { 1, 1 }, true },
        { { 132, 64 * 132 }, true },             // a 64-frame strip of 132-pixel knobs
        { { 8192, 8192 }, true },                // the most pixels
        { { 8193, 8192 }, false },               // one column more
        { { 1024, kMaxSkinPictureSide }, true }, // the most pixels, as a strip of the longest side
        { { 1025, kMaxSkinPictureSide }, false },
        { { 1, kMaxSkinPictureSide }, true }, // the longest side
        { { kMaxSkinPictureSide, 1 }, true },
        { { 1, kMaxSkinPictureSide + 1 }, false }, // a side too long, few pixels
        { { kMaxSkinPictureSide + 1, 1 }, false },
        { { 100000, 100000 }, false },
        { { 0x7fffffff, 0x7fffffff }, false }, // the largest a header gives, without overflow
        { { 0, 10 }, false },
        { { 10, 0 }, false },
        { { -1, -1 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableSkinPictureSize(c.size), c.usable) << c.size.width << " x " << c.size.height;
}
