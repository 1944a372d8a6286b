#include "engine/PatternText.h"

#include "engine/PatternOperations.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace vantrix
{
namespace
{

static constexpr int kFormatNumber = 101; // first number of a file with a header

/** Buffered bytes of an open file; never reads past the end, remembers a read error. */
class ByteReader
{
public:
    explicit ByteReader(std::FILE* f) noexcept
        : file(f)
    {}

    /** The next byte (0..255) without taking it, or EOF. */
    int Peek() noexcept
    {
        if (position == available)
            Refill();
        return position < available ? static_cast<unsigned char>(buffer[position]) : EOF;
    }

    void Take() noexcept
    {
        if (position < available)
            ++position;
    }

    bool Failed() const noexcept { return readError; }

private:
    void Refill() noexcept
    {
        position = 0;
        available = 0;
        if (atEnd)
            return;
        available = std::fread(buffer, 1, sizeof(buffer), file);
        if (available == 0)
        {
            atEnd = true;
            readError = std::ferror(file) != 0;
        }
    }

    std::FILE* file;
    char buffer[4096];
    std::size_t position = 0;
    std::size_t available = 0;
    bool atEnd = false;
    bool readError = false;
};

/** The blank characters of the C locale, which separate the numbers. */
bool IsBlank(int c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) noexcept
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(ByteReader& in) noexcept
{
    while (IsBlank(in.Peek()))
        in.Take();
}

/** Reads one decimal integer as scanf "%d" would: blanks skipped, an optional sign, then digits.
    Values beyond the int range saturate at INT_MIN / INT_MAX (however many digits follow).
    False, at end of file or at anything else that is not a number. */
bool ReadNumber(ByteReader& in, int& value) noexcept
{
    SkipBlanks(in);
    bool negative = false;
    if (in.Peek() == '+' || in.Peek() == '-')
    {
        negative = in.Peek() == '-';
        in.Take();
    }
    if (!IsDigit(in.Peek()))
        return false;

    static constexpr int64_t kSaturated = static_cast<int64_t>(INT_MAX) + 1;
    int64_t magnitude = 0;
    while (IsDigit(in.Peek()))
    {
        magnitude = std::min<int64_t>(magnitude * 10 + (in.Peek() - '0'), kSaturated);
        in.Take();
    }
    value = static_cast<int>(negative ? std::max<int64_t>(-magnitude, INT_MIN) : std::min<int64_t>(magnitude, INT_MAX));
    return true;
}

/** A lane number as the record stores it: the low 8 bits, then only the value and flam bits. */
uint8_t LaneByte(int number) noexcept
{
    return static_cast<uint8_t>(static_cast<uint8_t>(number) & kLaneByteMask);
}

/** Decodes the file's bytes into `record` (a copy owned by the caller). False when the file does
    not start with a number. */
bool DecodePatternText(ByteReader& in, PatternRecord& record) noexcept
{
    int first = 0;
    if (!ReadNumber(in, first))
        return false;

    // The first number is either the format number of the header or, in the older headerless
    // form, lane 0 of step 0; then it is handed to the step reader below instead of rewinding.
    bool firstIsLane = first < kFormatNumber;
    if (!firstIsLane)
    {
        int number = 0;
        // The header's length is read and dropped: the steps actually present decide the length.
        if (ReadNumber(in, number) && ReadNumber(in, number))
        {
            record.shuffle = static_cast<int8_t>(std::clamp(number, 0, kMaxShuffle));
            if (ReadNumber(in, number))
                record.prescale = static_cast<int8_t>(std::clamp(number, 0, kMaxPrescale));
        }
    }

    // Steps: 13 numbers each. A step counts once its first number is attempted before the end
    // of the file, also when it is cut short or holds no number at all; reading ends after it.
    // Steps past the 32nd would be discarded and could not change the length, so reading ends
    // there.
    int count = 0;
    while (count < kMaxSteps)
    {
        SkipBlanks(in);
        if (!firstIsLane && in.Peek() == EOF)
            break;

        int lanesRead = 0;
        for (int lane = 0; lane < kNumEditLanes; ++lane)
        {
            int number = 0;
            if (firstIsLane)
            {
                number = first;
                firstIsLane = false;
            }
            else if (!ReadNumber(in, number))
                break;
            record.steps[count].lanes[lane] = LaneByte(number);
            ++lanesRead;
        }
        ++count;
        if (lanesRead < kNumEditLanes)
            break;
    }

    record.length = static_cast<int8_t>(std::clamp(count, 1, kMaxSteps));
    SanitizePatternRecord(record);
    return true;
}

} // namespace

bool WritePatternTextFile(const PatternRecord& record, const char* path) noexcept
{
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return false;

    const int length = GetLength(record);
    bool written =
        std::fprintf(file, "%d %d %d %d\n", kFormatNumber, length, GetShuffle(record), GetPrescale(record)) > 0;
    for (int step = 0; step < length && written; ++step)
    {
        const uint8_t* lanes = record.steps[step].lanes;
        written =
            std::fprintf(file, "%d %d %d %d %d %d %d %d %d %d %d %d %d\n", lanes[0], lanes[1], lanes[2], lanes[3],
                         lanes[4], lanes[5], lanes[6], lanes[7], lanes[8], lanes[9], lanes[10], lanes[11], lanes[12])
            > 0;
    }
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool ParsePatternTextFile(PatternRecord& record, const char* path) noexcept
{
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;

    PatternRecord decoded = record;
    ByteReader in(file);
    const bool ok = DecodePatternText(in, decoded) && !in.Failed();
    std::fclose(file);

    if (ok)
        record = decoded;
    return ok;
}

} // namespace vantrix
