#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrix
{

/*  "Gui.ini": the skinned editor's settings in the data folder.

    Reading: entries of a key, "=" and a value, with white space between and around them; a line
    whose first non-blank character is ";" is a comment. Keys are matched exactly:

      Skin = "Coal-Medium.skn"       the skin file, in the data folder
      Background = "..."             a background text (stored and written back, nothing else)
      SKIN_SCALE = 1.25              the editor's scale
      TextColorR = 255 (G, B, A)     the LCD line's text colour, one int per channel
      LitColorR = 255 (G, B, A)      two more colours, read and kept
      UnlitColorR = 140 (G, B, A)

    The reader keeps the habits files in the field rely on:
      - a key the table does not know reads no value, so its value is read as the next key and
        matches nothing: unknown entries pass without effect;
      - a quoted value starts with the first character after the "=" and its white space; when
        that is not a double quote, nothing is taken and the value is the text of the previous
        quoted entry of the same read (empty at the start), while the unquoted word is read as the
        next key;
      - a quoted text runs to the next double quote (or the end), across lines.
    What it adds: a quoted value longer than kMaxGuiIniValueLength is read and ignored; a scale is
    clamped to the skin scale's range (NaN is ignored); nothing is read past the end of the text.

    The same reader, limited to Skin and the twelve colour keys, reads a skin file's settings, so
    a skin can name its colours (and even point at another skin).

    Writing: exactly three lines, "Skin", "Background" and "SKIN_SCALE" with six decimals; the
    colour keys are never written, so colours added to "Gui.ini" by hand are gone after the first
    write. A text holding a double quote could not be read back and is written empty. A file the
    user made read-only is never written: it keeps its bytes and its mode, and the write fails.
    A file rewritten keeps its mode bits (its attributes on Windows), whatever the umask. A symbolic
    link stays a link: the file it leads to (through a chain of links, each relative one read from
    its own folder) is the one replaced, and created when it does not exist yet; on Windows a link
    whose target is missing makes the write fail, and a loop of links does everywhere.

    Thread: the text functions any; the file functions the message thread (file I/O). */

/** The settings file's name in the data folder. */
static constexpr const char* kGuiIniFileName = "Gui.ini";

/** The skin every editor starts from, and falls back to. */
static constexpr const char* kDefaultSkinFileName = "Coal-Medium.skn";

/** The longest quoted value taken, in bytes. */
static constexpr std::size_t kMaxGuiIniValueLength = 79;

/** A colour as four ints (red, green, blue, alpha), as the file gives them. */
struct GuiColour
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;

    bool operator==(const GuiColour&) const = default;
};

inline constexpr GuiColour kDefaultTextColour { 255, 255, 0, 255 };
inline constexpr GuiColour kDefaultLitColour { 255, 255, 255, 255 };
inline constexpr GuiColour kDefaultUnlitColour { 140, 140, 140, 255 };

/** Everything "Gui.ini" can hold, with the values an editor starts from. */
struct GuiSettings
{
    std::string skinFileName = kDefaultSkinFileName;
    std::string backgroundText;
    float skinScale = 1.0f;
    GuiColour textColour = kDefaultTextColour;
    GuiColour litColour = kDefaultLitColour;
    GuiColour unlitColour = kDefaultUnlitColour;

    bool operator==(const GuiSettings&) const = default;
};

/** Which keys a read takes. */
enum class GuiSettingsKeys
{
    /** Every key: "Gui.ini". */
    All,
    /** Skin and the colours: the settings of a skin file. */
    SkinAndColours
};

/** Applies the entries of `text` to `settings`; keys that do not appear keep their values. */
void ParseGuiSettingsText(std::string_view text, GuiSettings& settings, GuiSettingsKeys keys);

/** The three lines the editor writes. */
std::string MakeGuiIniText(const GuiSettings& settings);

/** Reads the file at `path` into `settings`. False, with nothing changed, when it cannot be read
    (missing, a folder, larger than the skin file limit); the file is only ever opened for
    reading. */
bool ReadGuiSettingsFile(const std::string& path, GuiSettings& settings, GuiSettingsKeys keys);

/** Writes MakeGuiIniText to `path` through a temporary file in the same folder, renamed over it,
    so a failed write leaves the old file whole and no temporary behind. When `path` is a symbolic
    link, the file it leads to is written that way instead, and the link is kept. The file keeps its
    mode bits (attributes on Windows); a new one gets the default mode. A file the user made
    read-only (no write permission bit; the read-only attribute on Windows) is left exactly as it
    is. False when it cannot be written. */
bool WriteGuiIniFile(const std::string& path, const GuiSettings& settings);

} // namespace vantrix
