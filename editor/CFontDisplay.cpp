/*
 * Paints a black panel with red characters cut from a glyph sheet: each paint rewrites the text
 * buffer with a start-up line and a title, draws the first cells, and then raises the counter for
 * the next paint.
 */
#include "editor/CFontDisplay.h"

#include "panels/PanelPictures.h"

#include <algorithm>
#include <cstdio>

namespace vantrix
{
namespace
{

constexpr int kCellPixels = 16;
constexpr int kCharacterWidth = 8;
constexpr int kCharacterHeight = 16;
/** Where the first character goes. */
constexpr int kMargin = 4;
/** How much the memory figure counts per paint, and where the second line of text starts. */
constexpr int kCounterStep = 8;
constexpr int kSecondTextPosition = 85;

} // namespace

CFontDisplay::CFontDisplay()
    : juce::Component("Display")
    , glyphs(PanelPictures::Get(panelart::PanelPicture::fontGlyphs))
{}

void CFontDisplay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    g.setColour(juce::Colour(0xffff0000));

    // Caps the figure at 512: it reaches 512 after 64 paints and stays there.
    counter = std::min(counter, kShownCharacters);
    std::snprintf(text.data(), kSecondTextPosition, "VANTRIX 1.0      %3d Kwords installed", counter);
    // The title always starts at cell 85; the zero bytes the first line leaves before it draw
    // nothing (code 0 is skipped) but still move the pen.
    std::snprintf(text.data() + kSecondTextPosition, kCharacters - kSecondTextPosition, "VANTRIX DRUM MACHINE");

    int x = kMargin;
    int y = kMargin;
    for (int i = 0; i < kShownCharacters; ++i)
    {
        const int code = text[static_cast<size_t>(i)];
        if (code > 0 && glyphs.isValid())
            g.drawImage(glyphs, x, y, kCharacterWidth, kCharacterHeight, code % kCellPixels * kCellPixels,
                        code / kCellPixels * kCellPixels, kCellPixels, kCellPixels);
        if (x + kCharacterWidth > getWidth())
        {
            x = 0;
            y += kCharacterHeight;
        }
        else
        {
            x += kCharacterWidth;
        }
    }
    counter += kCounterStep;
}

} // namespace vantrix
