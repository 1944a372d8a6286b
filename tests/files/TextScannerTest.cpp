/*
 * Checks how TextScanner reads doubles and ints from text: whether each read succeeds, the value
 * it gives, and the byte the scanner is left on.
 */
#include "files/TextScanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using namespace vantrix;

// Out-of-range exponents saturate to infinity, or to a zero that keeps its sign, even with huge
// exponent digits. A failed read leaves the scanner on the first byte it met, so "+-5" leaves it
// on '+'.
TEST(TextScanner, ReadsRealNumbersAsScanfDoesAndBoundsTheRest)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* text;
        bool read;
        double value;
        int rest; // the next byte after the number, or kEnd
    } cases[] = {
        { " \t\r\n0.75000000", true, 0.75, TextScanner::kEnd },
        { "+0.5x", true, 0.5, 'x' },
        { "-2.5e-1 ", true, -0.25, ' ' },
        { ".5", true, 0.5, TextScanner::kEnd },
        { "5.", true, 5.0, TextScanner::kEnd },
        { "inf", true, kInf, TextScanner::kEnd },
        { "1e309", true, kInf, TextScanner::kEnd },
        { "1000e306", true, kInf, TextScanner::kEnd },
        { "-1e400", true, -kInf, TextScanner::kEnd },
        { "1e-400", true, 0.0, TextScanner::kEnd },
        { "0.0001e-320", true, 0.0, TextScanner::kEnd },
        { "-0.01e-330", true, -0.0, TextScanner::kEnd },
        { "1e99999999999999999999999", true, kInf, TextScanner::kEnd },
        { "1e-99999999999999999999999", true, 0.0, TextScanner::kEnd },
        { "+-5", false, 0.0, '+' },
        { "-", false, 0.0, '-' },
        { ".", false, 0.0, '.' },
        { "x1", false, 0.0, 'x' },
        { "", false, 0.0, TextScanner::kEnd },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        TextScanner scanner(c.text);
        // The start value 123 is compared only when a read succeeds.
        double value = 123.0;
        EXPECT_EQ(scanner.ReadDouble(value), c.read);
        if (c.read)
        {
            EXPECT_EQ(value, c.value);
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked on its own.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
        EXPECT_EQ(scanner.Peek(), c.rest);
    }

    // NaN compares unequal to itself, so it is tested separately with isnan.
    TextScanner nan("nan");
    double value = 0.0;
    EXPECT_TRUE(nan.ReadDouble(value));
    EXPECT_TRUE(std::isnan(value));
}

// Values past the int range clamp to INT_MAX or INT_MIN instead of wrapping. "0x10" reads 0 and
// stops at 'x', and a sign followed by a space is no number.
TEST(TextScanner, ReadsIntegersSaturated)
{
    const struct
    {
        const char* text;
        bool read;
        int value;
    } cases[] = {
        { "  42", true, 42 },
        { "-17", true, -17 },
        { "+8", true, 8 },
        { "2147483647", true, INT_MAX },
        { "2147483648", true, INT_MAX },
        { "99999999999999999999999999", true, INT_MAX },
        { "-99999999999999999999999999", true, INT_MIN },
        { "0x10", true, 0 },
        { "- 1", false, 0 },
        { "abc", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        TextScanner scanner(c.text);
        int value = -5;
        EXPECT_EQ(scanner.ReadInt(value), c.read);
        if (c.read)
            EXPECT_EQ(value, c.value);
    }
}
