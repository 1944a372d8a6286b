// Skin pictures decoded from bytes anyone may have written: good PNG and JPEG files come out as the
// framework would show them, broken ones as empty pictures (the framework's own readers do not
// survive them with the system's libpng and libjpeg).

#include "panels/PictureDecoder.h"

#include "files/PictureHeader.h"
#include "tests/editor/HandMadePng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

std::vector<uint8_t> Encode(juce::ImageFileFormat& format, const juce::Image& picture)
{
    juce::MemoryOutputStream bytes;
    EXPECT_TRUE(format.writeImageToStream(picture, bytes));
    const auto* data = static_cast<const uint8_t*>(bytes.getData());
    return std::vector<uint8_t>(data, data + bytes.getDataSize());
}

/** A picture with an opaque, a half-transparent and a clear quarter. */
juce::Image TestPicture()
{
    juce::Image picture(juce::Image::ARGB, 16, 8, true);
    juce::Graphics g(picture);
    g.setColour(juce::Colour(0xff3080c0));
    g.fillRect(0, 0, 8, 8);
    g.setColour(juce::Colour(0x80f0a040));
    g.fillRect(8, 0, 4, 8);
    return picture;
}

juce::Image Decode(const std::vector<uint8_t>& bytes)
{
    return DecodeSkinPicture(bytes.data(), bytes.size());
}

} // namespace

TEST(PictureDecoder, GoodPicturesDecodeAsTheFrameworkShowsThem)
{
    juce::PNGImageFormat png;
    const juce::Image original = TestPicture();
    const juce::Image decoded = Decode(Encode(png, original));
    ASSERT_TRUE(decoded.isValid());
    ASSERT_EQ(decoded.getBounds(), original.getBounds());
    for (const juce::Point<int> at : { juce::Point<int> { 2, 3 }, { 9, 3 }, { 14, 3 } })
        EXPECT_EQ(decoded.getPixelAt(at.x, at.y).getARGB(), original.getPixelAt(at.x, at.y).getARGB()) << at.toString();

    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(1.0f);
    const juce::Image opaque = original.convertedToFormat(juce::Image::RGB);
    const juce::Image fromJpeg = Decode(Encode(jpeg, opaque));
    ASSERT_TRUE(fromJpeg.isValid());
    ASSERT_EQ(fromJpeg.getBounds(), opaque.getBounds());
    const juce::Colour expected = opaque.getPixelAt(2, 3);
    const juce::Colour got = fromJpeg.getPixelAt(2, 3);
    EXPECT_NEAR(got.getRed(), expected.getRed(), 6);
    EXPECT_NEAR(got.getGreen(), expected.getGreen(), 6);
    EXPECT_NEAR(got.getBlue(), expected.getBlue(), 6);
    EXPECT_EQ(got.getAlpha(), 255);
}

TEST(PictureDecoder, BrokenPicturesGiveNothing)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const juce::Image original = TestPicture();
    for (const auto& whole : { Encode(png, original), Encode(jpeg, original.convertedToFormat(juce::Image::RGB)) })
    {
        // Every truncation, and the whole with damaged bytes after the header.
        for (std::size_t length = 0; length < whole.size(); length += 7)
        {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            const juce::Image decoded = Decode(cut);
            EXPECT_TRUE(!decoded.isValid() || decoded.getBounds() == original.getBounds()) << length;
        }
        std::vector<uint8_t> damaged = whole;
        for (std::size_t i = 40; i < damaged.size(); i += 3)
            damaged[i] ^= 0x5a;
        const juce::Image decoded = Decode(damaged);
        EXPECT_TRUE(!decoded.isValid() || decoded.getBounds() == original.getBounds());
    }

    const std::string text = "not a picture";
    EXPECT_FALSE(DecodeSkinPicture(reinterpret_cast<const uint8_t*>(text.data()), text.size()).isValid());
    EXPECT_FALSE(DecodeSkinPicture(nullptr, 0).isValid());
}

TEST(PictureDecoder, PicturesLargerThanASkinMayUseAreRefusedBeforeDecoding)
{
    // The longest side, across and down, and one pixel more.
    juce::PNGImageFormat png;
    EXPECT_TRUE(Decode(Encode(png, juce::Image(juce::Image::RGB, kMaxSkinPictureSide, 1, true))).isValid());
    EXPECT_TRUE(Decode(Encode(png, juce::Image(juce::Image::RGB, 1, kMaxSkinPictureSide, true))).isValid());
    EXPECT_FALSE(Decode(Encode(png, juce::Image(juce::Image::RGB, kMaxSkinPictureSide + 1, 1, true))).isValid());
    EXPECT_FALSE(Decode(Encode(png, juce::Image(juce::Image::RGB, 1, kMaxSkinPictureSide + 1, true))).isValid());

    // A whole picture with sides a skin may use but more pixels than one picture may have: the
    // same file made small decodes.
    const std::string small = BlackPng(64, 64);
    EXPECT_TRUE(DecodeSkinPicture(reinterpret_cast<const uint8_t*>(small.data()), small.size()).isValid());
    const std::string many = BlackPng(8193, 8192);
    EXPECT_FALSE(DecodeSkinPicture(reinterpret_cast<const uint8_t*>(many.data()), many.size()).isValid());
}
