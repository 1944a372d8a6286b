/*
 * Finds, checks and decodes the user's panel picture and shares the result through the framework's
 * image cache. Load checks the file's type and size, then builds a cache key from the path, size
 * and modification time, and returns the cached copy when there is one. Otherwise Decode reads the
 * bytes and checks both the header's stated size and the decoded size. A refusal is remembered by
 * key, so an unchanged bad file is not read again.
 */
#include "panels/UserPanelPicture.h"

#include "panels/PictureDecoder.h"
#include "files/ImportFileBytes.h"
#include "files/PictureHeader.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vantrix
{

namespace
{
/** The file of the last refused picture (path, size and time), so it is read once, not per editor. */
juce::int64 lastRefusedKey = 0;

// Both sides must lie in 1..kMaxSide: 4096 x 1 passes, while 0 x 10 and 4097 x 10 are refused.
bool IsUsableSize(const PictureSize& size)
{
    return size.width >= 1 && size.height >= 1 && size.width <= UserPanelPicture::kMaxSide
           && size.height <= UserPanelPicture::kMaxSide;
}

juce::Image Decode(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadImportFileBytes(path, UserPanelPicture::kMaxFileBytes, bytes))
        return {};
    const auto stated = ReadPictureSize(bytes.data(), bytes.size());
    if (!stated || !IsUsableSize(*stated))
        return {};
    juce::Image picture = DecodeSkinPicture(bytes.data(), bytes.size());
    // The decoded size must equal the size the header states, so a file whose header and pixels
    // disagree is refused as well.
    if (!picture.isValid() || picture.getWidth() != stated->width || picture.getHeight() != stated->height)
        return {};
    return picture;
}
} // namespace

juce::File UserPanelPicture::Location()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
        .getChildFile("Kestrune")
        .getChildFile("Vantrix")
        .getChildFile("gfx")
        .getChildFile("rd-9.png");
}

juce::Image UserPanelPicture::Load()
{
    const juce::File file = Location();
    const std::string path = file.getFullPathName().toStdString();

    // Only a regular file: opening a pipe or a device of that name could wait for ever.
    std::error_code error;
    const std::filesystem::path fsPath(path);
    // The error_code overloads report filesystem failures instead of throwing, and any failed
    // check gives an empty picture.
    if (!std::filesystem::is_regular_file(fsPath, error))
        return {};
    const auto bytes = std::filesystem::file_size(fsPath, error);
    if (error || bytes > kMaxFileBytes)
        return {};

    // For a 5000-byte file the hashed text is the full path, then ":5000:", then the modification
    // time in milliseconds, so changing either the size or the time gives a new key.
    const juce::int64 key = (file.getFullPathName() + ":" + juce::String(static_cast<juce::int64>(bytes)) + ":"
                             + juce::String(file.getLastModificationTime().toMilliseconds()))
                                .hashCode64();
    if (juce::Image cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return cached;
    if (key == lastRefusedKey)
        return {};

    juce::Image picture = Decode(path);
    if (!picture.isValid())
    {
        lastRefusedKey = key;
        return {};
    }
    juce::ImageCache::addImageToCache(picture, key);
    return picture;
}

} // namespace vantrix
