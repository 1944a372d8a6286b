#include "PanelArt.h"

#include "ArtDrawing.h"

namespace vantrix::panelart
{

namespace
{
using art::Argb;
using juce::Point;
using juce::Rectangle;
namespace c = colours;

juce::Image PictureOfTableSize(PanelPicture picture)
{
    const auto& info = PictureInfo(picture);
    return art::NewPicture(info.width, info.height);
}

/** A filled disc over the whole picture. */
juce::Image DrawCircle(PanelPicture picture, std::uint32_t argb)
{
    auto image = PictureOfTableSize(picture);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();
    art::FillDisc(g, bounds.getCentre(), bounds.getWidth() * 0.5f, argb);
    return image;
}

/** A pill outline four pixels wide along the picture's edges. */
juce::Image DrawPillOutline(PanelPicture picture)
{
    constexpr float kStrokePixels = 4.0f;
    auto image = PictureOfTableSize(picture);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();
    const auto shortSide = juce::jmin(bounds.getWidth(), bounds.getHeight());
    art::StrokeRoundedBoxInside(g, bounds, shortSide * 0.5f, kStrokePixels, c::widgetOutline);
    return image;
}

/** The word MUTE in block letters ten pixels high with strokes two pixels wide, from row 1 down. */
juce::Image DrawMuteLabel()
{
    auto image = PictureOfTableSize(PanelPicture::muteLabel);
    juce::Graphics g(image);
    g.setColour(Argb(c::muteLabel));
    constexpr float top = 1.0f;
    constexpr float height = 10.0f;
    constexpr float stroke = 2.0f;
    // M: two stems and a V between them meeting halfway down.
    g.fillRect(Rectangle<float>(0.0f, top, stroke, height));
    g.fillRect(Rectangle<float>(6.0f, top, stroke, height));
    g.drawLine(1.0f, top + 0.5f, 4.0f, top + 5.0f, stroke);
    g.drawLine(7.0f, top + 0.5f, 4.0f, top + 5.0f, stroke);
    // U
    g.fillRect(Rectangle<float>(9.0f, top, stroke, height));
    g.fillRect(Rectangle<float>(13.0f, top, stroke, height));
    g.fillRect(Rectangle<float>(9.0f, top + height - stroke, 6.0f, stroke));
    // T: its stem covers columns 19 and 20.
    g.fillRect(Rectangle<float>(16.0f, top, 8.0f, stroke));
    g.fillRect(Rectangle<float>(19.0f, top, stroke, height));
    // E
    g.fillRect(Rectangle<float>(26.0f, top, stroke, height));
    g.fillRect(Rectangle<float>(26.0f, top, 4.0f, stroke));
    g.fillRect(Rectangle<float>(26.0f, top + 4.0f, 3.0f, stroke));
    g.fillRect(Rectangle<float>(26.0f, top + height - stroke, 4.0f, stroke));
    return image;
}

/** A knob centre: a dark body with a thin rim and a coloured cap with a groove. */
juce::Image DrawKnobCentre(PanelPicture picture, std::uint32_t capArgb)
{
    auto image = PictureOfTableSize(picture);
    juce::Graphics g(image);
    const auto size = static_cast<float>(image.getWidth());
    const auto centre = image.getBounds().toFloat().getCentre();
    art::FillDisc(g, centre, size * 0.477f, c::knobBody);
    art::StrokeCircle(g, centre, size * 0.461f, 1.5f, c::knobRim);
    art::FillDisc(g, centre, size * 0.28f, capArgb);
    art::StrokeCircle(g, centre, size * 0.2f, 1.0f, Argb(capArgb).darker(0.4f).getARGB());
    return image;
}

/** What a key shows besides its body and lamp. */
enum class KeyFace
{
    label,
    slot,
    menuBars
};

/** A key: a body with a dark border, a lamp window at (w - 22, 14) and a label, a slot or menu
    bars on its left. */
juce::Image DrawKey(PanelPicture picture, bool lit, KeyFace face, const juce::String& label,
                    const juce::Typeface::Ptr& labelFont)
{
    auto image = PictureOfTableSize(picture);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();
    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();

    art::FillRoundedBox(g, bounds.reduced(1.0f), 7.0f, lit ? c::keyBodyOn : c::keyBodyOff);
    art::StrokeRoundedBoxInside(g, bounds.reduced(1.0f), 7.0f, 2.0f, c::panelStrip);

    const Rectangle<float> lamp(width - 34.0f, 8.0f, 24.0f, 12.0f);
    if (lit)
    {
        // A soft glow around the lit window.
        art::FillRoundedBox(g, lamp.expanded(3.0f), 6.0f, Argb(c::keyLampOn).withAlpha(0.25f).getARGB());
    }
    art::FillRoundedBox(g, lamp, 3.0f, lit ? c::keyLampOn : c::keyLampOff);

    const Rectangle<float> faceArea(10.0f, 8.0f, width - 50.0f, height - 24.0f);
    switch (face)
    {
    case KeyFace::label: art::DrawLabel(g, label, faceArea, labelFont, 26.0f, c::keyLabel); break;
    case KeyFace::slot:
        art::FillRoundedBox(g, faceArea.withSizeKeepingCentre(faceArea.getWidth(), 8.0f), 4.0f, c::panelStrip);
        break;
    case KeyFace::menuBars:
        for (int bar = 0; bar < 3; ++bar)
            art::FillRoundedBox(g, Rectangle<float>(18.0f, 14.0f + 9.0f * static_cast<float>(bar), 30.0f, 4.0f), 2.0f,
                                c::keyLabel);
        break;
    }
    return image;
}

/** A rocker: two halves in a dark body, plus on the upper, minus on the lower; `pressedHalf` is
    -1 for none, 0 for the upper and 1 for the lower. */
juce::Image DrawRocker(PanelPicture picture, int pressedHalf)
{
    auto image = PictureOfTableSize(picture);
    juce::Graphics g(image);
    art::FillRoundedBox(g, image.getBounds().toFloat(), 5.0f, c::rockerBody);
    const Rectangle<float> halves[] = { { 4.0f, 4.0f, 30.0f, 32.0f }, { 4.0f, 38.0f, 30.0f, 32.0f } };
    for (int half = 0; half < 2; ++half)
        art::FillRoundedBox(g, halves[half], 3.0f, half == pressedHalf ? c::rockerHalfPressed : c::rockerHalfRest);

    g.setColour(Argb(c::rockerMark));
    g.fillRect(Rectangle<float>(13.0f, 19.0f, 12.0f, 2.0f));
    g.fillRect(Rectangle<float>(18.0f, 14.0f, 2.0f, 12.0f));
    g.fillRect(Rectangle<float>(13.0f, 53.0f, 12.0f, 2.0f));
    return image;
}

/** A lit lamp with a faint halo and a small highlight. */
juce::Image DrawStepLamp()
{
    auto image = PictureOfTableSize(PanelPicture::stepLamp);
    juce::Graphics g(image);
    const auto centre = image.getBounds().toFloat().getCentre();
    art::FillDisc(g, centre, 27.0f, Argb(c::stepLamp).withAlpha(0.25f).getARGB());
    art::FillDisc(g, centre, 17.0f, c::stepLamp);
    art::FillDisc(g, centre + Point<float>(-6.0f, -7.0f), 3.5f, Argb(c::stepLamp).brighter(0.6f).getARGB());
    return image;
}

/** A dot-matrix glyph sheet of 16 x 16 cells, cell (code mod 16, code / 16) for character code
    `code`, in the sheet's two colours. The sheet holds the codes whose cells fit (0..7, 16..23,
    32..39, 48..55); of those, the blank, the signs ! " # $ % & ' and the digits 0..7 have dots,
    5 x 7 of them, 2 x 2 pixels each, from (3, 1) of their cell. */
juce::Image DrawFontGlyphs()
{
    struct Glyph
    {
        int code;
        std::uint8_t rows[7]; // five dots a row, the leftmost in bit 4
    };
    static constexpr Glyph kGlyphs[] = {
        { '!', { 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04 } },  { '"', { 0x0a, 0x0a, 0x0a, 0x00, 0x00, 0x00, 0x00 } },
        { '#', { 0x0a, 0x0a, 0x1f, 0x0a, 0x1f, 0x0a, 0x0a } },  { '$', { 0x04, 0x0f, 0x14, 0x0e, 0x05, 0x1e, 0x04 } },
        { '%', { 0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03 } },  { '&', { 0x0c, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0d } },
        { '\'', { 0x0c, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00 } }, { '0', { 0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e } },
        { '1', { 0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e } },  { '2', { 0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f } },
        { '3', { 0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e } },  { '4', { 0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02 } },
        { '5', { 0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e } },  { '6', { 0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e } },
        { '7', { 0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } },
    };
    constexpr int kCell = 16;
    constexpr int kDot = 2;
    constexpr int kDotsPerRow = 5;
    constexpr int kLeft = 3;
    constexpr int kTop = 1;

    auto image = PictureOfTableSize(PanelPicture::fontGlyphs);
    juce::Graphics g(image);
    g.fillAll(Argb(c::glyphGround));
    g.setColour(Argb(c::glyphDot));
    for (const Glyph& glyph : kGlyphs)
    {
        const int cellX = glyph.code % kCell * kCell;
        const int cellY = glyph.code / kCell * kCell;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < kDotsPerRow; ++column)
                if ((glyph.rows[row] >> (kDotsPerRow - 1 - column)) & 1)
                    g.fillRect(cellX + kLeft + column * kDot, cellY + kTop + row * kDot, kDot, kDot);
    }
    return image;
}

/** The name on a part's select key, in the order of the parts. */
const char* PartLabel(int part)
{
    static constexpr const char* kLabels[] = { "BD",    "SD",    "LT/LC", "MT/MC", "HT/HC", "RS/CL",
                                               "CP/MA", "CR/CB", "CY",    "OH",    "CH" };
    return kLabels[part];
}
} // namespace

juce::Image DrawPanelPicture(PanelPicture picture, const juce::Typeface::Ptr& labelFont)
{
    using P = PanelPicture;
    const auto index = static_cast<int>(picture);
    if (picture >= P::partSelectOnBD && picture <= P::partSelectOffCH)
    {
        const auto offset = index - static_cast<int>(P::partSelectOnBD);
        const bool lit = offset % 2 == 0;
        return DrawKey(picture, lit, KeyFace::label, PartLabel(offset / 2), labelFont);
    }

    switch (picture)
    {
    case P::onCircle: return DrawCircle(picture, c::onCircle);
    case P::offCircle: return DrawCircle(picture, c::widgetOutline);
    case P::muteOutline:
    case P::sliderTrackHorizontal:
    case P::sliderTrackVertical: return DrawPillOutline(picture);
    case P::muteLabel: return DrawMuteLabel();
    case P::knobCentreTone: return DrawKnobCentre(picture, c::knobCapTone);
    case P::knobCentreDecay: return DrawKnobCentre(picture, c::knobCapDecay);
    case P::knobCentreLevel: return DrawKnobCentre(picture, c::knobCapLevel);
    case P::knobCentreShuffle: return DrawKnobCentre(picture, c::knobCapShuffle);
    case P::knobCentrePan: return DrawKnobCentre(picture, c::knobCapPan);
    case P::knobCentreTuning: return DrawKnobCentre(picture, c::knobCapTuning);
    case P::knobCentreAttack: return DrawKnobCentre(picture, c::knobCapAttack);
    case P::knobCentreVolume: return DrawKnobCentre(picture, c::knobCapVolume);
    case P::pcfSelectOn: return DrawKey(picture, true, KeyFace::label, "PCF", labelFont);
    case P::pcfSelectOff: return DrawKey(picture, false, KeyFace::label, "PCF", labelFont);
    case P::accentSelectOn: return DrawKey(picture, true, KeyFace::label, "ACC", labelFont);
    case P::accentSelectOff: return DrawKey(picture, false, KeyFace::label, "ACC", labelFont);
    case P::switchOn: return DrawKey(picture, true, KeyFace::slot, {}, labelFont);
    case P::switchOff: return DrawKey(picture, false, KeyFace::slot, {}, labelFont);
    case P::menuOn: return DrawKey(picture, true, KeyFace::menuBars, {}, labelFont);
    case P::menuOff: return DrawKey(picture, false, KeyFace::menuBars, {}, labelFont);
    case P::rockerDown: return DrawRocker(picture, 1);
    case P::rockerUp: return DrawRocker(picture, 0);
    case P::rockerRest: return DrawRocker(picture, -1);
    case P::stepLamp: return DrawStepLamp();
    case P::fontGlyphs: return DrawFontGlyphs();
    default: return DrawPanelBackground(picture);
    }
}

} // namespace vantrix::panelart
