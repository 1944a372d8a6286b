/*
 * Tests MidiInput by feeding it raw message bytes through HandleMessage, with a set of options and
 * a fake target that records each call it receives as text. Most tests are table cases: each names
 * its options, an optional set-up that runs first, the messages to send, the calls expected in
 * order and an optional check on the input and the target afterwards. Separate tests cover held
 * notes across All Notes Off, the activity countdown and the range checks on the map setters.
 */
#include "processor/MidiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{

/** Records every call as text, in order. */
class FakeTarget : public MidiInputTarget
{
public:
    // The channel is recorded as passed; the cases show it 1-based, so status 0x90 gives 1 and
    // 0x9A gives 11.
    void TriggerNote(int note, int velocity, int channel) noexcept override
    {
        calls.push_back("note " + std::to_string(note) + " " + std::to_string(velocity) + " "
                        + std::to_string(channel));
    }
    // Appends " start" only when playback is asked to start, so "pattern 60" means selected
    // without starting.
    void SelectPattern(int pattern, bool startPlayback) noexcept override
    {
        calls.push_back("pattern " + std::to_string(pattern) + (startPlayback ? " start" : ""));
    }
    // Set-up lambdas set lastTouched to stand for the control touched last; left at -1, learn
    // finds no parameter to bind.
    int GetLastTouchedParameter() const noexcept override { return lastTouched; }
    // Values go into a vector of their own, apart from the call text, so checks can compare them
    // as floats with a tolerance.
    void SetHostParameter(int index, float value) noexcept override
    {
        calls.push_back("param " + std::to_string(index));
        values.push_back(value);
    }
    void ResetKitPlayers() noexcept override { calls.push_back("reset"); }

    int lastTouched = -1;
    std::vector<std::string> calls;
    std::vector<float> values;
};

using Message = std::vector<uint8_t>;

struct MidiCase
{
    // Also names the test instance, so it must be a valid GoogleTest name.
    std::string name;
    MidiInputOptions options;
    // May be null; its calls on the target would also be recorded, ahead of the messages' calls.
    std::function<void(MidiInput&, FakeTarget&)> setUp;
    std::vector<Message> messages;
    std::vector<std::string> expectedCalls; // calls made by the messages (after set-up)
    // May be null; runs after the expected calls have been compared.
    std::function<void(const MidiInput&, const FakeTarget&)> check;
};

class MidiInputTable : public ::testing::TestWithParam<MidiCase>
{};

TEST_P(MidiInputTable, MakesTheExpectedCalls)
{
    const MidiCase& c = GetParam();
    MidiInput input;
    FakeTarget target;
    if (c.setUp)
        c.setUp(input, target);
    // Each message is passed with its own length, so short and empty messages reach HandleMessage
    // as they are.
    for (const Message& message : c.messages)
        input.HandleMessage(message.data(), static_cast<int>(message.size()), c.options, target);
    EXPECT_EQ(target.calls, c.expectedCalls);
    if (c.check)
        c.check(input, target);
}

// Judging by the cases, the first value picks the MIDI mode (0 pattern, 1 note, other values
// ignore notes). Set to 0, the second makes a selected pattern start playing. Set to 0, the third
// turns drum notes into pattern selections.
const MidiInputOptions kPatternMode { 0, 1, 1 };
const MidiInputOptions kPatternModeMidiSync { 0, 0, 1 };
const MidiInputOptions kPatternModeNoDrums { 0, 1, 0 };
const MidiInputOptions kNoteMode { 1, 1, 1 };

std::vector<MidiCase> Cases()
{
    std::vector<MidiCase> cases;
    // In pattern mode note 36 counts as a drum note, so it is played and selects no pattern;
    // status 0x90 reports channel 1.
    cases.push_back({ "DrumNoteTriggersWithoutSelecting",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 36, 100 } },
                      { "note 36 100 1" },
                      [](const MidiInput& in, const FakeTarget&) {
                          EXPECT_EQ(in.GetMidiActivity(), MidiInput::kActivityBlocks);
                          EXPECT_EQ(in.GetLastMidiNote(), 36);
                      } });
    cases.push_back({ "DrumNoteSelectsWhenNoteTriggerOff",
                      kPatternModeNoDrums,
                      nullptr,
                      { { 0x90, 36, 100 } },
                      { "pattern 36" },
                      nullptr });
    cases.push_back({ "PatternNoteWithMidiSyncStarts",
                      kPatternModeMidiSync,
                      nullptr,
                      { { 0x92, 60, 90 } },
                      { "pattern 60 start" },
                      nullptr });
    cases.push_back({ "PatternNoteWithHostSyncOnlyQueues",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 60, 90 } },
                      { "pattern 60" },
                      nullptr });
    // Note mode passes both notes on, drum or not, each with its channel: 0x9A is channel 11.
    cases.push_back({ "NoteModePassesEveryNoteWithChannel",
                      kNoteMode,
                      nullptr,
                      { { 0x9A, 60, 90 }, { 0x90, 36, 5 } },
                      { "note 60 90 11", "note 36 5 1" },
                      nullptr });
    cases.push_back(
        { "OtherMidiModeIgnoresNotes", { 2, 0, 1 }, nullptr, { { 0x90, 60, 90 }, { 0x90, 36, 90 } }, {}, nullptr });
    // Held pattern notes form a stack: releasing 62 while 60 is still held selects 60 again.
    cases.push_back({ "ReleasingLatestHeldNoteReselectsEarlier",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 60, 100 }, { 0x90, 62, 100 }, { 0x80, 62, 0 } },
                      { "pattern 60", "pattern 62", "pattern 60" },
                      nullptr });
    // Drum notes never join the held stack, so releasing 36 makes no call and leaves pattern 60.
    cases.push_back({ "ReleasingDrumNoteChangesNothing",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 60, 100 }, { 0x90, 36, 100 }, { 0x80, 36, 64 } },
                      { "pattern 60", "note 36 100 1" },
                      nullptr });
    cases.push_back({ "ReleasingLastHeldNoteSelectsNothing",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 60, 100 }, { 0x80, 60, 0 } },
                      { "pattern 60" },
                      nullptr });
    // A note-on with velocity 0 is treated as a note-off, giving the same result as the 0x80
    // release case above.
    cases.push_back({ "VelocityZeroIsNoteOff",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 60, 100 }, { 0x90, 62, 100 }, { 0x90, 62, 0 } },
                      { "pattern 60", "pattern 62", "pattern 60" },
                      nullptr });
    cases.push_back({ "NoteModeReleaseSelectsNothing",
                      kNoteMode,
                      nullptr,
                      { { 0x90, 60, 100 }, { 0x90, 62, 100 }, { 0x80, 62, 0 } },
                      { "note 60 100 1", "note 62 100 1" },
                      nullptr });
    // Only the low seven bits of each data byte count: 0xBC & 0x7F = 60 and 0xE4 & 0x7F = 100.
    cases.push_back({ "DataBytesAreMasked",
                      kPatternMode,
                      nullptr,
                      { { 0x90, 0xBC, 0xE4 } }, // 60, 100
                      { "pattern 60" },
                      nullptr });
    // With learn on and parameter 33 touched last, moving controller 7 binds it to 33 and clears
    // 33's old controller 1. Value 127 sets 1.0.
    cases.push_back({ "LearnBindsAndMovesTheParameter",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget& t) {
                          in.SetCCMapEntry(1, 33);
                          in.SetLearn(true);
                          t.lastTouched = 33;
                      },
                      { { 0xB0, 7, 127 } },
                      { "param 33" },
                      [](const MidiInput& in, const FakeTarget& t) {
                          EXPECT_EQ(in.GetCCMapEntry(7), 33);
                          EXPECT_EQ(in.GetCCMapEntry(1), -1);
                          EXPECT_FLOAT_EQ(t.values.at(0), 1.0f);
                          EXPECT_EQ(in.GetMidiActivity(), MidiInput::kActivityBlocks);
                      } });
    // With no touched parameter, learn binds nothing new: controller 7 keeps driving 12 (value 0
    // gives 0.0), and unmapped controller 8 makes no call.
    cases.push_back({ "LearnWithoutTouchedParameterUsesExistingMap",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget&) {
                          in.SetCCMapEntry(7, 12);
                          in.SetLearn(true);
                      },
                      { { 0xB0, 7, 0 }, { 0xB0, 8, 64 } },
                      { "param 12" },
                      [](const MidiInput& in, const FakeTarget& t) {
                          EXPECT_EQ(in.GetCCMapEntry(7), 12);
                          EXPECT_EQ(in.GetCCMapEntry(8), -1);
                          EXPECT_FLOAT_EQ(t.values.at(0), 0.0f);
                      } });
    // With learn off, the last touched parameter is ignored and the stored map drives parameter 12
    // on any channel: 64 gives 64/127.
    cases.push_back({ "LearnOffKeepsMapAndDrivesIt",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget& t) {
                          in.SetCCMapEntry(7, 12);
                          t.lastTouched = 40;
                      },
                      { { 0xB3, 7, 64 } },
                      { "param 12" },
                      [](const MidiInput& in, const FakeTarget& t) {
                          EXPECT_EQ(in.GetCCMapEntry(7), 12);
                          EXPECT_FLOAT_EQ(t.values.at(0), 64.0f / 127.0f);
                      } });
    // An unmapped controller makes no call but still sets the activity value, here 25.
    cases.push_back({ "UnmappedControllerDoesNothingButLightsTheLamp",
                      kPatternMode,
                      nullptr,
                      { { 0xB0, 20, 64 } },
                      {},
                      [](const MidiInput& in, const FakeTarget&) { EXPECT_EQ(in.GetMidiActivity(), 25); } });
    // Sustain (CC 64) is ignored even when mapped, as are pitch bend, both kinds of pressure and
    // program change; activity stays 0.
    cases.push_back({ "SustainAndPitchBendAndPressureIgnored",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget&) { in.SetCCMapEntry(64, 3); },
                      { { 0xB0, 64, 127 }, { 0xE0, 0, 64 }, { 0xA0, 60, 50 }, { 0xD0, 60 }, { 0xC0, 5 } },
                      {},
                      [](const MidiInput& in, const FakeTarget&) { EXPECT_EQ(in.GetMidiActivity(), 0); } });
    // CC 123 (All Notes Off) and CC 120 (All Sound Off) each reset the kit players on any channel
    // and do not count as activity.
    cases.push_back({ "AllNotesAndAllSoundOffResetWithoutActivity",
                      kPatternMode,
                      nullptr,
                      { { 0xB0, 123, 0 }, { 0xB5, 120, 0 } },
                      { "reset", "reset" },
                      [](const MidiInput& in, const FakeTarget&) { EXPECT_EQ(in.GetMidiActivity(), 0); } });
    // Parameter 70 takes seven times the controller's share: 7 × 9 / 127 ≈ 0.496 stays under 0.5,
    // while 7 × 10 / 127 ≈ 0.551 goes over it.
    cases.push_back({ "MuteSwitchNeedsValue10",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget&) { in.SetCCMapEntry(9, 70); },
                      { { 0xB0, 9, 9 }, { 0xB0, 9, 10 } },
                      { "param 70", "param 70" },
                      [](const MidiInput&, const FakeTarget& t) {
                          EXPECT_LT(t.values.at(0), 0.5f); // rounds to off
                          EXPECT_NEAR(t.values.at(0), 7.0f * 9.0f / 127.0f, 1e-6f);
                          EXPECT_GT(t.values.at(1), 0.5f); // rounds to on
                      } });
    // A touched index of 170 makes no call on the target when the controller moves.
    cases.push_back({ "LearnTargetBeyondParametersBindsButSetsNothing",
                      kPatternMode,
                      [](MidiInput& in, FakeTarget& t) {
                          in.SetLearn(true);
                          t.lastTouched = 170;
                      },
                      { { 0xB0, 7, 127 } },
                      {},
                      nullptr });
    // A clock byte, a lone status byte, a two-byte controller, bare data bytes and an empty
    // message make no call. The truncated {0xB0, 7} still leaves 7 as the last MIDI note.
    cases.push_back({ "ShortAndRealTimeMessagesAreSafe",
                      kPatternMode,
                      nullptr,
                      { { 0xF8 }, { 0x90 }, { 0xB0, 7 }, { 0x45, 0x10 }, {} },
                      {},
                      [](const MidiInput& in, const FakeTarget&) { EXPECT_EQ(in.GetLastMidiNote(), 7); } });
    return cases;
}

// Each instance is named after its case, so a failure reports the case name.
INSTANTIATE_TEST_SUITE_P(MidiInput, MidiInputTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// All Notes Off resets the players but keeps the held-note stack: releasing 70 afterwards still
// selects 60 again.
TEST(MidiInput, HeldNotesSurviveAllNotesOff)
{
    MidiInput input;
    FakeTarget target;
    const Message messages[] = { { 0x90, 60, 100 }, { 0x90, 70, 100 }, { 0xB0, 123, 0 }, { 0x80, 70, 0 } };
    for (const Message& message : messages)
        input.HandleMessage(message.data(), static_cast<int>(message.size()), kPatternMode, target);
    EXPECT_EQ(target.calls, (std::vector<std::string> { "pattern 60", "pattern 70", "reset", "pattern 60" }));
}

// A note sets activity to kActivityBlocks, and each call lowers it by one. The five extra calls
// show it stops at 0 instead of going below.
TEST(MidiInput, ActivityCountsDownToZero)
{
    MidiInput input;
    FakeTarget target;
    const Message note { 0x90, 60, 1 };
    input.HandleMessage(note.data(), 3, kPatternMode, target);
    for (int block = 0; block < MidiInput::kActivityBlocks + 5; ++block)
        input.CountDownActivity();
    EXPECT_EQ(input.GetMidiActivity(), 0);
}

// The limits differ between the maps: a controller entry of 166 and controller index 128 are
// refused, while a key entry of 165 is kept. ClearMidiMaps sets entries back to -1.
TEST(MidiInput, MapSettersRefuseOutOfRangeValues)
{
    MidiInput input;
    input.SetCCMapEntry(3, 166);
    input.SetCCMapEntry(128, 5);
    input.SetKeyMapEntry(4, 165);
    EXPECT_EQ(input.GetCCMapEntry(3), -1);
    EXPECT_EQ(input.GetCCMapEntry(128), -1);
    EXPECT_EQ(input.GetKeyMapEntry(4), 165);
    input.ClearMidiMaps();
    EXPECT_EQ(input.GetKeyMapEntry(4), -1);
}

} // namespace
