#pragma once

#include "engine/Synth808.h"
#include "files/PatternImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vantrix::testing
{

/** Header marks of a marked engine's patterns: values no importer writes. */
static constexpr int8_t kMarkedShuffleEnabled = 1;
static constexpr int8_t kMarkedFlam = 99;
static constexpr uint8_t kMarkedSpare = 0xAB;
static constexpr float kMarkedSelectValue = 0.5f; // machine type 8 ("727 PCM")

/** The lane byte a marked engine holds in pattern p, step s, lane l: a valid value with flam
    bits, different between neighbours. Lane 13 gets a mark above the valid range. */
inline uint8_t MarkedLane(int pattern, int step, int lane)
{
    if (lane == kNumLanes - 1)
        return static_cast<uint8_t>(0xC0 | ((pattern + step) & 0x3F));
    return static_cast<uint8_t>(1 + (pattern + 3 * step + 5 * lane) % 7);
}

/** An engine whose patterns, stored parameters and selection all hold marks that an import can
    be seen to change or keep. Pattern parameters are on, and the filter lane is the edit lane in
    write mode: the state in which parameter changes would be recorded as automation. */
inline std::unique_ptr<Synth808> MakeMarkedEngine()
{
    auto engine = std::make_unique<Synth808>();
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        PatternRecord& record = engine->PatternStore[pattern];
        record.length = static_cast<int8_t>(1 + pattern % kMaxSteps);
        record.shuffle = static_cast<int8_t>(100 + pattern % 20);
        record.prescale = static_cast<int8_t>(pattern % 4);
        record.shuffleEnabled = kMarkedShuffleEnabled;
        record.flam = kMarkedFlam;
        record.spare = kMarkedSpare;
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumLanes; ++lane)
                record.steps[step].lanes[lane] = MarkedLane(pattern, step, lane);
        for (int index = 0; index < kNumParameters; ++index)
            engine->PatternParameters[pattern][index] = kMarkedSelectValue;
    }
    for (int index = 0; index < kNumParameters; ++index)
        engine->Parameters[index].target = kMarkedSelectValue;
    engine->QueuePattern(100);
    engine->UsePatternParameters = 1;
    engine->EditLane = kFilterLane;
    engine->PatternWriteMode = 1;
    engine->CurrentStep = 3;
    return engine;
}

/** Everything an import may touch, copied for comparison. */
struct ImportState
{
    std::vector<PatternRecord> patterns;
    std::vector<float> storedParameters;
    std::vector<float> liveTargets;
    AutomationTable automation {};
    int currentPattern = 0;
    int queuedPattern = 0;

    explicit ImportState(const Synth808& engine)
        : patterns(std::begin(engine.PatternStore), std::end(engine.PatternStore))
        , storedParameters(&engine.PatternParameters[0][0],
                           &engine.PatternParameters[0][0] + kNumPatterns * kParameterSlots)
        , currentPattern(engine.CurrentPattern)
        , queuedPattern(engine.QueuedPattern)
    {
        for (const auto& slot : engine.Parameters)
            liveTargets.push_back(slot.target);
        std::memcpy(&automation, &engine.Automation, sizeof(automation));
    }

    bool operator==(const ImportState& other) const
    {
        return std::memcmp(patterns.data(), other.patterns.data(), patterns.size() * sizeof(PatternRecord)) == 0
               && storedParameters == other.storedParameters && liveTargets == other.liveTargets
               && std::memcmp(&automation, &other.automation, sizeof(automation)) == 0
               && currentPattern == other.currentPattern && queuedPattern == other.queuedPattern;
    }
};

/** The 13 edited lanes (0..12) of a step, for readable comparisons. */
inline std::vector<int> EditLanes(const StepRecord& step)
{
    return std::vector<int>(step.lanes, step.lanes + kNumEditLanes);
}

/** True when two records are byte for byte the same. */
inline bool SameRecord(const PatternRecord& a, const PatternRecord& b)
{
    return std::memcmp(&a, &b, sizeof(PatternRecord)) == 0;
}

} // namespace vantrix::testing
