#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrix
{

/*  "Config.ini": the instrument's own settings in the data folder, read once when a processor is
    built and never written.

    The file is a series of entries, each a key word, "=" and a value word, separated by white
    space; a line whose first non-blank character is ";" is a comment. It is read exactly as the
    C library would read it with fscanf(" %79s =") for the key and fscanf(" %79s") for the value,
    because files written for earlier versions were read that way and must keep their meaning:

      - words are runs of non-blank characters of at most 79 characters; a longer word is read as
        several words;
      - the key is one word, so "Key=1" is a single word that matches no key, and because the "="
        is then missing, the next word of the file (normally the following line's key) is
        consumed as its value: that following line is lost as well;
      - a comment is only recognised where an entry starts, so ";" after a key is a value word;
      - values are read like strtol with base 0: "0x2" is 2, "010" is 8, a word that is not a
        number is 0. Values beyond the range of a 32-bit int saturate, as a 32-bit long's strtol
        does (files made on Windows rely on it);
      - unknown keys are skipped; a "Skin" entry is parsed (with its double-quoted file name) and
        dropped, since the editor takes its skin from "Gui.ini".

    The whole file (up to kMaxConfigFileBytes) is read into memory first and parsed from there,
    so no read goes past what the file holds. */

/** The name of the settings file in the data folder. */
static constexpr const char* kConfigFileName = "Config.ini";

/** Only this much of a config file is read; the real file is a few lines long. */
static constexpr std::size_t kMaxConfigFileBytes = 1024 * 1024;

/** The settings that "Config.ini" can change, with their defaults. */
struct ConfigSettings
{
    /** Stored only; nothing reads it. */
    int LockToPresetLengths = 0;

    /** When not 0, the editor starts its one version check (and then sets this to 0). */
    int CheckForUpdates = 1;

    /** Stored only; nothing reads it. */
    int EmulationEngine = 4;

    /** The update service's address the version check asks ("UpdateService"); empty: it asks
        nobody. */
    std::string UpdateService;

    /** The product page the option menu's update item opens ("ProductPage"); empty: none. */
    std::string ProductPage;
};

/** Applies the entries of a config text to settings; keys that do not appear keep their values.
    Never reads outside text. Thread: any (pure function of its arguments). */
void ParseConfigText(std::string_view text, ConfigSettings& settings);

/** Reads dataFolderPath + fileName and applies it to settings. A file that is missing or cannot
    be read leaves settings as they are. Returns true in every case (the caller has nothing to do
    on failure). Paths of any length are accepted.

    Thread: message thread (file I/O). */
bool ReadConfigFile(const std::string& dataFolderPath, const std::string& fileName, ConfigSettings& settings);

} // namespace vantrix
