// The four panel backgrounds: a plain face with a strip along the top and flat section fields
// where the panels' controls sit. Coordinates are pixels of each picture; the panels draw the
// pictures at half size, so a field at x pixels lies under controls at x / 2.

#include "ArtDrawing.h"
#include "PanelArt.h"

namespace vantrix::panelart
{

namespace
{
using juce::Rectangle;
namespace c = colours;

struct Palette
{
    std::uint32_t face;
    std::uint32_t strip;
    std::uint32_t section;
};

constexpr Palette kDark { c::panelFace, c::panelStrip, c::panelSection };
constexpr Palette kLight { c::panelFaceLight, c::panelStripLight, c::panelSectionLight };

/** A face with a top strip `stripHeight` pixels high and rounded section fields. */
juce::Image DrawFace(PanelPicture picture, const Palette& palette, int stripHeight,
                     std::initializer_list<Rectangle<float>> sections, float cornerSize)
{
    const auto& info = PictureInfo(picture);
    auto image = art::NewPicture(info.width, info.height);
    juce::Graphics g(image);
    g.fillAll(art::Argb(palette.face));
    g.setColour(art::Argb(palette.strip));
    g.fillRect(0, 0, info.width, stripHeight);
    for (const auto& section : sections)
        art::FillRoundedBox(g, section, cornerSize, palette.section);
    return image;
}

/** The main panel: fields under the accent and volume column, the eleven part columns, the filter
    column, the tempo and pattern row and the step row. */
juce::Image DrawMainPanel()
{
    auto image = DrawFace(PanelPicture::mainPanelBackground, kDark, 60,
                          {
                              { 24.0f, 110.0f, 190.0f, 1090.0f },   // accent and master volume
                              { 2310.0f, 110.0f, 230.0f, 1100.0f }, // filter
                              { 216.0f, 900.0f, 2060.0f, 220.0f },  // tempo, pattern and switches
                              { 216.0f, 1236.0f, 2104.0f, 190.0f }, // steps
                          },
                          16.0f);
    juce::Graphics g(image);
    // Part columns centred under the select keys (x 163, 258, ... on the panel, doubled here).
    static constexpr float kColumnCentres[] = { 163, 258, 351, 448, 541, 639, 731, 829, 924, 1017, 1111 };
    for (const auto centre : kColumnCentres)
        art::FillRoundedBox(g, Rectangle<float>(centre * 2.0f - 84.0f, 120.0f, 168.0f, 710.0f), 14.0f, c::panelSection);
    return image;
}

/** The dark front panel: a column of master controls, the voice knob field, a display window and
    the key row. */
juce::Image DrawRd9Panel()
{
    auto image = DrawFace(PanelPicture::rd9Panel, kDark, 56,
                          {
                              { 50.0f, 100.0f, 370.0f, 560.0f },   // master controls
                              { 440.0f, 260.0f, 1520.0f, 420.0f }, // voice knobs
                              { 400.0f, 870.0f, 1420.0f, 130.0f }, // step keys
                          },
                          18.0f);
    juce::Graphics g(image);
    art::FillRoundedBox(g, { 230.0f, 770.0f, 140.0f, 60.0f }, 6.0f, c::panelStrip);
    return image;
}

/** The light panels: a knob field and a key row on a pale face. */
juce::Image DrawLightPanel(PanelPicture picture, Rectangle<float> knobField, Rectangle<float> keyRow)
{
    return DrawFace(picture, kLight, 24, { knobField, keyRow }, 10.0f);
}
} // namespace

juce::Image DrawPanelBackground(PanelPicture picture)
{
    switch (picture)
    {
    case PanelPicture::mainPanelBackground: return DrawMainPanel();
    case PanelPicture::rd9Panel: return DrawRd9Panel();
    case PanelPicture::rd6Panel:
        return DrawLightPanel(picture, { 200.0f, 60.0f, 700.0f, 140.0f }, { 60.0f, 380.0f, 1000.0f, 100.0f });
    case PanelPicture::rd505Panel:
        return DrawLightPanel(picture, { 600.0f, 80.0f, 300.0f, 250.0f }, { 50.0f, 380.0f, 830.0f, 90.0f });
    default: return {};
    }
}

} // namespace vantrix::panelart
