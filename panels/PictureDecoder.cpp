#include "panels/PictureDecoder.h"

#include "files/PictureHeader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace vantrix
{
namespace
{

bool IsPng(const uint8_t* data, std::size_t size)
{
    return size >= 8 && png_sig_cmp(const_cast<png_const_bytep>(data), 0, 8) == 0;
}

bool IsJpeg(const uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

/** Multiplies the colour of every pixel by its alpha: the framework's pictures are premultiplied. */
void Premultiply(juce::Image::BitmapData& pixels)
{
    for (int y = 0; y < pixels.height; ++y)
    {
        uint8_t* pixel = pixels.getLinePointer(y);
        for (int x = 0; x < pixels.width; ++x, pixel += 4)
        {
            const unsigned alpha = pixel[3];
            if (alpha == 255)
                continue;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
        }
    }
}

juce::Image DecodePng(const uint8_t* data, std::size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data, size) == 0)
        return {};
    if (!IsUsableSkinPictureSize({ static_cast<int>(juce::jmin<png_uint_32>(png.width, 0x7fffffff)),
                                   static_cast<int>(juce::jmin<png_uint_32>(png.height, 0x7fffffff)) }))
    {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA; // the framework's pixel order on a little-endian machine
    juce::Image picture(juce::Image::ARGB, static_cast<int>(png.width), static_cast<int>(png.height), false);
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    if (pixels.pixelStride != 4 || png_image_finish_read(&png, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
    {
        png_image_free(&png);
        return {};
    }
    Premultiply(pixels);
    return picture;
}

//==============================================================================
// libjpeg reports a fatal error by calling error_exit, which must not return: ours jumps back to
// the decoding function. Those functions hold nothing but plain data, so the jump skips no
// destructor.

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

void LeaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1);
}

void Silent(j_common_ptr) {}

/** Reads the header's size into width and height. With `rows`, then decodes into them (height
    rows of width x 4 bytes, `stride` apart) as blue, green, red and opaque alpha, provided the
    picture is still width x height. False on any error. */
bool ReadJpeg(const uint8_t* data, std::size_t size, int* width, int* height, uint8_t* rows, int stride)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveOnError;
    errors.manager.output_message = Silent;
    if (setjmp(errors.exit) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (rows == nullptr)
    {
        *width = static_cast<int>(info.image_width);
        *height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return true;
    }

    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != *width || static_cast<int>(info.output_height) != *height
        || info.output_components != 4)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = rows + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

juce::Image DecodeJpeg(const uint8_t* data, std::size_t size)
{
    int width = 0;
    int height = 0;
    if (!ReadJpeg(data, size, &width, &height, nullptr, 0) || !IsUsableSkinPictureSize({ width, height }))
        return {};
    juce::Image picture(juce::Image::ARGB, width, height, false);
    {
        juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        if (pixels.pixelStride != 4 || !ReadJpeg(data, size, &width, &height, pixels.data, pixels.lineStride))
            return {};
    }
    return picture;
}

} // namespace

juce::Image DecodeSkinPicture(const uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return {};
    if (IsPng(data, size))
        return DecodePng(data, size);
    if (IsJpeg(data, size))
        return DecodeJpeg(data, size);
    return {};
}

} // namespace vantrix
