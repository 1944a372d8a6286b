/*
 * Checks a fresh Synth808 on the heap: its starting state, pattern queueing, the tempo and
 * sample-rate arithmetic, per-instance rates and the bounded sample folder copy. Each test builds
 * its own engine, so no state passes between tests.
 */
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace vantrix;

TEST(Synth808Lifecycle, NewEngineStartsStoppedOnPatternZero)
{
    auto engine = std::make_unique<Synth808>();
    EXPECT_EQ(engine->CurrentPattern, 0);
    EXPECT_EQ(engine->Running, 0);
    EXPECT_DOUBLE_EQ(engine->Tempo, 120.0);
    // 44100 x 60 / 120 BPM gives 22050 samples per beat, and four steps per beat gives 5512.5.
    EXPECT_DOUBLE_EQ(engine->SamplesPerStep, 5512.5);
    EXPECT_EQ(engine->PatternWriteMode, 1);
    EXPECT_EQ(engine->EditLane, 0);
    EXPECT_EQ(engine->LastTouchedParameter, -1);
    for (const auto& slot : engine->Parameters)
        EXPECT_EQ(slot.target, 0.0f);
    for (const auto& record : engine->PatternStore)
        EXPECT_EQ(record.length, 16);
    EXPECT_EQ(engine->Automation.count, 0);
    EXPECT_EQ(engine->Automation.entries[1023].parameter, -1);
    EXPECT_FLOAT_EQ(engine->PartVelocity[PartCH], 1.0f);
}

TEST(Synth808Lifecycle, QueuePatternClampsAndSelectsAtOnce)
{
    auto engine = std::make_unique<Synth808>();
    const struct
    {
        int requested, expected;
    } cases[] = { { -5, 0 }, { 300, 127 }, { 42, 42 } };
    for (const auto& c : cases)
    {
        engine->QueuePattern(c.requested);
        EXPECT_EQ(engine->QueuedPattern, c.expected) << c.requested;
        EXPECT_EQ(engine->CurrentPattern, c.expected) << c.requested;
    }
}

TEST(Synth808Lifecycle, TempoAndRateSetSamplesPerStep)
{
    auto engine = std::make_unique<Synth808>();
    engine->SetSampleRate(48000.0f);
    // 48000 x 60 / 60 BPM / 4 gives 12000. The rate ratio is 44100 over the rate, so 22050 Hz
    // below gives 2.
    EXPECT_DOUBLE_EQ(engine->SetTempo(60.0), 12000.0);
    EXPECT_NEAR(engine->GetRateRatio(), 44100.0 / 48000.0, 1e-12);

    // Nonsense from outside keeps the previous values.
    EXPECT_DOUBLE_EQ(engine->SetTempo(0.0), 12000.0);
    EXPECT_DOUBLE_EQ(engine->SetTempo(-10.0), 12000.0);
    engine->SetSampleRate(0.0f);
    EXPECT_FLOAT_EQ(engine->SampleRate, 48000.0f);
}

TEST(Synth808Lifecycle, TwoEnginesKeepTheirOwnRates)
{
    auto a = std::make_unique<Synth808>();
    auto b = std::make_unique<Synth808>();
    a->SetSampleRate(96000.0f);
    b->SetSampleRate(22050.0f);
    EXPECT_NEAR(a->GetRateRatio(), 44100.0 / 96000.0, 1e-12);
    EXPECT_NEAR(b->GetRateRatio(), 2.0, 1e-12);
}

TEST(Synth808Lifecycle, SampleFolderNeverOverflows)
{
    auto engine = std::make_unique<Synth808>();
    std::string longPath(1000, 'x');
    engine->SetEngineSampleFolder(longPath.c_str());
    // A 1000-character path is cut to the buffer size minus one, which leaves room for the
    // terminating zero.
    EXPECT_EQ(std::strlen(engine->SampleFolder), sizeof(engine->SampleFolder) - 1);
}
