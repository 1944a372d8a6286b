#pragma once

#include "files/GuiSettingsFile.h"

#include <string>

namespace vantrix
{

/** The skin settings every editor of the process shares, across instances: the skin file chosen,
    its display name, the background text and the skin scale. A second editor starts from what the
    last one left here and from "Gui.ini"; the last editor to close writes them to "Gui.ini".

    Message thread only (every editor reads and writes them there). */
struct SkinSettings
{
    /** The skin file in the data folder. */
    std::string skinFileName = kDefaultSkinFileName;
    /** The skin's name as menus show it: the file name without its extension. */
    std::string skinDisplayName = "Default Skin";
    /** A text "Gui.ini" carries along; nothing else uses it. */
    std::string backgroundText;
    /** The scale of the skin panel, its widgets and its background. */
    float skinScale = 1.0f;
};

/** The process's skin settings. */
SkinSettings& ProcessSkinSettings();

/** A skin file name without its extension: everything from the last "." cut off (the name itself
    when it has no "."). */
std::string SkinDisplayNameOf(const std::string& skinFileName);

} // namespace vantrix
