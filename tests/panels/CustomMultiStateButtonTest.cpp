// CustomMultiStateButton: the frame colour of each state, lifted by a real hover and a real press.

#include "panels/CustomMultiStateButton.h"
#include "PanelTestSupport.h"

namespace vantrix
{
namespace
{
using namespace panel_test;

/** The frame (3, 3, W - 6, H - 6), two pixels thick, covers columns 2 and 3 fully. */
juce::Colour FrameColour(CustomMultiStateButton& button)
{
    // Snapshots the button and reads the pixel at x = 2, halfway down. The left side of the frame
    // passes there, so the sample is the frame's own colour rather than a blend at its edge.
    return Pixel(Snapshot(button), 2, button.getHeight() / 2);
}

// The resting frame colour of states 0, 1 and 2, indexed by state. Every case must fall back to
// its entry once the mouse has left.
constexpr std::uint32_t kStateColours[] = { 0xff323232, 0xff646493, 0xffc8c8c8 };

// One row of the table: the state index, whether the mouse hovers, whether it also presses, and
// the frame colour expected then.
struct StateCase
{
    int state;
    bool hovered;
    bool pressed;
    std::uint32_t frameArgb;
};

TEST(CustomMultiStateButton, FrameColourByStateHoverAndPress)
{
    // Hovering lifts each channel by 0x10 (0x32 to 0x42, 0x93 to 0xa3). Pressing while hovering
    // lifts it by 0x30 (0x32 to 0x62, 0xc8 to 0xf8). Each state meets all three mouse conditions.
    const StateCase cases[] = {
        { 0, false, false, 0xff323232 }, { 1, false, false, 0xff646493 }, { 2, false, false, 0xffc8c8c8 },
        { 0, true, false, 0xff424242 },  { 1, true, false, 0xff7474a3 },  { 2, true, false, 0xffd8d8d8 },
        { 0, true, true, 0xff626262 },   { 1, true, true, 0xff9494c3 },   { 2, true, true, 0xfff8f8f8 },
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh button, so no hover or press from an earlier case carries over.
        CustomMultiStateButton button("STEPBUTTON0");
        button.setButtonText("1");
        // The bounds start at 20 and are 54 wide, so (47, 47) is 20 + 54 / 2 on each axis: the
        // middle of the button.
        DesktopWindow window(button, { 20, 20, 54, 54 });
        button.SetState(c.state);
        if (c.hovered)
            window.Mouse({ 47.0f, 47.0f });
        // The press comes after the hover move, so it lands on a button that is already hovered.
        if (c.pressed)
            window.Press({ 47.0f, 47.0f });
        EXPECT_TRUE(ColourNear(FrameColour(button), c.frameArgb))
            << "state " << c.state << " hovered " << c.hovered << " pressed " << c.pressed;
        // The release comes before the mouse moves away, so the button is not left held down.
        if (c.pressed)
            window.Release({ 47.0f, 47.0f });
        // (150, 150) lies beyond 20 + 54 = 74 on both axes, so the mouse has left the button.
        window.Mouse({ 150.0f, 150.0f });
        EXPECT_TRUE(ColourNear(FrameColour(button), kStateColours[c.state])) << "after the mouse has left";
    }
}

TEST(CustomMultiStateButton, DownWithoutTheMouseOverLiftsBy32)
{
    CustomMultiStateButton button("RUNSTOP");
    button.setSize(68, 64);
    // This is juce::Button's setState, not the custom SetState. It forces the down state with no
    // hover, so state 0's 0x32 is lifted by 0x20 to 0x52 on each channel.
    button.setState(juce::Button::buttonDown);
    EXPECT_TRUE(ColourNear(FrameColour(button), 0xff525252));
}

TEST(CustomMultiStateButton, StateIsClampedAndRepaintsOnlyOnChange)
{
    CustomMultiStateButton button("STEPBUTTON3");
    button.setSize(54, 54);
    // Each Take is read as the repaint requests since the previous Take.
    RepaintCounter repaints(button);
    // Drops the requests made while the button was built and sized.
    repaints.Take();
    // 0 is already the state, so no repaint is asked for.
    button.SetState(0);
    EXPECT_EQ(repaints.Take(), 0);
    // 7 is clamped to 2, which differs from 0, so exactly one repaint follows.
    button.SetState(7);
    EXPECT_EQ(repaints.Take(), 1);
    EXPECT_TRUE(ColourNear(FrameColour(button), 0xffc8c8c8)) << "7 is taken as 2";
    // The stored state is the clamped 2, so asking for 2 again changes nothing and asks for no
    // repaint.
    button.SetState(2);
    EXPECT_EQ(repaints.Take(), 0);
    button.SetState(-4);
    EXPECT_TRUE(ColourNear(FrameColour(button), 0xff323232)) << "-4 is taken as 0";
}

TEST(CustomMultiStateButton, TextInTheMiddleAndNothingOutsideTheFrame)
{
    CustomMultiStateButton button("STEPBUTTON0");
    button.setButtonText("16");
    button.setSize(54, 54);
    const auto image = Snapshot(button);
    int textPixels = 0;
    juce::Colour strongest;
    // The frame rectangle is (3, 3, 48, 48) for 54 x 54, so the 26 x 26 scan from 14 to 39 lies
    // well inside it and sees only the text.
    for (int y = 14; y < 40; ++y)
        for (int x = 14; x < 40; ++x)
        {
            const auto pixel = Pixel(image, x, y);
            textPixels += pixel.getAlpha() > 0 ? 1 : 0;
            // The most opaque pixel sits inside a glyph, where the text colour shows unblended.
            if (pixel.getAlpha() > strongest.getAlpha())
                strongest = pixel;
        }
    EXPECT_GT(textPixels, 20) << "the number in PT Sans Narrow";
    EXPECT_TRUE(ColourNear(strongest, 0xff969696, 2));
    // Columns 0 and 53 lie outside the frame, which spans x = 3 to 51, so nothing may be drawn
    // there on the middle row.
    EXPECT_EQ(Pixel(image, 0, 27).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 53, 27).getAlpha(), 0);

    // A second, 36 x 36 button with empty text; its centre must stay clear.
    CustomMultiStateButton empty("button_step01");
    empty.setButtonText({});
    empty.setSize(36, 36);
    const auto frameOnly = Snapshot(empty);
    EXPECT_EQ(Pixel(frameOnly, 18, 18).getAlpha(), 0) << "an empty text shows only the frame";
}

TEST(CustomMultiStateButton, ClickingTogglesLikeAnyToggleButton)
{
    CustomMultiStateButton button("button_sel_bd");
    DesktopWindow window(button, { 10, 10, 48, 16 });
    window.Mouse({ 30.0f, 18.0f });
    window.Press({ 30.0f, 18.0f });
    window.Release({ 30.0f, 18.0f });
    // One press and release inside the button switches its toggle state from off to on.
    EXPECT_TRUE(button.getToggleState());
}

} // namespace
} // namespace vantrix
