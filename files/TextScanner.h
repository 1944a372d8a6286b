#pragma once

#include <cstddef>
#include <string_view>

namespace vantrix
{

/** A read position over text in memory with the conversions of the C library's scanf, which the
    instrument's own text formats were designed around: blanks skipped before a number, "%d" and
    "%f" numbers, words of bounded length, quoted names.

    It never reads outside the text, whatever the text holds (binary data, NUL bytes, lines of any
    length). Numbers that do not fit are bounded instead of being undefined: integers saturate at
    the int range, and a real number beyond the range of double reads as an infinity (too large)
    or zero (too small), as strtod gives them. Numbers are read without the C locale, so a decimal
    point is always ".".

    Thread: any; it only reads the text it was given, which must outlive it. */
class TextScanner
{
public:
    /** What Peek and Get return at the end of the text. */
    static constexpr int kEnd = -1;

    explicit TextScanner(std::string_view text) noexcept
        : text(text)
    {}

    /** The next byte (0..255) without taking it, or kEnd. */
    int Peek() const noexcept;

    /** Takes and returns the next byte (0..255), or kEnd. */
    int Get() noexcept;

    bool AtEnd() const noexcept { return position >= text.size(); }

    /** Skips white space as scanf's " " directive does in the C locale (blank, tab, line feed,
        vertical tab, form feed, carriage return). */
    void SkipSpace() noexcept;

    /** Skips to just after the next line feed, or to the end. */
    void SkipLine() noexcept;

    /** The text up to the next line feed (without it; a "\r" before it is kept), and moves past
        the line feed. At the end of the text: an empty view. */
    std::string_view ReadLine() noexcept;

    /** The text up to the next `delimiter` (without it), and moves past the delimiter; when there
        is none, the rest of the text. Any length. */
    std::string_view ReadUntil(char delimiter) noexcept;

    /** Takes `c` when it is next; false (nothing taken) otherwise. */
    bool Take(char c) noexcept;

    /** scanf " %d": skips white space, then reads an optional sign and decimal digits. Values
        beyond the int range saturate at INT_MIN / INT_MAX. False, with nothing but the white space
        taken, when no digit follows. */
    bool ReadInt(int& value) noexcept;

    /** scanf " %f" in the C locale: skips white space, then reads a decimal real number with an
        optional sign, fraction and exponent, or "inf" / "nan", of any length. A number too large
        for a double reads as an infinity of its sign, one too small as a zero of its sign. False,
        with nothing but the white space taken, when no number follows. */
    bool ReadDouble(double& value) noexcept;

    /** scanf " %Ns" with N = `maxLength`: skips white space, then takes up to `maxLength` bytes up
        to the next white space. A longer run is left for the next read. False at the end of the
        text. */
    bool ReadWord(std::string_view& word, std::size_t maxLength) noexcept;

private:
    std::string_view text;
    std::size_t position = 0;
};

} // namespace vantrix
