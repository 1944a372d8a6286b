// The embedded panel pictures: each decodes at its table size with its table colours at the
// probed points, and is decoded once for every widget that shows it.

#include "panels/PanelPictures.h"
#include "PanelTestSupport.h"
#include "panels/CustomBitmapButton.h"

namespace vantrix
{
namespace
{
using namespace panel_test;
using panelart::PanelPicture;

TEST(PanelPictures, EveryPictureDecodesAtItsSize)
{
    for (const auto& info : panelart::kPanelPictures)
    {
        const auto picture = PanelPictures::Get(info.picture);
        ASSERT_TRUE(picture.isValid()) << info.fileName;
        EXPECT_EQ(picture.getWidth(), info.width) << info.fileName;
        EXPECT_EQ(picture.getHeight(), info.height) << info.fileName;
    }
}

TEST(PanelPictures, ProbedPointsHaveTheirColours)
{
    for (const auto& probe : panelart::kPictureProbes)
    {
        const auto picture = PanelPictures::Get(probe.picture);
        const auto& info = panelart::PictureInfo(probe.picture);
        const auto pixel = Pixel(picture, probe.x, probe.y);
        if (probe.argb == panelart::colours::transparent)
            EXPECT_EQ(pixel.getAlpha(), 0) << info.fileName << " at " << probe.x << "," << probe.y;
        else
            EXPECT_TRUE(ColourNear(pixel, probe.argb, 0)) << info.fileName << " at " << probe.x << "," << probe.y;
    }
}

TEST(PanelPictures, SelectPairsDifferOnlyInTheirLamp)
{
    // A select key's on and off pictures: the lamp window lit or not, the body a shade apart.
    const auto on = PanelPictures::Get(PanelPicture::partSelectOnSD);
    const auto off = PanelPictures::Get(PanelPicture::partSelectOffSD);
    EXPECT_TRUE(ColourNear(Pixel(on, 118, 14), panelart::colours::keyLampOn, 0));
    EXPECT_TRUE(ColourNear(Pixel(off, 118, 14), panelart::colours::keyLampOff, 0));
    EXPECT_TRUE(ColourNear(Pixel(on, 12, 50), panelart::colours::keyBodyOn, 0));
    EXPECT_TRUE(ColourNear(Pixel(off, 12, 50), panelart::colours::keyBodyOff, 0));
}

TEST(PanelPictures, WidgetsShareOneDecodedPicture)
{
    const auto first = PanelPictures::Get(PanelPicture::muteOutline);
    const auto second = PanelPictures::Get(PanelPicture::muteOutline);
    const juce::Image::BitmapData a(first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(second, juce::Image::BitmapData::readOnly);
    EXPECT_EQ(a.data, b.data) << "the same pixels, not a second decoding";
}

} // namespace
} // namespace vantrix
