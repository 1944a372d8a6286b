/*
 * Tests the automation table's free functions: setting, reading, clearing, copying and pasting
 * entries, collecting one step's values, and sanitising a table that came from outside. An entry
 * whose parameter is -1 is free, `count` bounds the prefix of `entries` the functions look at, and
 * a freed slot inside that prefix is filled again before `count` grows. Each case builds its own
 * table and clipboard with `NewTable`, so no case sees another's entries. Lookups that find
 * nothing return -1.0, which the tests use as the miss value throughout.
 */
#include "engine/AutomationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace vantrix;

namespace
{

/** A table as the engine builds it: count 0, every entry free, other fields garbage-free. */
std::unique_ptr<AutomationTable> NewTable()
{
    auto table = std::make_unique<AutomationTable>();
    table->count = 0;
    // Every slot is reset, not just those below `count`, because sanitising and pattern copies
    // also look past `count`.
    for (auto& entry : table->entries)
        entry = AutomationEntry { -1, 0, 0, 0.0f };
    return table;
}

// Only the first `count` slots are walked; a negative `pattern` counts live entries of any
// pattern.
int LiveEntries(const AutomationTable& table, int pattern = -1)
{
    int live = 0;
    for (int i = 0; i < table.count; ++i)
        if (table.entries[i].parameter != -1 && (pattern < 0 || table.entries[i].pattern == pattern))
            ++live;
    return live;
}

/** Fills the table with 1024 distinct entries: parameters 0..127 on steps 0..7 of pattern 1. */
void Fill(AutomationTable& table)
{
    // With a capacity of 1024, i % 128 gives the parameter and i / 128 the step, so every key is
    // distinct; for example i = 130 writes parameter 2 on step 1, and the last write, i = 1023, is
    // parameter 127 on step 7.
    for (int i = 0; i < kAutomationCapacity; ++i)
        SetAutomation(table, i % 128, 1, i / 128, 0.5f);
}

} // namespace

TEST(AutomationTable, Cases)
{
    struct Case
    {
        const char* name;
        std::function<void(AutomationTable& table, AutomationTable& clipboard)> run;
    };

    // Each case receives a fresh table and a fresh clipboard; only the copy and paste cases use
    // the clipboard.
    const Case cases[] = {
        { "setting the same key twice leaves one entry with the second value",
          [](AutomationTable& t, AutomationTable&) {
              SetAutomation(t, 34, 2, 5, 0.25f);
              SetAutomation(t, 34, 2, 5, 0.75f);
              EXPECT_EQ(t.count, 1);
              EXPECT_FLOAT_EQ(GetAutomation(t, 34, 2, 5), 0.75f);
          } },
        { "a miss gives -1.0",
          [](AutomationTable& t, AutomationTable&) {
              SetAutomation(t, 34, 2, 5, 0.25f);
              EXPECT_EQ(GetAutomation(t, 35, 2, 5), -1.0f);
              EXPECT_EQ(GetAutomation(t, 34, 3, 5), -1.0f);
              EXPECT_EQ(GetAutomation(t, 34, 2, 6), -1.0f);
              EXPECT_EQ(GetAutomation(t, -1, 0, 0), -1.0f); // free entries are not automation
          } },
        { "a negative value is stored and reads back negative (playback skips it)",
          [](AutomationTable& t, AutomationTable&) {
              SetAutomation(t, 7, 0, 0, -0.5f);
              EXPECT_EQ(GetAutomation(t, 7, 0, 0), -0.5f);
          } },
        { "entry 1025 is dropped while updates still work",
          [](AutomationTable& t, AutomationTable&) {
              Fill(t);
              ASSERT_EQ(t.count, kAutomationCapacity);
              // Parameter 150 is a new key and no slot is free, so it is dropped and `count` stays
              // at capacity.
              SetAutomation(t, 150, 1, 0, 0.9f);
              EXPECT_EQ(t.count, kAutomationCapacity);
              EXPECT_EQ(GetAutomation(t, 150, 1, 0), -1.0f);
              SetAutomation(t, 127, 1, 7, 0.1f); // the last entry written
              EXPECT_FLOAT_EQ(GetAutomation(t, 127, 1, 7), 0.1f);
              EXPECT_EQ(LiveEntries(t), kAutomationCapacity);
          } },
        { "freed entries are reused without raising count",
          [](AutomationTable& t, AutomationTable&) {
              SetAutomation(t, 1, 0, 0, 0.1f);
              SetAutomation(t, 2, 4, 0, 0.2f);
              SetAutomation(t, 3, 0, 1, 0.3f);
              SetAutomation(t, 4, 4, 1, 0.4f);
              // This frees slots 1 and 3, the two pattern 4 entries, while `count` stays 4; the
              // next two writes then fill slot 1 and then slot 3, and only the third write
              // appends.
              ClearPatternAutomation(t, 4);
              EXPECT_EQ(t.count, 4);
              EXPECT_EQ(GetAutomation(t, 2, 4, 0), -1.0f);
              SetAutomation(t, 9, 6, 3, 0.9f);
              SetAutomation(t, 10, 6, 3, 1.0f);
              EXPECT_EQ(t.count, 4);
              EXPECT_EQ(t.entries[1].parameter, 9);
              EXPECT_EQ(t.entries[3].parameter, 10);
              SetAutomation(t, 11, 6, 3, 0.5f);
              EXPECT_EQ(t.count, 5);
          } },
        { "a full table with a freed entry accepts one more",
          [](AutomationTable& t, AutomationTable&) {
              Fill(t);
              // Parameter 5 of pattern 1 sits at slots 5, 133, …, 901, one for each step.
              ClearParameterAutomation(t, 5, 1); // frees 8 entries (steps 0..7)
              EXPECT_EQ(LiveEntries(t), kAutomationCapacity - 8);
              SetAutomation(t, 150, 1, 0, 0.9f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 150, 1, 0), 0.9f);
              EXPECT_EQ(t.count, kAutomationCapacity);
          } },
        { "clearing one parameter leaves others and other patterns",
          [](AutomationTable& t, AutomationTable&) {
              SetAutomation(t, 5, 1, 0, 0.1f);
              SetAutomation(t, 5, 2, 0, 0.2f);
              SetAutomation(t, 6, 1, 0, 0.3f);
              ClearParameterAutomation(t, 5, 1);
              EXPECT_EQ(GetAutomation(t, 5, 1, 0), -1.0f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 5, 2, 0), 0.2f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 6, 1, 0), 0.3f);
              ClearParameterAutomation(t, -1, 1); // nothing touched yet: no effect
              EXPECT_EQ(LiveEntries(t), 2);
          } },
        { "the whole-table clear empties it",
          [](AutomationTable& t, AutomationTable&) {
              Fill(t);
              ClearAutomationTable(t);
              EXPECT_EQ(t.count, 0);
              for (const auto& entry : t.entries)
                  EXPECT_EQ(entry.parameter, -1);
              SetAutomation(t, 1, 1, 1, 0.5f);
              EXPECT_EQ(t.count, 1);
          } },
        { "out-of-range arguments and non-finite values are ignored",
          [](AutomationTable& t, AutomationTable&) {
              // The rejected values and the accepted 165/127/31 mark the bounds: parameter 0..165,
              // pattern 0..127, step 0..31.
              SetAutomation(t, -1, 0, 0, 0.5f);
              SetAutomation(t, 166, 0, 0, 0.5f);
              SetAutomation(t, 0, -1, 0, 0.5f);
              SetAutomation(t, 0, 128, 0, 0.5f);
              SetAutomation(t, 0, 0, -1, 0.5f);
              SetAutomation(t, 0, 0, 32, 0.5f);
              SetAutomation(t, 0, 0, 0, std::numeric_limits<float>::quiet_NaN());
              SetAutomation(t, 0, 0, 0, std::numeric_limits<float>::infinity());
              EXPECT_EQ(t.count, 0);
              SetAutomation(t, 165, 127, 31, 0.5f); // the last valid key
              EXPECT_EQ(t.count, 1);
          } },
        { "copy pattern 3, paste into 5: 5 gets 3's entries, 3 unchanged",
          [](AutomationTable& t, AutomationTable& clipboard) {
              SetAutomation(t, 10, 3, 0, 0.1f);
              SetAutomation(t, 11, 5, 2, 0.9f); // pattern 5's old entry, replaced
              SetAutomation(t, 12, 3, 7, 0.2f);
              SetAutomation(t, 13, 4, 1, 0.3f);
              // Only pattern 3's two entries go to the clipboard; pattern 4's and pattern 5's stay
              // behind.
              CopyPatternAutomation(t, clipboard, 3);
              EXPECT_EQ(clipboard.count, 2);
              // Pasting first frees pattern 5's entry at slot 1; the first copied entry refills
              // slot 1 and the second is appended at slot 4, giving a count of 5.
              PastePatternAutomation(t, clipboard, 5);

              EXPECT_EQ(GetAutomation(t, 11, 5, 2), -1.0f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 10, 5, 0), 0.1f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 12, 5, 7), 0.2f);
              EXPECT_EQ(LiveEntries(t, 5), 2);
              EXPECT_FLOAT_EQ(GetAutomation(t, 10, 3, 0), 0.1f);
              EXPECT_FLOAT_EQ(GetAutomation(t, 12, 3, 7), 0.2f);
              EXPECT_EQ(LiveEntries(t, 3), 2);
              EXPECT_FLOAT_EQ(GetAutomation(t, 13, 4, 1), 0.3f);
              // The freed entry of pattern 5 was reused: the table grew by one only.
              EXPECT_EQ(t.count, 5);
          } },
        { "paste into a full table drops what does not fit",
          [](AutomationTable& t, AutomationTable& clipboard) {
              SetAutomation(clipboard, 0, 0, 0, 0.0f); // clipboard holds 3 entries
              SetAutomation(clipboard, 1, 0, 0, 0.0f);
              SetAutomation(clipboard, 2, 0, 0, 0.0f);
              Fill(t);
              // This frees slots 0, 128, …, 896, one per step.
              ClearParameterAutomation(t, 0, 1); // 8 free entries
              // Taking one freed slot with a pattern 9 entry leaves 7 free, so the first paste of
              // 3 leaves 4.
              t.entries[0] = AutomationEntry { 20, 9, 9, 0.5f };
              PastePatternAutomation(t, clipboard, 2);
              EXPECT_EQ(LiveEntries(t, 2), 3);
              for (int p = 3; p < 12; ++p)
                  SetAutomation(clipboard, p, 0, 0, 0.0f);
              // 12 entries; pattern 2's 3 are freed again, 4 were still free: 7 fit.
              PastePatternAutomation(t, clipboard, 2);
              EXPECT_EQ(LiveEntries(t, 2), 7);
              EXPECT_EQ(t.count, kAutomationCapacity);
          } },
        { "copy of a pattern without entries empties the clipboard; paste then clears",
          [](AutomationTable& t, AutomationTable& clipboard) {
              SetAutomation(t, 10, 5, 0, 0.1f);
              // Pattern 8 has no entries, so the clipboard ends empty and the paste only removes
              // pattern 5's entry.
              CopyPatternAutomation(t, clipboard, 8);
              EXPECT_EQ(clipboard.count, 0);
              PastePatternAutomation(t, clipboard, 5);
              EXPECT_EQ(LiveEntries(t, 5), 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new pair for every case keeps one case's entries out of the next.
        auto table = NewTable();
        auto clipboard = NewTable();
        c.run(*table, *clipboard);
    }
}

TEST(AutomationTable, StepCollectionEqualsOneLookupPerParameter)
{
    // A table the way a long session leaves it: holes, duplicates from a restored state (the
    // first entry must win, as the forward search finds it), negative values, other patterns.
    auto table = NewTable();
    // A fixed seed makes the table the same on every run; the shift drops the low bits before the
    // modulo.
    uint32_t seed = 1;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % range);
    };
    for (int i = 0; i < kAutomationCapacity; ++i)
    {
        // About one slot in eight is free, and the others get any parameter, pattern 0..2 and step
        // 0..3, so the loops below reach every key. Values run from -0.5 to 1.49, so some are
        // negative.
        table->entries[i] = AutomationEntry { next(8) == 0 ? -1 : next(kNumParameters), next(3), next(4),
                                              static_cast<float>(next(200)) / 100.0f - 0.5f };
    }
    // Slots 900..1023 still hold entries; a function that read them would disagree with the
    // lookup.
    table->count = 900; // entries from 900 on must not be seen

    float collected[kParameterSlots];
    for (int pattern = 0; pattern < 3; ++pattern)
        for (int step = 0; step < 4; ++step)
        {
            // Every slot of `collected`, misses included, must equal the per-parameter lookup,
            // which also fixes -1.0 as the miss value here.
            CollectStepAutomation(*table, pattern, step, collected);
            for (int parameter = 0; parameter < kParameterSlots; ++parameter)
                ASSERT_EQ(collected[parameter], GetAutomation(*table, parameter, pattern, step))
                    << "pattern " << pattern << " step " << step << " parameter " << parameter;
        }

    // Duplicates really occurred, so "first wins" was exercised.
    int duplicates = 0;
    // Only pairs with different values count, since only they show which duplicate wins; the inner
    // loop stops once one is found.
    for (int i = 0; i < 900; ++i)
        for (int j = i + 1; j < 900 && duplicates == 0; ++j)
            if (table->entries[i].parameter >= 0 && table->entries[i].parameter == table->entries[j].parameter
                && table->entries[i].pattern == table->entries[j].pattern
                && table->entries[i].step == table->entries[j].step
                && table->entries[i].value != table->entries[j].value)
                ++duplicates;
    EXPECT_GT(duplicates, 0);
}

TEST(AutomationTable, SanitiseBoundsATableFromOutside)
{
    const struct
    {
        int32_t count;
        int32_t expected;
    } counts[] = { { -5, 0 },      { 0, 0 },       { 700, 700 },
                   { 1024, 1024 }, { 5000, 1024 }, { std::numeric_limits<int32_t>::min(), 0 } };
    // Counts below 0 become 0 and counts above capacity become capacity; the int32 minimum checks
    // the lowest input.
    for (const auto& c : counts)
    {
        auto table = NewTable();
        table->count = c.count;
        SanitizeAutomationTable(*table);
        EXPECT_EQ(table->count, c.expected) << c.count;
    }

    auto table = NewTable();
    const AutomationEntry entries[] = {
        { 33, 0, 0, 0.5f },                                   // valid: kept
        { 200, 0, 0, 0.5f },                                  // parameter out of range
        { 10, 128, 0, 0.5f },                                 // pattern out of range
        { 10, 0, 32, 0.5f },                                  // step out of range
        { 10, 0, -1, 0.5f },                                  // step negative
        { 10, 0, 1, std::numeric_limits<float>::infinity() }, // would play as +inf
        { 11, 0, 1, -0.25f },                                 // negative: kept, never played
        { -1, 999, 999, 0.5f },                               // already free
        { -7, 0, 0, 0.5f },                                   // parameter negative
    };
    int i = 0;
    for (const auto& entry : entries)
        table->entries[i++] = entry;
    // Slot 50 lies past the count of 9, so sanitising must also free entries outside the counted
    // prefix.
    table->entries[50] = AutomationEntry { 12, 0, 0, 0.5f }; // beyond count: freed
    table->count = i;
    // Only entry 0 (parameter 33) and entry 6 (parameter 11, value -0.25) pass every range and
    // finiteness check.
    SanitizeAutomationTable(*table);

    const bool keptExpected[] = { true, false, false, false, false, false, true, false, false };
    for (int k = 0; k < i; ++k)
        EXPECT_EQ(table->entries[k].parameter != -1, keptExpected[k]) << "entry " << k;
    EXPECT_EQ(table->entries[50].parameter, -1);
    EXPECT_FLOAT_EQ(GetAutomation(*table, 33, 0, 0), 0.5f);

    // A pattern copy walks all 1024 entries; after sanitising it sees no stale entry.
    auto clipboard = NewTable();
    CopyPatternAutomation(*table, *clipboard, 0);
    int liveCopied = 0;
    for (int k = 0; k < clipboard->count; ++k)
        liveCopied += clipboard->entries[k].parameter != -1;
    // Both survivors are in pattern 0, so the copy holds exactly those two; the freed slot 50 adds
    // nothing.
    EXPECT_EQ(liveCopied, 2);
}

TEST(AutomationTable, OperationsStayInsideATableWithACorruptCount)
{
    // Never sanitised: the operations themselves read count clamped.
    for (const int32_t count : { -3, 4000 })
    {
        auto table = NewTable();
        // With no sanitising step, each call below must clamp -3 or 4000 itself before touching
        // `entries`.
        table->count = count;
        SetAutomation(*table, 1, 1, 1, 0.5f);
        EXPECT_FLOAT_EQ(GetAutomation(*table, 1, 1, 1), 0.5f) << count;
        EXPECT_EQ(GetAutomation(*table, 2, 2, 2), -1.0f) << count;
        float values[kParameterSlots];
        CollectStepAutomation(*table, 1, 1, values);
        EXPECT_FLOAT_EQ(values[1], 0.5f) << count;
        ClearPatternAutomation(*table, 1);
        EXPECT_EQ(GetAutomation(*table, 1, 1, 1), -1.0f) << count;
        auto clipboard = NewTable();
        clipboard->count = count;
        // The clipboard also carries the corrupt count but holds only free slots, so the paste
        // adds nothing to pattern 3.
        PastePatternAutomation(*table, *clipboard, 3);
        // Pattern 3 has no entries, so the copy must leave the clipboard count at 0 whatever count
        // it started with.
        CopyPatternAutomation(*table, *clipboard, 3);
        EXPECT_EQ(clipboard->count, 0) << count;
    }
}
