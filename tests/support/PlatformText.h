#pragma once

// The instrument writes its own text files in text mode, as the files it reads allow: lines end
// the platform's way, with CRLF on Windows. Tests that check written text expect that line end.

#include <string>

namespace vantrix::test
{

/** `text` with every "\n" written as the platform's text files end a line. */
inline std::string WithPlatformLineEnds(const std::string& text)
{
#if defined(_WIN32)
    std::string platform;
    platform.reserve(text.size() + text.size() / 16);
    for (const char c : text)
    {
        if (c == '\n')
            platform += '\r';
        platform += c;
    }
    return platform;
#else
    return text;
#endif
}

} // namespace vantrix::test
