/*
 * Builds a table of the skin resources compiled into the binary and answers lookups by data-folder
 * path. MakeEmbeddedSkinTable first scans the resource names for the ".skn" file, whose name
 * without the extension becomes the skin folder. It then files each ".skn" resource at the top and
 * every other resource under that folder. FindEmbeddedSkinFile builds the table on its first call,
 * as a function-local static, and searches it in order.
 */
#include "editor/EmbeddedSkin.h"

#include "files/DataFolderFile.h"

#include <VantrixSkin.h>

#include <string>
#include <vector>

namespace vantrix
{
namespace
{

struct EmbeddedSkinEntry
{
    std::string relativePath;
    EmbeddedFile file;
};

bool IsSkinFileName(std::string_view name) noexcept
{
    return name.size() > 4 && name.substr(name.size() - 4) == ".skn";
}

/** Every embedded skin file by its data-folder path: a skin file (".skn") at the top, the other
    files in the folder named after the skin. */
std::vector<EmbeddedSkinEntry> MakeEmbeddedSkinTable()
{
    std::string skinFolder;
    for (int i = 0; i < VantrixSkin::namedResourceListSize; ++i)
    {
        // When several resources end in ".skn" the last one names the folder; the non-skin files
        // all land under that one name.
        const std::string name = VantrixSkin::originalFilenames[i];
        if (IsSkinFileName(name))
            skinFolder = name.substr(0, name.size() - 4);
    }

    std::vector<EmbeddedSkinEntry> table;
    for (int i = 0; i < VantrixSkin::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = VantrixSkin::getNamedResource(VantrixSkin::namedResourceList[i], size);
        const std::string name = VantrixSkin::originalFilenames[i];
        table.push_back(
            { IsSkinFileName(name) ? name : skinFolder + "/" + name, { data, static_cast<std::size_t>(size) } });
    }
    return table;
}

} // namespace

std::optional<EmbeddedFile> FindEmbeddedSkinFile(std::string_view relativePath)
{
    static const std::vector<EmbeddedSkinEntry> table = MakeEmbeddedSkinTable();
    for (const auto& entry : table)
        if (EqualIgnoringAsciiCase(entry.relativePath, relativePath))
            return entry.file;
    return std::nullopt;
}

} // namespace vantrix
