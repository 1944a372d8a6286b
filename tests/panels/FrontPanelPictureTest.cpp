// The user's panel picture ("Kestrune/Vantrix/gfx/rd-9.png" in the documents folder): the line
// each panel writes for it, what is refused, one decode for all panels, where it is drawn; and the
// editor window, which builds the three panels with every window.

#include "FrontPanelTestSupport.h"
#include "editor/PluginEditor.h"
#include "panels/UserPanelPicture.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantrix
{
namespace
{
using namespace panel_test;

// Every test picture is filled with this colour, so pixels read back from a drawn panel can be
// matched against it.
constexpr std::uint32_t kPictureArgb = 0xff3cb371;

// Encodes a solid picture with JUCE's PNG writer into memory. The bytes can then be written to the
// picture path or cut.
juce::MemoryBlock Png(int width, int height, std::uint32_t argb = kPictureArgb)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(SolidPicture(width, height, argb), out);
    return out.getMemoryBlock();
}

juce::MemoryBlock Jpeg(int width, int height)
{
    // The same picture encoded as JPEG, to check that a second format is accepted with the same
    // size.
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream(SolidPicture(width, height, kPictureArgb), out);
    return out.getMemoryBlock();
}

/** A PNG whose header states 100,000 x 100,000 pixels. */
juce::MemoryBlock HugePngHeader()
{
    auto bytes = Png(4, 4);
    auto* data = static_cast<uint8_t*>(bytes.getData());
    constexpr uint8_t kSide[] = { 0x00, 0x01, 0x86, 0xa0 }; // 100,000, big-endian
    // In a PNG, width sits at byte 16 and height at byte 20: after the 8-byte signature, the chunk
    // length and the "IHDR" type.
    std::memcpy(data + 16, kSide, 4);
    std::memcpy(data + 20, kSide, 4);
    return bytes;
}

/** The three panels of one editor window, built while `printed` captures standard output. */
juce::StringArray PictureLinesOfThreePanels()
{
    // Declared first so that output from all three constructors is captured. It is also destroyed
    // last.
    PrintedLines printed;
    RD9Editor rd9;
    RD6Editor rd6;
    RD505Editor rd505;
    // Keeps only the lines starting with "Adding image", in the order the panels were built.
    return printed.StartingWith("Adding image");
}

TEST(FrontPanelPicture, OneLinePerPanelWithAndWithoutAPicture)
{
    TemporaryHome home;
    // Location follows the temporary home, so every picture written below goes where the panels
    // look for it.
    EXPECT_EQ(UserPanelPicture::Location(), home.PictureFile());

    const juce::StringArray without = PictureLinesOfThreePanels();
    EXPECT_EQ(without,
              juce::StringArray({ "Adding image size=0,0", "Adding image size=0,0", "Adding image size=0,0" }));

    // The folders under the temporary home do not exist until this call creates them.
    ASSERT_TRUE(home.PictureFile().getParentDirectory().createDirectory());
    ASSERT_TRUE(home.PictureFile().replaceWithData(Png(64, 40).getData(), Png(64, 40).getSize()));
    const juce::StringArray with = PictureLinesOfThreePanels();
    EXPECT_EQ(with,
              juce::StringArray({ "Adding image size=64,40", "Adding image size=64,40", "Adding image size=64,40" }));
}

TEST(FrontPanelPicture, OutsideInputIsBounded)
{
    struct Case
    {
        const char* what;
        std::function<void(const juce::File&)> make;
        int width;
        int height;
    };
    // Each case makes or leaves the picture path, then expects the size reported in the printed
    // line. Every refused input reports 0,0.
    const Case cases[] = {
        { "no file", [](const juce::File&) {}, 0, 0 },
        { "a PNG", [](const juce::File& f) { f.replaceWithData(Png(30, 20).getData(), Png(30, 20).getSize()); }, 30,
          20 },
        { "a JPEG", [](const juce::File& f) { f.replaceWithData(Jpeg(30, 20).getData(), Jpeg(30, 20).getSize()); }, 30,
          20 },
        { "text", [](const juce::File& f) { f.replaceWithText("not a picture"); }, 0, 0 },
        { "a PNG cut short",
          [](const juce::File& f) {
              const auto png = Png(300, 200);
              f.replaceWithData(png.getData(), png.getSize() / 2);
          },
          0, 0 },
        { "a header of 100,000 x 100,000 pixels",
          [](const juce::File& f) { f.replaceWithData(HugePngHeader().getData(), HugePngHeader().getSize()); }, 0, 0 },
        { "a side beyond the limit",
          [](const juce::File& f) {
              // One pixel wider than kMaxSide, so only the side limit can refuse it.
              const auto png = Png(UserPanelPicture::kMaxSide + 1, 1);
              f.replaceWithData(png.getData(), png.getSize());
          },
          0, 0 },
        { "a file beyond the size limit",
          [](const juce::File& f) {
              // A zero-filled block one byte over kMaxFileBytes. It starts with a whole 8 by 8
              // PNG, so its size is the only reason to refuse it.
              juce::MemoryBlock big(UserPanelPicture::kMaxFileBytes + 1, true);
              const auto png = Png(8, 8);
              big.copyFrom(png.getData(), 0, png.getSize());
              f.replaceWithData(big.getData(), big.getSize());
          },
          0, 0 },
        { "a folder", [](const juce::File& f) { f.createDirectory(); }, 0, 0 },
        // Opening a pipe for reading would wait for a writer for ever.
        { "a pipe", [](const juce::File& f) { ::mkfifo(f.getFullPathName().toRawUTF8(), 0600); }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh home, so no file from an earlier case remains at the picture
        // path.
        TemporaryHome home;
        home.PictureFile().getParentDirectory().createDirectory();
        c.make(home.PictureFile());
        PrintedLines printed;
        RD9Editor panel;
        EXPECT_EQ(printed.StartingWith("Adding image"),
                  juce::StringArray("Adding image size=" + juce::String(c.width) + "," + juce::String(c.height)))
            << c.what;
        // A valid picture is expected exactly when the printed width is above zero.
        EXPECT_EQ(panel.GetUserPicture().isValid(), c.width > 0) << c.what;
    }
}

TEST(FrontPanelPicture, DecodedOnceForAllPanelsAndAgainWhenTheFileChanges)
{
    TemporaryHome home;
    home.PictureFile().getParentDirectory().createDirectory();
    home.PictureFile().replaceWithData(Png(40, 30).getData(), Png(40, 30).getSize());

    RD9Editor rd9;
    RD6Editor rd6;
    RD505Editor rd505;
    ASSERT_TRUE(rd9.GetUserPicture().isValid());
    // Matching pixel-data pointers show that the three panels hold one decoded image rather than
    // three separate decodes.
    EXPECT_EQ(rd6.GetUserPicture().getPixelData(), rd9.GetUserPicture().getPixelData());
    EXPECT_EQ(rd505.GetUserPicture().getPixelData(), rd9.GetUserPicture().getPixelData());

    // A new picture (another size, so another file) is read by the next panel.
    home.PictureFile().replaceWithData(Png(50, 30).getData(), Png(50, 30).getSize());
    RD9Editor next;
    // The 50-wide picture shows that the shared decode is replaced after the file changes. The old
    // 40-wide one is not kept.
    EXPECT_EQ(next.GetUserPicture().getWidth(), 50);
}

TEST(FrontPanelPicture, DrawnAtHalfItsSizeFromTheTopLeftCorner)
{
    TemporaryHome home;
    home.PictureFile().getParentDirectory().createDirectory();
    home.PictureFile().replaceWithData(Png(64, 40).getData(), Png(64, 40).getSize());

    // RD6Editor draws its picture opaque, and nothing lies over the corner: the picture shows as it is.
    RD6Editor withPicture;
    const auto image = Snapshot(withPicture);
    // A 64 by 40 picture drawn at half size covers x 0 to 31 and y 0 to 19. That makes (31, 19)
    // its last pixel.
    EXPECT_TRUE(ColourNear(Pixel(image, 5, 5), kPictureArgb));
    EXPECT_TRUE(ColourNear(Pixel(image, 31, 19), kPictureArgb));
    EXPECT_TRUE(ColourNear(Pixel(image, 33, 5), 0xff323e44)) << "beyond half its width: the panel colour";
    EXPECT_TRUE(ColourNear(Pixel(image, 5, 21), 0xff323e44)) << "beyond half its height";
}

TEST(FrontPanelPicture, WithoutAPictureTheCornerShowsThePanel)
{
    TemporaryHome home;
    const juce::Colour panelColour(0xff323e44);
    for (const auto kind : { PanelKind::rd6, PanelKind::rd505 })
        EXPECT_TRUE(ColourNear(Pixel(Snapshot(*MakePanel(kind)), 5, 5), panelColour.getARGB())) << NameOf(kind);

    // RD9Editor's own drawing shows at a tenth over the panel colour.
    RD9Editor rd9;
    const auto corner = Pixel(Snapshot(rd9), 5, 5);
    // Allows a looser match than the default comparison, since RD9Editor's own drawing shows
    // faintly over the panel colour.
    const int faint = 26;
    EXPECT_TRUE(ColourNear(corner, panelColour.getARGB(), faint)) << corner.toDisplayString(true);
}

TEST(FrontPanelPicture, EveryEditorWindowBuildsTheThreePanels)
{
    TemporaryHome home;
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    // Two windows on the same processor, each built from scratch. With no picture in the home,
    // each window must print three "size=0,0" lines.
    for (int window = 0; window < 2; ++window)
    {
        PrintedLines printed;
        auto editor = std::make_unique<PluginEditor>(processor);
        EXPECT_EQ(printed.Count("Adding image size=0,0"), 3) << "window " << window;
        // The three panels are built, but none of them is a direct child of the editor window.
        for (auto* child : editor->getChildren())
            EXPECT_EQ(dynamic_cast<FrontPanelEditor*>(child), nullptr) << "no front panel is shown";
    }
}

} // namespace
} // namespace vantrix
