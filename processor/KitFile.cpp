/*
 * Turns a kit's path set into text and back, and reads or writes that text as a file. The text
 * holds one quoted path per line, in part order. Making the text refuses any path that holds a
 * quote. Parsing always fills every part and succeeds only if at least one quoted path was found.
 */
#include "processor/KitFile.h"

#include "processor/TextFileIo.h"
#include "processor/TextScanner.h"

#include <utility>

namespace vantrix
{

bool MakeKitText(const KitPathSet& paths, std::string& text)
{
    std::string made;
    for (const std::string& path : paths)
    {
        if (path.find('"') != std::string::npos)
            return false;
        made += '"';
        made += path;
        made += "\"\n";
    }
    // The output is replaced only on success; after a refused path it is left as it was.
    text = std::move(made);
    return true;
}

bool ParseKitText(std::string_view text, KitPathSet& paths)
{
    KitPathSet parsed;
    std::string_view last; // the last path read; a part without a line of its own takes it
    bool sawPath = false;

    TextScanner scanner(text);
    // A part with no quoted path of its own repeats the last path read (empty before any path).
    // For example, the text "a" then "b" on two lines gives a, b and then b for every remaining
    // part.
    for (std::string& slot : parsed)
    {
        scanner.SkipSpace();
        if (scanner.Take('"'))
        {
            std::string_view path = scanner.ReadUntil('"');
            // Cuts the path at an embedded NUL and then limits it to kMaxKitPathLength characters.
            path = path.substr(0, path.find('\0'));
            last = path.substr(0, kMaxKitPathLength);
            sawPath = true;
            // The rest of the line after the closing quote belongs to this part.
            while (scanner.Peek() == ' ' || scanner.Peek() == '\t' || scanner.Peek() == '\r')
                scanner.Get();
            // When another quote follows on the same line, the next part reads it instead of the
            // line being skipped.
            if (scanner.Peek() != '"')
                scanner.SkipLine();
        }
        else if (!scanner.AtEnd())
        {
            // A line with no opening quote still uses up a part, which takes the last path.
            scanner.SkipLine();
        }
        slot = std::string(last);
    }

    // With no quoted path anywhere, the caller's paths stay untouched.
    if (!sawPath)
        return false;
    paths = std::move(parsed);
    return true;
}

bool WriteKitFile(const std::string& path, const KitPathSet& paths)
{
    std::string text;
    if (!MakeKitText(paths, text))
        return false;
    return WriteTextFile(path, text);
}

bool ReadKitFile(const std::string& path, KitPathSet& paths)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return false;
    return ParseKitText(text, paths);
}

} // namespace vantrix
