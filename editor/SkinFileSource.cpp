/*
 * Finds a skin file in the data folder first and among the embedded skin files otherwise, then
 * reads its bytes under a size limit from whichever source was found; the three-argument
 * ReadSkinFile chains both steps.
 */
#include "editor/SkinFileSource.h"

#include "files/DataFolderFile.h"
#include "files/ImportFileBytes.h"

namespace vantrix
{

std::optional<SkinFileLocation> LocateSkinFile(const std::string& dataFolder, std::string_view name)
{
    if (auto path = FindDataFolderFile(dataFolder, name))
        return SkinFileLocation { std::move(*path), {} };
    // Only a name the data folder accepts as a relative path is looked up among the embedded
    // files; a refused name finds nothing.
    const auto relative = MakeDataFolderRelativePath(name);
    if (!relative)
        return std::nullopt;
    if (const auto embedded = FindEmbeddedSkinFile(*relative))
        return SkinFileLocation { {}, *embedded };
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadSkinFile(const SkinFileLocation& location, std::size_t maxBytes)
{
    if (location.path.empty())
    {
        // An empty path marks an embedded file; one larger than maxBytes is refused whole, never
        // cut short.
        if (location.embedded.data == nullptr || location.embedded.size > maxBytes)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const uint8_t*>(location.embedded.data);
        return std::vector<uint8_t>(bytes, bytes + location.embedded.size);
    }
    std::vector<uint8_t> bytes;
    if (!ReadImportFileBytes(location.path, maxBytes, bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadSkinFile(const std::string& dataFolder, std::string_view name,
                                                 std::size_t maxBytes)
{
    const auto location = LocateSkinFile(dataFolder, name);
    if (!location)
        return std::nullopt;
    return ReadSkinFile(*location, maxBytes);
}

} // namespace vantrix
