/*
 * Reads a whole file into a string in 64 KiB binary chunks, refusing it once more than the byte
 * limit has arrived, and writes a string to a file in text mode, reporting open, write and close
 * failures.
 */
#include "engine/TextFileIo.h"

#include <cstdio>
#include <utility>

namespace vantrix
{

bool ReadTextFile(const std::string& path, std::string& text, std::size_t maxBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;

    // Read in chunks, so a small file costs little and a huge one stops one chunk past the limit.
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    // Built apart from `text`, so a failed or refused read leaves the caller's string unchanged.
    std::string contents;
    bool tooLarge = false;
    for (;;)
    {
        const std::size_t used = contents.size();
        contents.resize(used + kChunkBytes);
        const std::size_t got = std::fread(contents.data() + used, 1, kChunkBytes, file);
        contents.resize(used + got);
        if (contents.size() > maxBytes)
        {
            tooLarge = true;
            break;
        }
        // A short read means end of file or an error; `ferror` below tells them apart.
        if (got < kChunkBytes)
            break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge)
        return false;

    text = std::move(contents);
    return true;
}

bool WriteTextFile(const std::string& path, std::string_view text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close result counts too, since buffered bytes are flushed there and that can fail.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

} // namespace vantrix
