#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** Decodes a PNG or JPEG file in memory into a picture, or gives an empty picture when the bytes
    are neither, state a size a skin may not use (IsUsableSkinPictureSize), or fail anywhere in
    decoding.

    Skin pictures come from files anyone may write, so a broken one must cost nothing but its
    picture. The framework's own PNG and JPEG readers, built against the system's libpng and
    libjpeg, do not survive a decoding error (the PNG reader's error handler jumps into a frame
    that has returned; the JPEG reader's returns where the library expects it not to), so this
    decoder calls the libraries itself: libpng's simplified reader, which handles its errors
    inside, and libjpeg with an error handler that leaves the decode. The size is checked from the
    header before any pixel memory is taken.

    Thread: any. */
juce::Image DecodeSkinPicture(const uint8_t* data, std::size_t size);

} // namespace vantrix
