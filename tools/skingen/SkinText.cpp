/*
 * Turns a CoalLayout into the text of the skin file. It writes header lines with the name, blend
 * mode and background, then one line per widget grouped by film strip in AllStrips order, then the
 * LCD line's place and its four colour channels. WriteElement formats every widget line, and
 * MakeSkinText decides which of those lines name a picture.
 */
#include "SkinText.h"

#include <sstream>

namespace vantrix::skingen
{
namespace
{

/** The LCD line's text colour (the editor's text colour), red, green, blue and alpha. */
constexpr int kLcdColour[4] = { 243, 170, 60, 255 };

void WriteElement(std::ostringstream& out, const std::string& id, const std::string& picture,
                  const juce::Rectangle<int>& bounds, int kind)
{
    out << id << " \"" << picture << "\" , " << bounds.getX() << "," << bounds.getY() << "," << bounds.getWidth() << ","
        << bounds.getHeight() << "," << kind << "\n";
}

} // namespace

std::string MakeSkinText(const CoalLayout& layout)
{
    const std::string folder = std::string(kSkinName) + "/";
    std::ostringstream out;
    out << "; " << kSkinName << ": the default skin of Vantrix, drawn by tools/skingen.\n"
        << "; Every element: ID \"picture\" , x,y,w,h,kind. \"\" shares the picture loaded last.\n"
        << "NAME \"" << kSkinName << "\"\n"
        << "BLENDMODE 1\n"
        << "BACKGROUND \"" << folder << kBackgroundFileName << "\" , 0,0," << layout.width << "," << layout.height
        << "\n";

    for (const StripInfo& strip : AllStrips())
    {
        // Only the first element of each strip names its picture file; later ones write "" to
        // reuse it. A strip with no elements writes nothing, and an element whose strip is missing
        // from AllStrips is never written.
        bool first = true;
        for (const Element& element : layout.elements)
        {
            if (element.strip != strip.strip)
                continue;
            WriteElement(out, element.id, first ? folder + strip.fileName : "", element.bounds, element.kind);
            first = false;
        }
    }

    out << "; The LCD line's place: kind 9 builds no widget.\n";
    WriteElement(out, "LCDLINE", "", layout.lcdLine, 9);
    out << "; The LCD line's colour.\n";
    const char* channels = "RGBA";
    for (int i = 0; i < 4; ++i)
        out << "TextColor" << channels[i] << " = " << kLcdColour[i] << "\n";
    return out.str();
}

} // namespace vantrix::skingen
