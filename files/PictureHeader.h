#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantrix
{

/** A picture's size in pixels as its header states it. */
struct PictureSize
{
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

/** The largest picture side a skin may use, in pixels: a strip of 64 frames of 128 pixels. */
static constexpr int kMaxSkinPictureSide = 8192;

/** The largest picture file a skin may use. */
static constexpr std::size_t kMaxSkinPictureFileBytes = 64 * 1024 * 1024;

/** The size a PNG or JPEG header states, read before anything is decoded so that a picture
    claiming 100,000 x 100,000 pixels is refused before memory is set aside for it. None when the
    bytes are neither or end before the size. Never reads outside `size` bytes. Skins use PNG and
    JPEG only: the framework's GIF decoder sizes its picture from a later block than the header,
    so a GIF could not be checked this way.

    Thread: any. */
std::optional<PictureSize> ReadPictureSize(const uint8_t* data, std::size_t size) noexcept;

/** True when a stated size is one a skin may use: both sides 1..kMaxSkinPictureSide. */
bool IsUsableSkinPictureSize(const PictureSize& size) noexcept;

} // namespace vantrix
