/*
 * Tests how a PatternImport is built and applied to a marked test engine. ApplyPatternEdit copies
 * one edit into one pattern record, and ApplyPatternImport writes all of an import's edits,
 * machine types and current pattern into the engine. The marked engine starts with known values
 * (MarkedLane, kMarkedSelectValue), so each test can tell which fields were written and which kept
 * their mark. SampleEdit and FullImport build the edits and imports the tests apply. An import is
 * empty when new or after Clear, and applying an empty one leaves the engine equal to a snapshot
 * taken before.
 */
#include "files/PatternImport.h"

#include "tests/files/ImportTestEngine.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

using namespace vantrix;
using vantrix::test::CanCountAllocations;
using vantrix::test::ScopedAllocationCount;
using vantrix::testing::EditLanes;
using vantrix::testing::ImportState;
using vantrix::testing::kMarkedSelectValue;
using vantrix::testing::MakeMarkedEngine;
using vantrix::testing::MarkedLane;

namespace
{

/** An edit of pattern 5 with lanes that differ from every mark. */
PatternEdit SampleEdit(int stepCount, bool setsPrescale)
{
    // Later steps get values too, but only the first stepCount steps may reach the record; step 0
    // lane 1 and the last copied step's lane 12 mark both ends of the copied range.
    PatternEdit edit;
    edit.changed = true;
    edit.setsPrescale = setsPrescale;
    edit.stepCount = stepCount;
    edit.values.length = 12;
    edit.values.shuffle = 33;
    edit.values.prescale = 1;
    edit.values.shuffleEnabled = 0; // never written
    edit.values.flam = 0;           // never written
    for (auto& step : edit.values.steps)
        for (auto& lane : step.lanes)
            lane = 0;
    edit.values.steps[0].lanes[1] = 2;
    // With stepCount 0 the index falls back to 0, which keeps the write inside the steps array; no
    // step is copied in that case anyway.
    edit.values.steps[stepCount > 0 ? stepCount - 1 : 0].lanes[12] = 1;
    return edit;
}

/** An import that sets everything an import can set. */
std::unique_ptr<PatternImport> FullImport()
{
    auto import = std::make_unique<PatternImport>();
    import->patterns[5] = SampleEdit(4, true);
    import->SetPatternMachineType(5, Machine909);
    import->currentPattern = 5;
    return import;
}

} // namespace

// The cases copy no steps, some steps and a full 32; length and shuffle are written in every case,
// even when no step is copied.
TEST(PatternImport, EditWritesOnlyItsFields)
{
    const struct
    {
        int stepCount;
        bool setsPrescale;
    } cases[] = { { 0, false }, { 5, true }, { 32, false } };
    for (const auto& c : cases)
    {
        auto engine = MakeMarkedEngine();
        const PatternRecord old = engine->PatternStore[5];
        const PatternEdit edit = SampleEdit(c.stepCount, c.setsPrescale);
        ApplyPatternEdit(edit, engine->PatternStore[5]);

        const PatternRecord& record = engine->PatternStore[5];
        EXPECT_EQ(record.length, 12);
        EXPECT_EQ(record.shuffle, 33);
        // Prescale is written only when setsPrescale is set; otherwise the old value stays.
        EXPECT_EQ(record.prescale, c.setsPrescale ? 1 : old.prescale);
        EXPECT_EQ(record.shuffleEnabled, old.shuffleEnabled);
        EXPECT_EQ(record.flam, old.flam);
        EXPECT_EQ(record.spare, old.spare);
        for (int step = 0; step < kMaxSteps; ++step)
        {
            // Steps below stepCount must match the edit; steps from stepCount on must still match
            // the old record.
            const auto& expected = step < c.stepCount ? edit.values.steps[step] : old.steps[step];
            EXPECT_EQ(EditLanes(record.steps[step]), EditLanes(expected)) << c.stepCount << " step " << step;
            // Lane 13 lies outside the compared edit lanes and keeps its mark, even in copied
            // steps.
            EXPECT_EQ(record.steps[step].lanes[13], MarkedLane(5, step, 13));
        }
    }
}

TEST(PatternImport, AppliedRecordsAreInRange)
{
    auto engine = MakeMarkedEngine();
    PatternEdit edit;
    edit.changed = true;
    edit.setsPrescale = true;
    edit.stepCount = 1;
    // Each value is out of range, and the checks below show where each one lands: length 0 becomes
    // 1, shuffle -5 becomes 0 and prescale 9 becomes 3.
    edit.values.length = 0;
    edit.values.shuffle = -5;
    edit.values.prescale = 9;
    edit.values.steps[0].lanes[3] = 0xFB;
    ApplyPatternEdit(edit, engine->PatternStore[7]);

    const PatternRecord& record = engine->PatternStore[7];
    EXPECT_EQ(record.length, 1);
    EXPECT_EQ(record.shuffle, 0);
    EXPECT_EQ(record.prescale, 3);
    EXPECT_EQ(record.steps[0].lanes[3], 3); // value 3 and the flam bit survive; bit 7 does not
}

TEST(PatternImport, StoredParametersFollowThePatternParametersOption)
{
    // With the option on, the 909 select value 0.0625 is stored in pattern 5's parameter set; with
    // it off, that set keeps its mark. The live parameters take the new value either way.
    for (const int usePatternParameters : { 1, 0 })
    {
        auto engine = MakeMarkedEngine();
        engine->UsePatternParameters = usePatternParameters;
        ApplyPatternImport(*FullImport(), *engine);

        const float stored = usePatternParameters ? 0.0625f : kMarkedSelectValue;
        for (int part = 0; part < kNumParts; ++part)
        {
            EXPECT_EQ(engine->PatternParameters[5][47 + part], stored) << usePatternParameters;
            EXPECT_EQ(engine->Parameters[47 + part].target, 0.0625f) << usePatternParameters;
        }
        // Pattern 6 was not in the import, so its set is untouched.
        EXPECT_EQ(engine->PatternParameters[6][47], kMarkedSelectValue);
        EXPECT_EQ(engine->CurrentPattern, 5);
        EXPECT_EQ(engine->QueuedPattern, 5);
        EXPECT_EQ(engine->PatternStore[5].length, 12);
        EXPECT_EQ(engine->Automation.count, 0);
    }
}

TEST(PatternImport, EmptyImportChangesNothing)
{
    auto engine = MakeMarkedEngine();
    // The snapshot is taken before applying, so any write shows as a difference.
    const auto before = std::make_unique<ImportState>(*engine);
    const auto import = std::make_unique<PatternImport>();
    EXPECT_TRUE(import->IsEmpty());
    ApplyPatternImport(*import, *engine);
    EXPECT_TRUE(ImportState(*engine) == *before);

    // Clearing a used import makes it empty again.
    auto used = FullImport();
    EXPECT_FALSE(used->IsEmpty());
    used->Clear();
    EXPECT_TRUE(used->IsEmpty());
}

TEST(PatternImport, ParameterWritesAreBounded)
{
    auto import = std::make_unique<PatternImport>();
    // Pattern numbers below 0 or from 128, and parameter numbers below 0 or from 166, are refused.
    EXPECT_FALSE(import->AddParameterWrite(-1, 47, 0.0f));
    EXPECT_FALSE(import->AddParameterWrite(128, 47, 0.0f));
    EXPECT_FALSE(import->AddParameterWrite(0, 166, 0.0f));
    EXPECT_FALSE(import->AddParameterWrite(0, -1, 0.0f));
    for (int i = 0; i < kMaxStoredParameterWrites; ++i)
        ASSERT_TRUE(import->AddParameterWrite(i % kNumPatterns, 47, 0.0f));
    // Once kMaxStoredParameterWrites writes are held, one more is refused and the count stays at
    // the limit.
    EXPECT_FALSE(import->AddParameterWrite(0, 47, 0.0f));
    EXPECT_EQ(import->parameterWriteCount, kMaxStoredParameterWrites);
}

TEST(PatternImport, ApplyingDoesNotAllocate)
{
    auto engine = MakeMarkedEngine();
    // The import is built before counting starts, so only the allocations made by
    // ApplyPatternImport are counted.
    const auto import = FullImport();
    if (!CanCountAllocations())
        GTEST_SKIP() << "allocations cannot be counted under ThreadSanitizer";
    int allocations = 0;
    {
        const ScopedAllocationCount count;
        ApplyPatternImport(*import, *engine);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(engine->CurrentPattern, 5); // it did run
}
