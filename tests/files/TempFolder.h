#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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
        // A name no other folder has, made without mkdtemp, which Windows lacks: tests running in
        // parallel processes draw different random numbers.
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt)
        {
            const auto candidate = base / ("vantrix-files-" + std::to_string(random()) + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                path = candidate;
        }
        if (path.empty())
            ADD_FAILURE() << "cannot create a temporary folder";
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
