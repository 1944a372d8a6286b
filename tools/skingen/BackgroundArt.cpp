/*
 * Renders the skin's static background as one opaque image from a built layout: a top-to-bottom
 * panel gradient, then the layout's decorations, then its texts. Plates are painted in a first
 * pass over the decoration list, so every other decoration lands on a plate whatever its place in
 * the list; the second pass paints the rest in list order and skips plates. Texts come last, so
 * labels sit over windows, dividers and seats. Each painter draws only inside or around the
 * rectangle it is given with the coal palette and keeps no state between calls.
 */
#include "BackgroundArt.h"

#include <cmath>

namespace vantrix::skingen
{
namespace
{

// A soft shadow shifted 2 px down and grown 1 px on every side, then the gradient body, then a 1
// px edge inset by half a pixel so the stroke falls on whole pixels, then a faint highlight one
// pixel below the top that stops kCorner short of each end so it does not cross the rounded
// corners.
void PaintPlate(juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr float kCorner = 7.0f;
    g.setColour(coal::shadow.withAlpha(0.55f));
    g.fillRoundedRectangle(area.translated(0.0f, 2.0f).expanded(1.0f), kCorner);
    g.setGradientFill(juce::ColourGradient(coal::plateTop, area.getX(), area.getY(), coal::plateBottom, area.getX(),
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, kCorner);
    g.setColour(coal::plateEdge);
    g.drawRoundedRectangle(area.reduced(0.5f), kCorner, 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    g.drawHorizontalLine(static_cast<int>(area.getY()) + 1, area.getX() + kCorner, area.getRight() - kCorner);
}

// Reads as a sunken window: a faint white copy shifted 1 px down shows as a lit lower lip, the
// glass fill covers the rest, and a shadow gradient fading to transparent over the top 8 px
// darkens the upper inside edge before the edge stroke.
void PaintRecess(juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr float kCorner = 4.0f;
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f), kCorner);
    g.setColour(coal::glass);
    g.fillRoundedRectangle(area, kCorner);
    g.setGradientFill(juce::ColourGradient(coal::shadow, area.getX(), area.getY(), coal::glass.withAlpha(0.0f),
                                           area.getX(), area.getY() + 8.0f, false));
    g.fillRoundedRectangle(area, kCorner);
    g.setColour(coal::glassEdge);
    g.drawRoundedRectangle(area.reduced(0.5f), kCorner, 1.0f);
}

// A dark line with a lighter copy one pixel to its right, so a 1 px wide area reads as a groove.
void PaintDivider(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(coal::divider);
    g.fillRect(area);
    g.setColour(coal::dividerLight.withAlpha(0.6f));
    g.fillRect(area.translated(1.0f, 0.0f));
}

/** A speaker struck out in the mutes' red over "MUTE ALL": the corner button that mutes every
    part, or brings them all back when any is muted. */
void PaintMuteAllMark(juce::Graphics& g, juce::Rectangle<float> area, const CoalFonts& fonts)
{
    // The icon centre sits 26 px below the top rather than at the area's centre, leaving room
    // below for the caption drawn 41 to 53 px down.
    const juce::Point<float> centre(area.getCentreX(), area.getY() + 26.0f);

    g.setColour(coal::textDim.withAlpha(0.35f));
    g.drawRoundedRectangle(area.reduced(5.5f), 5.0f, 1.0f);

    juce::Path speaker;
    // The speaker body spans x-14 to x-9; the cone then widens from 8 px tall at x-8 to 20 px tall
    // at x-1.
    speaker.addRectangle(centre.x - 14.0f, centre.y - 4.0f, 5.0f, 8.0f);
    speaker.startNewSubPath(centre.x - 8.0f, centre.y - 4.0f);
    speaker.lineTo(centre.x - 1.0f, centre.y - 10.0f);
    speaker.lineTo(centre.x - 1.0f, centre.y + 10.0f);
    speaker.lineTo(centre.x - 8.0f, centre.y + 4.0f);
    speaker.closeSubPath();
    g.setColour(coal::text);
    g.fillPath(speaker);

    const juce::PathStrokeType cross(2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    juce::Path strokes;
    // Two diagonals of a 9 by 10 px box to the right of the speaker form the cross.
    strokes.startNewSubPath(centre.x + 4.0f, centre.y - 5.0f);
    strokes.lineTo(centre.x + 13.0f, centre.y + 5.0f);
    strokes.startNewSubPath(centre.x + 4.0f, centre.y + 5.0f);
    strokes.lineTo(centre.x + 13.0f, centre.y - 5.0f);
    g.setColour(coal::muteRed);
    g.strokePath(strokes, cross);

    g.setColour(coal::textDim);
    g.setFont(fonts.Bold(9.0f, 0.12f));
    g.drawText("MUTE ALL", area.withTop(area.getY() + 41.0f).withHeight(12.0f), juce::Justification::centred, false);
}

// A bar 2 px below the top, inset 2 px from each side, with a 3 px foot at each end reaching the
// top edge; the layout gives these areas a height of 4 px.
void PaintStepBracket(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(coal::textDim.withAlpha(0.5f));
    g.fillRect(area.getX() + 2.0f, area.getY() + 2.0f, area.getWidth() - 4.0f, 1.0f);
    g.fillRect(area.getX() + 2.0f, area.getY(), 1.0f, 3.0f);
    g.fillRect(area.getRight() - 3.0f, area.getY(), 1.0f, 3.0f);
}

// One 3 px dot per selector frame, on a circle of 0.47 of the width; sin for x and minus cos for y
// measure the angle clockwise from straight up, the same convention the layout uses to place the
// scale names.
void PaintSelectorTicks(juce::Graphics& g, juce::Rectangle<float> area)
{
    const juce::Point<float> centre = area.getCentre();
    g.setColour(coal::amber.withAlpha(0.7f));
    for (int frame = 0; frame < 4; ++frame)
    {
        const float angle = SelectorAngle(frame);
        const float radius = area.getWidth() * 0.47f;
        g.fillEllipse(juce::Rectangle<float>(3.0f, 3.0f)
                          .withCentre({ centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle) }));
    }
}

void PaintSeat(juce::Graphics& g, juce::Rectangle<float> area)
{
    // A shadow disc shrunk by 12% of the width on each side and dropped 2 px, placed under every
    // knob and selector widget by the layout.
    g.setColour(coal::shadow.withAlpha(0.22f));
    g.fillEllipse(area.reduced(area.getWidth() * 0.12f).translated(0.0f, 2.0f));
}

// Each style only chooses a colour and a font; every style then draws the same way into its own
// area.
void PaintText(juce::Graphics& g, const Text& text, const CoalFonts& fonts)
{
    switch (text.style)
    {
    case TextStyle::Wordmark:
        g.setColour(coal::text);
        g.setFont(fonts.Bold(32.0f, 0.16f));
        break;
    case TextStyle::Tagline:
        g.setColour(coal::amber);
        g.setFont(fonts.Bold(10.5f, 0.34f));
        break;
    case TextStyle::SectionTitle:
        g.setColour(coal::amber);
        g.setFont(fonts.Bold(11.0f, 0.14f));
        break;
    case TextStyle::PartName:
        g.setColour(coal::text);
        g.setFont(fonts.Bold(11.5f, 0.06f));
        break;
    case TextStyle::Label:
        g.setColour(coal::textDim);
        g.setFont(fonts.Bold(10.0f, 0.08f));
        break;
    case TextStyle::SmallLabel:
        g.setColour(coal::textDim);
        g.setFont(fonts.Bold(9.5f, 0.06f));
        break;
    case TextStyle::StepNumber:
        g.setColour(coal::textDim);
        g.setFont(fonts.Bold(11.0f, 0.0f));
        break;
    }
    g.drawText(text.text, text.area, text.justification, false);
}

} // namespace

juce::Image PaintBackground(const CoalLayout& layout, const CoalFonts& fonts)
{
    // RGB without alpha and cleared first; the gradient fill below covers every pixel anyway.
    juce::Image picture(juce::Image::RGB, layout.width, layout.height, true);
    juce::Graphics g(picture);
    g.setGradientFill(juce::ColourGradient(coal::panelTop, 0.0f, 0.0f, coal::panelBottom, 0.0f,
                                           static_cast<float>(layout.height), false));
    g.fillAll();

    // Plates first, then what lies on them.
    for (const Decoration& decoration : layout.decorations)
        if (decoration.kind == DecorationKind::Plate)
            PaintPlate(g, decoration.area);
    // Second pass: everything except plates, in the order the layout added them.
    for (const Decoration& decoration : layout.decorations)
    {
        switch (decoration.kind)
        {
        case DecorationKind::Plate: break;
        case DecorationKind::Recess: PaintRecess(g, decoration.area); break;
        case DecorationKind::Divider: PaintDivider(g, decoration.area); break;
        case DecorationKind::MuteAllMark: PaintMuteAllMark(g, decoration.area, fonts); break;
        case DecorationKind::StepBracket: PaintStepBracket(g, decoration.area); break;
        case DecorationKind::SelectorTicks: PaintSelectorTicks(g, decoration.area); break;
        case DecorationKind::Seat: PaintSeat(g, decoration.area); break;
        }
    }
    // Texts after all decorations so no window or divider covers a label.
    for (const Text& text : layout.texts)
        PaintText(g, text, fonts);
    return picture;
}

} // namespace vantrix::skingen
