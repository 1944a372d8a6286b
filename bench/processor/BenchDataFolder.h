#pragma once

// The benchmark's own data folder: a fresh directory under the system's temporary directory that
// every processor of the run finds through $VANTRIX_DATA_DIR, so a run never reads the user's
// settings, patches or samples and never asks the update service. It holds what an installed
// instrument has: "Config.ini", the "Samples/909" files the engine reads at construction (copied
// from the build tree, as scripts/run.sh installs them) and, for the sampler cases, the user kit.

#include "BenchKitSamples.h"

#include <filesystem>
#include <string>

namespace vantrix::bench
{

class BenchDataFolder
{
public:
    /** Creates the folder, fills it and points $VANTRIX_DATA_DIR at it. `folder909` is the build
        tree's generated "Samples/909" folder; when it holds no files the built-in content is the
        embedded recordings alone (see Has909Files). Throws std::runtime_error when the folder
        cannot be created or written. Call before the first processor is built. */
    explicit BenchDataFolder(const std::filesystem::path& folder909);

    /** Removes the folder and everything in it. */
    ~BenchDataFolder();

    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    /** The user kit's file of each part (absolute paths). */
    const KitSamplePaths& KitSamples() const noexcept { return kit; }

    /** Number of "Samples/909" files copied in. */
    int Files909() const noexcept { return files909; }

    const std::filesystem::path& Path() const noexcept { return root; }

private:
    std::filesystem::path root;
    KitSamplePaths kit;
    int files909 = 0;
};

} // namespace vantrix::bench
