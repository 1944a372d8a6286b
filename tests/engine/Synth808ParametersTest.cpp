/*
 * Tests the parameter setters and getters: live targets, per-pattern stored copies, automation
 * recording, rejection of out-of-range input, and the host bulk set. NewEngine gives every test
 * the same start: pattern 3 selected, step 6, and every stored value of pattern 3 at 0.5. Snapshot
 * copies the raw bytes of every area a setter may write. The tests compare those bytes to prove
 * that an ignored call wrote nothing, or that two ways of setting produce identical engines.
 */
#include "engine/AutomationTable.h"
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace vantrix;

namespace
{

/** An engine in the state the editor usually finds it: pattern 3, step 6, every stored value of
    pattern 3 at 0.5. */
std::unique_ptr<Synth808> NewEngine()
{
    auto engine = std::make_unique<Synth808>();
    // QueuePattern selects at once, so pattern 3 is already current. Automation recorded later
    // lands at pattern 3, step 6.
    engine->QueuePattern(3);
    engine->CurrentStep = 6;
    for (int index = 0; index < kNumParameters; ++index)
        engine->SetStoredPatternParameter(index, 3, 0.5f);
    return engine;
}

/** The bytes of everything the parameter setters may write. */
std::vector<unsigned char> Snapshot(const Synth808& engine)
{
    // Byte comparison treats a NaN the same as an identical NaN, where a float == would call them
    // unequal. The host test relies on this because it sends a NaN.
    std::vector<unsigned char> bytes;
    const auto add = [&bytes](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    add(engine.Parameters, sizeof(engine.Parameters));
    add(engine.PatternParameters, sizeof(engine.PatternParameters));
    add(&engine.Automation, sizeof(engine.Automation));
    add(&engine.LastTouchedParameter, sizeof(engine.LastTouchedParameter));
    return bytes;
}

} // namespace

// With pattern parameters on, SetParameter writes the live target and the stored copy of the
// current pattern only; pattern 2 stays 0. The edit lane is 0, so nothing is recorded. Only the
// Touched variant sets LastTouchedParameter.
TEST(Synth808Parameters, SetParameterWithPatternParametersOn)
{
    auto engine = NewEngine();
    engine->SetParameter(34, 0.8f);
    EXPECT_FLOAT_EQ(engine->GetLiveParameter(34), 0.8f);
    EXPECT_FLOAT_EQ(engine->GetStoredPatternParameter(34, 3), 0.8f);
    EXPECT_FLOAT_EQ(engine->GetParameter(34), 0.8f);
    EXPECT_FLOAT_EQ(engine->GetPatternParameterValue(34, 3), 0.8f);
    EXPECT_FLOAT_EQ(engine->GetStoredPatternParameter(34, 2), 0.0f); // other patterns untouched
    EXPECT_EQ(engine->Automation.count, 0);                          // edit lane is the accent: nothing recorded
    EXPECT_EQ(engine->LastTouchedParameter, -1);

    engine->SetParameterTouched(35, 0.3f);
    EXPECT_EQ(engine->LastTouchedParameter, 35);
    EXPECT_FLOAT_EQ(engine->GetParameter(35), 0.3f);
}

// With pattern parameters off, the stored copy keeps 0.5. GetPatternParameterValue returns the
// live target for any pattern, here 7. Switching them back on reads the stored 0.5 again.
TEST(Synth808Parameters, PatternParametersOffLeaveTheSetsAlone)
{
    auto engine = NewEngine();
    engine->UsePatternParameters = 0;
    engine->SetParameter(6, 0.9f);
    EXPECT_FLOAT_EQ(engine->GetStoredPatternParameter(6, 3), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetParameter(6), 0.9f); // the live target
    EXPECT_FLOAT_EQ(engine->GetPatternParameterValue(6, 7), 0.9f);
    engine->UsePatternParameters = 1;
    EXPECT_FLOAT_EQ(engine->GetParameter(6), 0.5f); // back to the stored set
}

// Recording happens at (34, pattern 3, step 6) only when the edit lane is the filter lane, write
// mode is on and the value differs from the stored 0.5. The stored copy is compared even with
// pattern parameters off. GetAutomation reads -1 when nothing was recorded. The live target takes
// the value in every case.
TEST(Synth808Parameters, KnobMovesRecordAutomationOnlyWhenTheyChangeTheFilterLaneStep)
{
    const struct
    {
        const char* name;
        int editLane;
        int writeMode;
        int usePatternParameters;
        float value;
        bool recorded;
    } cases[] = {
        { "filter lane, write mode, new value", kFilterLane, 1, 1, 0.8f, true },
        { "same value as the stored copy", kFilterLane, 1, 1, 0.5f, false },
        { "write mode off", kFilterLane, 0, 1, 0.8f, false },
        { "another edit lane", 5, 1, 1, 0.8f, false },
        { "pattern parameters off still compares with the stored copy", kFilterLane, 1, 0, 0.8f, true },
        { "pattern parameters off, value equal to the stored copy", kFilterLane, 1, 0, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto engine = NewEngine();
        engine->EditLane = c.editLane;
        engine->PatternWriteMode = c.writeMode;
        engine->UsePatternParameters = c.usePatternParameters;
        engine->SetParameterTouched(34, c.value);
        EXPECT_EQ(GetAutomation(engine->Automation, 34, 3, 6), c.recorded ? c.value : -1.0f);
        EXPECT_EQ(engine->Automation.count, c.recorded ? 1 : 0);
        EXPECT_FLOAT_EQ(engine->GetLiveParameter(34), c.value);
    }
}

TEST(Synth808Parameters, OutOfRangeIndicesPatternsAndValuesWriteNothing)
{
    auto engine = NewEngine();
    engine->EditLane = kFilterLane;
    const auto before = Snapshot(*engine);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Indices below 0 or from 166 up, including the int minimum, must be ignored by every setter
    // and read back as 0.
    for (const int index : { -1, 166, 255, 256, 100000, std::numeric_limits<int>::min() })
    {
        engine->SetParameter(index, 0.7f);
        engine->SetParameterTouched(index, 0.7f);
        engine->SetStoredPatternParameter(index, 3, 0.7f);
        EXPECT_EQ(engine->GetParameter(index), 0.0f) << index;
        EXPECT_EQ(engine->GetLiveParameter(index), 0.0f) << index;
        EXPECT_EQ(engine->GetStoredPatternParameter(index, 3), 0.0f) << index;
        EXPECT_EQ(engine->GetPatternParameterValue(index, 3), 0.0f) << index;
    }
    // Patterns outside 0..127 are ignored on write and read back as 0.
    for (const int pattern : { -1, 128, 1000 })
    {
        engine->SetStoredPatternParameter(5, pattern, 0.7f);
        EXPECT_EQ(engine->GetStoredPatternParameter(5, pattern), 0.0f) << pattern;
        EXPECT_EQ(engine->GetPatternParameterValue(5, pattern), 0.0f) << pattern;
    }
    // NaN and both infinities are dropped by the touched and stored setters.
    for (const float value : { nan, inf, -inf })
    {
        engine->SetParameterTouched(5, value);
        engine->SetStoredPatternParameter(5, 3, value);
    }
    // Uses the filter lane edit lane set above. Recording is possible here, so any write that
    // slipped through would also show in the automation bytes.
    EXPECT_TRUE(Snapshot(*engine) == before) << "an ignored call wrote into the engine";

    // A current pattern field written out of range (the processor writes it directly) is ignored.
    engine->CurrentPattern = 500;
    engine->SetParameter(5, 0.7f);
    EXPECT_EQ(engine->GetParameter(5), 0.0f);
    EXPECT_TRUE(Snapshot(*engine) == before);
}

// Covers all four combinations of pattern parameters and edit lane. Every third value equals the
// stored 0.5 and index 7 is NaN. Index 4's live target of 0.25 differs from its stored copy. One
// SetParametersFromHost call must leave the same bytes as SetParameter called for each index in
// order.
TEST(Synth808Parameters, HostValuesInOneCallEqualSetParameterForEach)
{
    // The host values: some equal to the stored copy (0.5), some not; one not a number.
    float values[kNumParameters];
    for (int i = 0; i < kNumParameters; ++i)
        values[i] = i % 3 == 0 ? 0.5f : static_cast<float>(i) / kNumParameters;
    values[7] = std::numeric_limits<float>::quiet_NaN();

    for (const int usePatternParameters : { 0, 1 })
        for (const int editLane : { 0, kFilterLane })
        {
            SCOPED_TRACE(testing::Message() << "pattern parameters " << usePatternParameters << ", lane " << editLane);
            auto once = NewEngine();
            auto each = NewEngine();
            for (auto* engine : { once.get(), each.get() })
            {
                engine->UsePatternParameters = usePatternParameters;
                engine->EditLane = editLane;
                engine->Parameters[4].target = 0.25f; // a live target apart from its stored copy
            }
            once->SetParametersFromHost(values);
            for (int i = 0; i < kNumParameters; ++i)
                each->SetParameter(i, values[i]);
            EXPECT_TRUE(Snapshot(*once) == Snapshot(*each));
        }
}
