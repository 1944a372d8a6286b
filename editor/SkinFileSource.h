#pragma once

#include "editor/EmbeddedSkin.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix
{

/** Where a skin's file is read from: a file of the data folder, or else one of our embedded skin's
    files. Files in the data folder always win, so a user's skin of the same name replaces ours. */
struct SkinFileLocation
{
    /** The data-folder file; empty for an embedded file. */
    std::string path;
    /** The embedded file when `path` is empty. */
    EmbeddedFile embedded;
};

/** The skin file, picture or settings file a skin or "Gui.ini" names, held inside the data folder
    (see DataFolderFile.h): the data folder's file when there is one (also spelled in another
    case), else the embedded file of that path. None when the name is refused or neither exists.

    Message thread (reads folders). */
std::optional<SkinFileLocation> LocateSkinFile(const std::string& dataFolder, std::string_view name);

/** The bytes of a located file, at most `maxBytes`; none when it cannot be read or is larger. Data
    folder files are only ever opened for reading. */
std::optional<std::vector<uint8_t>> ReadSkinFile(const SkinFileLocation& location, std::size_t maxBytes);

/** LocateSkinFile, then ReadSkinFile. */
std::optional<std::vector<uint8_t>> ReadSkinFile(const std::string& dataFolder, std::string_view name,
                                                 std::size_t maxBytes);

} // namespace vantrix
