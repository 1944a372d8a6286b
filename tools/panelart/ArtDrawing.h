#pragma once

// Small drawing helpers for build-time picture generators: JUCE's software renderer used without a
// display, pictures made in ARGB with a transparent start, shapes in solid colours given as ARGB
// numbers, labels in a font read from a file, and PNG output that is the same byte for byte on
// every run. Nothing here knows which pictures a generator draws.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vantrix::art
{

/** A colour from an ARGB number (0xAARRGGBB). */
inline juce::Colour Argb(std::uint32_t argb)
{
    return juce::Colour(static_cast<juce::uint32>(argb));
}

/** A transparent ARGB picture in main memory, so every generator run draws through the same
    software renderer. */
juce::Image NewPicture(int widthPixels, int heightPixels);

/** Fills a rounded rectangle. */
void FillRoundedBox(juce::Graphics& g, juce::Rectangle<float> box, float cornerSize, std::uint32_t argb);

/** Strokes the outline of a rounded rectangle so that the stroke lies wholly inside `box`:
    a stroke `thickness` pixels wide along every edge of the box. */
void StrokeRoundedBoxInside(juce::Graphics& g, juce::Rectangle<float> box, float cornerSize, float thickness,
                            std::uint32_t argb);

/** Fills a disc of `radius` pixels around `centre`. */
void FillDisc(juce::Graphics& g, juce::Point<float> centre, float radius, std::uint32_t argb);

/** Strokes a circle of `radius` pixels (the middle of the stroke) around `centre`. */
void StrokeCircle(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, std::uint32_t argb);

/** A typeface read from a font file, or null when the file cannot be read. */
juce::Typeface::Ptr LoadTypeface(const juce::File& fontFile);

/** Draws one line of text centred in `box`, as large as fits its height at most `maxHeight`
    pixels, shrunk horizontally only as far as needed. */
void DrawLabel(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
               const juce::Typeface::Ptr& typeface, float maxHeight, std::uint32_t argb);

/** Encodes the picture as PNG. The same picture gives the same bytes on every run. */
juce::MemoryBlock EncodePng(const juce::Image& picture);

/** Writes the picture as a PNG file. Returns false when the file cannot be written. */
bool WritePng(const juce::Image& picture, const juce::File& file);

} // namespace vantrix::art
