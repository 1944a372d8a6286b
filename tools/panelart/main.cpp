// vantrix_panelart: draws every panel picture of resources/PanelPictureTable.h and writes it as a
// PNG file under its table name. Runs without a display; the same inputs give the same files.
//
//   vantrix_panelart --out <folder> --font <label font .ttf>

#include "ArtDrawing.h"
#include "PanelArt.h"

#include <cstdio>

namespace
{
int Fail(const char* message, const juce::String& detail)
{
    std::fprintf(stderr, "vantrix_panelart: %s %s\n", message, detail.toRawUTF8());
    return 1;
}

int Run(int argc, char** argv)
{
    juce::File outFolder;
    juce::File fontFile;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option(argv[i]);
        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile(argv[i + 1]);
        if (option == "--out")
            outFolder = value;
        else if (option == "--font")
            fontFile = value;
        else
            return Fail("unknown option", option);
    }
    if (outFolder == juce::File() || fontFile == juce::File())
        return Fail("usage: vantrix_panelart --out <folder> --font <label font .ttf>", {});

    const auto labelFont = vantrix::art::LoadTypeface(fontFile);
    if (labelFont == nullptr)
        return Fail("cannot read the font", fontFile.getFullPathName());
    if (!outFolder.createDirectory())
        return Fail("cannot create", outFolder.getFullPathName());

    for (const auto& info : vantrix::panelart::kPanelPictures)
    {
        const auto picture = vantrix::panelart::DrawPanelPicture(info.picture, labelFont);
        if (picture.getWidth() != info.width || picture.getHeight() != info.height)
            return Fail("drew the wrong size for", info.fileName);
        if (!vantrix::art::WritePng(picture, outFolder.getChildFile(info.fileName)))
            return Fail("cannot write", outFolder.getChildFile(info.fileName).getFullPathName());
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Frees JUCE's font list and caches on the way out (no display is opened).
    juce::ScopedJuceInitialiser_GUI juce;
    return Run(argc, argv);
}
