#pragma once

#include <cstddef>

namespace vantrix
{

/** A recording compiled into the plug-in: its bytes as the file was (WAV or AIFF). */
struct EmbeddedSample
{
    const void* data = nullptr;
    std::size_t size = 0;
};

/** The embedded recording whose original file name is `fileName` (exact, case-sensitive), or an
    empty one (data null) when none is. Any thread. */
EmbeddedSample FindEmbeddedSample(const char* fileName) noexcept;

} // namespace vantrix
