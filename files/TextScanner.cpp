/*
 * Implements TextScanner's cursor over `text`, where `position` is the index of the next unread
 * byte. Each read starts from `position` and moves it past what it consumed, so calls simply
 * follow each other. When ReadInt or ReadDouble fails, `position` goes back to where the number
 * would have started. Numbers too large or too small for their type saturate or round to zero
 * instead of overflowing.
 */
#include "files/TextScanner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <system_error>

namespace vantrix
{
namespace
{

bool IsSpace(int c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) noexcept
{
    return c >= '0' && c <= '9';
}

/** For a decimal number that does not fit a double: true when it is too large, false when it is
    too small. Its order of magnitude is the position of its first significant digit plus its
    exponent; only the sign of that order matters here. */
bool IsTooLarge(std::string_view number) noexcept
{
    // Only called on text that from_chars accepted. Example: "123e400" gives 3 integer digits and
    // exponent 400, so order 402 (too large); "0.0001e-400" gives 3 zeros after the point, so
    // order -400-3-1 = -404 (too small).
    std::size_t i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    while (i < number.size() && number[i] == '0')
        ++i;
    int64_t integerDigits = 0;
    while (i < number.size() && IsDigit(number[i]))
    {
        ++integerDigits;
        ++i;
    }
    int64_t zerosAfterPoint = 0;
    if (i < number.size() && number[i] == '.')
    {
        ++i;
        if (integerDigits == 0)
            while (i < number.size() && number[i] == '0')
            {
                ++zerosAfterPoint;
                ++i;
            }
        while (i < number.size() && IsDigit(number[i]))
            ++i;
    }
    // The exponent saturates far beyond any digit count a file in memory can hold.
    static constexpr int64_t kExponentLimit = int64_t { 1 } << 48;
    int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E'))
    {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        while (i < number.size() && IsDigit(number[i]))
            exponent = std::min(exponent * 10 + (number[i++] - '0'), kExponentLimit);
        if (negative)
            exponent = -exponent;
    }
    const int64_t order = integerDigits > 0 ? integerDigits - 1 + exponent : exponent - zerosAfterPoint - 1;
    return order > 0;
}

} // namespace

int TextScanner::Peek() const noexcept
{
    // The cast keeps bytes above 0x7F in 0..255 instead of making them negative.
    return position < text.size() ? static_cast<unsigned char>(text[position]) : kEnd;
}

int TextScanner::Get() noexcept
{
    return position < text.size() ? static_cast<unsigned char>(text[position++]) : kEnd;
}

void TextScanner::SkipSpace() noexcept
{
    while (IsSpace(Peek()))
        ++position;
}

void TextScanner::SkipLine() noexcept
{
    // Only a line feed ends the line, and it is consumed; a lone carriage return does not end it.
    ReadUntil('\n');
}

std::string_view TextScanner::ReadLine() noexcept
{
    return ReadUntil('\n');
}

// Returns the text before `delimiter` and leaves `position` just after it. Without a delimiter it
// returns the rest of the text and stops at the end; at the end it returns an empty view.
std::string_view TextScanner::ReadUntil(char delimiter) noexcept
{
    const std::size_t start = position;
    const std::size_t found = text.find(delimiter, start);
    if (found == std::string_view::npos)
    {
        position = text.size();
        return text.substr(start);
    }
    position = found + 1;
    return text.substr(start, found - start);
}

bool TextScanner::Take(char c) noexcept
{
    // The cast matches Peek's unsigned value, so bytes above 0x7F compare equal.
    if (Peek() != static_cast<unsigned char>(c))
        return false;
    ++position;
    return true;
}

bool TextScanner::ReadInt(int& value) noexcept
{
    SkipSpace();
    // `start` lies after the skipped space, so a failed read still leaves that space consumed.
    const std::size_t start = position;
    bool negative = false;
    if (Peek() == '+' || Peek() == '-')
    {
        negative = Peek() == '-';
        ++position;
    }
    if (!IsDigit(Peek()))
    {
        position = start;
        return false;
    }

    // One past the int range is enough to saturate either way, however many digits follow.
    static constexpr int64_t kSaturated = static_cast<int64_t>(INT_MAX) + 1;
    int64_t magnitude = 0;
    while (IsDigit(Peek()))
    {
        // Clamping at INT_MAX + 1 keeps magnitude * 10 within int64. For example "-99999999999"
        // ends as INT_MIN and "3000000000" as INT_MAX.
        magnitude = std::min<int64_t>(magnitude * 10 + (Get() - '0'), kSaturated);
    }
    value = static_cast<int>(negative ? std::max<int64_t>(-magnitude, INT_MIN) : std::min<int64_t>(magnitude, INT_MAX));
    return true;
}

bool TextScanner::ReadDouble(double& value) noexcept
{
    SkipSpace();
    const std::size_t start = position;
    // from_chars takes a leading "-" but not a "+", which scanf allows.
    if (Peek() == '+')
    {
        ++position;
        if (Peek() == '-' || Peek() == '+')
        {
            position = start;
            return false;
        }
    }

    const char* first = text.data() + position;
    const char* last = text.data() + text.size();
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error == std::errc::invalid_argument)
    {
        position = start;
        return false;
    }
    position += static_cast<std::size_t>(end - first);
    // from_chars still moves `end` past the whole number. The value then becomes plus or minus
    // infinity, or plus or minus zero, as IsTooLarge decides. The sign is read from `first`, which
    // lies after any "+".
    if (error == std::errc::result_out_of_range)
    {
        const std::string_view number(first, static_cast<std::size_t>(end - first));
        const double magnitude = IsTooLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
        parsed = number.front() == '-' ? -magnitude : magnitude;
    }
    value = parsed;
    return true;
}

bool TextScanner::ReadWord(std::string_view& word, std::size_t maxLength) noexcept
{
    SkipSpace();
    if (AtEnd())
        return false;
    const std::size_t start = position;
    // A word stops at `maxLength` bytes, and the rest of a longer word is left for the next read.
    // With maxLength 3, "abcdef" gives "abc" and then "def". The call is false only when just
    // space remains.
    while (position - start < maxLength && !AtEnd() && !IsSpace(Peek()))
        ++position;
    word = text.substr(start, position - start);
    return true;
}

} // namespace vantrix
