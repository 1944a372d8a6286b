#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrix
{

/* Whole-file reading and writing for the instrument's own small text files (parameter text,
   automation, kit and MIDI map files).

   Reading takes the whole file into memory first, so the parsers work on bounded text and never
   read past what the file holds; a file larger than the limit is not one of ours and is refused.
   Writing builds the text first and writes it in one go, so a failure at any point (the file cannot
   be opened, the disk is full, closing fails) is reported.

   Thread: message thread (file I/O). */

/** The largest text file the readers take. The real files are a few kilobytes; the limit only
    keeps a wrong or hostile file from filling memory. */
static constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

/** Reads the file at `path` into `text`. False, with `text` unchanged, when the file cannot be
    opened or read or holds more than `maxBytes` bytes. The file is read as bytes: line ends stay as
    they are ("\r\n" included), and the parsers treat "\r" as white space. */
bool ReadTextFile(const std::string& path, std::string& text, std::size_t maxBytes = kMaxTextFileBytes);

/** Replaces the file at `path` with `text`, opened for text writing. False when the file cannot
    be opened, not every byte was written, or closing it failed. */
bool WriteTextFile(const std::string& path, std::string_view text);

} // namespace vantrix
