#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrix
{

/** Reads the whole file at `path` into `bytes` (replacing its contents), with C stdio in binary
    mode. False, with `bytes` empty, when the file cannot be opened or read, or holds more than
    `maxBytes` bytes: importers refuse such files instead of reading part of them.

    Thread: message thread (file I/O, allocates). */
bool ReadImportFileBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes);

} // namespace vantrix
