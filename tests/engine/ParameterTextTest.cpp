/*
 * Tests how parameter values and names turn into display text, through FormatParameterText,
 * ParameterDisplayName and the Synth808 wrappers over them. A table of index, value and
 * stored-value cases is checked first, and then the formatter is driven with extreme inputs into a
 * guarded buffer. One test switches the process C locale to a comma-decimal one and restores it
 * before checking. The last tests ask a heap-allocated engine for names and for text that depends
 * on the stored pattern value, and on the live value once pattern parameters are turned off.
 */
#include "engine/ParameterText.h"
#include "engine/ParameterTable.h"
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace vantrix;

namespace
{

// Fills the buffer with 'X' first, so the returned string shows any position the formatter did not
// write. The stored argument defaults to zero because most indices never read it.
std::string Text(int index, float value, float stored = 0.0f)
{
    char buffer[kParameterTextCapacity];
    std::memset(buffer, 'X', sizeof(buffer));
    FormatParameterText(index, value, stored, buffer, sizeof(buffer));
    return buffer;
}

/** One semitone below the centre of a tuning knob (+-12 semitones over 0..1). */
constexpr float kOneSemitoneDown = 0.5f - 1.0f / 24.0f;

} // namespace

TEST(ParameterText, DisplayTexts)
{
    // Each row becomes one Text call, with stored as the third argument. Indices with no label
    // (-1, 37, 58, 83, 165, 100000) fall back to the bare percentage with one decimal, and switch
    // words flip between 0.5 and 0.6.
    const struct
    {
        int index;
        float value;
        float stored; // what GetParameter returns; only 32 and 47..57 read it
        const char* expected;
    } cases[] = {
        // Tunings
        { 13, 0.5f, 0, "Tune: C-3 (+0.00 sm)" },
        { 13, 1.0f, 0, "Tune: C-4 (+12.00 sm)" },
        { 13, 0.0f, 0, "Tune: C-2 (-12.00 sm)" },
        { 39, kOneSemitoneDown, 0, "Tune: B-3 (-1.00 sm)" },
        { 82, 0.75f, 0, "Tune: F#3 (+6.00 sm)" },
        { 45, 0.001f, 0, "Tune: C#3 (-11.98 sm)" },
        // Decays and envelope times
        { 8, 0.0f, 0, "Decay: 100.0 ms" },
        { 8, 1.0f, 0, "Decay:   3.4 s" },
        { 26, 0.5f, 0, "Decay:   1.8 s" },
        { 31, 0.25f, 0, "Decay: 925.0 ms" },
        { 30, 0.0f, 0, "Attack: 100.0 ms" },
        // Volume with its dB figure
        { 33, 0.0f, 0, "Volume:  0% (-inf dB)" },
        { 33, 0.5f, 0, "Volume: 50% (-0.02dB)" },
        { 33, 1.0f, 0, "Volume: 100% (+6.00dB)" },
        // Cutoff
        { 34, 0.0f, 0, "Cutoff:    38 Hz" },
        { 34, 0.5f, 0, "Cutoff:   830 Hz" },
        { 34, 1.0f, 0, "Cutoff: 20377 Hz" },
        // Percent texts
        { 5, 0.5f, 0, "Level: 50.0%" },
        { 19, 0.123f, 0, "Level: 12.3%" },
        { 27, 0.0f, 0, "Level: 0.0%" },
        { 7, 1.0f, 0, "Tone: 100.0%" },
        { 10, 0.25f, 0, "Tone: 25.0%" },
        { 11, 0.75f, 0, "Snappy: 75.0%" },
        { 28, 0.5f, 0, "Amount: 50.0%" },
        { 35, 0.5f, 0, "Reso: 50.0%" },
        { 36, 0.5f, 0, "Distort: 50.0%" },
        { 37, 0.5f, 0, "50.0%" },
        { 58, 0.999f, 0, "99.9%" },
        { -1, 0.25f, 0, "25.0%" },
        { 83, 0.5f, 0, "50.0%" },
        { 165, 1.0f, 0, "100.0%" },
        { 100000, 0.5f, 0, "50.0%" },
        // Switch words (the blanks belong to the texts)
        { 0, 0.2f, 0, " LoConga " },
        { 0, 0.5f, 0, " LoTom " },
        { 1, 0.0f, 0, " MidConga " },
        { 2, 1.0f, 0, " HiTom " },
        { 3, 0.5f, 0, " Claves " },
        { 3, 0.6f, 0, " RimShot " },
        { 4, 0.6f, 0, "Clap" },
        { 4, 0.5f, 0, " Maracas " },
        { 29, 0.6f, 0, "Enable: On" },
        { 29, 0.5f, 0, "Enable: Off" },
        { 59, 1.0f, 0, "On" },
        { 69, 0.0f, 0, "Off" },
        { 70, 1.0f, 0, "Muted" },
        { 80, 0.5f, 0, "Active" },
        // Stored-value texts ignore the value argument
        { 32, 1.0f, 0.2f, "PCF: BP" },
        { 32, 0.0f, 0.6f, "PCF: LP" },
        { 32, 0.0f, 7.0f, "PCF: LP" },
        { 47, 1.0f, 0.0f, "808" },
        { 48, 0.0f, 1.0f / 16, "909" },
        { 49, 0.0f, 2.0f / 16, "606" },
        { 50, 0.0f, 3.0f / 16, "SPL" },
        { 56, 0.0f, 8.0f / 16, "SPL" }, // 727 is a sample machine too
        { 57, 0.0f, -1.0f, "808" },
    };
    // The streamed index and value identify which row failed, since every row runs in this one
    // loop.
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.index, c.value, c.stored), c.expected) << "index " << c.index << " value " << c.value;
}

// Runs every index from -2 to 169 with NaN, both infinities, values near the float limits and 40,
// passing the same value as both value and stored value.
TEST(ParameterText, AbsurdValuesStayInsideTheBuffer)
{
    const float values[] = { std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             3.0e38f,
                             -3.0e38f,
                             40.0f };
    for (const float v : values)
        for (int index = -2; index < 170; ++index)
        {
            // The guard sits directly after the 24-byte text (both members are char arrays), so a
            // write past the given size lands in it.
            struct
            {
                char text[24];
                char guard[8];
            } out;
            std::memset(out.guard, 0x5C, sizeof(out.guard));
            FormatParameterText(index, v, v, out.text, sizeof(out.text));
            // A length below 24 means the terminator landed inside the text, however long the
            // number would print.
            EXPECT_LT(std::strlen(out.text), sizeof(out.text));
            // ASSERT ends the test at the first overwritten guard byte, rather than flooding
            // output across the remaining indices.
            for (const char g : out.guard)
                ASSERT_EQ(g, 0x5C) << "index " << index << " value " << v;
        }
    // A zero-sized buffer is left alone.
    char untouched = 'Q';
    // With size 0 the formatter must not write even a terminator, which the sentinel 'Q' would
    // reveal.
    FormatParameterText(5, 0.5f, 0.0f, &untouched, 0);
    EXPECT_EQ(untouched, 'Q');
    // Even with a volume near the float limit, the label is still written first.
    EXPECT_EQ(Text(33, 3.0e38f).substr(0, 8), "Volume: ");
}

TEST(ParameterText, EveryLocaleGivesTheSameText)
{
    // Comma-decimal locales that may be installed; the check is meaningful only when one is.
    const char* const locales[] = { "de_DE.UTF-8", "de_DE.utf8",          "fr_FR.UTF-8",
                                    "fr_FR.utf8",  "German_Germany.1252", "de_DE" };
    // The name is copied into a string before any other setlocale call, because setlocale may
    // overwrite the buffer its result points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* active = nullptr;
    // The first name the system accepts is used. If none is accepted, the test is skipped rather
    // than passing without having checked anything.
    for (const char* name : locales)
        if (std::setlocale(LC_ALL, name) != nullptr)
        {
            active = name;
            break;
        }
    if (active == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";

    char probe[16];
    // The probe proves that the accepted locale really prints a comma in snprintf, so the
    // equalities below test locale independence and not a no-op switch.
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    const std::string levelText = Text(5, 0.5f);
    const std::string volumeText = Text(33, 0.5f);
    const std::string tuneText = Text(13, 1.0f);
    // The saved locale is restored before any check runs, so later tests see the original locale
    // whatever the results here.
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_STREQ(probe, "0,5") << "locale " << active << " is not comma-decimal";
    EXPECT_EQ(levelText, "Level: 50.0%");
    EXPECT_EQ(volumeText, "Volume: 50% (-0.02dB)");
    EXPECT_EQ(tuneText, "Tune: C-4 (+12.00 sm)");
}

// Gaps in the numbering (58, 83..94, 130, 144..154) and indices out of range must give an empty
// name. Both the free function and the engine method are held to the same table.
TEST(ParameterNames, DisplayNames)
{
    const struct
    {
        int index;
        const char* expected;
    } cases[] = {
        { 0, "LT/LC switch" },
        { 5, "Accent level" },
        { 19, "HC/MA level" },
        { 33, "Master Volume" },
        { 37, "PCF Drive" },
        { 47, "BD select" },
        { 54, "CB/CR select" },
        { 57, "CH select" },
        { 58, "" },
        { 59, "BD fx" },
        { 80, "CH mute" },
        { 82, "CH tuning" },
        { 83, "" },
        { 94, "" },
        { 95, "RS tuning" },
        { 107, "CH offset" },
        { 111, "HT length" },
        { 112, "HC length" },
        { 129, "CH attack" },
        { 130, "" },
        { 131, "BD pan" },
        { 142, "Master Tune" },
        { 143, "Master Decay" },
        { 144, "" },
        { 154, "" },
        { 155, "BD decay 1" },
        { 165, "CH decay 11" },
        { 166, "" },
        { -1, "" },
        { 1 << 30, "" },
    };
    auto engine = std::make_unique<Synth808>();
    for (const auto& c : cases)
    {
        EXPECT_STREQ(ParameterDisplayName(c.index), c.expected) << "index " << c.index;
        char buffer[32];
        std::memset(buffer, 'X', sizeof(buffer));
        // The 'X' fill shows whether GetParameterName terminated the name it copied into the
        // caller's buffer.
        engine->GetParameterName(c.index, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.expected) << "index " << c.index;
    }

    // A short buffer gets a cut, terminated name.
    char shortBuffer[7];
    // "Master Volume" in 7 bytes keeps six characters plus the terminator, so the result is
    // "Master".
    engine->GetParameterName(33, shortBuffer, sizeof(shortBuffer));
    EXPECT_STREQ(shortBuffer, "Master");
}

TEST(ParameterText, EngineTextReadsTheStoredSelectAndMode)
{
    auto engine = std::make_unique<Synth808>();
    // The stored values are written into pattern 4, the queued pattern, and the texts below come
    // from those values.
    engine->QueuePattern(4);
    // The stored 1/16 maps to "909", matching the 1.0f / 16 row in the table.
    engine->SetStoredPatternParameter(47, 4, 1.0f / 16); // BD on the 909 machine
    engine->SetStoredPatternParameter(32, 4, 0.9f);      // low-pass
    char text[kParameterTextCapacity];

    // The value argument 0.0 is ignored for select and mode indices, so the text comes from the
    // stored value.
    engine->GetParameterText(47, 0.0f, text, sizeof(text));
    EXPECT_STREQ(text, "909");
    engine->GetParameterText(32, 0.0f, text, sizeof(text));
    EXPECT_STREQ(text, "PCF: LP");

    // With pattern parameters off, the live target is what GetParameter reads.
    engine->UsePatternParameters = 0;
    // Pattern 4 still holds 1/16, so "808" shows the stored pattern is no longer consulted. For
    // index 47 the 1.0 value argument is ignored, as in the table.
    engine->GetParameterText(47, 1.0f, text, sizeof(text));
    EXPECT_STREQ(text, "808");
    // An index with no label still formats the value argument as a percentage through the engine.
    engine->GetParameterText(-1, 0.25f, text, sizeof(text));
    EXPECT_STREQ(text, "25.0%");
}
