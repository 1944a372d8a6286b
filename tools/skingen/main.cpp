// Draws our default skin "Coal-Medium": its background, every film strip and the skin file that
// lays them out. The output is a function of this program alone (no clock, no randomness, fonts
// from the deliverables' own embedded PT Sans), so every build draws the same bytes.
//
//   vantrix_skingen --out <folder> [--expect <relative path>]...
//
// writes <folder>/Coal-Medium.skn and <folder>/Coal-Medium/*.png. With --expect, it also checks
// that it wrote exactly the files the build embeds, and fails otherwise.

#include "BackgroundArt.h"
#include "CoalLayout.h"
#include "CoalStyle.h"
#include "SkinText.h"
#include "StripArt.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <set>
#include <string>

using namespace vantrix::skingen;

namespace
{

bool WritePng(const juce::Image& picture, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    if (!juce::PNGImageFormat().writeImageToStream(picture, bytes))
        return false;
    return file.replaceWithData(bytes.getData(), bytes.getDataSize());
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vantrix_skingen: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::File out;
    std::set<std::string> expected;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc)
            out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        else if (argument == "--expect" && i + 1 < argc)
            expected.insert(argv[++i]);
        else
            return Fail("usage: vantrix_skingen --out <folder> [--expect <relative path>]...");
    }
    if (out == juce::File())
        return Fail("no output folder (--out)");

    const juce::File pictures = out.getChildFile(kSkinName);
    if (!pictures.createDirectory())
        return Fail("cannot create " + pictures.getFullPathName().toStdString());

    const CoalFonts fonts;
    const CoalLayout layout = BuildCoalLayout();
    std::set<std::string> written;

    if (!WritePng(PaintBackground(layout, fonts), pictures.getChildFile(kBackgroundFileName)))
        return Fail("cannot write the background");
    written.insert(std::string(kSkinName) + "/" + kBackgroundFileName);

    for (const StripInfo& strip : AllStrips())
    {
        if (!WritePng(PaintStrip(strip, fonts), pictures.getChildFile(strip.fileName)))
            return Fail(std::string("cannot write ") + strip.fileName);
        written.insert(std::string(kSkinName) + "/" + strip.fileName);
    }

    const std::string skin = MakeSkinText(layout);
    if (!out.getChildFile(kSkinFileName).replaceWithData(skin.data(), skin.size()))
        return Fail("cannot write the skin file");
    written.insert(kSkinFileName);

    if (!expected.empty() && expected != written)
    {
        std::string message = "the files written differ from those the build embeds; written:";
        for (const auto& name : written)
            message += " " + name;
        return Fail(message);
    }
    return 0;
}
