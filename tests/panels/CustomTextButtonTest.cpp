// CustomTextButton: the frame alpha of text mode, the on picture's opacity in picture mode, and the
// glow that fades by repainting itself until it settles.

#include "panels/CustomTextButton.h"
#include "PanelTestSupport.h"

namespace vantrix
{
namespace
{
using namespace panel_test;

/** Paints until the button stops asking for repaints; returns the last snapshot. */
juce::Image PaintSettled(CustomTextButton& button, RepaintCounter& repaints, float scale = 1.0f)
{
    juce::Image image;
    for (int paint = 0; paint < 4; ++paint)
    {
        image = Snapshot(button, scale);
        if (repaints.Take() == 0)
            return image;
    }
    ADD_FAILURE() << "the button kept asking for repaints";
    return image;
}

struct FrameCase
{
    juce::Button::ButtonState state;
    bool toggled;
    int frameAlpha;
};

TEST(CustomTextButton, TextModeFrameAlphaFollowsHoverPressAndToggle)
{
    // Alpha = int((0.05 x pressGlow + 0.4 x toggleGlow + 0.2) x 255) once settled.
    const FrameCase cases[] = {
        { juce::Button::buttonNormal, false, 51 }, { juce::Button::buttonOver, false, 63 },
        { juce::Button::buttonDown, false, 63 },   { juce::Button::buttonNormal, true, 153 },
        { juce::Button::buttonOver, true, 165 },   { juce::Button::buttonDown, true, 165 },
    };
    for (const auto& c : cases)
    {
        CustomTextButton button("MENU");
        button.setSize(60, 24);
        RepaintCounter repaints(button);
        button.setToggleState(c.toggled, juce::dontSendNotification);
        button.setState(c.state);
        repaints.Take();
        // At twice the size the one-pixel frame at x = 1 covers pixels 1 and 2 of the snapshot fully.
        const auto image = PaintSettled(button, repaints, 2.0f);
        const auto frame = Pixel(image, 1, 24);
        EXPECT_NEAR(frame.getAlpha(), c.frameAlpha, 1) << "state " << c.state << " toggled " << c.toggled;
        EXPECT_GE(frame.getRed(), 250) << "white";
        EXPECT_EQ(Pixel(image, 8, 4).getAlpha(), 0) << "inside the frame, away from the text";
    }
}

TEST(CustomTextButton, TextModeDrawsTheTextInWhite)
{
    CustomTextButton button("MENU");
    button.setSize(60, 24);
    const auto image = Snapshot(button);
    int whitePixels = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 10; x < 50; ++x)
            if (Pixel(image, x, y) == juce::Colours::white)
                ++whitePixels;
    EXPECT_GT(whitePixels, 20) << "the PT Sans Bold text";
}

TEST(CustomTextButton, TextModeSettlesWithinTwoPaints)
{
    CustomTextButton button("FX");
    button.setSize(32, 24);
    RepaintCounter repaints(button);
    button.setToggleState(true, juce::dontSendNotification);
    repaints.Take();
    Snapshot(button);
    EXPECT_EQ(repaints.Take(), 1); // toggle amount 0.6
    Snapshot(button);
    EXPECT_EQ(repaints.Take(), 1); // 1.0
    Snapshot(button);
    EXPECT_EQ(repaints.Take(), 0);
    Snapshot(button);
    EXPECT_EQ(repaints.Take(), 0);
}

/** A button in picture mode: black off picture, white on picture, so the grey level of the
    middle pixel is the on picture's opacity x 255. */
struct PictureButton
{
    PictureButton()
    {
        button.setSize(40, 20);
        button.SetImage(0, SolidPicture(40, 20, 0xff000000));
        button.SetImage(1, SolidPicture(40, 20, 0xffffffff));
    }

    /** The on picture's opacity in the last paint, 0..255. */
    int OnOpacity() { return Pixel(Snapshot(button), 20, 10).getRed(); }

    CustomTextButton button { "SELECT" };
};

struct OpacityCase
{
    juce::Button::ButtonState state;
    bool toggled;
    int opacity;
};

TEST(CustomTextButton, PictureModeShowsTheOnPictureByStateAndToggle)
{
    const OpacityCase cases[] = {
        { juce::Button::buttonNormal, true, 204 }, // 0.8
        { juce::Button::buttonOver, true, 229 },   // 0.9
        { juce::Button::buttonDown, true, 255 },   // 1.0
        { juce::Button::buttonNormal, false, 0 },  { juce::Button::buttonOver, false, 25 },
        { juce::Button::buttonDown, false, 51 },
    };
    for (const auto& c : cases)
    {
        PictureButton picture;
        picture.button.setToggleState(c.toggled, juce::dontSendNotification);
        picture.button.setState(c.state);
        EXPECT_NEAR(picture.OnOpacity(), c.opacity, 1) << "state " << c.state << " toggled " << c.toggled;
    }
}

TEST(CustomTextButton, PictureModeDrawsAtHalfSizeCentred)
{
    PictureButton picture;
    picture.button.setSize(30, 16);
    // 40 x 20 drawn as 20 x 10 at ((30 - 20) / 2, (16 - 10) / 2) = (5, 3).
    const auto image = Snapshot(picture.button);
    EXPECT_TRUE(ColourNear(Pixel(image, 5, 3), 0xff000000));
    EXPECT_TRUE(ColourNear(Pixel(image, 24, 12), 0xff000000));
    EXPECT_EQ(Pixel(image, 4, 3).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 25, 12).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 5, 13).getAlpha(), 0);
}

TEST(CustomTextButton, GlowFadesOverFivePaintsThenStopsRepainting)
{
    PictureButton picture;
    RepaintCounter repaints(picture.button);
    EXPECT_EQ(picture.OnOpacity(), 0);
    EXPECT_EQ(repaints.Take(), 0) << "an idle button asks for nothing";

    picture.button.glow = 1.0f;
    const int fade[] = { 204, 163, 122, 81, 40 }; // 0.8, 0.64, 0.48, 0.32, 0.16
    for (const auto expected : fade)
    {
        EXPECT_NEAR(picture.OnOpacity(), expected, 1);
        EXPECT_EQ(repaints.Take(), 1);
    }
    // What single precision leaves of the glow lasts one more paint; the paint after the first
    // repeated value asks for nothing more.
    int extraPaints = 0;
    do
    {
        EXPECT_LE(picture.OnOpacity(), 1);
        ++extraPaints;
    } while (repaints.Take() != 0 && extraPaints < 5);
    EXPECT_LE(extraPaints, 3) << "the repaints must stop";
    EXPECT_EQ(picture.OnOpacity(), 0);
    EXPECT_EQ(repaints.Take(), 0);
}

TEST(CustomTextButton, OnePictureAloneDrawsAsText)
{
    CustomTextButton button("PCF");
    button.setSize(60, 24);
    button.SetImage(1, SolidPicture(40, 20, 0xffff0000));
    button.SetImage(7, SolidPicture(40, 20, 0xffff0000)); // no such slot: ignored
    button.setToggleState(true, juce::dontSendNotification);
    const auto image = Snapshot(button, 2.0f);
    EXPECT_EQ(Pixel(image, 60, 24).getRed(), Pixel(image, 60, 24).getGreen()) << "no red picture";
    EXPECT_GT(Pixel(image, 1, 24).getAlpha(), 0) << "the text-mode frame";
}

TEST(CustomTextButton, NameIsComponentIdAndText)
{
    CustomTextButton button("PATTERNMENU");
    EXPECT_EQ(button.getName(), "PATTERNMENU");
    EXPECT_EQ(button.getComponentID(), "PATTERNMENU");
    EXPECT_EQ(button.getButtonText(), "PATTERNMENU");
}

} // namespace
} // namespace vantrix
