/*
 * Maps each panel picture to its embedded resource bytes by matching file names once, then hands
 * those bytes to JUCE's image cache for decoding.
 */
#include "panels/PanelPictures.h"

#include "VantrixPanelArt.h"

#include <array>
#include <cstring>

namespace vantrix
{

namespace
{
struct EmbeddedBytes
{
    const char* data = nullptr;
    int size = 0;
};

/** Each picture's embedded bytes, found once by the file names of the picture table. */
const EmbeddedBytes& Bytes(panelart::PanelPicture picture)
{
    // Built on the first call by a static initializer: every named resource is compared with every
    // table entry by file name, and an entry that matches no resource keeps null data.
    static const auto table = [] {
        std::array<EmbeddedBytes, panelart::kPanelPictureCount> found {};
        for (int i = 0; i < VantrixPanelArt::namedResourceListSize; ++i)
        {
            const auto* resource = VantrixPanelArt::namedResourceList[i];
            const auto* fileName = VantrixPanelArt::getNamedResourceOriginalFilename(resource);
            for (const auto& info : panelart::kPanelPictures)
                if (fileName != nullptr && std::strcmp(fileName, info.fileName) == 0)
                {
                    auto& bytes = found[static_cast<size_t>(info.picture)];
                    bytes.data = VantrixPanelArt::getNamedResource(resource, bytes.size);
                }
        }
        return found;
    }();
    return table[static_cast<size_t>(picture)];
}
} // namespace

juce::Image PanelPictures::Get(panelart::PanelPicture picture)
{
    const auto& bytes = Bytes(picture);
    // A picture with no matching resource returns an invalid image without reaching the cache.
    if (bytes.data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory(bytes.data, bytes.size);
}

} // namespace vantrix
