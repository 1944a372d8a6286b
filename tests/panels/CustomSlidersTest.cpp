// The code-drawn sliders: CustomKnob's pointer and tick marks, CustomKnobDigits' three digits and
// CustomSlider's switch, shown and dragged both ways round.

#include "PanelTestSupport.h"
#include "panels/CustomKnob.h"
#include "panels/CustomKnobDigits.h"
#include "panels/CustomSlider.h"
#include "panels/PanelFonts.h"
#include "resources/PanelPictureTable.h"

namespace vantrix
{
namespace
{
using namespace panel_test;
namespace colours = panelart::colours;

// The opaque white that the pointer and the expected pixels are compared against.
constexpr std::uint32_t kWhite = 0xffffffff;

// A rotary knob without a text box, so the whole 64 x 64 area is the dial. The range is continuous
// 0 to 1, and the value is set without notifying. It returns the knob so that the call can feed
// Snapshot directly.
CustomKnob& MakeKnob(CustomKnob& knob, double value)
{
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    knob.setRange(0.0, 1.0, 0.0);
    knob.setValue(value, juce::dontSendNotification);
    knob.setSize(64, 64);
    return knob;
}

TEST(CustomKnob, PointerStandsUpAtHalfWay)
{
    CustomKnob knob("BDLEVEL");
    // At 0.5 the pointer stands straight up from the centre (32, 32).
    const auto image = Snapshot(MakeKnob(knob, 0.5));
    // From (32, 27) to (32, 20), two pixels wide: columns 31 and 32.
    for (int y = 21; y < 27; ++y)
    {
        EXPECT_TRUE(ColourNear(Pixel(image, 31, y), kWhite)) << y;
        EXPECT_TRUE(ColourNear(Pixel(image, 32, y), kWhite)) << y;
        // Columns 29 and 34, two pixels to either side, stay clear, which bounds the pointer's
        // width.
        EXPECT_EQ(Pixel(image, 29, y).getAlpha(), 0) << y;
        EXPECT_EQ(Pixel(image, 34, y).getAlpha(), 0) << y;
    }
    // y = 18 is 14 above the centre, past the pointer's end at radius 12 (y = 20).
    EXPECT_EQ(Pixel(image, 32, 18).getAlpha(), 0) << "ends at radius 12";
    // y = 29 is only 3 below the centre's row, inside the radius 5 where the pointer starts.
    EXPECT_EQ(Pixel(image, 32, 29).getAlpha(), 0) << "starts at radius 5";
}

TEST(CustomKnob, PointerSweepsFromLowerLeftToLowerRight)
{
    struct SweepCase
    {
        double value;
        int x, y;
    };
    // 8.5 pixels out from (32, 32) at -240 and +60 degrees.
    const SweepCase cases[] = { { 0.0, 27, 39 }, { 1.0, 36, 39 } };
    // At -240 degrees, 8.5 x cos gives -4.25, so x = 27. The sine gives +7.36, so y = 39. At +60
    // degrees x = 32 + 4.25, which truncates to 36, and y is again 39.
    for (const auto& c : cases)
    {
        CustomKnob knob("BDLEVEL");
        const auto image = Snapshot(MakeKnob(knob, c.value));
        EXPECT_TRUE(ColourNear(Pixel(image, c.x, c.y), kWhite, 6)) << c.value;
        // Column 63 - x mirrors the point across the vertical centre line, where no pointer lies.
        EXPECT_EQ(Pixel(image, 64 - 1 - c.x, c.y).getAlpha(), 0) << "nothing on the mirrored side";
        // (32, 24) is 8 pixels straight up, which the pointer only reaches at 0.5.
        EXPECT_EQ(Pixel(image, 32, 24).getAlpha(), 0) << "nothing straight up";
    }
}

TEST(CustomKnob, CentrePictureLiesUnderThePointerAtHalfSize)
{
    CustomKnob knob("BDLEVEL");
    // A 64 x 64 picture of one colour, so any pixel it covers shows that colour.
    knob.SetCentreImage(SolidPicture(64, 64, 0xff3d566b));
    const auto image = Snapshot(MakeKnob(knob, 0.5));
    // 64 x 64 at half size: 32 x 32 at (16, 16).
    EXPECT_TRUE(ColourNear(Pixel(image, 16, 16), 0xff3d566b));
    // 47 = 16 + 32 - 1, the last pixel the half-size picture covers.
    EXPECT_TRUE(ColourNear(Pixel(image, 47, 47), 0xff3d566b));
    // Column 15 is one to the left of the picture, and column 48 below is one to the right.
    EXPECT_EQ(Pixel(image, 15, 16).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 48, 47).getAlpha(), 0);
    // (31, 24) lies inside the picture's area yet shows white, so the pointer is drawn after the
    // picture.
    EXPECT_TRUE(ColourNear(Pixel(image, 31, 24), kWhite)) << "the pointer over the picture";
}

/** Draws the knob's tick marks for a 64 x 64 rectangle, eight times larger so that even the
    half-pixel ticks cover whole pixels. */
juce::Image DrawKnobTicks(CustomKnob& knob, float proportion, int count, bool enabled)
{
    // 64 x 8 = 512, so each drawing pixel becomes an 8 x 8 block of the image.
    constexpr float scale = 8.0f;
    // The image starts cleared, so any pixel DrawTicks leaves untouched reads alpha 0.
    juce::Image image(juce::Image::ARGB, 512, 512, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    // The scale applies to everything DrawTicks draws, so its 64 x 64 rectangle fills the 512 x
    // 512 image.
    g.addTransform(juce::AffineTransform::scale(scale));
    knob.DrawTicks(g, 0, 0, 64, 64, proportion, count, enabled);
    return image;
}

/** The alpha of a point `radius` (drawing pixels) from (32, 32) at the angle of `proportion`,
    in an eight-times image. */
int TickAlphaAt(const juce::Image& image, float proportion, float radius)
{
    // 4.1887903 is 4π/3 (240 degrees) and 5.2359877 is 5π/3 (300 degrees). Proportion 0 gives -240
    // degrees, 1 gives +60, and 0.5 gives -90, straight up on screen.
    const auto angle = -(4.1887903f - proportion * 5.2359877f);
    // The offset from (32, 32) is in drawing pixels; the times-8 maps it into the enlarged image.
    const auto x = (32.0f + std::cos(angle) * radius) * 8.0f;
    const auto y = (32.0f + std::sin(angle) * radius) * 8.0f;
    // Truncating picks the image pixel that contains the point.
    return Pixel(image, static_cast<int>(x), static_cast<int>(y)).getAlpha();
}

/** The ticks whose mark reaches radius 21.5: only the long ones, which end at 22. */
std::vector<int> LongTicks(const juce::Image& image, int count, int alpha)
{
    // Tick i sits at proportion i / (count - 1): with 25 ticks, steps of 1/24 from 0 to 1.
    std::vector<int> ticks;
    for (int i = 0; i < count; ++i)
    {
        const auto proportion = static_cast<float>(i) / static_cast<float>(count - 1);
        const auto outer = TickAlphaAt(image, proportion, 21.5f);
        // Only the long ticks reach radius 21.5. Each one found must also have the expected alpha,
        // within 2.
        if (outer > 0)
        {
            EXPECT_NEAR(outer, alpha, 2) << "tick " << i;
            ticks.push_back(i);
        }
    }
    return ticks;
}

TEST(CustomKnob, DrawTicksMarksEveryFourthTickLong)
{
    CustomKnob knob("BDLEVEL");
    const auto image = DrawKnobTicks(knob, 0.5f, 25, true);
    // Every fourth tick of 25 is long: 0, 4, ... 24, seven in all.
    EXPECT_EQ(LongTicks(image, 25, 250), (std::vector<int> { 0, 4, 8, 12, 16, 20, 24 }));
    // At proportion 1/24, tick 1 is a short one; at radius 19 it shows alpha 150.
    EXPECT_NEAR(TickAlphaAt(image, 1.0f / 24.0f, 19.0f), 150, 2) << "a short tick";
    EXPECT_NEAR(TickAlphaAt(image, 0.5f, 10.0f), 255, 2) << "the pointer, radius 5 to 15";
    // The ring (18, 18, 28, 28), one pixel wide, at radius 14 straight down.
    EXPECT_NEAR(Pixel(image, 256, (32 + 14) * 8).getAlpha(), 150, 2);
}

// Disabled, each alpha is halved: 250 to 125, 150 to 75, 255 to 127.
TEST(CustomKnob, DrawTicksDisabledHalvesEveryAlpha)
{
    CustomKnob knob("BDLEVEL");
    const auto image = DrawKnobTicks(knob, 0.5f, 25, false);
    // The same seven long ticks are found, now each at alpha 125.
    EXPECT_EQ(LongTicks(image, 25, 125).size(), 7u);
    EXPECT_NEAR(TickAlphaAt(image, 1.0f / 24.0f, 19.0f), 75, 2);
    EXPECT_NEAR(TickAlphaAt(image, 0.5f, 10.0f), 127, 2);
    EXPECT_NEAR(Pixel(image, 256, (32 + 14) * 8).getAlpha(), 75, 2);
}

TEST(CustomKnob, DrawTicksWithFewerThanTwoTicksDrawsRingAndPointerOnly)
{
    // -1, 0 and 1 are all fewer than two ticks.
    for (const int count : { -1, 0, 1 })
    {
        CustomKnob knob("BDLEVEL");
        const auto image = DrawKnobTicks(knob, 0.5f, count, true);
        // A scan over 25 tick positions finds no long tick, and the position of tick 0 at radius
        // 19 stays clear. The pointer is still drawn.
        EXPECT_TRUE(LongTicks(image, 25, 250).empty()) << count;
        EXPECT_EQ(TickAlphaAt(image, 0.0f, 19.0f), 0) << count;
        EXPECT_NEAR(TickAlphaAt(image, 0.5f, 10.0f), 255, 2) << count;
    }
}

struct DigitsCase
{
    double value;
    const char* shown;
};

/** The digits as PT Sans Narrow, 4 pixels less than the height, light and centred. */
juce::Image ReferenceDigits(const juce::String& text, int width, int height)
{
    // The expected image is built with the same font, size (24 - 4 = 20), colour and centring, so
    // the comparison can be pixel-exact.
    return TextImage({ width, height }, text, juce::Rectangle<int>(width, height).toFloat(),
                     juce::Font(PanelFonts::Narrow()).withHeight(static_cast<float>(height - 4)), 0xffdce6ff,
                     juce::Justification::centred);
}

TEST(CustomKnobDigits, ShowsThreeDigitsTruncatedTowardZero)
{
    // 0.99 gives "000" and 120.9 gives "120", so the fraction is cut off, not rounded. 7 gives
    // "007", padded to three digits.
    const DigitsCase cases[] = { { 1.0, "001" }, { 500.0, "500" }, { 0.99, "000" }, { 120.9, "120" }, { 7.0, "007" } };
    for (const auto& c : cases)
    {
        CustomKnobDigits digits("TEMPODIGITS");
        digits.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
        digits.setRange(0.0, 500.0, 0.0);
        digits.setValue(c.value, juce::dontSendNotification);
        digits.setSize(64, 24);
        const auto image = Snapshot(digits);
        EXPECT_TRUE(SameImage(image, ReferenceDigits(c.shown, 64, 24))) << c.value << " shows " << c.shown;
        // A different reading must not match, which shows that SameImage tells renderings apart.
        EXPECT_FALSE(SameImage(image, ReferenceDigits("888", 64, 24)));
    }
}

TEST(CustomKnobDigits, DisabledDigitsAreDimmed)
{
    // The digits are disabled only through their parent, never directly.
    juce::Component parent;
    CustomKnobDigits digits("PATTERNDIGITS");
    digits.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    digits.setRange(1.0, 128.0, 1.0);
    digits.setSize(64, 24);
    parent.addAndMakeVisible(digits);
    parent.setEnabled(false); // a disabled parent disables the digits
    const auto image = Snapshot(digits);
    int strongest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            strongest = juce::jmax(strongest, static_cast<int>(Pixel(image, x, y).getAlpha()));
    // 0x7f is half of 0xff, rounded down, so the dimmed digits draw at about half opacity.
    EXPECT_NEAR(strongest, 0x7f, 1) << "the digits' strongest pixels are solid";
}

// thumbMiddle is where the thumb's outline colour must show; emptyEnd is the other end of the
// track, which must stay clear.
struct SwitchCase
{
    juce::Slider::SliderStyle style;
    int width, height;
    bool inverted;
    double value;
    juce::Point<int> thumbMiddle;
    juce::Point<int> emptyEnd;
};

// A range of 0 to 1 with interval 1 allows only 0 or 1. SetInverted is called only when asked for.
CustomSlider& MakeSwitch(CustomSlider& slider, juce::Slider::SliderStyle style, bool inverted)
{
    slider.setRange(0.0, 1.0, 1.0);
    slider.setSliderStyle(style);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    if (inverted)
        slider.SetInverted();
    return slider;
}

TEST(CustomSlider, ThumbSitsAtTheEndOfItsValue)
{
    using S = juce::Slider;
    // Horizontal 40 x 16: track at (2, 1) as 35 x 13, thumb (7 x 7) at (5, 4) or (26, 4).
    // Vertical 17 x 51: track at (2, 8) as 13 x 35, thumb at (5, 33) or (5, 11).
    const SwitchCase cases[] = {
        { S::LinearHorizontal, 40, 16, false, 0.0, { 8, 7 }, { 29, 7 } },
        { S::LinearHorizontal, 40, 16, false, 1.0, { 29, 7 }, { 8, 7 } },
        { S::LinearHorizontal, 40, 16, true, 0.0, { 29, 7 }, { 8, 7 } },
        { S::LinearHorizontal, 40, 16, true, 1.0, { 8, 7 }, { 29, 7 } },
        { S::LinearVertical, 17, 51, false, 0.0, { 8, 36 }, { 8, 14 } },
        { S::LinearVertical, 17, 51, false, 1.0, { 8, 14 }, { 8, 36 } },
        { S::LinearVertical, 17, 51, true, 0.0, { 8, 14 }, { 8, 36 } },
        { S::LinearVertical, 17, 51, true, 1.0, { 8, 36 }, { 8, 14 } },
    };
    for (const auto& c : cases)
    {
        CustomSlider slider("SYNCMODE");
        // The thumb's centre is its corner plus 3. Lying, (5, 4) gives (8, 7) and (26, 4) gives
        // (29, 7). Standing, (5, 33) gives (8, 36) and (5, 11) gives (8, 14). Inverting swaps the
        // ends.
        MakeSwitch(slider, c.style, c.inverted).setValue(c.value, juce::dontSendNotification);
        slider.setSize(c.width, c.height);
        const auto image = Snapshot(slider);
        const auto where = juce::String(c.width) + "x" + juce::String(c.height) + (c.inverted ? " inverted" : "")
                           + " value " + juce::String(c.value);
        EXPECT_TRUE(ColourNear(Pixel(image, c.thumbMiddle.x, c.thumbMiddle.y), colours::widgetOutline, 2)) << where;
        EXPECT_EQ(Pixel(image, c.emptyEnd.x, c.emptyEnd.y).getAlpha(), 0) << where;
        // The track's outer edge: the top edge lying, the left edge standing.
        const auto edge = c.style == S::LinearHorizontal ? juce::Point<int>(19, 1) : juce::Point<int>(2, 25);
        // The middle of the track's outer edge: (19, 1) lying, (2, 25) standing.
        EXPECT_TRUE(ColourNear(Pixel(image, edge.x, edge.y), colours::widgetOutline, 2)) << where;
        // Row 0 lies just outside the track, which starts at y = 1 lying and at y = 8 standing.
        EXPECT_EQ(Pixel(image, c.style == S::LinearHorizontal ? 19 : 2, 0).getAlpha(), 0) << where;
    }
}

TEST(CustomSlider, OtherStylesDrawNothing)
{
    CustomSlider slider("PCFMODE");
    // A rotary style on the switch class.
    MakeSwitch(slider, juce::Slider::RotaryVerticalDrag, false).setSize(40, 40);
    const auto image = Snapshot(slider);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Pixel(image, x, y).getAlpha(), 0);
}

struct DragCase
{
    juce::Slider::SliderStyle style;
    bool inverted;
    double valueAtStart; // where the press lands: the left end, or the top end
    double valueAtEnd;   // after dragging to the right end, or the bottom end
};

TEST(CustomSlider, InvertedSwitchDragsTheOtherWay)
{
    using S = juce::Slider;
    // Unless inverted, a lying switch is 0 at its left end, and a standing one is 1 at its top.
    // Inverting swaps the values.
    const DragCase cases[] = {
        { S::LinearHorizontal, false, 0.0, 1.0 },
        { S::LinearHorizontal, true, 1.0, 0.0 },
        { S::LinearVertical, false, 1.0, 0.0 },
        { S::LinearVertical, true, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        CustomSlider slider("PCFSWITCH");
        MakeSwitch(slider, c.style, c.inverted);
        const bool horizontal = c.style == S::LinearHorizontal;
        const juce::Rectangle<int> bounds(10, 10, horizontal ? 40 : 17, horizontal ? 16 : 51);
        DesktopWindow window(slider, bounds);
        // (11, 18) is one pixel inside the bounds' left edge at mid-height (10 + 8). The standing
        // (18, 11) is one pixel below the top edge.
        const auto start = horizontal ? juce::Point<float>(11.0f, 18.0f) : juce::Point<float>(18.0f, 11.0f);
        // 49 = 10 + 40 - 1 and 60 = 10 + 51 - 1: the last column or row of the switch.
        const auto end = horizontal ? juce::Point<float>(49.0f, 18.0f) : juce::Point<float>(18.0f, 60.0f);
        // Starting at the end value means the press must change the value to pass the first check.
        slider.setValue(c.valueAtEnd, juce::dontSendNotification);
        window.Mouse(start);
        window.Press(start);
        EXPECT_EQ(slider.getValue(), c.valueAtStart) << "inverted " << c.inverted << " horizontal " << horizontal;
        // With no release in between, the press at the far end must carry the value to valueAtEnd.
        window.Press(end);
        EXPECT_EQ(slider.getValue(), c.valueAtEnd) << "inverted " << c.inverted << " horizontal " << horizontal;
        window.Release(end);
    }
}

struct BarCase
{
    juce::Slider::SliderStyle style;
    juce::Rectangle<float> area;
    float position;
    juce::Point<int> insideDot; // clear of the number written in the dot
    juce::Point<int> outsideDot;
};

/** The bar drawn by a knob or a switch of `style` into an image of 40 x 40 pixels. */
template <typename Widget>
juce::Image DrawBarOf(juce::Slider::SliderStyle style, juce::Rectangle<float> area, float position)
{
    Widget widget("PCFSWITCH");
    widget.setSliderStyle(style);
    // The 40 x 40 image starts cleared, so anything DrawBar does not paint reads alpha 0.
    juce::Image image(juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    widget.DrawBar(g, area, position, "not drawn");
    return image;
}

TEST(Sliders, DrawBarPutsTheDotAtEitherEndByStyle)
{
    using S = juce::Slider;
    // Lying: (x + (w - h) x p, y, h, h); standing: (x, y + (h - w) x (1 - p), w, w).
    const BarCase cases[] = {
        { S::LinearHorizontal, { 0.0f, 0.0f, 40.0f, 16.0f }, 0.0f, { 3, 8 }, { 36, 8 } },
        { S::LinearHorizontal, { 0.0f, 0.0f, 40.0f, 16.0f }, 1.0f, { 36, 8 }, { 3, 8 } },
        { S::LinearVertical, { 0.0f, 0.0f, 16.0f, 40.0f }, 0.0f, { 3, 32 }, { 3, 8 } },
        { S::LinearVertical, { 0.0f, 0.0f, 16.0f, 40.0f }, 1.0f, { 3, 8 }, { 3, 32 } },
        { S::RotaryVerticalDrag, { 0.0f, 0.0f, 16.0f, 40.0f }, 1.0f, { 3, 8 }, { 3, 32 } },
    };
    // Lying 40 x 16: p = 0 puts the dot at (0, 0, 16, 16), and p = 1 at x = (40 - 16) x 1 = 24.
    // Standing 16 x 40: p = 0 puts it at y = 24, and p = 1 at y = 0. The rotary case is drawn like
    // the standing bar at p = 1. Knob and switch must agree on each case.
    for (const auto& c : cases)
        for (const auto& image : { DrawBarOf<CustomKnob>(c.style, c.area, c.position),
                                   DrawBarOf<CustomSlider>(c.style, c.area, c.position) })
        {
            EXPECT_TRUE(ColourNear(Pixel(image, c.insideDot.x, c.insideDot.y), 0xfadce6ff, 2))
                << "style " << c.style << " position " << c.position;
            EXPECT_EQ(Pixel(image, c.outsideDot.x, c.outsideDot.y).getAlpha(), 0);
        }
    // Other styles draw the frame only.
    const auto frameOnly = DrawBarOf<CustomSlider>(S::LinearBar, { 0.0f, 0.0f, 40.0f, 16.0f }, 0.0f);
    // LinearBar falls to the frame-only branch: no dot at (3, 8), but the top edge at (20, 0) is
    // drawn.
    EXPECT_EQ(Pixel(frameOnly, 3, 8).getAlpha(), 0);
    EXPECT_GT(Pixel(frameOnly, 20, 0).getAlpha(), 0);
}

TEST(Sliders, NameIsComponentId)
{
    CustomKnob knob("SHIUFFLEAMOUNT");
    CustomKnobDigits digits("PATTERNLENGTH");
    CustomSlider slider("EDITSTEPS");
    // Each constructor's string becomes the component ID; for the slider it is also the name.
    EXPECT_EQ(knob.getComponentID(), "SHIUFFLEAMOUNT");
    EXPECT_EQ(digits.getComponentID(), "PATTERNLENGTH");
    EXPECT_EQ(slider.getComponentID(), "EDITSTEPS");
    EXPECT_EQ(slider.getName(), "EDITSTEPS");
}

} // namespace
} // namespace vantrix
