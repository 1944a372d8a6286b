/*
 * Shows a two-position switch: paint picks the track picture for the slider style and places the
 * thumb along it by the value, while the two proportion overrides mirror dragging the same way
 * once SetInverted has been called. Drawing and dragging must flip together, or a drag would move
 * the value toward the side opposite the dot. Styles other than the two linear ones paint nothing.
 */
#include "panels/CustomSlider.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelPictures.h"

namespace vantrix
{

namespace
{
using panelart::PanelPicture;

/** The thumb sits 3 pixels inside the track; its travel is the component's long side less its
    short side, less 3 pixels lying and 12 standing. */
constexpr int kThumbInset = 3;
constexpr int kHorizontalTravelMargin = 3;
constexpr int kVerticalTravelMargin = 12;

constexpr float kFrameBaseAlpha = 150.0f;
constexpr float kFrameBrightnessAlpha = 40.0f;
} // namespace

CustomSlider::CustomSlider(const juce::String& name)
    : ResizeableSlider(name)
    , horizontalTrack(PanelPictures::Get(PanelPicture::sliderTrackHorizontal))
    , verticalTrack(PanelPictures::Get(PanelPicture::sliderTrackVertical))
    , thumb(PanelPictures::Get(PanelPicture::offCircle))
{}

CustomSlider::~CustomSlider() = default;

void CustomSlider::SetInverted()
{
    inverted = true;
}

void CustomSlider::paint(juce::Graphics& g)
{
    auto value = static_cast<float>(getValue());
    if (inverted)
        value = 1.0f - value;

    const auto width = getWidth();
    const auto height = getHeight();
    const auto style = getSliderStyle();
    if (style == LinearHorizontal)
    {
        const auto track = panel_drawing::CentredHalfSizeOrigin(horizontalTrack, width, height);
        panel_drawing::DrawHalfSize(g, horizontalTrack, track.x, track.y);
        // Travel is computed in integers before the cast: a 60 x 20 lying switch travels 60 - 20 -
        // 3 = 37 pixels, so value 1 puts the thumb 37 pixels right of its value-0 place.
        const auto travel = static_cast<float>((width - height - kHorizontalTravelMargin) / (positions - 1));
        panel_drawing::DrawHalfSize(g, thumb,
                                    static_cast<int>(static_cast<float>(track.x + kThumbInset) + travel * value),
                                    track.y + kThumbInset);
    }
    else if (style == LinearVertical)
    {
        const auto track = panel_drawing::CentredHalfSizeOrigin(verticalTrack, width, height);
        panel_drawing::DrawHalfSize(g, verticalTrack, track.x, track.y);
        // Standing, 1 - value puts value 1 at the top of the travel and value 0 at the bottom.
        const auto travel = static_cast<float>((height - width - kVerticalTravelMargin) / (positions - 1));
        panel_drawing::DrawHalfSize(
            g, thumb, track.x + kThumbInset,
            static_cast<int>(static_cast<float>(track.y + kThumbInset) + travel * (1.0f - value)));
    }
}

double CustomSlider::proportionOfLengthToValue(double proportion)
{
    return ResizeableSlider::proportionOfLengthToValue(inverted ? 1.0 - proportion : proportion);
}

double CustomSlider::valueToProportionOfLength(double value)
{
    // Flips the base mapping's result, the inverse of the flip above, so a value turned into a
    // proportion and back is unchanged.
    const auto proportion = ResizeableSlider::valueToProportionOfLength(value);
    return inverted ? 1.0 - proportion : proportion;
}

void CustomSlider::DrawBar(juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::String&)
{
    // With brightness 1 the frame alpha is int(40 + 150) = 190.
    const auto frame = panel_drawing::KnobInk(static_cast<int>(brightness * kFrameBrightnessAlpha + kFrameBaseAlpha));
    panel_drawing::DrawPositionBar(g, area, position, getSliderStyle(), frame, lineWidth,
                                   static_cast<float>(positions - 1));
}

} // namespace vantrix
