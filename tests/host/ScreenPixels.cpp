/*
 * Reads the colour of one pixel of the X server's root window, with the bounds checked first, and
 * packs it as 0xRRGGBB, scaling each channel its mask selects to 8 bits.
 */
#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vantrix::host_test
{
namespace
{
/** The 8 bits of a channel whose bits `mask` selects in a pixel. */
std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // Shift to the mask's lowest set bit. For a 5-bit red mask 0xF800, shift is 11 and maximum 31,
    // so a full channel of 31 gives 31 * 255 / 31 = 255.
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255u / maximum);
}
} // namespace

std::optional<std::uint32_t> ScreenPixels::At(int x, int y) const
{
    ::Display* display = connection.As<::Display>();
    if (display == nullptr)
        return std::nullopt;
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes screen {};
    if (XGetWindowAttributes(display, root, &screen) == 0 || x < 0 || y < 0 || x >= screen.width || y >= screen.height)
        return std::nullopt;
    // A 1 x 1 image at (x, y), so pixel (0, 0) of the image is the screen position asked for.
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const std::uint32_t rgb = Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8
                              | Channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

} // namespace vantrix::host_test
