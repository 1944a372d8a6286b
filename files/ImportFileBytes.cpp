#include "files/ImportFileBytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vantrix
{
namespace
{

/** Closes a C stdio file when the reader leaves. */
struct FileCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

/** Bytes read per fread call. */
constexpr std::size_t kReadBlockBytes = 64 * 1024;

} // namespace

bool ReadImportFileBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return false;

    // Read in blocks until the end of the file rather than trusting a size from seeking: the size
    // of a file being written, a pipe or a device is not known beforehand. One byte beyond the
    // limit is enough to tell that the file is too large.
    for (;;)
    {
        const std::size_t have = bytes.size();
        const std::size_t want = std::min(kReadBlockBytes, maxBytes + 1 - have);
        bytes.resize(have + want);
        const std::size_t got = std::fread(bytes.data() + have, 1, want, file.get());
        bytes.resize(have + got);
        if (bytes.size() > maxBytes || std::ferror(file.get()))
        {
            bytes.clear();
            return false;
        }
        if (got < want)
            return true; // end of file
    }
}

} // namespace vantrix
