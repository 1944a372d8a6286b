#pragma once

// What the X server shows on the screen, read pixel by pixel: whatever window lies on top there,
// the plug-in's own included. The X headers stay in ScreenPixels.cpp (their macros clash with the
// test framework's names).

#include <cstdint>
#include <optional>

namespace vantrix::host_test
{

class ScreenPixels
{
public:
    /** Opens its own connection to the display of $DISPLAY. */
    ScreenPixels();
    ~ScreenPixels();
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    /** The colour at a screen position as 0xRRGGBB; none without a display or outside the screen. */
    std::optional<std::uint32_t> At(int x, int y) const;

private:
    void* display;
};

} // namespace vantrix::host_test
