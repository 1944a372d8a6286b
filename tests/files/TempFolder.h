#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vantrix::testing
{

/** A fresh folder under the system's temporary directory, removed with everything in it when the
    object goes. */
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrix-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        path = pattern;
    }

    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /** The folder, without a trailing separator. */
    std::string Path() const { return path.string(); }

    /** Writes a file below the folder (creating its folders) and returns its full path. */
    std::string Write(const std::string& relativePath, const std::string& contents) const
    {
        const std::filesystem::path file = path / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }

private:
    std::filesystem::path path;
};

} // namespace vantrix::testing
