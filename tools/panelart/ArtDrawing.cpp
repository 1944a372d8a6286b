/*
 * Implements the picture helpers on a caller's juce::Graphics. Each shape or label function first
 * sets the context's colour from its ARGB number, and that colour stays set after it returns.
 * WritePng encodes the picture in memory before it touches the file.
 */
#include "ArtDrawing.h"

namespace vantrix::art
{

juce::Image NewPicture(int widthPixels, int heightPixels)
{
    // The true argument clears every pixel to transparent.
    return juce::Image(juce::Image::ARGB, widthPixels, heightPixels, true, juce::SoftwareImageType());
}

void FillRoundedBox(juce::Graphics& g, juce::Rectangle<float> box, float cornerSize, std::uint32_t argb)
{
    g.setColour(Argb(argb));
    g.fillRoundedRectangle(box, cornerSize);
}

void StrokeRoundedBoxInside(juce::Graphics& g, juce::Rectangle<float> box, float cornerSize, float thickness,
                            std::uint32_t argb)
{
    const auto half = thickness * 0.5f;
    g.setColour(Argb(argb));
    // Strokes are centred on the path, so insetting it by half the thickness puts the stroke's
    // outer edge on the box; for example, thickness 4 and corner 20 give a path inset by 2 with
    // corner 18, never below zero.
    g.drawRoundedRectangle(box.reduced(half), juce::jmax(0.0f, cornerSize - half), thickness);
}

void FillDisc(juce::Graphics& g, juce::Point<float> centre, float radius, std::uint32_t argb)
{
    g.setColour(Argb(argb));
    g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre));
}

void StrokeCircle(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, std::uint32_t argb)
{
    g.setColour(Argb(argb));
    g.drawEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre), thickness);
}

juce::Typeface::Ptr LoadTypeface(const juce::File& fontFile)
{
    juce::MemoryBlock data;
    // A file that cannot be read, or that is empty, gives null.
    if (!fontFile.loadFileAsData(data) || data.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

void DrawLabel(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
               const juce::Typeface::Ptr& typeface, float maxHeight, std::uint32_t argb)
{
    g.setColour(Argb(argb));
    // The height is maxHeight capped by the box's height; for example, 26 in a box 20 high gives
    // 20.
    g.setFont(juce::Font(typeface).withHeight(juce::jmin(maxHeight, box.getHeight())));
    // One line, shrunk to at most half its width before it would be cut.
    g.drawFittedText(text, box.toNearestInt(), juce::Justification::centred, 1, 0.5f);
}

juce::MemoryBlock EncodePng(const juce::Image& picture)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat png;
    png.writeImageToStream(picture, stream);
    return stream.getMemoryBlock();
}

bool WritePng(const juce::Image& picture, const juce::File& file)
{
    const auto bytes = EncodePng(picture);
    // An empty encoding counts as failure, and nothing is written.
    return !bytes.isEmpty() && file.replaceWithData(bytes.getData(), bytes.getSize());
}

} // namespace vantrix::art
