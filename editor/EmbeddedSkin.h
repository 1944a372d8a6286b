#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantrix
{

/** A file embedded in the deliverable. */
struct EmbeddedFile
{
    const char* data = nullptr;
    std::size_t size = 0;
};

/** Our default skin, embedded in every deliverable so the editor has a face before the data folder
    holds any skin: "Coal-Medium.skn" at the top of the data folder and its pictures in the folder
    "Coal-Medium/". `relativePath` is a data-folder path with "/" separators
    (MakeDataFolderRelativePath); it is matched without regard to ASCII case, as data-folder files
    are. None for any other path.

    Thread: any (the table is built once, on first use). */
std::optional<EmbeddedFile> FindEmbeddedSkinFile(std::string_view relativePath);

} // namespace vantrix
