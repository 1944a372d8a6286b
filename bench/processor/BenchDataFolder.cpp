/*
 * Builds a throwaway data folder under the temporary directory. mkdtemp makes a unique directory;
 * the constructor lays out Samples, Patterns and Config.ini, copies in the non-empty 909 files,
 * writes the synthesised kit, and then exports VANTRIX_DATA_DIR. The destructor deletes the whole
 * tree.
 */
#include "BenchDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vantrix::bench
{

namespace
{

std::filesystem::path MakeFreshDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrix-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer rather
    // than the string's own storage.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary data folder under " + pattern);
    return std::filesystem::path(name.data());
}

} // namespace

BenchDataFolder::BenchDataFolder(const std::filesystem::path& folder909)
    : root(MakeFreshDirectory())
{
    const auto samples = root / "Samples";
    std::filesystem::create_directories(samples / "909");
    std::filesystem::create_directories(samples / "BenchKit");
    std::filesystem::create_directories(root / "Patterns");

    {
        std::ofstream config(root / "Config.ini");
        config << "; Benchmark data folder: never ask the update service.\nCheckForUpdates = 0\n";
        if (!config)
            throw std::runtime_error("cannot write " + (root / "Config.ini").string());
    }

    // The error_code overloads make a missing or unreadable folder909 copy nothing instead of
    // throwing; files909 then stays 0.
    std::error_code error;
    if (std::filesystem::is_directory(folder909, error))
        for (const auto& entry : std::filesystem::directory_iterator(folder909, error))
            if (entry.is_regular_file() && entry.file_size() > 0 // skip the build's empty placeholders
                && std::filesystem::copy_file(entry.path(), samples / "909" / entry.path().filename(), error))
                ++files909;

    kit = WriteKitSamples(samples / "BenchKit");

    // The processor wants the folder with its separator at the end.
    const std::string value = root.string() + "/";
    // The overwrite flag 1 replaces any value the environment already had.
    if (setenv("VANTRIX_DATA_DIR", value.c_str(), 1) != 0)
        throw std::runtime_error("cannot set VANTRIX_DATA_DIR");
}

BenchDataFolder::~BenchDataFolder()
{
    // Removal errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace vantrix::bench
