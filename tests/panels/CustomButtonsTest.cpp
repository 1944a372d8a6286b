// The picture buttons: CustomBitmapDisplay (slot by index, repaint only on change),
// CustomTextButtonWithRelease (invisible, resets its display on release), CustomToggleButton
// (on picture or lamp) and CustomBitmapButton (the mute button's pictures).

#include "PanelTestSupport.h"
#include "panels/CustomBitmapButton.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomTextButtonWithRelease.h"
#include "panels/CustomToggleButton.h"
#include "panels/PanelFonts.h"
#include "resources/PanelPictureTable.h"

namespace vantrix
{
namespace
{
using namespace panel_test;
namespace colours = panelart::colours;

/** A 31 x 54 display with a solid picture of 38 x 74 pixels in each of slots 0 to 2, coloured
    by slot: what the middle pixel shows names the slot painted. */
struct RockerDisplay
{
    static constexpr std::uint32_t slotColours[] = { 0xff0000ff, 0xff00ff00, 0xffff0000 };

    RockerDisplay()
    {
        display.setSize(31, 54);
        for (int slot = 0; slot < 3; ++slot)
            display.SetImage(slot, SolidPicture(38, 74, slotColours[slot]));
    }

    juce::Colour Middle() { return Pixel(Snapshot(display), 15, 27); }

    CustomBitmapDisplay display { "PATTERNWRITE" };
};

TEST(CustomBitmapDisplay, FreshDisplayShowsSlotTwo)
{
    RockerDisplay rocker;
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[2]));
    // 38 x 74 at half size is 19 x 37, centred at (6, 8).
    const auto image = Snapshot(rocker.display);
    EXPECT_GT(Pixel(image, 6, 8).getAlpha(), 250);
    EXPECT_EQ(Pixel(image, 5, 8).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 25, 8).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 6, 45).getAlpha(), 0);
}

TEST(CustomBitmapDisplay, SetIndexRepaintsOnlyOnChange)
{
    RockerDisplay rocker;
    RepaintCounter repaints(rocker.display);
    repaints.Take();

    rocker.display.SetIndex(2.0f);
    EXPECT_EQ(repaints.Take(), 0) << "the same index";
    rocker.display.SetIndex(0.0f);
    EXPECT_EQ(repaints.Take(), 1);
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[0]));
    rocker.display.SetIndex(0.0f);
    EXPECT_EQ(repaints.Take(), 0);
    rocker.display.SetIndex(1.7f);
    EXPECT_EQ(repaints.Take(), 1);
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[1])) << "fractions round down";
}

TEST(CustomBitmapDisplay, IndicesOutsideTheSlotsAreClamped)
{
    RockerDisplay rocker;
    rocker.display.SetImage(15, SolidPicture(38, 74, 0xffffff00));
    rocker.display.SetIndex(99.0f);
    EXPECT_TRUE(ColourNear(rocker.Middle(), 0xffffff00));
    rocker.display.SetIndex(-3.0f);
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[0]));
    rocker.display.SetIndex(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[0]));
    rocker.display.SetImage(16, SolidPicture(38, 74, 0xff00ffff)); // no such slot: ignored
}

TEST(CustomBitmapDisplay, EmptySlotPaintsAsAPlainTextButton)
{
    CustomBitmapDisplay display("PATTERNWRITE");
    display.setSize(31, 54);
    display.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    juce::TextButton plain("PATTERNWRITE");
    plain.setSize(31, 54);
    plain.setColour(juce::TextButton::buttonColourId, juce::Colours::green);

    const auto ours = Snapshot(display);
    const auto theirs = Snapshot(plain);
    int differences = 0;
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 31; ++x)
            differences += Pixel(ours, x, y) != Pixel(theirs, x, y) ? 1 : 0;
    EXPECT_EQ(differences, 0);
    EXPECT_GT(Pixel(ours, 15, 10).getGreen(), 100) << "the button background is painted";
}

TEST(CustomTextButtonWithRelease, DrawsNothingAndResetsItsDisplayOnRelease)
{
    RockerDisplay rocker;
    CustomTextButtonWithRelease increment("TEMPOINC");
    increment.setButtonText("+");
    increment.SetDisplay(&rocker.display);
    increment.setTriggeredOnMouseDown(true);
    int clicks = 0;
    increment.onClick = [&clicks] { ++clicks; };

    DesktopWindow window(increment, { 10, 10, 18, 18 });
    const auto image = Snapshot(increment);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            ASSERT_EQ(Pixel(image, x, y).getAlpha(), 0) << "an invisible hot spot";

    rocker.display.SetIndex(1.0f);
    window.Mouse({ 19.0f, 19.0f });
    window.Press({ 19.0f, 19.0f });
    EXPECT_EQ(clicks, 1) << "acts on the press";
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[1]));
    window.Release({ 19.0f, 19.0f });
    EXPECT_EQ(clicks, 1) << "the release makes no click";
    EXPECT_TRUE(ColourNear(rocker.Middle(), RockerDisplay::slotColours[2])) << "back to the rocker at rest";
}

TEST(CustomTextButtonWithRelease, ReleaseAfterItsDisplayIsGoneDoesNothing)
{
    auto display = std::make_unique<CustomBitmapDisplay>("PATTERNWRITE");
    CustomTextButtonWithRelease decrement("TEMPODEC");
    decrement.SetDisplay(display.get());
    DesktopWindow window(decrement, { 10, 10, 18, 18 });
    display.reset();
    window.Mouse({ 19.0f, 19.0f });
    window.Press({ 19.0f, 19.0f });
    window.Release({ 19.0f, 19.0f });
    SUCCEED();
}

TEST(CustomToggleButton, OnPictureShowsOnlyWhileOn)
{
    CustomToggleButton lamp("STEPLIGHT0");
    lamp.setSize(24, 24);
    lamp.SetImage(0, SolidPicture(28, 28, 0xffe8402a));
    auto image = Snapshot(lamp);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(Pixel(image, x, y).getAlpha(), 0) << "nothing while off";

    lamp.setToggleState(true, juce::dontSendNotification);
    image = Snapshot(lamp);
    // 28 x 28 at half size is 14 x 14 centred at (5, 5).
    EXPECT_TRUE(ColourNear(Pixel(image, 5, 5), 0xffe8402a));
    EXPECT_TRUE(ColourNear(Pixel(image, 18, 18), 0xffe8402a));
    EXPECT_EQ(Pixel(image, 4, 5).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 19, 18).getAlpha(), 0);
}

TEST(CustomToggleButton, WithoutPicturesDrawsALampFilledOnlyWhileOn)
{
    CustomToggleButton lamp("STEPLIGHT0");
    lamp.setSize(40, 40);
    // At twice the size: the ring (7, 7, 26, 26) in alpha 90 crosses the middle row at
    // x = 7 and x = 33, covering pixels 13 and 14 and 65 and 66; the disc (8, 8, 24, 24) in alpha 190.
    auto image = Snapshot(lamp, 2.0f);
    EXPECT_TRUE(ColourNear(Pixel(image, 13, 40), 0x5affe6dc, 4));
    EXPECT_TRUE(ColourNear(Pixel(image, 66, 40), 0x5affe6dc, 4));
    EXPECT_EQ(Pixel(image, 40, 40).getAlpha(), 0) << "no fill while off";

    lamp.setToggleState(true, juce::dontSendNotification);
    image = Snapshot(lamp, 2.0f);
    EXPECT_TRUE(ColourNear(Pixel(image, 40, 40), 0xbeffe6dc, 2));
    EXPECT_EQ(Pixel(image, 4, 40).getAlpha(), 0);
}

TEST(CustomToggleButton, CheckBoxWritesTheButtonTextInAnEmbeddedFont)
{
    // "Verdana" draws nothing on Linux; the check box text uses the embedded PT Sans instead.
    struct Probe : CustomToggleButton
    {
        using CustomToggleButton::CustomToggleButton;
        juce::Image Draw(float onAmount)
        {
            juce::Image image(juce::Image::ARGB, 200, 24, true, juce::SoftwareImageType());
            juce::Graphics g(image);
            juce::Rectangle<float> area(0.0f, 0.0f, 200.0f, 24.0f);
            DrawCheckBox(g, area, onAmount, "ignored");
            return image;
        }
    };
    Probe box("Sync");
    // The button's text (not the argument), in PT Sans 16, right of the box: from x = 24 over
    // 200 - 2 x 24 - 4 pixels, left-justified.
    const juce::Font ptSans = juce::Font(PanelFonts::Regular()).withHeight(16.0f);
    const juce::Rectangle<float> textArea(28.0f, 0.0f, 148.0f, 24.0f);
    const auto image = box.Draw(1.0f);
    const auto text = TextImage({ 200, 24 }, "Sync", textArea, ptSans, 0xffdce6ff, juce::Justification::centredLeft);
    EXPECT_TRUE(SameImage(image.getClippedImage({ 28, 0, 172, 24 }), text.getClippedImage({ 28, 0, 172, 24 })));
    // The box (3, 3, 18, 18) is filled while on, twice (a disc, then a rounded box) in 0xfadce6ff.
    EXPECT_TRUE(ColourNear(Pixel(image, 12, 12), 0xffdce6ff, 2));

    box.setEnabled(false);
    const auto dimmed = box.Draw(0.0f);
    const auto dimmedText =
        TextImage({ 200, 24 }, "Sync", textArea, ptSans, 0x7fdce6ff, juce::Justification::centredLeft);
    EXPECT_TRUE(SameImage(dimmed.getClippedImage({ 28, 0, 172, 24 }), dimmedText.getClippedImage({ 28, 0, 172, 24 })))
        << "disabled text";
    EXPECT_EQ(Pixel(dimmed, 12, 12).getAlpha(), 0) << "no fill while off";
}

TEST(CustomBitmapButton, MuteButtonDrawsOutlineLabelAndDisc)
{
    CustomBitmapButton mute("BDMUTE");
    mute.setButtonText("MUTE");
    mute.setSize(43, 24);
    auto image = Snapshot(mute);
    // The outline (87 x 27 -> 43 x 13) at (0, 0): its top edge at the middle.
    EXPECT_TRUE(ColourNear(Pixel(image, 21, 0), colours::widgetOutline, 2));
    EXPECT_EQ(Pixel(image, 21, 14).getAlpha(), 0) << "below the outline";
    // The label (30 x 11 -> 15 x 5) at (16, 4): strokes one pixel wide at half size.
    juce::Colour strongest;
    for (int y = 4; y < 9; ++y)
        for (int x = 16; x < 31; ++x)
            if (Pixel(image, x, y).getAlpha() > strongest.getAlpha())
                strongest = Pixel(image, x, y);
    EXPECT_GT(strongest.getAlpha(), 100);
    EXPECT_TRUE(ColourNear(strongest.withAlpha(1.0f), colours::muteLabel, 2));
    // The disc (14 x 14 -> 7 x 7) at (4, 3): its middle at (7, 6).
    EXPECT_TRUE(ColourNear(Pixel(image, 7, 6), colours::widgetOutline, 2));

    mute.setToggleState(true, juce::dontSendNotification);
    image = Snapshot(mute);
    EXPECT_TRUE(ColourNear(Pixel(image, 7, 6), colours::onCircle, 2));
}

} // namespace
} // namespace vantrix
