#include "files/SysExImport.h"

#include "engine/PatternOperations.h"
#include "files/ImportFileBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantrix
{
namespace
{

// Message framing.
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kRolandId = 0x41;
constexpr uint8_t kDataMessageType = 0x52; // third byte of a data message
constexpr uint8_t kDataMessageFourth = 0x01;
constexpr uint8_t kShortMessageType = 0x54; // third byte of a short message

constexpr std::size_t kDataPayloadOffset = 5;  // first nibble byte, from the message start
constexpr std::size_t kDataPayloadBytes = 256; // memory bytes per data message
constexpr std::size_t kDataEndOffset = 518;    // the closing F7
constexpr std::size_t kDataMessageBytes = kDataEndOffset + 1;
constexpr std::size_t kShortMessageBytes = 4;
constexpr uint8_t kNibbleMask = 0x0F;
constexpr int kNibbleBits = 4;

// Memory layout.
constexpr int kBanks = 3;
constexpr int kPatternsPerBank = 16;
constexpr int kStepsPerPattern = 16;
constexpr int kBankBytes = 1024;           // stride of the X and Y areas
constexpr int kSecondLaneAreaOffset = 256; // the Y bytes follow a bank's X bytes
constexpr int kAccentAreaOffset = 3072;
constexpr int kAccentBankBytes = 256;
constexpr int kHeaderAreaOffset = 3968;
constexpr int kHeaderPatternStride = 8;
constexpr int kHeaderBankStride = 2;

constexpr uint8_t kLastStepMask = 0x0F;
constexpr int kScaleShift = 4;
constexpr uint8_t kScaleMask = 0x03;
constexpr uint8_t kShuffleMask = 0x0F;

/** Prescale (speed code) of each 909 scale code. */
constexpr int8_t kPrescaleOfScale[4] = { 2, 3, 0, 1 };

/** Step value of a 909 2-bit field when both its bits are set: on, with flam. */
constexpr uint8_t kBothBitsValue = 5;
/** The hi-hat field value that plays the open hat. */
constexpr int kOpenHatField = 3;

/** The byte at `offset`, or -1 past the end (it then matches no expected byte). */
int ByteAt(const uint8_t* data, std::size_t size, std::size_t offset) noexcept
{
    return offset < size ? data[offset] : -1;
}

int HeaderOffset(int bank, int pattern) noexcept
{
    return kHeaderAreaOffset + kHeaderPatternStride * pattern + kHeaderBankStride * bank;
}

int StepXOffset(int bank, int pattern, int step) noexcept
{
    return kBankBytes * bank + kStepsPerPattern * pattern + step;
}

int StepYOffset(int bank, int pattern, int step) noexcept
{
    return kSecondLaneAreaOffset + StepXOffset(bank, pattern, step);
}

int StepZOffset(int bank, int pattern, int step) noexcept
{
    return kAccentAreaOffset + kAccentBankBytes * bank + kStepsPerPattern * pattern + step;
}

/** The highest image offset that bank `bank` reads: its image is complete once the fill count
    passes it. */
int LastOffsetOfBank(int bank) noexcept
{
    const int lastPattern = kPatternsPerBank - 1;
    const int lastStep = kStepsPerPattern - 1;
    return std::max({ StepYOffset(bank, lastPattern, lastStep), StepZOffset(bank, lastPattern, lastStep),
                      HeaderOffset(bank, lastPattern) + 1 });
}

/** Step value of a 2-bit field whose lower bit is `lower` and upper bit `upper`. */
uint8_t FieldValue(int lower, int upper) noexcept
{
    if (lower != 0 && upper != 0)
        return kBothBitsValue;
    return static_cast<uint8_t>(2 * lower + upper);
}

/** Step value of the 2-bit field of `byte` at bits `shift` and `shift` + 1. */
uint8_t FieldAt(uint8_t byte, int shift) noexcept
{
    return FieldValue((byte >> shift) & 1, (byte >> (shift + 1)) & 1);
}

int Bit(uint8_t byte, int bit) noexcept
{
    return (byte >> bit) & 1;
}

void ConvertStep(uint8_t x, uint8_t y, uint8_t z, StepRecord& step) noexcept
{
    uint8_t* lanes = step.lanes;
    lanes[0] = static_cast<uint8_t>(Bit(z, 0));
    lanes[1 + PartBD] = FieldAt(x, 0);
    lanes[1 + PartSD] = FieldAt(x, 2);
    lanes[1 + PartLT] = FieldAt(x, 4);
    lanes[1 + PartMT] = FieldAt(x, 6);
    lanes[1 + PartHT] = FieldAt(y, 0);
    lanes[1 + PartRS] = static_cast<uint8_t>(Bit(y, 2));
    lanes[1 + PartCP] = static_cast<uint8_t>(Bit(y, 3));
    lanes[1 + PartCB] = static_cast<uint8_t>(Bit(y, 6));
    lanes[1 + PartCY] = static_cast<uint8_t>(Bit(y, 7));
    // The hat field reads its bits the other way round: bit 4 is its upper bit.
    const int hat = 2 * Bit(y, 4) + Bit(y, 5);
    lanes[1 + PartOH] = hat == kOpenHatField ? 1 : 0;
    lanes[1 + PartCH] = hat == kOpenHatField ? 0 : static_cast<uint8_t>(hat);
    lanes[kFilterLane] = 0;
}

void ConvertPattern(const SysexImage& image, int bank, int pattern, PatternEdit& edit) noexcept
{
    const uint8_t* bytes = image.bytes;
    const uint8_t header = bytes[HeaderOffset(bank, pattern)];
    const uint8_t shuffle = bytes[HeaderOffset(bank, pattern) + 1];

    edit = PatternEdit {};
    edit.changed = true;
    edit.setsPrescale = true;
    edit.stepCount = kStepsPerPattern;
    edit.values.length = static_cast<int8_t>((header & kLastStepMask) + 1);
    edit.values.prescale = kPrescaleOfScale[(header >> kScaleShift) & kScaleMask];
    edit.values.shuffle = static_cast<int8_t>(shuffle & kShuffleMask);
    for (int step = 0; step < kStepsPerPattern; ++step)
        ConvertStep(bytes[StepXOffset(bank, pattern, step)], bytes[StepYOffset(bank, pattern, step)],
                    bytes[StepZOffset(bank, pattern, step)], edit.values.steps[step]);
    SanitizePatternRecord(edit.values);
}

} // namespace

bool UnpackSysexDump(const uint8_t* data, std::size_t size, SysexImage& image) noexcept
{
    image = SysexImage {};
    if (data == nullptr)
        size = 0;

    // Dumps in circulation may carry a damaged short message right after a data message; a start
    // byte there that no Roland message follows is passed over, so the messages after it still
    // count.
    std::size_t afterDataMessage = size;
    std::size_t s = 0;
    while (s < size && image.fillCount < static_cast<int>(kSysexImageBytes))
    {
        if (data[s] != kSysexStart)
        {
            ++s;
            continue;
        }
        if (ByteAt(data, size, s + 1) != kRolandId)
        {
            if (s != afterDataMessage)
                return false;
            ++s;
            continue;
        }

        const int type = ByteAt(data, size, s + 2);
        const int fourth = ByteAt(data, size, s + 3);
        if (type == kDataMessageType && fourth == kDataMessageFourth)
        {
            if (ByteAt(data, size, s + kDataEndOffset) != kSysexEnd)
                return false; // no closing F7, or the message runs past the end of the dump
            for (std::size_t i = 0; i < kDataPayloadBytes; ++i)
            {
                const uint8_t low = data[s + kDataPayloadOffset + 2 * i];
                const uint8_t high = data[s + kDataPayloadOffset + 2 * i + 1];
                if (image.fillCount < static_cast<int>(kSysexImageBytes))
                    image.bytes[image.fillCount++] = static_cast<uint8_t>((high << kNibbleBits) | (low & kNibbleMask));
            }
            s += kDataMessageBytes;
            afterDataMessage = s;
        }
        else if (type == kShortMessageType && fourth == kSysexEnd)
        {
            s += kShortMessageBytes;
        }
        else
        {
            ++s; // a Roland message this importer does not know: look for the next start
        }
    }
    return true;
}

int ConvertSysexImage(const SysexImage& image, PatternImport& result) noexcept
{
    int converted = 0;
    for (int bank = 0; bank < kBanks; ++bank)
    {
        if (image.fillCount <= LastOffsetOfBank(bank))
            continue;
        for (int pattern = 0; pattern < kPatternsPerBank; ++pattern)
            ConvertPattern(image, bank, pattern,
                           result.patterns[static_cast<std::size_t>(kPatternsPerBank * bank + pattern)]);
        ++converted;
    }
    return converted;
}

bool ImportSysexDump(const uint8_t* data, std::size_t size, PatternImport& result) noexcept
{
    result.Clear();
    SysexImage image;
    if (!UnpackSysexDump(data, size, image) || ConvertSysexImage(image, result) == 0)
    {
        result.Clear();
        return false;
    }
    return true;
}

bool ImportSysexFile(const std::string& path, PatternImport& result)
{
    std::vector<uint8_t> bytes;
    if (!ReadImportFileBytes(path, kMaxSysexFileBytes, bytes))
    {
        result.Clear();
        return false;
    }
    return ImportSysexDump(bytes.data(), bytes.size(), result);
}

} // namespace vantrix
