/*
 * Loads skin pictures through the framework image cache while charging each distinct picture's
 * pixels once against this loader's budget. Load locates the file and reuses a cached image when
 * the key matches. Otherwise it reads the bytes, checks the size the header states, reserves the
 * pixels, and only then decodes, refusing a result whose size differs from the header.
 */
#include "editor/SkinPictureLoader.h"

#include "panels/PictureDecoder.h"
#include "editor/SkinFileSource.h"
#include "files/PictureHeader.h"

#include <algorithm>

namespace vantrix
{
namespace
{

/** The image cache's key for a located file: its path with its size and modification time, or the
    address of the embedded data. */
juce::int64 CacheKey(const SkinFileLocation& location)
{
    // An embedded file is keyed by its data's address alone; a data-folder file also by its size
    // and modification time, so a file rewritten in place gets a new key.
    if (location.path.empty())
        return juce::String(
                   "embedded:"
                   + juce::String::toHexString(reinterpret_cast<juce::pointer_sized_int>(location.embedded.data)))
            .hashCode64();
    const juce::File file(juce::String::fromUTF8(location.path.c_str()));
    return (file.getFullPathName() + ":" + juce::String(file.getSize()) + ":"
            + juce::String(file.getLastModificationTime().toMilliseconds()))
        .hashCode64();
}

} // namespace

SkinPictureLoader::SkinPictureLoader(std::string dataFolderPath)
    : dataFolder(std::move(dataFolderPath))
{}

juce::Image SkinPictureLoader::Load(std::string_view name)
{
    const auto location = LocateSkinFile(dataFolder, name);
    if (!location)
        return {};

    const juce::int64 key = CacheKey(*location);
    // A picture another loader already decoded still costs this loader's budget, charged at the
    // cached image's size.
    if (juce::Image cached = juce::ImageCache::getFromHashCode(key); cached.isValid())
        return TakePixels(key, cached.getWidth(), cached.getHeight()) ? cached : juce::Image();

    const auto bytes = ReadSkinFile(*location, kMaxSkinPictureFileBytes);
    if (!bytes)
        return {};
    const auto stated = ReadPictureSize(bytes->data(), bytes->size());
    if (!stated || !IsUsableSkinPictureSize(*stated) || !TakePixels(key, stated->width, stated->height))
        return {};

    juce::Image picture = DecodeSkinPicture(bytes->data(), bytes->size());
    if (!picture.isValid() || picture.getWidth() != stated->width || picture.getHeight() != stated->height)
        return {};
    juce::ImageCache::addImageToCache(picture, key);
    return picture;
}

bool SkinPictureLoader::TakePixels(juce::int64 key, int width, int height)
{
    // A key already counted costs nothing again, so repeated Loads of one picture pass even once
    // the budget is spent.
    if (std::find(counted.begin(), counted.end(), key) != counted.end())
        return true;
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels > pixelsLeft)
        return false;
    pixelsLeft -= pixels;
    counted.push_back(key);
    return true;
}

} // namespace vantrix
