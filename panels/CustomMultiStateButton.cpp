/*
 * Keeps a state 0..2 that indexes three fixed colours; paint brightens the chosen colour by 16
 * while hovered and by 32 more while pressed, then draws the frame in it and the button text in
 * grey over it.
 */
#include "panels/CustomMultiStateButton.h"

#include "panels/PanelFonts.h"

namespace vantrix
{

namespace
{
/** Added to each of red, green and blue while hovered and while pressed. */
constexpr juce::uint8 kHoverLift = 16;
constexpr juce::uint8 kDownLift = 32;

constexpr juce::uint32 kStateTextArgb = 0xff969696;
constexpr float kStateTextHeight = 20.0f;
constexpr float kStateFrameCornerSize = 6.0f;
constexpr float kFrameThickness = 2.0f;
} // namespace

CustomMultiStateButton::CustomMultiStateButton(const juce::String& name)
    : juce::ToggleButton(name)
    , typeface(PanelFonts::Narrow())
{
    setComponentID(name);
}

CustomMultiStateButton::~CustomMultiStateButton() = default;

void CustomMultiStateButton::SetState(int newState)
{
    // Out-of-range states clamp, so 5 becomes 2 and -1 becomes 0.
    newState = juce::jlimit(0, static_cast<int>(stateColours.size()) - 1, newState);
    if (newState != state)
        repaint();
    state = newState;
}

void CustomMultiStateButton::paint(juce::Graphics& g)
{
    const juce::Colour colour(stateColours[static_cast<size_t>(state)]);
    int lift = 0;
    if (isMouseOver())
        lift += kHoverLift;
    if (getState() == buttonDown)
        lift += kDownLift;
    // The three state colours stay below 256 in every channel with both lifts.
    const auto channel = [lift](juce::uint8 value) { return static_cast<juce::uint8>(juce::jmin(255, value + lift)); };
    g.setColour(juce::Colour(channel(colour.getRed()), channel(colour.getGreen()), channel(colour.getBlue()),
                             colour.getAlpha()));

    // The frame sits at 3, 3 and is 6 pixels narrower and lower than the component: a 60 x 40
    // button gets a 54 x 34 frame ending at 57, 37.
    const auto width = static_cast<float>(juce::jmax(juce::jmax(getWidth() - 2, 0) - 4, 0));
    const auto height = static_cast<float>(juce::jmax(juce::jmax(getHeight() - 2, 0) - 4, 0));
    const juce::Rectangle<float> frame(3.0f, 3.0f, width, height);
    g.drawRoundedRectangle(frame, kStateFrameCornerSize, kFrameThickness);

    g.setFont(juce::Font(typeface).withHeight(kStateTextHeight));
    g.setColour(juce::Colour(kStateTextArgb));
    g.drawText(getButtonText(), frame, juce::Justification::centred, true);
}

} // namespace vantrix
