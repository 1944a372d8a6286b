/*
 * Writes output only when it differs from what is on disk, reading the existing file whole to
 * compare first; the text overload copies its characters into bytes and defers to the byte
 * version.
 */
#include "soundgen/FileOutput.h"

#include <fstream>
#include <iterator>

namespace vantrix::soundgen
{

bool WriteFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    {
        // This inner scope closes the read stream before the same path is reopened for writing.
        std::ifstream existing(path, std::ios::binary);
        if (existing)
        {
            const std::vector<std::uint8_t> current((std::istreambuf_iterator<char>(existing)),
                                                    std::istreambuf_iterator<char>());
            if (current == bytes)
                return true;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The result reflects both the write and the close.
    return static_cast<bool>(file);
}

bool WriteFileIfChanged(const std::string& path, const std::string& text)
{
    return WriteFileIfChanged(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace vantrix::soundgen
