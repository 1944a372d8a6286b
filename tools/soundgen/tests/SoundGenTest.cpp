/*
 * Tests the sound generator's registry, sample checks, the 808 click and snare bodies, WAV
 * encoding and generated table source. Registry tests run over every recipe from AllSounds() and
 * re-synthesise each one, so they keep covering recipes as they are added. Sound-shape tests
 * measure rendered samples with PeakOf, CountZeroCrossings, AudibleLength and the local
 * crossing-rate helper. WAV and table tests decode the produced bytes or text back into numbers
 * and compare them exactly.
 */
#include "soundgen/SoundCheck.h"
#include "soundgen/SoundRegistry.h"
#include "soundgen/Sounds808.h"
#include "soundgen/Synthesis.h"
#include "soundgen/TableSourceWriter.h"
#include "soundgen/WavWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace vantrix::soundgen
{
namespace
{

// Builds an unsigned value from `count` little-endian bytes starting at `at`, so bytes 0x44 0xAC
// 0x00 0x00 give 44100; the caller keeps `at + count` within the vector and `count` at most 4.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

std::int32_t ReadSample24(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    const std::uint32_t raw = ReadLe(bytes, at, 3);
    // Shifting the 24-bit value to the top and arithmetically back copies bit 23 into the high
    // byte: 0x800001 becomes -8388607.
    return static_cast<std::int32_t>(raw << 8) >> 8; // sign-extend
}

bool IsIdentifier(const std::string& text)
{
    // Casting to unsigned char keeps std::isalpha defined for chars with the high bit set; a
    // leading digit or an empty string is rejected, keywords are not.
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

TEST(SoundRegistry, NamesAndSymbolsAreUniqueAndUsable)
{
    std::set<std::string> names;
    std::set<std::string> symbols;
    for (const SoundRecipe& recipe : AllSounds())
    {
        EXPECT_TRUE(names.insert(recipe.name).second) << recipe.name;
        EXPECT_TRUE(symbols.insert(recipe.symbol).second) << recipe.symbol;
        EXPECT_TRUE(IsIdentifier(recipe.symbol)) << recipe.symbol;
        EXPECT_GT(recipe.sampleRateHz, 0);
        // FindSound must hand back the registry entry itself, not an equal copy.
        EXPECT_EQ(FindSound(recipe.name), &recipe);
    }
    EXPECT_EQ(FindSound("no_such_sound"), nullptr);
}

TEST(SoundRegistry, EverySoundIsDeterministicAndWithinFullScale)
{
    for (const SoundRecipe& recipe : AllSounds())
    {
        const std::vector<float> first = recipe.synthesise();
        const std::vector<float> second = recipe.synthesise();
        // Exact float comparison, so synthesis must give identical output bit for bit on every
        // call.
        EXPECT_EQ(first, second) << recipe.name;
        EXPECT_EQ(CheckSound(recipe, first), "") << recipe.name;
    }
}

TEST(SoundCheck, RejectsEmptyNonFiniteAndClippedSounds)
{
    // Any recipe serves as context here; the registry must not be empty.
    const SoundRecipe& recipe = AllSounds().front();
    EXPECT_NE(CheckSound(recipe, {}), "");
    EXPECT_NE(CheckSound(recipe, { 0.0f, std::numeric_limits<float>::quiet_NaN() }), "");
    EXPECT_NE(CheckSound(recipe, { 0.5f, 1.01f }), "");
    // Exactly ±1.0 passes, so the full-scale bound is inclusive, while 1.01 fails.
    EXPECT_EQ(CheckSound(recipe, { -1.0f, 1.0f }), "");
}

TEST(Sounds808, ClickIsASixMillisecondBurstWithSixZeroCrossings)
{
    const std::vector<float> click = BassDrum808Click();
    // 263 samples is about 5.96 ms at 44.1 kHz.
    ASSERT_EQ(click.size(), 263u);
    EXPECT_NEAR(PeakOf(click), 0.70, 1e-6);
    EXPECT_EQ(CountZeroCrossings(click), 6);
    EXPECT_EQ(click.front(), 0.0f); // soft onset from silence
    EXPECT_EQ(click.back(), 0.0f);  // and back to silence, so the voice's end of table is seamless
    // The largest excursion is the first, positive lobe.
    std::size_t peakIndex = 0;
    // Strict comparison keeps the earliest index when magnitudes tie.
    for (std::size_t i = 0; i < click.size(); ++i)
        if (std::fabs(click[i]) > std::fabs(click[peakIndex]))
            peakIndex = i;
    EXPECT_GT(click[peakIndex], 0.0f);
    EXPECT_LT(peakIndex, 30u);
}

/** Rising zero crossings per second over the first `seconds` of a 44.1 kHz sound. */
double CrossingRate(const std::vector<float>& samples, double seconds)
{
    // 0.02 s gives 882 samples; a shorter sound is still divided by the full `seconds`, lowering
    // the rate.
    const auto count = static_cast<std::size_t>(seconds * 44100.0);
    int rising = 0;
    for (std::size_t i = 1; i < count && i < samples.size(); ++i)
        if (samples[i - 1] <= 0.0f && samples[i] > 0.0f)
            ++rising;
    return rising / seconds;
}

TEST(Sounds808, SnareBodiesHaveTheirPeaksDecayEarlyAndBIsHigher)
{
    const std::vector<float> a = Snare808BodyA();
    const std::vector<float> b = Snare808BodyB();
    ASSERT_EQ(a.size(), 7781u);
    ASSERT_EQ(b.size(), 7781u);
    EXPECT_NEAR(PeakOf(a), 0.50, 1e-6);
    EXPECT_NEAR(PeakOf(b), 0.64, 1e-6);
    // Below -60 dB of the peak within the first quarter.
    EXPECT_LT(AudibleLength(a, 0.001), 7781 / 4);
    EXPECT_LT(AudibleLength(b, 0.001), 7781 / 4);
    EXPECT_GT(AudibleLength(a, 0.001), 7781 / 10); // but a body, not a click
    // Over the first 20 ms, body B needs at least 15% more rising crossings than A.
    EXPECT_GT(CrossingRate(b, 0.02), 1.15 * CrossingRate(a, 0.02));
}

TEST(WavWriter, SixteenBitHeaderAndRoundedClampedSamples)
{
    const std::vector<float> samples { 0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f };
    const std::vector<std::uint8_t> wav = EncodeWav(samples, 44100, 16);
    // 44-byte header plus 7 samples of 2 bytes.
    ASSERT_EQ(wav.size(), 44u + 14u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size counts every byte after the first eight.
    EXPECT_EQ(ReadLe(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(ReadLe(wav, 20, 2), 1u);     // PCM
    EXPECT_EQ(ReadLe(wav, 22, 2), 1u);     // mono
    EXPECT_EQ(ReadLe(wav, 24, 4), 44100u); // rate
    EXPECT_EQ(ReadLe(wav, 28, 4), 88200u); // byte rate
    EXPECT_EQ(ReadLe(wav, 32, 2), 2u);     // block align
    EXPECT_EQ(ReadLe(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(ReadLe(wav, 40, 4), 14u);
    // 0.5 scales by 32767 to 16383.5 and rounds to 16384; 2.0 and -3.0 clamp to ±32767, never
    // -32768.
    const int expected[] = { 0, 16384, -16384, 32767, -32767, 32767, -32767 };
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(ReadLe(wav, 44 + 2 * i, 2)), expected[i]) << i;
}

TEST(WavWriter, TwentyFourBitSamplesAndOddDataPadding)
{
    const std::vector<float> samples { 0.25f, -1.0f, 0.0f };
    const std::vector<std::uint8_t> wav = EncodeWav(samples, 48000, 24);
    ASSERT_EQ(wav.size(), 44u + 9u + 1u); // 9 data bytes padded to 10
    EXPECT_EQ(ReadLe(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(ReadLe(wav, 32, 2), 3u);
    EXPECT_EQ(ReadLe(wav, 34, 2), 24u);
    // The data size stays 9 while the RIFF size above includes the pad byte.
    EXPECT_EQ(ReadLe(wav, 40, 4), 9u);
    // 0.25 × 8388607 = 2097151.75 rounds to 2097152.
    EXPECT_EQ(ReadSample24(wav, 44), 2097152);
    EXPECT_EQ(ReadSample24(wav, 47), -8388607);
    EXPECT_EQ(ReadSample24(wav, 50), 0);
    EXPECT_EQ(wav.back(), 0u);
}

TEST(WavWriter, RefusesUnsupportedFormats)
{
    EXPECT_TRUE(EncodeWav({ 0.0f }, 44100, 8).empty());
    EXPECT_TRUE(EncodeWav({ 0.0f }, 44100, 32).empty());
    // An empty result is the only failure signal, also for a zero rate.
    EXPECT_TRUE(EncodeWav({ 0.0f }, 0, 16).empty());
}

TEST(TableSourceWriter, SourceHoldsExactlyTheGeneratedFloats)
{
    // The registry must contain this name; the pointer is dereferenced unchecked.
    const SoundRecipe& recipe = *FindSound("bd808_click");
    const std::vector<RenderedSound> sounds { { &recipe, recipe.synthesise() } };
    const std::string header = TableHeaderText(sounds);
    const std::string source = TableSourceText(sounds, "SoundTables.h");

    EXPECT_NE(header.find("inline constexpr int kBassDrum808ClickLength = 263;"), std::string::npos);
    EXPECT_NE(header.find("extern const float kBassDrum808Click[kBassDrum808ClickLength];"), std::string::npos);
    EXPECT_NE(source.find("#include \"SoundTables.h\""), std::string::npos);

    // Parse every literal back and compare bit for bit.
    const std::size_t open = source.find('{', source.find("kBassDrum808Click["));
    const std::size_t close = source.find("};", open);
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    std::vector<float> parsed;
    const char* cursor = source.c_str() + open + 1;
    const char* end = source.c_str() + close;
    while (cursor < end)
    {
        char* next = nullptr;
        const float value = std::strtof(cursor, &next);
        // Commas, spaces and an `f` suffix are not numbers, so the cursor steps one character past
        // them.
        if (next == cursor)
        {
            ++cursor;
            continue;
        }
        parsed.push_back(value);
        cursor = next;
    }
    // Exact equality requires each literal to be printed with enough digits to round-trip.
    EXPECT_EQ(parsed, sounds[0].samples);
}

} // namespace
} // namespace vantrix::soundgen
