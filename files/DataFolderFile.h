#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrix
{

/*  Files that other files name inside the data folder: skins named by "Gui.ini" and pictures
    named by skins. Such a name comes from a file anyone may have written, so it is held to the
    data folder:

      - "\" is read as "/" (skins made on Windows), and empty and "." components are dropped;
      - an absolute path (a leading "/" or "\", or a drive such as "C:"), a ".." component or a
        control character refuses the name;
      - when the exact path is not a file, a match that ignores ASCII case, component by
        component, is looked for (a skin made on Windows may spell "Knob.PNG" for "knob.png").

    Thread: message thread (reads folders). */

/** True when two names are equal when ASCII letters are compared without regard to case. */
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

/** The relative path a name gives, with "/" separators, or none when it is refused (above) or
    empty. */
std::optional<std::string> MakeDataFolderRelativePath(std::string_view name);

/** The full path of the regular file `name` gives in `dataFolder` (a path ending in a separator):
    the exact path when it is a file, else the first case-insensitive match. None when the name is
    refused or no file matches. */
std::optional<std::string> FindDataFolderFile(const std::string& dataFolder, std::string_view name);

} // namespace vantrix
