// OtherLookAndFeel: the rotary knob's ring, pointer and 25 ticks, its disabled alphas, and labels
// written in the embedded PT Sans.

#include "panels/OtherLookAndFeel.h"
#include "PanelTestSupport.h"
#include "panels/PanelFonts.h"

namespace vantrix
{
namespace
{
using namespace panel_test;

constexpr float kScale = 8.0f;

/** The knob of a 64 x 64 rotary slider at `proportion`, eight times larger. */
juce::Image DrawKnob(OtherLookAndFeel& lookAndFeel, juce::Slider& slider, float proportion)
{
    juce::Image image(juce::Image::ARGB, 512, 512, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(kScale));
    lookAndFeel.drawRotarySlider(g, 0, 0, 64, 64, proportion, 0.0f, 1.0f, slider);
    return image;
}

juce::Image DrawTicks(OtherLookAndFeel& lookAndFeel, bool enabled)
{
    juce::Image image(juce::Image::ARGB, 512, 512, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(kScale));
    lookAndFeel.DrawTicks(g, { 0.0f, 0.0f, 64.0f, 64.0f }, 0.5f, 25, enabled);
    return image;
}

int AlphaAt(const juce::Image& image, float x, float y)
{
    return Pixel(image, static_cast<int>(x * kScale), static_cast<int>(y * kScale)).getAlpha();
}

/** The alpha `radius` pixels from (32, 32) at the knob angle of `proportion`. */
int AlphaAtRadius(const juce::Image& image, float proportion, float radius)
{
    const auto angle = -(4.1887903f - proportion * 5.2359877f);
    return AlphaAt(image, 32.0f + std::cos(angle) * radius, 32.0f + std::sin(angle) * radius);
}

struct KnobAlphas
{
    int ring, pointer, longTick, shortTick;
};

/** Ring (radius 16, two pixels wide, read straight down), pointer (straight up, radius 10),
    ticks (radius 21.5 reaches only the long ones, radius 19 every one) and which ticks are long. */
void ExpectKnob(const juce::Image& image, const KnobAlphas& expected)
{
    EXPECT_NEAR(AlphaAt(image, 32.0f, 48.0f), expected.ring, 2) << "ring";
    EXPECT_NEAR(AlphaAt(image, 32.0f, 22.0f), expected.pointer, 2) << "pointer";
    EXPECT_EQ(AlphaAt(image, 32.0f, 27.5f), 0) << "the pointer starts at radius 5";
    std::vector<int> longTicks;
    for (int i = 0; i < 25; ++i)
    {
        const auto proportion = static_cast<float>(i) / 24.0f;
        const auto outer = AlphaAtRadius(image, proportion, 21.5f);
        if (outer > 0)
        {
            EXPECT_NEAR(outer, expected.longTick, 2) << "tick " << i;
            longTicks.push_back(i);
        }
        else
        {
            EXPECT_NEAR(AlphaAtRadius(image, proportion, 19.0f), expected.shortTick, 2) << "tick " << i;
        }
    }
    EXPECT_EQ(longTicks, (std::vector<int> { 0, 4, 8, 12, 16, 20, 24 }));
}

TEST(OtherLookAndFeel, RotarySliderIsRingPointerAndTwentyFiveTicks)
{
    OtherLookAndFeel lookAndFeel;
    juce::Slider slider;
    // Ring: 32 x 32 around (32, 32); pointer from (32, 27) to (32, 17).
    ExpectKnob(DrawKnob(lookAndFeel, slider, 0.5f), { 190, 255, 250, 150 });
}

TEST(OtherLookAndFeel, DisabledSliderIsStillDrawnAtFullStrength)
{
    OtherLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setEnabled(false);
    ExpectKnob(DrawKnob(lookAndFeel, slider, 0.5f), { 190, 255, 250, 150 });
}

TEST(OtherLookAndFeel, DisabledTicksHalveEveryAlpha)
{
    OtherLookAndFeel lookAndFeel;
    ExpectKnob(DrawTicks(lookAndFeel, false), { 95, 127, 125, 75 });
}

TEST(OtherLookAndFeel, PointerFollowsTheSliderPosition)
{
    OtherLookAndFeel lookAndFeel;
    juce::Slider slider;
    const auto image = DrawKnob(lookAndFeel, slider, 0.0f);
    EXPECT_NEAR(AlphaAtRadius(image, 0.0f, 10.0f), 255, 2);
    EXPECT_EQ(AlphaAt(image, 32.0f, 22.0f), 0);
}

/** A label painted by the look-and-feel. */
juce::Image PaintLabel(OtherLookAndFeel& lookAndFeel, bool enabled)
{
    juce::Label label("BDLEVEL", "Level");
    label.setSize(80, 24);
    label.setEnabled(enabled);
    label.setColour(juce::Label::textColourId, juce::Colours::red); // not used
    label.setLookAndFeel(&lookAndFeel);
    const auto image = Snapshot(label);
    label.setLookAndFeel(nullptr);
    return image;
}

TEST(OtherLookAndFeel, LabelsAreWrittenInPtSansLightAndDimmedWhenDisabled)
{
    // No Verdana on Linux: the label is written in the embedded PT Sans at the same size, whatever
    // fonts the system has.
    OtherLookAndFeel lookAndFeel;
    const juce::Font ptSans = juce::Font(PanelFonts::Regular()).withHeight(16.0f);
    const juce::Rectangle<float> bounds(80.0f, 24.0f);
    EXPECT_TRUE(SameImage(PaintLabel(lookAndFeel, true),
                          TextImage({ 80, 24 }, "Level", bounds, ptSans, 0xffdce6ff, juce::Justification::centred)));
    EXPECT_TRUE(SameImage(PaintLabel(lookAndFeel, false),
                          TextImage({ 80, 24 }, "Level", bounds, ptSans, 0x7fdce6ff, juce::Justification::centred)));
}

TEST(OtherLookAndFeel, SliderBackgroundColourIsRed)
{
    OtherLookAndFeel lookAndFeel;
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::backgroundColourId), juce::Colour(0xffff0000));
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::thumbColourId),
              juce::LookAndFeel_V4().findColour(juce::Slider::thumbColourId));
}

} // namespace
} // namespace vantrix
