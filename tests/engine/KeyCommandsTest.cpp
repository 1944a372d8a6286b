/*
 * Table-driven and standalone tests of Synth808::HandleKey. Each test builds a fresh engine with
 * MakeEngine, may adjust its fields, marks TriggeredStep with a probe byte, sends key codes with
 * their values, and then checks the patterns, automation, transport fields and whether an audition
 * overwrote the probe. The cases cover step keys on both pages, flam and length editing, clamping
 * of lengths, prescale, shuffle, flam, pattern numbers and tempo, lane keys and taps, codes that
 * do nothing, clearing, copy and paste, and randomizing.
 */
#include "engine/AutomationTable.h"
#include "engine/KeyCode.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{

/** An engine with every pattern initialised, write mode on, stopped, on pattern 0. */
std::unique_ptr<Synth808> MakeEngine()
{
    auto engine = std::make_unique<Synth808>();
    // Every record goes through InitPattern and the automation table is emptied, so a test sees
    // only the state it writes itself.
    for (PatternRecord& record : engine->PatternStore)
        InitPattern(record);
    ClearAutomationTable(engine->Automation);
    // The sample rate and tempo set SamplesPerStep; the tempo cases compute their expected step
    // lengths from these same 44100 and 120 values.
    engine->SetSampleRate(44100.0f);
    engine->SetTempo(120.0);
    return engine;
}

/** Marks TriggeredStep so that any audition (which overwrites it) shows. */
void ArmAuditionProbe(Synth808& engine)
{
    // Every lane gets the byte 0xEE. An audition writes the whole one-off step, so any lane that
    // no longer holds 0xEE shows that a note was auditioned.
    std::memset(engine.TriggeredStep.lanes, 0xEE, sizeof(engine.TriggeredStep.lanes));
}

// Returns true at the first lane that differs from the probe byte. An audition that happened to
// write 0xEE into every lane would not be seen.
bool Auditioned(const Synth808& engine)
{
    for (uint8_t lane : engine.TriggeredStep.lanes)
        if (lane != 0xEE)
            return true;
    return false;
}

// One table row. setUp may be empty; keys are sent in order as code/value pairs; check runs on the
// final state; audition is the expected result of Auditioned.
struct KeyCase
{
    std::string name;
    std::function<void(Synth808&)> setUp;
    std::vector<std::pair<int, int>> keys; // code, value
    std::function<void(const Synth808&)> check;
    bool audition = false;
};

class KeyCommandTable : public ::testing::TestWithParam<KeyCase>
{};

// setUp runs before the probe is armed, so anything setUp triggers does not count as an audition.
// Only the keys can overwrite the probe.
TEST_P(KeyCommandTable, GivesTheExpectedState)
{
    const KeyCase& c = GetParam();
    auto engine = MakeEngine();
    if (c.setUp)
        c.setUp(*engine);
    ArmAuditionProbe(*engine);
    for (const auto& [code, value] : c.keys)
        engine->HandleKey(code, value);
    c.check(*engine);
    EXPECT_EQ(Auditioned(*engine), c.audition);
}

// Checks read the pattern the engine is on now, so cases that change CurrentPattern or the page
// are checked against the record in use.
const PatternRecord& Current(const Synth808& engine)
{
    return engine.PatternStore[engine.CurrentPattern];
}

std::vector<KeyCase> Cases()
{
    std::vector<KeyCase> cases;

    // 0x04 is the flam bit with lane value 0. One press gives 0x05: the value moves from 0 to 1 in
    // the low bits, and the flam bit is kept.
    cases.push_back({ "StepKeyCyclesLaneValueAndKeepsFlam",
                      [](Synth808& e) {
                          e.EditLane = 1;
                          e.PatternStore[0].steps[3].lanes[1] = 0x04; // flam set, value 0
                      },
                      { { StepKey(3), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).steps[3].lanes[1], 0x05); } });
    // Presses 1, 2 and 3 give lane values 1, 2 and 0, so the value cycles 0 → 1 → 2 → 0.
    for (int presses = 1; presses <= 3; ++presses)
    {
        // Indexed by the number of presses; entry 0 is never read.
        static const uint8_t kAfter[] = { 0, 1, 2, 0 };
        const uint8_t expected = kAfter[presses];
        // The key list holds `presses` copies of the same step key.
        cases.push_back({ "StepKey3PressedTimes" + std::to_string(presses), [](Synth808& e) { e.EditLane = 1; },
                          std::vector<std::pair<int, int>>(static_cast<std::size_t>(presses), { StepKey(3), 0 }),
                          [expected](const Synth808& e) { EXPECT_EQ(Current(e).steps[3].lanes[1], expected); } });
    }
    // PageOffset is added to the key's step: key 3 on page 16 edits step 19, and step 3 stays 0.
    cases.push_back({ "StepKeyOnSecondPageEditsStep19",
                      [](Synth808& e) {
                          e.EditLane = 1;
                          e.PageOffset = 16;
                      },
                      { { StepKey(3), 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(Current(e).steps[19].lanes[1], 1);
                          EXPECT_EQ(Current(e).steps[3].lanes[1], 0);
                      } });
    // 3 is a value that cycling never produces; one press takes it straight to 0 instead of to
    // another value.
    cases.push_back({ "ImportedValue3CyclesToOff",
                      [](Synth808& e) {
                          e.EditLane = 2;
                          e.PatternStore[0].steps[0].lanes[2] = 3;
                      },
                      { { StepKey(0), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).steps[0].lanes[2], 0); } });
    // In flam edit mode the press only toggles bit 0x04: 2 becomes 2 | 4 = 6, and the value bits
    // are kept.
    cases.push_back({ "FlamEditTogglesOnlyTheFlamBit",
                      [](Synth808& e) {
                          e.EditLane = 4;
                          e.FlamEditMode = 1;
                          e.PatternStore[0].steps[7].lanes[4] = 2;
                      },
                      { { StepKey(7), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).steps[7].lanes[4], 6); } });
    // On filter lane 12 with the transport stopped, the edit also moves CurrentStep to the edited
    // step: key 2 + page 16 = 18.
    cases.push_back({ "FilterLaneStepWhileStoppedMovesCurrentStep",
                      [](Synth808& e) {
                          e.EditLane = 12;
                          e.PageOffset = 16;
                      },
                      { { StepKey(2), 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(Current(e).steps[18].lanes[12], 1);
                          EXPECT_EQ(e.CurrentStep, 18);
                      } });
    // With the transport running, the same edit leaves CurrentStep where the clock has it.
    cases.push_back({ "FilterLaneStepWhileRunningKeepsCurrentStep",
                      [](Synth808& e) {
                          e.EditLane = 12;
                          e.Running = 1;
                          e.CurrentStep = 5;
                      },
                      { { StepKey(2), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(e.CurrentStep, 5); } });
    // With write mode off, step keys select a pattern numbered page + key (16 + 5 = 21). The
    // engine is stopped, so both the queued and the current pattern become 21.
    cases.push_back({ "StepKey5OnPage16SelectsPattern21WithWriteOff",
                      [](Synth808& e) {
                          e.PatternWriteMode = 0;
                          e.PageOffset = 16;
                      },
                      { { StepKey(5), 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(e.QueuedPattern, 21);
                          EXPECT_EQ(e.CurrentPattern, 21);
                      } });
    // Length edit sets the length to page + key + 1: 16 + 15 + 1 = 32 here, and 0 + 0 + 1 = 1 in
    // the next case.
    cases.push_back({ "LengthEditStep15OnPage16SetsLength32",
                      [](Synth808& e) {
                          e.LengthEditMode = 1;
                          e.PageOffset = 16;
                      },
                      { { StepKey(15), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).length, 32); } });
    cases.push_back({ "LengthEditStep0OnPage0SetsLength1",
                      [](Synth808& e) { e.LengthEditMode = 1; },
                      { { StepKey(0), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).length, 1); } });
    // The length keys stay within 1..32 at both ends.
    cases.push_back({ "LongerAt32Keeps32",
                      [](Synth808& e) { e.PatternStore[0].length = 32; },
                      { { KeyLonger, 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).length, 32); } });
    cases.push_back({ "ShorterAt1Keeps1",
                      [](Synth808& e) { e.PatternStore[0].length = 1; },
                      { { KeyShorter, 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).length, 1); } });
    // Pattern stepping stops at 127 at the top; the next case checks that it stops at 0 at the
    // bottom.
    cases.push_back({ "NextPatternOn127Keeps127",
                      [](Synth808& e) { e.QueuePattern(127); },
                      { { KeyNextPattern, 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(e.CurrentPattern, 127);
                          EXPECT_EQ(e.QueuedPattern, 127);
                      } });
    cases.push_back({ "PreviousPatternOn0Keeps0", nullptr, { { KeyPreviousPattern, 0 } }, [](const Synth808& e) {
                         EXPECT_EQ(e.CurrentPattern, 0);
                     } });
    cases.push_back({ "NextPatternMovesUp",
                      [](Synth808& e) { e.QueuePattern(41); },
                      { { KeyNextPattern, 0 } },
                      [](const Synth808& e) { EXPECT_EQ(e.CurrentPattern, 42); } });
    // KeySetLength clamps its value into 1..32: 0 becomes 1 and 99 becomes 32.
    cases.push_back({ "SetLength0Gives1", nullptr, { { KeySetLength, 0 } }, [](const Synth808& e) {
                         EXPECT_EQ(Current(e).length, 1);
                     } });
    cases.push_back({ "SetLength99Gives32", nullptr, { { KeySetLength, 99 } }, [](const Synth808& e) {
                         EXPECT_EQ(Current(e).length, 32);
                     } });
    // Prescale is clamped to 3 and shuffle to 0 from below. A shuffle of 50 goes to 0 rather than
    // to 50 − 4.
    cases.push_back({ "Prescale9Gives3", nullptr, { { KeySetPrescale, 9 } }, [](const Synth808& e) {
                         EXPECT_EQ(Current(e).prescale, 3);
                     } });
    cases.push_back({ "ShuffleMinus4Gives0",
                      [](Synth808& e) { e.PatternStore[0].shuffle = 50; },
                      { { KeySetShuffle, -4 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).shuffle, 0); } });
    // Flam and the selected pattern are clamped at 127.
    cases.push_back({ "Flam300Gives127", nullptr, { { KeySetFlam, 300 } }, [](const Synth808& e) {
                         EXPECT_EQ(Current(e).flam, 127);
                     } });
    cases.push_back({ "SelectPattern500Gives127", nullptr, { { KeySelectPattern, 500 } }, [](const Synth808& e) {
                         EXPECT_EQ(e.CurrentPattern, 127);
                     } });
    cases.push_back({ "ShuffleToggleTurnsOn", nullptr, { { KeyToggleShuffle, 0 } }, [](const Synth808& e) {
                         EXPECT_EQ(Current(e).shuffleEnabled, 1);
                     } });
    // Three presses go 0 → 16 → 0 → 16.
    cases.push_back({ "PageTogglesBetween0And16",
                      nullptr,
                      { { KeyPage, 0 }, { KeyPage, 0 }, { KeyPage, 0 } },
                      [](const Synth808& e) { EXPECT_EQ(e.PageOffset, 16); } });
    // Write mode starts on and flam edit starts off; one toggle of each swaps both.
    cases.push_back({ "WriteAndFlamEditToggles",
                      nullptr,
                      { { KeyToggleWriteMode, 0 }, { KeyToggleFlamEdit, 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(e.PatternWriteMode, 0);
                          EXPECT_EQ(e.FlamEditMode, 1);
                      } });
    // With write mode off, a lane key selects the lane and auditions its note. The trailing true
    // is the expected audition.
    cases.push_back({ "LaneKeyWithWriteOffAuditions",
                      [](Synth808& e) { e.PatternWriteMode = 0; },
                      { { LaneKey(1), 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(e.EditLane, 1);
                          EXPECT_EQ(e.TriggeredStep.lanes[1], 2); // note 36: BD, strong
                      },
                      true });
    // With write mode on, the lane key only selects the lane; the probe stays untouched.
    cases.push_back({ "LaneKeyWithWriteOnIsSilent", nullptr, { { LaneKey(1), 0 } }, [](const Synth808& e) {
                         EXPECT_EQ(e.EditLane, 1);
                     } });
    // The filter lane's key selects lane 12 and auditions nothing, because audition defaults to
    // false.
    cases.push_back({ "FilterLaneKeySelectsAndAuditionsNothing",
                      [](Synth808& e) { e.PatternWriteMode = 0; },
                      { { LaneKey(12), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(e.EditLane, 12); } });
    // A tap at phase 0.7 of step 15 in the 16-step pattern is written to the next step, which
    // wraps to step 0. Step 15 stays empty and nothing is auditioned.
    cases.push_back({ "TapLateInLastStepWritesStep0WithoutAudition",
                      [](Synth808& e) {
                          e.Running = 1;
                          e.CurrentStep = 15;
                          e.StepPhase = 0.7;
                      },
                      { { LaneTapKey(1), 0 } },
                      [](const Synth808& e) {
                          EXPECT_EQ(e.EditLane, 1);
                          EXPECT_EQ(Current(e).steps[0].lanes[1], 2);
                          EXPECT_EQ(Current(e).steps[15].lanes[1], 0);
                      } });
    // A tap at phase 0.2 of step 4 is written to step 4 itself and auditioned.
    cases.push_back({ "TapEarlyInStepWritesItAndAuditions",
                      [](Synth808& e) {
                          e.Running = 1;
                          e.CurrentStep = 4;
                          e.StepPhase = 0.2;
                      },
                      { { LaneTapKey(2), 0 } },
                      [](const Synth808& e) { EXPECT_EQ(Current(e).steps[4].lanes[2], 2); },
                      true });
    // While stopped, a tap writes no step at all and only auditions.
    cases.push_back({ "TapWhileStoppedOnlyAuditions",
                      nullptr,
                      { { LaneTapKey(1), 0 } },
                      [](const Synth808& e) {
                          for (const StepRecord& step : Current(e).steps)
                              EXPECT_EQ(step.lanes[1], 0);
                      },
                      true });
    // The filter lane's tap does audition: its lane in the fired step becomes nonzero.
    cases.push_back({ "FilterLaneTapAuditionsNote52",
                      [](Synth808& e) { e.PatternWriteMode = 0; },
                      { { LaneTapKey(12), 0 } },
                      [](const Synth808& e) { EXPECT_NE(e.TriggeredStep.lanes[12], 0); },
                      true });
    // From 299.5, one tempo step up is clamped to 300, and the second press stays there.
    // SamplesPerStep follows: 300/60 × 4 = 20 steps a second, so 44100 / 20 = 2205 samples.
    cases.push_back({ "TempoKeysStopAt300",
                      [](Synth808& e) { e.SetTempo(299.5); },
                      { { KeyFaster, 0 }, { KeyFaster, 0 } },
                      [](const Synth808& e) {
                          EXPECT_DOUBLE_EQ(e.Tempo, 300.0);
                          EXPECT_DOUBLE_EQ(e.SamplesPerStep, 44100.0 / (300.0 / 60.0 * 4.0));
                      } });
    // The tempo stops at 30 at the bottom.
    cases.push_back({ "TempoKeysStopAt30",
                      [](Synth808& e) { e.SetTempo(30.0); },
                      { { KeySlower, 0 } },
                      [](const Synth808& e) { EXPECT_DOUBLE_EQ(e.Tempo, 30.0); } });
    // One press of Slower takes 120 to 119. The step length is then 44100 / (119/60 × 4) ≈ 5558.8
    // samples.
    cases.push_back({ "SlowerMovesTempoAndStepLength", nullptr, { { KeySlower, 0 } }, [](const Synth808& e) {
                         EXPECT_DOUBLE_EQ(e.Tempo, 119.0);
                         EXPECT_DOUBLE_EQ(e.SamplesPerStep, 44100.0 / (119.0 / 60.0 * 4.0));
                     } });
    return cases;
}

// The case names are used as test names, so each must be unique and valid as a gtest name.
INSTANTIATE_TEST_SUITE_P(KeyCommands, KeyCommandTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

/** Every lane's key (codes 16-28) and tap (codes 63-75) with write mode off: the note each
    auditions, seen in the one-off step it fires and the velocity factor of the part(s) the note
    sets (velocity 100: 1.25). The accent lane has no note, nor has the filter lane's key; the
    filter lane's tap plays note 52. */
TEST(KeyCommands, LaneKeysAndTapsAuditionEveryLanesNote)
{
    // Matches the factor the parts' PartVelocity shows after an audition at velocity 100.
    constexpr float kAuditionVelocity = 100.0f / 80.0f;
    const struct
    {
        int lane;
        int note;     // 0: none
        int value;    // the lane value the note fires (the filter lane: 1; the parts: 2, strong)
        bool tapOnly; // only the tap auditions (the filter lane)
        std::vector<int> partsWithVelocity;
    } cases[] = {
        { 0, 0, 0, false, {} },           // accent
        { 1, 36, 2, false, { PartBD } },  // BD
        { 2, 40, 2, false, { PartSD } },  // SD
        { 3, 43, 2, false, { PartLT } },  // LT
        { 4, 47, 2, false, { PartMT } },  // MT
        { 5, 50, 2, false, { PartHT } },  // HT
        { 6, 37, 2, false, { PartRS } },  // RS
        { 7, 39, 2, false, { PartCP } },  // CP
        { 8, 49, 2, false, { PartCB } },  // CB
        { 9, 51, 2, false, { PartCY } },  // CY (the cowbell keeps its own velocity factor)
        { 10, 46, 2, false, { PartOH } }, // OH
        { 11, 44, 2, false, { PartCH } }, // CH
        { 12, 52, 1, true, {} },          // filter lane
    };
    // Each lane is tried through its key (16 + lane) and its tap (63 + lane), each time on a fresh
    // engine.
    for (const auto& c : cases)
        for (const int firstCode : { 16, 63 })
        {
            const int code = firstCode + c.lane;
            SCOPED_TRACE(testing::Message() << "code " << code << " (note " << c.note << ")");
            auto engine = MakeEngine();
            engine->PatternWriteMode = 0;
            ArmAuditionProbe(*engine);
            // Called without a value argument; none of these codes reads it here.
            engine->HandleKey(code);

            EXPECT_EQ(engine->EditLane, c.lane);
            // Only lanes with a note audition, and the filter lane does so only through its tap.
            const bool auditions = c.note != 0 && (firstCode == 63 || !c.tapOnly);
            ASSERT_EQ(Auditioned(*engine), auditions);
            if (!auditions)
                continue;
            // The fired step holds c.value in the chosen lane and 0 in every other lane.
            for (int lane = 0; lane < kNumLanes; ++lane)
                EXPECT_EQ(engine->TriggeredStep.lanes[lane], lane == c.lane ? c.value : 0) << "lane " << lane;
            // Only the parts listed for the note take the audition factor; every other part keeps
            // 1.0.
            for (int part = 0; part < kNumParts; ++part)
            {
                const bool set = std::find(c.partsWithVelocity.begin(), c.partsWithVelocity.end(), part)
                                 != c.partsWithVelocity.end();
                EXPECT_EQ(engine->PartVelocity[part], set ? kAuditionVelocity : 1.0f) << "part " << part;
            }
        }
}

/** Codes that do nothing: the pattern menu's own codes and everything outside 0..75. */
TEST(KeyCommands, NoOpCodesChangeNothing)
{
    // Pattern 3 gets a step and automation, and it is made current, so a code that cleared, copied
    // or edited something would show a difference.
    auto engine = MakeEngine();
    engine->PatternStore[3].steps[2].lanes[5] = 1;
    SetAutomation(engine->Automation, 7, 3, 2, 0.5f);
    engine->QueuePattern(3);
    // A second engine, used only as a same-sized buffer for the PatternStore snapshot.
    auto before = std::make_unique<Synth808>();
    // 36, 39 and 40 are the pattern menu's codes; −1 and 76 sit just outside 0..75, and the large
    // values go far outside it.
    for (int code : { 36, 39, 40, -1, 76, 1000, -100000 })
    {
        // The snapshot is retaken before each code, so each code is compared against the state
        // just before it.
        std::memcpy(before->PatternStore, engine->PatternStore, sizeof(engine->PatternStore));
        const AutomationTable automation = engine->Automation;
        const int pattern = engine->CurrentPattern, lane = engine->EditLane, page = engine->PageOffset;
        const double tempo = engine->Tempo;
        // The value 5 is passed so that a code which reads its value would change something that
        // can be seen.
        engine->HandleKey(code, 5);
        EXPECT_EQ(std::memcmp(before->PatternStore, engine->PatternStore, sizeof(engine->PatternStore)), 0) << code;
        EXPECT_EQ(std::memcmp(&automation, &engine->Automation, sizeof(automation)), 0) << code;
        EXPECT_EQ(engine->CurrentPattern, pattern);
        EXPECT_EQ(engine->EditLane, lane);
        EXPECT_EQ(engine->PageOffset, page);
        EXPECT_EQ(engine->Tempo, tempo);
    }
}

TEST(KeyCommands, ClearPatternFreesItsAutomationAndStepsButKeepsHeaderAndOthers)
{
    auto engine = MakeEngine();
    engine->QueuePattern(5);
    PatternRecord& record = engine->PatternStore[5];
    record.length = 12;
    record.shuffle = 40;
    for (StepRecord& step : record.steps)
        step.lanes[1] = 2;
    engine->PatternStore[6].steps[0].lanes[1] = 1;
    SetAutomation(engine->Automation, 10, 5, 0, 0.25f);
    SetAutomation(engine->Automation, 11, 6, 0, 0.75f);

    // Clears the current pattern, 5, which became current because the engine is stopped.
    engine->HandleKey(KeyClearPattern);

    for (const StepRecord& step : record.steps)
        for (uint8_t lane : step.lanes)
            EXPECT_EQ(lane, 0);
    // The header fields (length and shuffle) survive the clear.
    EXPECT_EQ(record.length, 12);
    EXPECT_EQ(record.shuffle, 40);
    // Other patterns' steps and automation are left alone; only pattern 5's automation is freed.
    EXPECT_EQ(engine->PatternStore[6].steps[0].lanes[1], 1);
    EXPECT_EQ(GetAutomation(engine->Automation, 10, 5, 0), kNoAutomation);
    EXPECT_EQ(GetAutomation(engine->Automation, 11, 6, 0), 0.75f);
}

TEST(KeyCommands, AutomationClearKeysFreeTheirScope)
{
    auto engine = MakeEngine();
    engine->QueuePattern(2);
    engine->LastTouchedParameter = 20;
    SetAutomation(engine->Automation, 20, 2, 1, 0.1f);
    SetAutomation(engine->Automation, 21, 2, 1, 0.2f);
    SetAutomation(engine->Automation, 20, 3, 1, 0.3f);

    // The scope is one parameter, LastTouchedParameter 20, in the current pattern 2. Parameter 21
    // in pattern 2 and parameter 20 in pattern 3 stay.
    engine->HandleKey(KeyClearParameterAutomation); // last touched parameter, this pattern
    EXPECT_EQ(GetAutomation(engine->Automation, 20, 2, 1), kNoAutomation);
    EXPECT_EQ(GetAutomation(engine->Automation, 21, 2, 1), 0.2f);
    EXPECT_EQ(GetAutomation(engine->Automation, 20, 3, 1), 0.3f);

    // The scope is every parameter of pattern 2; pattern 3's entry stays.
    engine->HandleKey(KeyClearPatternAutomation); // this pattern
    EXPECT_EQ(GetAutomation(engine->Automation, 21, 2, 1), kNoAutomation);
    EXPECT_EQ(GetAutomation(engine->Automation, 20, 3, 1), 0.3f);

    // The whole table is emptied, so count drops to 0.
    engine->HandleKey(KeyClearAllAutomation); // everything
    EXPECT_EQ(engine->Automation.count, 0);
    EXPECT_EQ(GetAutomation(engine->Automation, 20, 3, 1), kNoAutomation);
}

TEST(KeyCommands, CopyAndPastePatternAndPartMoveWholeRecords)
{
    auto engine = MakeEngine();
    PatternRecord& source = engine->PatternStore[0];
    source.length = 7;
    // The spare byte is set so that the whole-record memcmp after pasting proves every byte was
    // copied, not just the steps.
    source.spare = 0x33;
    for (int step = 0; step < kMaxSteps; ++step)
        source.steps[step].lanes[3] = static_cast<uint8_t>(step % 3);
    // The pattern is copied first; then lane 3 of it is copied as a part.
    engine->HandleKey(KeyCopyPattern);
    engine->EditLane = 3;
    engine->HandleKey(KeyCopyPart);

    // While stopped, KeyNextPattern makes pattern 1 current at once, so the paste lands there.
    engine->HandleKey(KeyNextPattern); // pattern 1
    engine->HandleKey(KeyPastePattern);
    EXPECT_EQ(std::memcmp(&engine->PatternStore[1], &source, sizeof(PatternRecord)), 0);

    engine->HandleKey(KeyNextPattern); // pattern 2
    engine->EditLane = 5;
    // The part copied from lane 3 is pasted into lane 5 of pattern 2, keeping the step % 3 values.
    engine->HandleKey(KeyPastePart);
    for (int step = 0; step < kMaxSteps; ++step)
        EXPECT_EQ(engine->PatternStore[2].steps[step].lanes[5], step % 3);
}

TEST(KeyCommands, RandomizeTouchesOnlyStepsBelowLengthAndIsPerEngine)
{
    auto first = MakeEngine();
    auto second = MakeEngine();
    for (Synth808* engine : { first.get(), second.get() })
    {
        // A length of 8 means only steps 0..7 may change; steps from 8 on must stay 0.
        engine->PatternStore[0].length = 8;
        engine->HandleKey(KeyRandomizePattern);
    }
    int hits = 0;
    for (int step = 0; step < kMaxSteps; ++step)
        for (int lane = 0; lane < kNumEditLanes; ++lane)
        {
            const uint8_t value = first->PatternStore[0].steps[step].lanes[lane];
            if (step >= 8)
                EXPECT_EQ(value, 0);
            // Lane values are summed rather than counted, so a lane holding 2 adds 2.
            hits += value;
        }
    // The bounds are 26 < hits < 78 over the 8 steps × 13 lanes of randomized cells.
    EXPECT_GT(hits, 8 * 13 / 4); // about half of 104 bits are on
    EXPECT_LT(hits, 8 * 13 * 3 / 4);
    // Each engine owns its bit source: the same seed gives the same pattern in both.
    EXPECT_EQ(std::memcmp(&first->PatternStore[0], &second->PatternStore[0], sizeof(PatternRecord)), 0);
}

} // namespace
