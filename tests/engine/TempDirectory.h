#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vantrix::enginetest
{

/** A fresh directory of its own under the system's temporary directory, removed with its contents
    when the object goes, so tests running in parallel never share files. */
class TempDirectory
{
public:
    TempDirectory()
    {
        static std::atomic<unsigned> counter { 0 };
        const auto base = std::filesystem::temp_directory_path();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt)
        {
            const auto candidate = base / ("vantrix-engine-" + std::to_string(stamp) + "-" + std::to_string(counter++));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                path = candidate;
        }
        if (path.empty())
            ADD_FAILURE() << "cannot create a temporary directory";
    }

    ~TempDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    /** The full path of `name` inside the directory. */
    std::string File(const std::string& name) const { return (path / name).string(); }

    /** Writes `bytes` exactly (binary) to `name` and returns its full path. */
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = File(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    /** The bytes of `name`. */
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path;
};

} // namespace vantrix::enginetest
