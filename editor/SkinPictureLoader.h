#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix
{

/** Loads the pictures one skin names, from the data folder or our embedded skin (LocateSkinFile).

    A picture is only decoded (DecodeSkinPicture) when its file is a PNG or JPEG of at most
    kMaxSkinPictureFileBytes whose header states a size a skin may use (IsUsableSkinPictureSize:
    kMaxSkinPictureSide on each side, kMaxSkinPicturePixels in all), and while the skin's distinct
    pictures together stay within kMaxSkinPixels; anything
    else (a missing file, a path leaving the data folder, a 100,000 x 100,000 header, a file that
    fails to decode or decodes to another size than it states) gives an empty picture, which draws
    nothing.

    Decoded pictures are shared through the framework's image cache, keyed by the file (its path,
    size and modification time, or the embedded data), so every editor of the process decodes a
    picture once while it is in use, and a changed file is decoded again.

    Message thread only. */
class SkinPictureLoader
{
public:
    /** The distinct pictures of one skin together, in pixels: one picture of the most pixels
        (kMaxSkinPicturePixels) and some more (320 MB of 32-bit pixels). */
    static constexpr int64_t kMaxSkinPixels = int64_t { 80 } * 1024 * 1024;

    explicit SkinPictureLoader(std::string dataFolderPath);

    /** The picture `name` gives (a skin's quoted text), or an empty picture. */
    juce::Image Load(std::string_view name);

private:
    /** Takes a picture's pixels from the skin's budget, once per picture; false (nothing taken)
        when they exceed what is left. */
    bool TakePixels(juce::int64 key, int width, int height);

    std::string dataFolder;
    int64_t pixelsLeft = kMaxSkinPixels;
    std::vector<juce::int64> counted;
};

} // namespace vantrix
