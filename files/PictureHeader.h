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

/** The longest picture side a skin may use, in pixels: a film strip stacks its frames, so a strip
    of 64 frames of 1024 pixels is this tall. */
static constexpr int kMaxSkinPictureSide = 65536;

/** The most pixels one skin picture may have: 8192 x 8192, as much as the largest square picture
    skins could always use, so no picture a skin used is refused. Decoded, that is 256 MB of 32-bit
    pixels; a skin's film strips are far smaller (a 64-frame strip of 132-pixel frames holds
    1.1 million pixels, a background for a large screen 8 million). A strip of 64 frames of
    1024 x 1024 pixels meets both bounds exactly. */
static constexpr int64_t kMaxSkinPicturePixels = int64_t { 8192 } * 8192;

/** The largest picture file a skin may use. */
static constexpr std::size_t kMaxSkinPictureFileBytes = 64 * 1024 * 1024;

/** The size a PNG or JPEG header states, read before anything is decoded so that a picture
    claiming 100,000 x 100,000 pixels is refused before memory is set aside for it. None when the
    bytes are neither or end before the size. Never reads outside `size` bytes. Skins use PNG and
    JPEG only: the framework's GIF decoder sizes its picture from a later block than the header,
    so a GIF could not be checked this way.

    Thread: any. */
std::optional<PictureSize> ReadPictureSize(const uint8_t* data, std::size_t size) noexcept;

/** True when a stated size is one a skin may use: both sides 1..kMaxSkinPictureSide and at most
    kMaxSkinPicturePixels in all. */
bool IsUsableSkinPictureSize(const PictureSize& size) noexcept;

} // namespace vantrix
