/*
 * Paints the skin's film strips. PaintStrip makes a transparent picture one frame wide and all
 * frames tall, clips to each frame's rectangle in turn and calls PaintFrame. PaintFrame picks the
 * painter for the strip and maps the frame number to a state. Shared helpers draw the pieces
 * several strips reuse: knob bodies and pointers, key caps, lamps, glass windows and triangles.
 * Lamp-key strips pair their frames, the even one released and the odd one pressed, with frame / 2
 * as the lamp level.
 */
#include "StripArt.h"

#include <cmath>
#include <tuple>

namespace vantrix::skingen
{
namespace
{

/** A knob turns from 7 to 5 o'clock: 135 degrees either side of the top. */
constexpr float kKnobSweep = 2.35619449f;

/** Labels of the machine display by frame: the machine type codes 0..8 (4 and 6 are unused). */
const char* const kMachineNames[9] = { "808", "909", "606", "PCM", "---", "505", "---", "707", "727" };

// Angles run clockwise from 12 o'clock and screen y grows downward, hence sin for x and minus cos
// for y. Angle 0 gives the point straight above the centre, and pi/2 the point to its right.
juce::Point<float> OnCircle(juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle) };
}

/** A round knob body with its cast shadow, lit from the upper left. */
void PaintKnobBody(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The shadow's radius is 1.5 px larger than the body's and its centre 1.5 px lower, so its top
    // meets the body's top and it shows 3 px below.
    g.setColour(coal::shadow.withAlpha(0.55f));
    g.fillEllipse(
        juce::Rectangle<float>(2.0f * radius + 3.0f, 2.0f * radius + 3.0f).withCentre(centre.translated(0.0f, 1.5f)));
    // A radial gradient from a light point up and left of the centre to dark toward the lower
    // right gives the upper-left lighting.
    juce::ColourGradient body(coal::knobBodyLight, centre.x - radius * 0.45f, centre.y - radius * 0.6f,
                              coal::knobBodyDark, centre.x + radius * 0.5f, centre.y + radius, true);
    g.setGradientFill(body);
    g.fillEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre));
    g.setColour(coal::keyEdge);
    g.drawEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre), 1.0f);
    // A faint ring 1.5 px inside the edge acts as the rim highlight.
    g.setColour(juce::Colours::white.withAlpha(0.10f));
    g.drawEllipse(juce::Rectangle<float>(2.0f * radius - 3.0f, 2.0f * radius - 3.0f).withCentre(centre), 1.0f);
}

void PaintPointer(juce::Graphics& g, juce::Point<float> centre, float inner, float outer, float angle, float thickness)
{
    g.setColour(coal::pointer);
    g.drawLine(juce::Line<float>(OnCircle(centre, inner, angle), OnCircle(centre, outer, angle)), thickness);
}

/** A knob at value 0..1: the track and the amber arc of the value, the body and its pointer. */
void PaintKnob(juce::Graphics& g, juce::Rectangle<float> frame, float value)
{
    const juce::Point<float> centre = frame.getCentre();
    const float size = frame.getWidth();
    // Both the track radius and the stroke scale with the frame width. The stroke's outer edge
    // sits at 0.42 + 0.029 = 0.449 of the width from the centre, just inside the frame's
    // half-width.
    const float arcRadius = size * 0.42f;
    const float arcThickness = size * 0.058f;
    const juce::PathStrokeType stroke(arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    // The grey track always spans the full sweep, with angles measured like OnCircle's, clockwise
    // from the top.
    track.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, -kKnobSweep, kKnobSweep, true);
    g.setColour(coal::knobTrack);
    g.strokePath(track, stroke);

    // Value maps linearly to an angle: 0 gives -kKnobSweep (7 o'clock), 0.5 gives 0 (straight up)
    // and 1 gives +kKnobSweep (5 o'clock). The same angle ends the amber arc and aims the pointer.
    const float angle = -kKnobSweep + 2.0f * kKnobSweep * value;
    // At value 0 the arc would have no length, so only the grey track is drawn.
    if (value > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, -kKnobSweep, angle, true);
        g.setColour(coal::amber);
        g.strokePath(arc, stroke);
    }

    // A body radius of 0.30 of the width leaves a ring between body and arc. The pointer runs from
    // 0.3 to 0.92 of the body radius.
    const float bodyRadius = size * 0.30f;
    PaintKnobBody(g, centre, bodyRadius);
    PaintPointer(g, centre, bodyRadius * 0.3f, bodyRadius * 0.92f, angle, size * 0.05f);
}

/** A key cap: raised when released, pressed down a pixel and darker when held. */
void PaintKeyFace(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour face, bool pressed, float corner)
{
    // The shadow is the whole area one pixel lower. The cap is trimmed 1.5 px at the bottom, so a
    // band of shadow stays visible under a released key.
    g.setColour(coal::shadow.withAlpha(0.6f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f), corner);
    auto cap = area.reduced(0.5f).withTrimmedBottom(1.5f);
    if (pressed)
    {
        // A held cap moves down one pixel onto its shadow and darkens.
        cap = cap.translated(0.0f, 1.0f);
        face = face.darker(0.25f);
    }
    // A vertical gradient, brighter at the top and darker at the bottom, is drawn whether or not
    // the key is pressed.
    g.setGradientFill(juce::ColourGradient(face.brighter(0.12f), cap.getX(), cap.getY(), face.darker(0.12f), cap.getX(),
                                           cap.getBottom(), false));
    g.fillRoundedRectangle(cap, corner);
    g.setColour(coal::keyEdge);
    g.drawRoundedRectangle(cap, corner, 1.0f);
    if (!pressed)
    {
        // Only released keys get the highlight line, one pixel below the cap's top and inset by
        // the corner radius so it stays off the rounded corners.
        g.setColour(juce::Colours::white.withAlpha(0.13f));
        g.drawHorizontalLine(static_cast<int>(cap.getY()) + 1, cap.getX() + corner, cap.getRight() - corner);
    }
}

/** A lamp on a key: dark when off, amber with a soft glow when lit. */
void PaintLamp(juce::Graphics& g, juce::Rectangle<float> lamp, bool lit, juce::Colour colour = coal::amber,
               float glow = 1.0f)
{
    if (lit)
    {
        // The halo reaches 2.5 px beyond the lamp. Its alpha scales with glow: 0.28 at glow 1, and
        // 0.28 x 1.8 = about 0.5 at glow 1.8.
        g.setColour(colour.withAlpha(0.28f * glow));
        g.fillRoundedRectangle(lamp.expanded(2.5f), lamp.getHeight());
        g.setColour(colour);
    }
    else
        g.setColour(coal::amberDim.darker(0.2f));
    g.fillRoundedRectangle(lamp, lamp.getHeight() * 0.5f);
    if (lit)
    {
        // The specular spot is the lamp shrunk by a quarter of its width and 30% of its height on
        // each side, leaving half the width and 0.4 of the height, and lifted 0.3 px.
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.fillRoundedRectangle(lamp.reduced(lamp.getWidth() * 0.25f, lamp.getHeight() * 0.3f).translated(0.0f, -0.3f),
                               lamp.getHeight() * 0.3f);
    }
}

void PaintGlass(juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour(coal::glass);
    g.fillRoundedRectangle(area, corner);
    g.setColour(coal::glassEdge);
    // The edge is drawn half a pixel inside the area so the 1 px line stays within the fill
    // instead of straddling its border.
    g.drawRoundedRectangle(area.reduced(0.5f), corner, 1.0f);
}

/** A seven-segment digit inside `box`, unlit segments faintly visible. */
void PaintSevenSegment(juce::Graphics& g, juce::Rectangle<float> box, int digit)
{
    // Segments a..g; bit i set when segment i is lit for the digit.
    static constexpr int kSegments[10] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f };
    // The stroke is a fifth of the box width. Each segment end is pulled in by half a stroke so
    // the rounded caps stay inside the box, and by gap more so neighbouring segments do not touch.
    const float t = box.getWidth() * 0.2f; // stroke
    const float x0 = box.getX();
    const float x1 = box.getRight();
    const float y0 = box.getY();
    const float ym = box.getCentreY();
    const float y1 = box.getBottom();
    const float gap = t * 0.35f;
    const juce::Line<float> segments[7] = {
        { x0 + gap + t * 0.5f, y0 + t * 0.5f, x1 - gap - t * 0.5f, y0 + t * 0.5f }, // a
        { x1 - t * 0.5f, y0 + gap + t * 0.5f, x1 - t * 0.5f, ym - gap },            // b
        { x1 - t * 0.5f, ym + gap, x1 - t * 0.5f, y1 - gap - t * 0.5f },            // c
        { x0 + gap + t * 0.5f, y1 - t * 0.5f, x1 - gap - t * 0.5f, y1 - t * 0.5f }, // d
        { x0 + t * 0.5f, ym + gap, x0 + t * 0.5f, y1 - gap - t * 0.5f },            // e
        { x0 + t * 0.5f, y0 + gap + t * 0.5f, x0 + t * 0.5f, ym - gap },            // f
        { x0 + gap + t * 0.5f, ym, x1 - gap - t * 0.5f, ym },                       // g
    };
    const juce::PathStrokeType stroke(t, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    // This takes two passes: unlit segments first in segmentOff, then lit ones in amber, so a lit
    // stroke always covers any overlap with a dark one. digit indexes kSegments directly, so it
    // must be 0..9.
    for (int lit = 0; lit < 2; ++lit)
        for (int s = 0; s < 7; ++s)
        {
            const bool on = ((kSegments[digit] >> s) & 1) != 0;
            if (on != (lit == 1))
                continue;
            juce::Path path;
            path.addLineSegment(segments[s], 0.0f);
            g.setColour(on ? coal::amber : coal::segmentOff);
            g.strokePath(path, stroke);
        }
}

void PaintTriangle(juce::Graphics& g, juce::Point<float> centre, float size, bool up, juce::Colour colour)
{
    juce::Path triangle;
    // size is the base width and the height is 0.8 of it. The shape is centred on centre, with its
    // apex up or down.
    const float h = size * 0.8f;
    if (up)
        triangle.addTriangle(centre.x - size * 0.5f, centre.y + h * 0.5f, centre.x + size * 0.5f, centre.y + h * 0.5f,
                             centre.x, centre.y - h * 0.5f);
    else
        triangle.addTriangle(centre.x - size * 0.5f, centre.y - h * 0.5f, centre.x + size * 0.5f, centre.y - h * 0.5f,
                             centre.x, centre.y + h * 0.5f);
    g.setColour(colour);
    g.fillPath(triangle);
}

//==============================================================================
// One function per strip: paints frame `frame` into `area` (the frame's rectangle in the strip).

void PaintKnobFrame(juce::Graphics& g, juce::Rectangle<float> area, int frame, int frames)
{
    // Frame i of n shows value i / (n - 1), so the first frame is empty and the last is full. For
    // example, with 5 frames, frame 2 is 0.5 and points straight up. This mapping needs at least
    // two frames.
    PaintKnob(g, area, static_cast<float>(frame) / static_cast<float>(frames - 1));
}

void PaintSelectorFrame(juce::Graphics& g, juce::Rectangle<float> area, int frame)
{
    const juce::Point<float> centre = area.getCentre();
    const float radius = area.getWidth() * 0.33f;
    PaintKnobBody(g, centre, radius);
    const float angle = SelectorAngle(frame);
    // The pointer starts at the centre and nearly reaches the rim. An amber dot at 0.72 of the
    // radius along the same angle marks the position.
    PaintPointer(g, centre, 0.0f, radius * 0.95f, angle, area.getWidth() * 0.06f);
    g.setColour(coal::amber);
    g.fillEllipse(juce::Rectangle<float>(3.0f, 3.0f).withCentre(OnCircle(centre, radius * 0.72f, angle)));
}

void PaintMachineFrame(juce::Graphics& g, juce::Rectangle<float> area, int frame, const CoalFonts& fonts)
{
    auto bezel = area.reduced(0.5f);
    g.setColour(coal::keyDark);
    g.fillRoundedRectangle(bezel, 4.0f);
    g.setColour(coal::keyEdge);
    g.drawRoundedRectangle(bezel, 4.0f, 1.0f);
    const auto window = area.reduced(3.0f);
    PaintGlass(g, window, 2.0f);
    // frame indexes kMachineNames, so it must be 0..8. Labels starting with '-' mark unused codes
    // and are drawn at 35% alpha.
    const bool used = kMachineNames[frame][0] != '-';
    g.setColour(used ? coal::amber : coal::amber.withAlpha(0.35f));
    g.setFont(fonts.Bold(15.0f, 0.08f));
    // The text is moved half a pixel down inside the glass window.
    g.drawText(kMachineNames[frame], window.translated(0.0f, 0.5f), juce::Justification::centred, false);
}

void PaintToggleFrame(juce::Graphics& g, juce::Rectangle<float> area, bool on, const char* label,
                      juce::Colour lampColour, const CoalFonts& fonts)
{
    // The face is never drawn pressed. The on state shows as a lighter face, the label in the lamp
    // colour and a bar near the bottom.
    PaintKeyFace(g, area, on ? coal::keyLight : coal::keyDark, false, 3.0f);
    g.setFont(fonts.Bold(9.5f, 0.06f));
    g.setColour(on ? lampColour : coal::textDim);
    g.drawText(label, area.withTrimmedBottom(2.0f), juce::Justification::centred, false);
    if (on)
    {
        g.setColour(lampColour.withAlpha(0.85f));
        // The bar is inset 6 px on each side, 1.6 px tall, and its top is 4.5 px above the frame's
        // bottom.
        g.fillRoundedRectangle(area.getX() + 6.0f, area.getBottom() - 4.5f, area.getWidth() - 12.0f, 1.6f, 0.8f);
    }
}

void PaintSwitchFrame(juce::Graphics& g, juce::Rectangle<float> area, bool up)
{
    // The slot is 8 px wide and 2 px shorter than the frame, centred on it.
    const auto slot = juce::Rectangle<float>(8.0f, area.getHeight() - 2.0f).withCentre(area.getCentre());
    g.setColour(coal::shadow);
    g.fillRoundedRectangle(slot, 4.0f);
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.drawRoundedRectangle(slot.expanded(0.5f), 4.5f, 1.0f);
    const float leverHeight = 13.0f;
    // The lever is 2 px narrower than the frame and 13 px tall. It sits 1 px from the top in frame
    // 1 (up) and 1 px from the bottom otherwise.
    auto lever = juce::Rectangle<float>(area.getWidth() - 2.0f, leverHeight)
                     .withCentre({ area.getCentreX(), up ? area.getY() + leverHeight * 0.5f + 1.0f
                                                         : area.getBottom() - leverHeight * 0.5f - 1.0f });
    g.setColour(coal::shadow.withAlpha(0.7f));
    g.fillRoundedRectangle(lever.translated(0.0f, 1.0f), 3.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd9d4c8), lever.getX(), lever.getY(),
                                           juce::Colour(0xff8c887f), lever.getX(), lever.getBottom(), false));
    g.fillRoundedRectangle(lever, 3.0f);
    g.setColour(coal::shadow.withAlpha(0.35f));
    // Three grip ridges are drawn 3 px apart around the lever's centre, inset 3 px from its sides.
    for (int ridge = -1; ridge <= 1; ++ridge)
        g.drawHorizontalLine(static_cast<int>(lever.getCentreY()) + 3 * ridge, lever.getX() + 3.0f,
                             lever.getRight() - 3.0f);
}

/** Keys with a lamp and a released and a pressed frame per lamp level. */
void PaintLampKeyFrame(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour face, int lamp, bool pressed,
                       juce::Rectangle<float> lampArea, float corner)
{
    PaintKeyFace(g, area, face, pressed, corner);
    // The lamp follows the cap's one-pixel drop when pressed.
    const auto lampBox = lampArea.translated(0.0f, pressed ? 1.0f : 0.0f);
    // Level 0 is dark, level 1 is lit, and levels above 1 are lit with a stronger glow.
    PaintLamp(g, lampBox, lamp > 0, coal::amber, lamp > 1 ? 1.8f : 1.0f);
    if (lamp > 1)
    {
        // Levels above 1 also outline the key in amber, and the outline moves down with a pressed
        // cap.
        g.setColour(coal::amber.withAlpha(0.55f));
        g.drawRoundedRectangle(area.reduced(1.5f).withTrimmedBottom(1.5f).translated(0.0f, pressed ? 1.0f : 0.0f),
                               corner, 1.2f);
    }
}

void PaintLedFrame(juce::Graphics& g, juce::Rectangle<float> area, bool on)
{
    // The lit or dim dot sits 1.5 px inside the frame. The ring or dark surround fills the band
    // between it and 0.5 px in.
    const auto dot = area.reduced(1.5f);
    if (on)
    {
        // A radial gradient from a pale point just up-left of the dot's centre to darkened amber
        // at its corner gives the lit dot a hot spot.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffffe2a8), dot.getCentreX() - 1.0f,
                                               dot.getCentreY() - 1.0f, coal::amber.darker(0.2f), dot.getRight(),
                                               dot.getBottom(), true));
        g.fillEllipse(dot);
        g.setColour(coal::amber.withAlpha(0.35f));
        g.drawEllipse(area.reduced(0.5f), 1.0f);
    }
    else
    {
        g.setColour(coal::shadow);
        g.fillEllipse(area.reduced(0.5f));
        g.setColour(coal::amberDim);
        g.fillEllipse(dot);
    }
}

void PaintDigitFrame(juce::Graphics& g, juce::Rectangle<float> area, int digit)
{
    // The frame is filled with plain square glass rather than PaintGlass's rounded, edged window.
    g.setColour(coal::glass);
    g.fillRect(area);
    // The frame number is the digit shown, so this strip's frames index kSegments directly.
    PaintSevenSegment(g, area.reduced(3.5f, 3.0f), digit);
}

void PaintRockerFrame(juce::Graphics& g, juce::Rectangle<float> area, int frame)
{
    const auto body = area.reduced(0.5f);
    g.setColour(coal::shadow.withAlpha(0.6f));
    g.fillRoundedRectangle(body.translated(0.0f, 1.0f), 3.0f);
    g.setColour(coal::keyDark);
    g.fillRoundedRectangle(body.withTrimmedBottom(1.0f), 3.0f);
    // Frame 0 holds the upper half and frame 2 the lower half; any other frame shows both halves
    // released.
    const auto upper = body.withHeight(body.getHeight() * 0.5f);
    // The lower half is also trimmed 1 px at the bottom to match the trimmed body behind it.
    const auto lower = body.withTrimmedTop(body.getHeight() * 0.5f).withTrimmedBottom(1.0f);
    const bool upperHeld = frame == 0;
    const bool lowerHeld = frame == 2;
    for (const auto& [half, held, up] :
         { std::tuple { upper, upperHeld, true }, std::tuple { lower, lowerHeld, false } })
    {
        // A held half is darker, and its triangle turns amber and drops 0.8 px.
        g.setColour(held ? coal::keyDark.darker(0.35f) : coal::keyLight.darker(0.05f));
        g.fillRoundedRectangle(half.reduced(1.5f), 2.5f);
        PaintTriangle(g, half.getCentre().translated(0.0f, held ? 0.8f : 0.0f), 7.0f, up,
                      held ? coal::amber : coal::text.withAlpha(0.8f));
    }
    g.setColour(coal::keyEdge);
    g.drawRoundedRectangle(body.withTrimmedBottom(1.0f), 3.0f, 1.0f);
    // The line across the middle separates the two halves.
    g.drawHorizontalLine(static_cast<int>(body.getCentreY()), body.getX() + 1.0f, body.getRight() - 1.0f);
}

void PaintTextKeyFrame(juce::Graphics& g, juce::Rectangle<float> area, const char* label, int lamp, bool pressed,
                       const CoalFonts& fonts)
{
    PaintKeyFace(g, area, coal::keyLight, pressed, 4.0f);
    // Lamp and label drop one pixel when pressed, matching the cap's move in PaintKeyFace.
    const float shift = pressed ? 1.0f : 0.0f;
    // The 7 px lamp sits 8 px from the left edge, and the label area is trimmed 18 px on the left
    // to clear it.
    PaintLamp(g, juce::Rectangle<float>(area.getX() + 8.0f, area.getCentreY() - 3.5f + shift, 7.0f, 7.0f), lamp > 0);
    g.setColour(coal::text);
    g.setFont(fonts.Bold(11.5f, 0.08f));
    g.drawText(label, area.withTrimmedLeft(18.0f).translated(0.0f, shift - 0.5f), juce::Justification::centred, false);
}

void PaintMenuButtonFrame(juce::Graphics& g, juce::Rectangle<float> area, const char* label, bool pressed,
                          const CoalFonts& fonts)
{
    PaintKeyFace(g, area, coal::keyDark, pressed, 3.0f);
    const float shift = pressed ? 1.0f : 0.0f;
    g.setColour(coal::text);
    g.setFont(fonts.Bold(10.0f, 0.1f));
    // The label area is trimmed 12 px on the right to leave room for the triangle, centred 11 px
    // from that edge.
    g.drawText(label, area.withTrimmedRight(12.0f).translated(2.0f, shift - 0.5f), juce::Justification::centred, false);
    PaintTriangle(g, { area.getRight() - 11.0f, area.getCentreY() + shift - 0.5f }, 6.0f, false, coal::amber);
}

void PaintFrame(juce::Graphics& g, const StripInfo& info, juce::Rectangle<float> area, int frame,
                const CoalFonts& fonts)
{
    // Lamp-key strips pair frames as (released, pressed) for each lamp level. For example, frame 5
    // is lamp level 5 / 2 = 2, pressed.
    const bool second = frame % 2 == 1;
    switch (info.strip)
    {
    case Strip::Knob:
    case Strip::KnobLarge: PaintKnobFrame(g, area, frame, info.frames); break;
    case Strip::Selector: PaintSelectorFrame(g, area, frame); break;
    case Strip::MachinePad: PaintMachineFrame(g, area, frame, fonts); break;
    // For the two-state strips, frame 1 is on and every other frame is off.
    case Strip::Mute: PaintToggleFrame(g, area, frame == 1, "MUTE", coal::muteRed, fonts); break;
    case Strip::Fx: PaintToggleFrame(g, area, frame == 1, "FX", coal::amber, fonts); break;
    case Strip::Switch: PaintSwitchFrame(g, area, frame == 1); break;
    case Strip::Lane:
        // The lane lamp is a 22 x 3.5 px bar centred 6.5 px below the key's top.
        PaintLampKeyFrame(g, area, coal::keyLight, frame / 2, second,
                          juce::Rectangle<float>(22.0f, 3.5f).withCentre({ area.getCentreX(), area.getY() + 6.5f }),
                          3.0f);
        break;
    case Strip::StepLight:
    case Strip::StepDark:
        // Both step strips use one painter and differ only in face colour. Their 16 x 5 px lamp is
        // centred 9 px below the top.
        PaintLampKeyFrame(g, area, info.strip == Strip::StepLight ? coal::stepLight : coal::stepDark, frame / 2, second,
                          juce::Rectangle<float>(16.0f, 5.0f).withCentre({ area.getCentreX(), area.getY() + 9.0f }),
                          4.0f);
        break;
    case Strip::Led: PaintLedFrame(g, area, frame == 1); break;
    case Strip::Digits: PaintDigitFrame(g, area, frame); break;
    case Strip::Rocker: PaintRockerFrame(g, area, frame); break;
    case Strip::StartKey: PaintTextKeyFrame(g, area, "START / STOP", frame / 2, second, fonts); break;
    case Strip::LampKey:
        // The lamp key's 14 x 4 px lamp sits at the key's centre, half a pixel up.
        PaintLampKeyFrame(g, area, coal::keyLight, frame / 2, second,
                          juce::Rectangle<float>(14.0f, 4.0f).withCentre(area.getCentre().translated(0.0f, -0.5f)),
                          3.0f);
        break;
    case Strip::OptionsButton: PaintMenuButtonFrame(g, area, "OPTIONS", frame == 1, fonts); break;
    case Strip::PatternButton: PaintMenuButtonFrame(g, area, "PATTERN", frame == 1, fonts); break;
    }
}

} // namespace

juce::Image PaintStrip(const StripInfo& info, const CoalFonts& fonts)
{
    // The picture starts cleared, so everything outside the painted shapes stays transparent.
    // Frames are stacked top to bottom.
    juce::Image strip(juce::Image::ARGB, info.frameWidth, info.frameHeight * info.frames, true);
    juce::Graphics g(strip);
    for (int frame = 0; frame < info.frames; ++frame)
    {
        const juce::Rectangle<float> area(0.0f, static_cast<float>(frame * info.frameHeight),
                                          static_cast<float>(info.frameWidth), static_cast<float>(info.frameHeight));
        // Restoring the state after each frame drops that frame's clip, so each frame clips to its
        // own rectangle and cannot paint into its neighbours.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(area.toNearestInt());
        PaintFrame(g, info, area, frame, fonts);
    }
    return strip;
}

} // namespace vantrix::skingen
