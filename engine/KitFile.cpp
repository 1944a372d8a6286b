#include "engine/KitFile.h"

#include "engine/TextFileIo.h"

#include <utility>

namespace vantrix
{
namespace
{

/** White space as scanf's " " directive skips it in the C locale. */
bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/** A read position over kit text; never reads outside it. */
class KitTextReader
{
public:
    explicit KitTextReader(std::string_view text) noexcept
        : text(text)
    {}

    bool AtEnd() const noexcept { return position >= text.size(); }

    /** The next byte, or NUL at the end (no caller looks for a NUL). */
    char Peek() const noexcept { return AtEnd() ? '\0' : text[position]; }

    void SkipSpace() noexcept
    {
        while (!AtEnd() && IsSpace(text[position]))
            ++position;
    }

    /** Takes `c` when it is next. */
    bool Take(char c) noexcept
    {
        if (AtEnd() || text[position] != c)
            return false;
        ++position;
        return true;
    }

    /** The text up to the next `delimiter` (without it), moving past the delimiter; the rest of
        the text when there is none. */
    std::string_view ReadUntil(char delimiter) noexcept
    {
        const std::size_t start = position;
        const std::size_t found = text.find(delimiter, start);
        if (found == std::string_view::npos)
        {
            position = text.size();
            return text.substr(start);
        }
        position = found + 1;
        return text.substr(start, found - start);
    }

    /** Skips to just after the next line feed, or to the end. */
    void SkipLine() noexcept { ReadUntil('\n'); }

    /** Skips blanks, tabs and carriage returns, staying on the line. */
    void SkipBlanks() noexcept
    {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')
            ++position;
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

} // namespace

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
    text = std::move(made);
    return true;
}

bool ParseKitText(std::string_view text, KitPathSet& paths)
{
    KitPathSet parsed;
    std::string_view last; // the last path read; a part without a line of its own takes it
    bool sawPath = false;

    KitTextReader reader(text);
    for (std::string& slot : parsed)
    {
        reader.SkipSpace();
        if (reader.Take('"'))
        {
            std::string_view path = reader.ReadUntil('"');
            path = path.substr(0, path.find('\0'));
            last = path.substr(0, kMaxKitPathLength);
            sawPath = true;
            // The rest of the line after the closing quote belongs to this part.
            reader.SkipBlanks();
            if (reader.Peek() != '"')
                reader.SkipLine();
        }
        else if (!reader.AtEnd())
        {
            reader.SkipLine();
        }
        slot = std::string(last);
    }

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
    if (!ReadTextFile(path, text, kMaxKitFileBytes))
        return false;
    return ParseKitText(text, paths);
}

} // namespace vantrix
