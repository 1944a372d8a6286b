#pragma once

// What the X server shows on the screen, read pixel by pixel as a user's eyes would: whatever
// window lies on top there, the plug-in's own included.

#include "tests/support/XConnection.h"

#include <cstdint>
#include <optional>

namespace vantrix::host_test
{

class ScreenPixels
{
public:
    /** The colour at a screen position as 0xRRGGBB; none without a display or outside the screen. */
    std::optional<std::uint32_t> At(int x, int y) const;

private:
    test::XConnection connection;
};

} // namespace vantrix::host_test
