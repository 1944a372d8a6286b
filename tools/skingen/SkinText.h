#pragma once

#include "CoalLayout.h"

#include <string>

namespace vantrix::skingen
{

/** The skin's name, its file and the folder of its pictures. */
inline constexpr const char* kSkinName = "Coal-Medium";
inline constexpr const char* kSkinFileName = "Coal-Medium.skn";
inline constexpr const char* kBackgroundFileName = "background.png";

/** The skin file's text for the layout: the background, then the widgets grouped by strip (each
    strip's picture named once, the others sharing it with ""), the LCD line's place, and the LCD
    colour last (a settings line spoils the line after it for the widget reader). */
std::string MakeSkinText(const CoalLayout& layout);

} // namespace vantrix::skingen
