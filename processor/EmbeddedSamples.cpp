#include "processor/EmbeddedSamples.h"

#include "VantrixSamples.h"

#include <cstring>

namespace vantrix
{

EmbeddedSample FindEmbeddedSample(const char* fileName) noexcept
{
    if (fileName == nullptr)
        return {};
    // The binary data keeps each file's original name beside the identifier it was given.
    for (int i = 0; i < VantrixSamples::namedResourceListSize; ++i)
    {
        const char* original = VantrixSamples::originalFilenames[i];
        if (original == nullptr || std::strcmp(original, fileName) != 0)
            continue;
        int size = 0;
        const char* data = VantrixSamples::getNamedResource(VantrixSamples::namedResourceList[i], size);
        if (data == nullptr || size <= 0)
            return {};
        return { data, static_cast<std::size_t>(size) };
    }
    return {};
}

} // namespace vantrix
