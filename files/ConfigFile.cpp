#include "files/ConfigFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantrix
{
namespace
{

/** The widest word the reader takes at once, as the "%79s" conversion did. */
constexpr std::size_t kMaxWordLength = 79;

/** A read position over text in memory that behaves like a C stdio stream with one character of
    push-back: Get() gives the next byte or kEnd, Unget() pushes the last one back. */
class TextStream
{
public:
    static constexpr int kEnd = -1;

    explicit TextStream(std::string_view text)
        : text(text)
    {}

    int Get()
    {
        if (position >= text.size())
            return kEnd;
        return static_cast<unsigned char>(text[position++]);
    }

    int Peek() const { return position < text.size() ? static_cast<unsigned char>(text[position]) : kEnd; }

    /** Pushes back the character Get() just returned; nothing when it returned kEnd. */
    void Unget(int c)
    {
        if (c != kEnd && position > 0)
            --position;
    }

    bool AtEnd() const { return position >= text.size(); }

private:
    std::string_view text;
    std::size_t position = 0;
};

/** The white space of scanf's " " directive and "%s" conversion in the C locale. */
bool IsScanfSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/** The blanks skipped before an entry: space, tab, carriage return and line feed. */
bool IsEntryBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** scanf's " " directive: skips any white space. */
void SkipScanfSpace(TextStream& stream)
{
    int c = stream.Get();
    while (IsScanfSpace(c))
        c = stream.Get();
    stream.Unget(c);
}

/** scanf's " %79s": skips white space, then reads up to 79 non-blank bytes into word (zero
    terminated; it may hold zero bytes of its own, which end it as a C string). False at the end
    of the text, with word unchanged. */
bool ScanWord(TextStream& stream, char (&word)[kMaxWordLength + 1])
{
    SkipScanfSpace(stream);
    if (stream.AtEnd())
        return false;
    std::size_t length = 0;
    while (length < kMaxWordLength)
    {
        const int c = stream.Get();
        if (c == TextStream::kEnd)
            break;
        if (IsScanfSpace(c))
        {
            stream.Unget(c);
            break;
        }
        word[length++] = static_cast<char>(c);
    }
    word[length] = '\0';
    return true;
}

/** scanf's " =": skips white space and takes a "=" if it is next; anything else stays unread. */
void ScanEquals(TextStream& stream)
{
    SkipScanfSpace(stream);
    const int c = stream.Get();
    if (c != '=')
        stream.Unget(c);
}

/** strtol with base 0, saturated to the range of int (a 32-bit long did that itself). */
int ParseInteger(const char* word)
{
    const long value = std::strtol(word, nullptr, 0);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void SkipToEndOfLine(TextStream& stream)
{
    int c = stream.Get();
    while (c != '\n' && c != TextStream::kEnd)
        c = stream.Get();
}

/** A double-quoted name right after the value word: read up to the closing quote (or the end)
    and dropped. */
void SkipQuotedName(TextStream& stream)
{
    if (stream.Peek() != '"')
        return;
    stream.Get();
    int c = stream.Get();
    while (c != '"' && c != TextStream::kEnd)
        c = stream.Get();
}

} // namespace

void ParseConfigText(std::string_view text, ConfigSettings& settings)
{
    ConfigSettings parsed = settings;
    TextStream stream(text);

    for (;;)
    {
        int c = stream.Get();
        while (IsEntryBlank(c))
            c = stream.Get();
        if (c == TextStream::kEnd)
            break;
        if (c == ';')
        {
            SkipToEndOfLine(stream);
            continue;
        }
        stream.Unget(c);

        char key[kMaxWordLength + 1] = {};
        char value[kMaxWordLength + 1] = {};
        if (!ScanWord(stream, key))
            break;
        ScanEquals(stream);
        if (!ScanWord(stream, value))
            break; // a key with no value at the end of the file sets nothing

        if (std::strcmp(key, "LockToPresetLengths") == 0)
            parsed.LockToPresetLengths = ParseInteger(value);
        else if (std::strcmp(key, "CheckForUpdates") == 0)
            parsed.CheckForUpdates = ParseInteger(value);
        else if (std::strcmp(key, "EmulationEngine") == 0)
            parsed.EmulationEngine = ParseInteger(value);
        else if (std::strcmp(key, "UpdateService") == 0)
            parsed.UpdateService = value;
        else if (std::strcmp(key, "ProductPage") == 0)
            parsed.ProductPage = value;
        else if (std::strcmp(key, "Skin") == 0)
            SkipQuotedName(stream);
    }

    settings = parsed;
}

bool ReadConfigFile(const std::string& dataFolderPath, const std::string& fileName, ConfigSettings& settings)
{
    const std::string path = dataFolderPath + fileName;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return true;

    std::string text(kMaxConfigFileBytes, '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return true;

    text.resize(got);
    ParseConfigText(text, settings);
    return true;
}

} // namespace vantrix
