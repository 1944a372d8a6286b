/*
 * Resolves a name read from a skin or settings file to a regular file inside the data folder.
 * MakeDataFolderRelativePath first turns the name into a relative path with "/" separators, or
 * refuses it. FindDataFolderFile then tries that path joined to the folder and, failing that,
 * walks it one component at a time, taking each folder's entry that matches regardless of ASCII
 * case. File-system errors are caught through std::error_code, so a missing or unreadable folder
 * gives no match instead of an exception.
 */
#include "files/DataFolderFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vantrix
{
namespace
{

char FoldCase(char c) noexcept
{
    // Only ASCII A–Z are folded: bytes of UTF-8 sequences stay as they are, so non-ASCII letters
    // must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    // With the error_code overload, a missing path or a denied lookup gives false instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

/** The entry of `folder` whose name equals `component` regardless of case, or none. */
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& folder,
                                                           std::string_view component)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    // increment(error) is used instead of ++, so a failed folder read ends the search instead of
    // throwing. When several entries match regardless of case, the first one the iterator yields
    // wins, and its order is unspecified.
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error))
    {
        if (error)
            return std::nullopt;
        const std::string entryName = entries->path().filename().string();
        if (EqualIgnoringAsciiCase(entryName, component))
            return entries->path();
    }
    return std::nullopt;
}

} // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

std::optional<std::string> MakeDataFolderRelativePath(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    // Any name whose second character is ":" is refused, so "C:skin.png" is refused and so is
    // "a:b.png".
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;

    std::string path;
    std::size_t start = 0;
    // The "<=" lets the text after the last separator count as a component. For example,
    // "a\\./b//" yields "a", ".", "b", "" and "", which gives "a/b".
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view component = name.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..")
            return std::nullopt;
        // Only bytes below 0x20 and 0x7f are refused; bytes of 0x80 and above pass, so UTF-8 names
        // are kept.
        for (const char c : component)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return std::nullopt;
        if (!path.empty())
            path += '/';
        path += component;
    }
    // A name made only of separators and "." components, such as "./", leaves nothing to find.
    if (path.empty())
        return std::nullopt;
    return path;
}

std::optional<std::string> FindDataFolderFile(const std::string& dataFolder, std::string_view name)
{
    const std::optional<std::string> relative = MakeDataFolderRelativePath(name);
    if (!relative || dataFolder.empty())
        return std::nullopt;

    // The data folder ends in a separator, so joining the strings gives one separator.
    const std::filesystem::path exact = dataFolder + *relative;
    if (IsRegularFile(exact))
        return exact.string();

    std::filesystem::path found = dataFolder;
    std::size_t start = 0;
    while (start < relative->size())
    {
        std::size_t end = relative->find('/', start);
        if (end == std::string::npos)
            end = relative->size();
        const auto entry = FindEntryIgnoringCase(found, std::string_view(*relative).substr(start, end - start));
        if (!entry)
            return std::nullopt;
        found = *entry;
        start = end + 1;
    }
    // The last match may be a folder, which is not returned.
    if (!IsRegularFile(found))
        return std::nullopt;
    return found.string();
}

} // namespace vantrix
