// Fuzzes the kit file reader with arbitrary file contents.
//
// Beyond the sanitizers' memory checks it requires that a rejected file leaves the paths alone,
// that every path read fits an engine path slot, and that paths read write and read back the same.

#include "engine/KitFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace vantrix;

namespace
{

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "kit file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KitPathSet paths;
    paths.fill("marked");
    if (!ParseKitText(text, paths))
    {
        for (const std::string& path : paths)
            Require(path == "marked", "rejected file changed the paths");
        return 0;
    }

    for (const std::string& path : paths)
    {
        Require(path.size() <= kMaxKitPathLength, "path longer than a slot");
        Require(path.find('"') == std::string::npos && path.find('\0') == std::string::npos,
                "quote or NUL inside a path");
    }

    std::string written;
    Require(MakeKitText(paths, written), "paths read could not be written");
    KitPathSet echo;
    Require(ParseKitText(written, echo), "written kit rejected");
    Require(echo == paths, "write and read back differ");
    return 0;
}
