// Fuzzes the editor's readers of outside text: the skin file, "Gui.ini" (and a skin's own
// settings), the data-folder names they hold and the picture header check.
//
// Beyond the sanitizers' memory checks it requires that everything a skin yields stays within the
// reader's bounds, that every widget's picture is one of the skin's pictures, that a refused name
// is refused and an accepted one stays inside the data folder, and that "Gui.ini" as written reads
// back the same.

#include "files/DataFolderFile.h"
#include "files/GuiSettingsFile.h"
#include "files/PictureHeader.h"
#include "files/SkinFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace vantrix;

namespace
{

// Aborts with the message on stderr, so the fuzzer records the input as a crash.
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "skin file fuzz: %s\n", what);
        std::abort();
    }
}

// Positions may be negative but no further from zero than kMaxSkinCoordinate; widths and heights
// must lie in 0..kMaxSkinCoordinate.
bool InRange(const SkinRect& r)
{
    return std::abs(r.x) <= kMaxSkinCoordinate && std::abs(r.y) <= kMaxSkinCoordinate && r.width >= 0
           && r.width <= kMaxSkinCoordinate && r.height >= 0 && r.height <= kMaxSkinCoordinate;
}

void CheckSkin(std::string_view text, float startScale)
{
    const SkinLayout layout = ParseSkinText(text, startScale);
    // startScale comes straight from the first input byte and can fall outside these bounds, so
    // this checks that the parser brings it back into range.
    Require(layout.scale >= kMinSkinScale && layout.scale <= kMaxSkinScale, "scale out of range");
    Require(layout.pictures.size() <= kMaxSkinPictures, "too many pictures");
    Require(layout.widgets.size() <= kMaxSkinElements, "too many widgets");
    // Only the upper bound is checked, so a negative background index passes; with no pictures at
    // all, the index must be negative.
    Require(layout.backgroundPicture < static_cast<int>(layout.pictures.size()), "background beyond the pictures");
    for (const std::string& picture : layout.pictures)
        Require(picture.size() <= kMaxSkinTextLength, "picture text too long");
    // The panel is optional, but when present it must also be at least 1 by 1.
    if (layout.panelBounds)
        Require(InRange(*layout.panelBounds) && layout.panelBounds->width >= 1 && layout.panelBounds->height >= 1,
                "panel out of range");
    if (layout.lcdLine)
        Require(InRange(*layout.lcdLine), "LCD line out of range");
    for (const SkinWidget& widget : layout.widgets)
    {
        Require(widget.id.size() <= kMaxSkinTextLength, "ID too long");
        Require(InRange(widget.bounds), "widget out of range");
        // -1 stands for a widget without a picture; any other index must name one of the skin's
        // pictures.
        Require(widget.pictureIndex >= -1 && widget.pictureIndex < static_cast<int>(layout.pictures.size()),
                "widget picture beyond the pictures");
        Require(widget.kind >= 0 && widget.kind <= 11 && widget.kind != 9, "a kind that builds nothing built");
        Require(widget.frames >= 0, "negative frames");
    }
}

void CheckGuiSettings(std::string_view text)
{
    // The same text is parsed twice into fresh settings, once with every key and once with only
    // the skin and colour keys.
    for (const GuiSettingsKeys keys : { GuiSettingsKeys::All, GuiSettingsKeys::SkinAndColours })
    {
        GuiSettings settings;
        ParseGuiSettingsText(text, settings, keys);
        Require(settings.skinFileName.size() <= kMaxGuiIniValueLength, "skin name too long");
        Require(settings.backgroundText.size() <= kMaxGuiIniValueLength, "background text too long");
        Require(settings.skinScale >= kMinSkinScale && settings.skinScale <= kMaxSkinScale, "scale out of range");

        GuiSettings back;
        // Round trip: the text MakeGuiIniText writes, parsed with every key, must give the same
        // values back.
        ParseGuiSettingsText(MakeGuiIniText(settings), back, GuiSettingsKeys::All);
        Require(back.skinFileName == settings.skinFileName, "skin name does not read back");
        Require(back.backgroundText == settings.backgroundText, "background text does not read back");
        // Relative tolerance plus a small absolute one; a scale of 2 allows a difference of 3e-6.
        Require(std::abs(back.skinScale - settings.skinScale) <= 1e-6f * settings.skinScale + 1e-6f,
                "scale does not read back");
    }
}

void CheckName(std::string_view name)
{
    const auto relative = MakeDataFolderRelativePath(name);
    // A refused name yields no value and leaves nothing to check.
    if (!relative)
        return;
    Require(!relative->empty() && relative->front() != '/', "absolute name accepted");
    Require(relative->find('\\') == std::string::npos, "backslash kept");
    std::size_t start = 0;
    // Using <= rather than < makes a trailing slash yield one more, empty component: for "a/", "a"
    // is checked, then start is 2 (the size), and the empty rest fails the check; "a//b" fails the
    // same way.
    while (start <= relative->size())
    {
        std::size_t end = relative->find('/', start);
        if (end == std::string::npos)
            end = relative->size();
        const std::string_view component = std::string_view(*relative).substr(start, end - start);
        Require(!component.empty() && component != "." && component != "..", "a component leaves the folder");
        // After the last component, end + 1 passes the size and the loop ends.
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte maps to 0.1 + b / 32, from 0.1 to about 8.07; empty input uses 1.0.
    const float startScale = size > 0 ? 0.1f + static_cast<float>(data[0]) / 32.0f : 1.0f;
    CheckSkin(text, startScale);
    CheckGuiSettings(text);
    // Only the first 512 bytes are tried as a data-folder name.
    CheckName(text.substr(0, 512));
    // Only a size the header actually states is checked, and only for negative values.
    if (const auto stated = ReadPictureSize(data, size))
        Require(stated->width >= 0 && stated->height >= 0, "negative picture size");
    return 0;
}
