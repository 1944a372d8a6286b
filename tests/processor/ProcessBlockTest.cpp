// processBlock in-process: sample-accurate MIDI, the limiter, MIDI out, the parameter poll, and
// the pattern and transport operations.

#include "ProcessorRig.h"

#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"

#include "tests/engine/AudioMeasure.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

// Lane indices run one above part indices; the tests below find lane 0 carrying the accent level.
// SetStep and the edit-lane keys take lane numbers, not part numbers.
constexpr int kBassDrumLane = PartBD + 1;
constexpr int kSnareLane = PartSD + 1;
// Raw MIDI status bytes for note-on and note-off with a zero channel nibble, which is MIDI channel
// 1. The expected MIDI out below is compared against these bytes.
constexpr int kNoteOnChannel1 = 0x90;
constexpr int kNoteOffChannel1 = 0x80;

/** Channels of part bus `part` (bus 2 carries the bass drum) in an all-buses rig. */
int PartChannel(int part)
{
    // Bus 0 is the main stereo pair on channels 0 and 1, and each part bus adds two channels, so a
    // part's left channel is 2 * (part + 1); part 0, for example, reads channel 2. The result only
    // indexes real channels when the rig was built with allBuses set to true.
    return 2 * (part + 1);
}

void SetHost(ProcessorRig& rig, int index, float value)
{
    // setValue is the path a host takes. Unlike setValueNotifyingHost it tells no listener, so the
    // processor learns of the value only through its own poll at a following block.
    rig->GetHostParameter(index)->setValue(value);
}

/** The host's ear: which parameters it is told of, with their values, in order. */
struct HostEar final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // Entries are kept in arrival order, duplicates included, so tests can check both what the
        // host was told and how many times.
        heard.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    /** The value the host was told last of parameter `index`, or -1 when it was told nothing. */
    float LastHeard(int index) const
    {
        // Walks from the newest entry back, so a parameter told several times yields its latest
        // value. -1 cannot be a normalised value, so it marks a parameter that was not told.
        for (auto told = heard.rbegin(); told != heard.rend(); ++told)
            if (told->first == index)
                return told->second;
        return -1.0f;
    }

    std::vector<std::pair<int, float>> heard;
};

} // namespace

TEST(ProcessBlock, ANoteAtSample100IsHeardFromSample100)
{
    constexpr int kAt = 100;
    // Two rigs render the same hit at different offsets. Each is warmed up the same way so their
    // smoothed volume matches and the outputs compare bit for bit.
    ProcessorRig late;
    ProcessorRig early;
    late.WarmUp();
    early.WarmUp();

    juce::MidiBuffer atHundred, atZero;
    AddNote(atHundred, kAt, 36, 100);
    AddNote(atZero, 0, 36, 100);
    late.Block(atHundred);
    early.Block(atZero);

    // Compares the 412 samples (block 512 minus 100) that both renders cover: late's samples 100
    // to 511 against early's 0 to 411. Equality is exact, so any difference besides the offset
    // fails.
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& x = late.Channel(channel);
        EXPECT_TRUE(IsExactlySilent(x, 0, kAt)) << "nothing before the note";
        EXPECT_GT(Peak(x, kAt, kAt + 200), 1e-3) << "the hit sounds within its attack";
        // The same hit, moved by exactly 100 samples.
        for (int i = 0; i < late.block - kAt; ++i)
            ASSERT_EQ(x[static_cast<std::size_t>(kAt + i)], early.Channel(channel)[static_cast<std::size_t>(i)])
                << "sample " << i;
    }
}

TEST(ProcessBlock, TwoEventsAtOneSampleAreHandledInOrderWithNothingRenderedBetween)
{
    // The arguments are the sample rate, the block size, and all buses stereo, so the part buses
    // get channels of their own.
    ProcessorRig rig(44100.0, 512, true);
    rig->SetOption(EngineOption::MultioutEnabled, true);
    rig.WarmUp();

    juce::MidiBuffer midi;
    AddNote(midi, 100, 60, 100); // selects pattern 60
    AddNote(midi, 100, 36, 100); // bass drum
    AddNote(midi, 100, 38, 100); // snare
    // All three events share sample 100. The checks need the pattern selection and both hits to
    // take effect there, with no partial segment rendered between them.
    rig.Block(midi);

    EXPECT_EQ(rig.Engine().CurrentPattern, 60);
    for (const int part : { PartBD, PartSD })
    {
        const auto& bus = rig.Channel(PartChannel(part));
        EXPECT_TRUE(IsExactlySilent(bus, 0, 100)) << part;
        // A threshold of 0 finds the first nonzero sample. The onset must fall in the 10 samples
        // from 100, which leaves room for the attack to start near zero.
        const long onset = FirstAbove(bus, 0.0f);
        EXPECT_GE(onset, 100) << part;
        EXPECT_LT(onset, 110) << part;
    }
}

TEST(ProcessBlock, EventsOutsideTheBlockAreNotHandled)
{
    ProcessorRig rig;
    rig.WarmUp();
    juce::MidiBuffer midi;
    // Sample -5 lies before the block, rig.block (512) is one past its end, and block + 300 is
    // further still. None falls in [0, block), so none may be handled.
    AddNote(midi, -5, 36, 100);
    AddNote(midi, rig.block, 38, 100);
    AddNote(midi, rig.block + 300, 60, 100);
    rig.Block(midi);
    // Two more blocks show that no event was carried over into a later block.
    rig.Blocks(2);
    EXPECT_TRUE(IsExactlySilent(rig.Left()));
    // Had note 60 been taken, pattern 60 would be selected.
    EXPECT_EQ(rig.Engine().CurrentPattern, 0);
}

TEST(ProcessBlock, TheLimiterBoundsTheMainOutputAndLeavesThePartBuses)
{
    // Indexed by the limiter flag: outputs[0] holds every collected channel without the limiter,
    // outputs[1] with it.
    std::vector<std::vector<float>> outputs[2];
    for (const int limiter : { 0, 1 })
    {
        ProcessorRig rig(44100.0, 512, true);
        rig->SetOption(EngineOption::MultioutEnabled, true);
        rig->UseOutputLimiter = limiter;
        SetHost(rig, 33, 1.0f); // master volume
        SetHost(rig, 5, 1.0f);  // accent
        SetHost(rig, 6, 1.0f);  // BD level
        SetHost(rig, 9, 1.0f);  // SD level
        rig.WarmUp();
        juce::MidiBuffer midi;
        // Two hits at full velocity, with every relevant level at its top, overdrive the main mix.
        // The first expectation below checks that the open render really exceeds 1.05.
        AddNote(midi, 0, 36, 127);
        AddNote(midi, 0, 40, 127);
        rig.Block(midi);
        rig.Blocks(20);
        outputs[limiter] = rig.channels;
    }

    const auto& open = outputs[0];
    const auto& limited = outputs[1];
    EXPECT_GT(std::max(Peak(open[0]), Peak(open[1])), 1.05) << "loud enough to need the limiter";
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_LE(Peak(limited[static_cast<std::size_t>(channel)]), 1.0);
        // The limited main output must equal the open output hard-clipped to [-1, 1] sample by
        // sample. This also shows the limiter adds no delay and no gain change.
        for (std::size_t i = 0; i < open[0].size(); ++i)
            ASSERT_EQ(limited[static_cast<std::size_t>(channel)][i],
                      std::clamp(open[static_cast<std::size_t>(channel)][i], -1.0f, 1.0f));
    }
    // Channels from 2 on are the part buses, and they must come out identical whether the limiter
    // is on or off.
    for (std::size_t channel = 2; channel < open.size(); ++channel)
        EXPECT_EQ(open[channel], limited[channel]) << "channel " << channel;
}

TEST(ProcessBlock, MidiOutSendsEveryHitOnChannelOneAtItsSample)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig.SetStep(0, 0, kBassDrumLane, 1);                          // note 35, 99
    rig.SetStep(0, 1, kBassDrumLane, 1);                          // the same value on the next step: sent again
    rig.SetStep(0, 0, kSnareLane, 2);                             // note 40, 127
    engine.PatternStore[0].steps[0].lanes[kBassDrumLane] |= 0x04; // a flam on step 0's bass drum
    engine.PatternStore[0].flam = 32;
    // MIDI out is switched on before warm-up. Forget then clears whatever warm-up sent, so only
    // messages from the playing blocks are counted.
    rig->MidiOutput = 1;
    rig.WarmUp();
    rig.head.playing = true;
    // 30 blocks of 512 are 15360 samples, which reaches past the start of step 2 at 11025. Step 2
    // holds no hits, so the expected list ends, and its size is asserted.
    rig.Blocks(30);

    // At 120 BPM and 44100 Hz a step is 5512.5 samples. Adding 1 and truncating gives 5513, the
    // first whole sample after the step boundary.
    const long step = static_cast<long>(SamplesPerStep(120.0, 44100.0) + 1.0); // 5513
    // The flam delay is flam/127 of a step: 32 * 5512.5 / 127 = 1388.98, truncated to 1388.
    const long flam = static_cast<long>(32 * SamplesPerStep(120.0, 44100.0) / 127.0);
    const struct
    {
        long at;
        int status;
        int note;
        int velocity;
    } expected[] = {
        { 0, kNoteOnChannel1, 35, 99 },           { 0, kNoteOnChannel1, 40, 127 },
        { flam, kNoteOffChannel1, 35, 0 }, // the flam is a hit of its own
        { flam, kNoteOnChannel1, 35, 99 },        { flam, kNoteOffChannel1, 40, 0 },
        { step, kNoteOffChannel1, 35, 0 },        { step, kNoteOnChannel1, 35, 99 },
        { step + flam, kNoteOffChannel1, 35, 0 }, // step 1's flam fire: its bass drum has no flam
    };
    // ASSERT stops the test on a count mismatch, so the indexed comparisons below stay inside both
    // arrays.
    ASSERT_EQ(rig.sent.size(), std::size(expected));
    for (std::size_t i = 0; i < rig.sent.size(); ++i)
    {
        const auto& m = rig.sent[i];
        // Positions are absolute. Subtracting the origin, where Forget last cut the collection,
        // gives offsets from the first playing block.
        EXPECT_EQ(m.position - rig.Origin(), expected[i].at) << i;
        EXPECT_EQ(m.status, expected[i].status) << i;
        EXPECT_EQ(m.note, expected[i].note) << i;
        EXPECT_EQ(m.velocity, expected[i].velocity) << i;
    }
}

TEST(ProcessBlock, MidiOutSwitchedOnLaterSendsWhatChangedAtTheNextBlock)
{
    ProcessorRig rig;
    rig.SetStep(0, 0, kBassDrumLane, 2);
    rig.WarmUp();
    rig.head.playing = true;
    // Step 0's hit plays during these blocks while MIDI out is off, so nothing is sent.
    rig.Blocks(2);
    EXPECT_TRUE(rig.sent.empty()) << "MIDI out is off";

    rig->MidiOutput = 1;
    // Forget moves the origin to the next block, so the single expected message sits at offset 0
    // of that block.
    rig.Forget();
    rig.Block();
    // Exactly one note-on is expected: lane value 2 on the bass drum lane goes out as note 36 at
    // 127, at the first sample after MIDI out is switched on.
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0].position - rig.Origin(), 0);
    EXPECT_EQ(rig.sent[0].status, kNoteOnChannel1);
    EXPECT_EQ(rig.sent[0].note, 36);
    EXPECT_EQ(rig.sent[0].velocity, 127);
}

TEST(ProcessBlock, HostValuesReachTheEngineWhileThePlayingPatternsValuesAreApplied)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    // A first block runs before any host write, so the writes below are the only changes the poll
    // sees.
    rig.Block();

    SetHost(rig, 6, 0.3f);
    // The poll copies the host value both into the engine's parameter target and into pattern 0's
    // stored set, pattern 0 being the one whose values are in play.
    rig.Block();
    EXPECT_FLOAT_EQ(engine.Parameters[6].target, 0.3f);
    EXPECT_FLOAT_EQ(engine.PatternParameters[0][6], 0.3f);

    // Another pattern plays whose stored values have not been applied yet: the host values stay
    // out of it.
    engine.PatternParameters[5][6] = 0.9f;
    engine.QueuePattern(5);
    SetHost(rig, 6, 0.1f);
    // Pattern 5's stored set has not been applied yet, so the host's 0.1 must leave its stored 0.9
    // alone.
    rig.Block();
    EXPECT_FLOAT_EQ(engine.PatternParameters[5][6], 0.9f);

    // After applying, the host parameter reads 0.9 and ParameterPattern becomes 5, so later host
    // writes are stored into pattern 5.
    rig->ApplyPatternParameters();
    rig.Block();
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(6), 0.9f);
    EXPECT_EQ(engine.ParameterPattern, 5);
    SetHost(rig, 6, 0.2f);
    rig.Block();
    EXPECT_FLOAT_EQ(engine.PatternParameters[5][6], 0.2f);
    EXPECT_FLOAT_EQ(engine.Parameters[6].target, 0.2f);
}

TEST(ProcessBlock, AHostValueWrittenAnyWayReachesTheEngineAtTheNextSegment)
{
    // A bass drum rings while its mute switches on: the mute fades the part from the first sample
    // of the segment whose values hold it, so the render parts from one without the write exactly
    // there. A write that the blocks miss never parts them; one taken late parts them later.
    constexpr int kController = 20;
    constexpr int kControllerAt = 300; // within the second block
    struct Case
    {
        const char* how;
        std::function<void(ProcessorRig&)> beforeSecondBlock;
        juce::MidiBuffer secondBlockMidi;
        // The index in the collected left channel from which the changed render must first differ
        // from the baseline.
        long heardFrom;
    };
    // Controller 20 at full value on MIDI channel 1, placed at sample 300 of the second block.
    juce::MidiBuffer controller;
    controller.addEvent(juce::MidiMessage::controllerEvent(1, kController, 127), kControllerAt);
    const long secondBlock = 512;
    const Case cases[] = {
        { "a host's thread sets it between blocks",
          [](ProcessorRig& rig) {
              // The write runs on a separate thread that is joined before the block, showing the
              // value reaches the engine whichever thread wrote it.
              std::thread host([&rig] { rig->getParameters()[ParamBdMute]->setValue(1.0f); });
              host.join();
          },
          {},
          secondBlock },
        { "the editor's thread sets it notifying the host",
          [](ProcessorRig& rig) {
              std::thread editor([&rig] { rig->getParameters()[ParamBdMute]->setValueNotifyingHost(1.0f); });
              editor.join();
          },
          {},
          secondBlock },
        { "a MIDI controller sets it between two segments",
          [](ProcessorRig& rig) { rig->MidiCCMap[kController] = ParamBdMute; }, controller,
          secondBlock + kControllerAt },
        { "the playing pattern's stored values are applied",
          [](ProcessorRig& rig) {
              rig.Engine().PatternParameters[0][ParamBdMute] = 1.0f;
              rig->ApplyPatternParameters();
          },
          {},
          secondBlock },
    };

    // Renders three blocks: a bass drum hit at sample 0 of the first, the case's change before the
    // second, and a third in which the difference keeps showing. Passing nullptr gives the
    // baseline with no change.
    const auto render = [](const Case* c) {
        ProcessorRig rig;
        rig.WarmUp();
        juce::MidiBuffer hit;
        AddNote(hit, 0, 36, 127);
        rig.Block(hit);
        if (c != nullptr)
            c->beforeSecondBlock(rig);
        rig.Block(c != nullptr ? c->secondBlockMidi : juce::MidiBuffer {});
        rig.Block();
        return rig.Left();
    };
    // Baseline check: without the mute the drum must still be audible over samples 512 to 1535, or
    // a mute could not make the renders differ.
    const auto unchanged = render(nullptr);
    ASSERT_GT(Peak(unchanged, secondBlock, 3 * secondBlock), 1e-2) << "the drum still rings";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        const auto changed = render(&c);
        long parted = -1;
        // Finds the first sample where the two renders differ; -1 would mean the write was not
        // heard. Exact comparison works because both rigs are warmed up identically.
        for (std::size_t i = 0; i < changed.size() && parted < 0; ++i)
            if (changed[i] != unchanged[i])
                parted = static_cast<long>(i);
        // Three cases part at 512, the start of the second block. The controller case parts at
        // 812, where its event splits the block into segments.
        EXPECT_EQ(parted, c.heardFrom);
    }
}

TEST(ProcessBlock, SelectPatternAppliesTheStoredValuesButTheMasterVolume)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig.Block();
    // Pattern 3 stores 0.125 for parameter 8 and 0 for master volume 33, while the host holds 0.7
    // for the volume.
    engine.PatternParameters[3][8] = 0.125f;
    engine.PatternParameters[3][33] = 0.0f;
    SetHost(rig, 33, 0.7f);

    // After the select, parameter 8 takes pattern 3's stored value but the master volume keeps the
    // host's 0.7. The poll then writes 0.7 back into pattern 3's stored set.
    rig->SelectPattern(3);
    rig.Block();
    EXPECT_EQ(engine.CurrentPattern, 3);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(8), 0.125f);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(33), 0.7f);
    EXPECT_FLOAT_EQ(engine.PatternParameters[3][33], 0.7f) << "the poll stores the host's volume";

    // An out-of-range index ends up at pattern 127.
    rig->SelectPattern(500);
    rig.Block();
    EXPECT_EQ(engine.CurrentPattern, 127);
}

TEST(ProcessBlock, TheEditLanesLevelIsTheLevelOfTheLaneTheBlockFinds)
{
    HostEar host;
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig.Block();
    // The listener is added after the first block, so only notifications caused by the edits below
    // are recorded.
    rig->addListener(&host);

    // The lane key and the level travel together: the level finds the lane the key selected.
    rig->bridge.Post(EngineCommand::KeyCommand(LaneKey(kSnareLane), -1));
    // Posted after the key, this level is resolved in the block against the lane the key selected,
    // the snare, and so lands on ParamSdLevel.
    rig->SetEditLaneLevel(0.7f);
    rig.Block();
    EXPECT_EQ(engine.EditLane, kSnareLane);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(ParamSdLevel), 0.7f);
    EXPECT_FLOAT_EQ(engine.Parameters[ParamSdLevel].target, 0.7f);
    EXPECT_TRUE(host.heard.empty()) << "the block tells the host nothing itself";

    // Notifying the host is a separate call. A second call with nothing newly resolved adds no
    // entry.
    rig->NotifyHostOfResolvedEdits();
    EXPECT_EQ(host.heard, (std::vector<std::pair<int, float>> { { ParamSdLevel, 0.7f } }));
    rig->NotifyHostOfResolvedEdits();
    EXPECT_EQ(host.heard.size(), 1u) << "told once";

    // The accent lane has a level; the filter lane has none.
    rig->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, 0));
    rig->SetEditLaneLevel(0.4f);
    rig->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, kFilterLane));
    rig->SetEditLaneLevel(0.1f);
    rig.Block();
    rig->NotifyHostOfResolvedEdits();
    EXPECT_EQ(host.heard, (std::vector<std::pair<int, float>> { { ParamSdLevel, 0.7f }, { ParamAccentLevel, 0.4f } }));
    rig->removeListener(&host);
}

TEST(ProcessBlock, AStepKeyAppliesTheStoredValuesOfThePatternItSelects)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    engine.PatternParameters[3][8] = 0.125f;
    // The host holds 0.6 for parameter 8 while pattern 3 stores 0.125, so applying shows as the
    // value changing.
    SetHost(rig, 8, 0.6f);
    rig.Block();

    // Write mode is switched off by a key posted just before: the step key selects pattern 3.
    rig->bridge.Post(EngineCommand::KeyCommand(KeyToggleWriteMode, -1));
    rig->bridge.Post(EngineCommand::KeyCommand(StepKey(3), -1));
    // Asks for the selected pattern's stored set to be applied along with the selection. Whether
    // it is applied depends on the step key selecting rather than writing.
    rig->ApplyPatternParametersWhenSelecting();
    rig.Block();
    EXPECT_EQ(engine.CurrentPattern, 3);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(8), 0.125f);

    // In write mode the step key writes a step and nothing is applied.
    rig->bridge.Post(EngineCommand::KeyCommand(KeyToggleWriteMode, -1));
    SetHost(rig, 8, 0.6f);
    rig->bridge.Post(EngineCommand::KeyCommand(StepKey(5), -1));
    rig->ApplyPatternParametersWhenSelecting();
    rig.Block();
    EXPECT_EQ(engine.PatternStore[3].steps[5].lanes[0], 1);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(8), 0.6f);
}

TEST(ProcessBlock, HostWritesAndStoredSetsTakeEffectInTheOrderTheyCame)
{
    // Pattern 0 plays with BD tone and SD tone at 0.5; pattern 3 stores 0.25 and 0.75. Each case
    // writes BD tone as a host does (setValue, from its own thread) and posts an edit that applies
    // a stored set, both before one block takes them.
    constexpr int kPattern = 3;
    struct Case
    {
        const char* what;
        std::function<void(ProcessorRig&)> moves;
        int pattern;
        /** BD tone as the host, the engine and the playing pattern have it afterwards. */
        float bdTone;
        /** Pattern 0's stored BD tone afterwards. */
        float storedBdTone0;
    };
    // In the first two cases a host write and a select taken by the same block both end with the
    // host's 0.77, whatever their order. Only when an earlier block has already taken the write
    // does pattern 0 keep 0.77 and pattern 3 bring in its own 0.25.
    const Case cases[] = {
        { "a select, then a host write",
          [](ProcessorRig& rig) {
              rig->SelectPattern(kPattern);
              SetHost(rig, ParamBdTone, 0.77f);
          },
          kPattern, 0.77f, 0.5f },
        { "a host write, then a select",
          [](ProcessorRig& rig) {
              SetHost(rig, ParamBdTone, 0.77f);
              rig->SelectPattern(kPattern);
          },
          kPattern, 0.77f, 0.5f },
        { "a host write taken by the block before, then a select",
          [](ProcessorRig& rig) {
              SetHost(rig, ParamBdTone, 0.77f);
              rig.Block();
              rig->SelectPattern(kPattern);
          },
          kPattern, 0.25f, 0.77f },
        { "a select of the playing pattern, then a host write",
          [](ProcessorRig& rig) {
              rig->ReselectCurrentPattern();
              SetHost(rig, ParamBdTone, 0.33f);
          },
          0, 0.33f, 0.33f },
        { "a host write, then a select of the playing pattern",
          [](ProcessorRig& rig) {
              SetHost(rig, ParamBdTone, 0.33f);
              rig->ReselectCurrentPattern();
          },
          0, 0.33f, 0.33f },
        { "a host write, then the playing pattern's stored set applied",
          [](ProcessorRig& rig) {
              SetHost(rig, ParamBdTone, 0.33f);
              rig->ApplyPatternParameters();
          },
          0, 0.33f, 0.33f },
        { "a document's values, then a host write",
          [](ProcessorRig& rig) {
              PluginProcessor::HostValues values;
              values.Set(ParamBdTone, 0.6f);
              rig->PostChangeWithHostValues(nullptr, values, false);
              SetHost(rig, ParamBdTone, 0.33f);
          },
          0, 0.33f, 0.33f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProcessorRig rig;
        auto& engine = rig.Engine();
        // Both patterns start with distinct BD and SD tone values so each can be traced: 0.5 in
        // play for pattern 0, and 0.25 and 0.75 stored in pattern 3.
        SetHost(rig, ParamBdTone, 0.5f);
        SetHost(rig, ParamSdTone, 0.5f);
        engine.PatternParameters[kPattern][ParamBdTone] = 0.25f;
        engine.PatternParameters[kPattern][ParamSdTone] = 0.75f;
        // This block's poll stores 0.5 into pattern 0's set before the case's moves.
        rig.Block();

        c.moves(rig);
        rig.Block();

        // The host, the engine target and the resulting pattern's stored value must agree. Pattern
        // 0's stored value shows whether the host write went into it.
        EXPECT_EQ(engine.CurrentPattern, c.pattern);
        EXPECT_FLOAT_EQ(rig->GetHostParameterValue(ParamBdTone), c.bdTone);
        EXPECT_FLOAT_EQ(engine.Parameters[ParamBdTone].target, c.bdTone);
        EXPECT_FLOAT_EQ(engine.PatternParameters[c.pattern][ParamBdTone], c.bdTone);
        EXPECT_FLOAT_EQ(engine.PatternParameters[0][ParamBdTone], c.storedBdTone0);
        // What the host did not write follows the edit.
        EXPECT_FLOAT_EQ(rig->GetHostParameterValue(ParamSdTone), c.pattern == kPattern ? 0.75f : 0.5f);
    }
}

TEST(ProcessBlock, TheHostHearsTheValuesAStoredSetPutsInPlay)
{
    constexpr int kPlaying = 5;
    struct Case
    {
        const char* what;
        std::function<void(ProcessorRig&)> edit;
    };
    const Case cases[] = {
        { "a select", [](ProcessorRig& rig) { rig->SelectPattern(kPlaying); } },
        // A snapshot of pattern 0 put back while pattern 5 plays: the host hears the snapshot's
        // values when it is posted, then the values that play.
        { "a document of a pattern that no longer plays",
          [](ProcessorRig& rig) {
              rig->SelectPattern(kPlaying);
              rig.Block();
              PluginProcessor::HostValues values;
              values.pattern = 0;
              values.Set(ParamBdTone, 0.6f);
              values.Set(ParamSdTone, 0.6f);
              rig->PostChangeWithHostValues(nullptr, values, false);
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProcessorRig rig;
        auto& engine = rig.Engine();
        engine.PatternParameters[kPlaying][ParamBdTone] = 0.25f;
        engine.PatternParameters[kPlaying][ParamSdTone] = 0.75f;
        // Pattern 5's stored values differ from what pattern 0 has in play, so hearing them proves
        // the stored set reached the host.
        rig.Block();
        HostEar host;
        rig->addListener(&host);

        c.edit(rig);
        rig.Block();
        // The processor tells the host on the message thread, without an editor.
        EXPECT_TRUE(vantrix::testing::PumpUntil([&] { return host.LastHeard(ParamSdTone) == 0.75f; }));
        for (const int index : { ParamBdTone, ParamSdTone })
        {
            EXPECT_FLOAT_EQ(rig->GetHostParameterValue(index), engine.PatternParameters[kPlaying][index]) << index;
            EXPECT_FLOAT_EQ(host.LastHeard(index), rig->GetHostParameterValue(index)) << index;
        }
        rig->removeListener(&host);
    }
}

TEST(ProcessBlock, KnobMovesOnTheFilterLaneRecordAutomationInWriteMode)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig.Block();
    // Filter lane, write mode on and step 6 together make a knob move record an automation point
    // for pattern 0, step 6.
    engine.EditLane = kFilterLane;
    engine.PatternWriteMode = 1;
    engine.CurrentStep = 6;

    SetHost(rig, 7, 0.8f);
    rig.Block();
    EXPECT_FLOAT_EQ(GetAutomation(engine.Automation, 7, 0, 6), 0.8f);
    EXPECT_FLOAT_EQ(GetAutomation(engine.Automation, 8, 0, 6), kNoAutomation) << "unchanged values are not recorded";

    // With write mode off, the same kind of move records nothing.
    engine.PatternWriteMode = 0;
    SetHost(rig, 8, 0.1f);
    rig.Block();
    EXPECT_FLOAT_EQ(GetAutomation(engine.Automation, 8, 0, 6), kNoAutomation);
}

TEST(ProcessBlock, HeldNotesSelectTheMostRecentPattern)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    // Each message goes into a block of its own at sample 0, so the pattern can be checked after
    // every event.
    const auto send = [&](juce::MidiMessage message) {
        juce::MidiBuffer midi;
        midi.addEvent(message, 0);
        rig.Block(midi);
    };
    send(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)));
    send(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(100)));
    // Held notes act as a stack: 62 pressed after 60 selects 62, and releasing it returns to 60,
    // which is still held.
    EXPECT_EQ(engine.CurrentPattern, 62);
    send(juce::MidiMessage::noteOff(1, 62));
    EXPECT_EQ(engine.CurrentPattern, 60);

    send(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(100)));
    send(juce::MidiMessage::noteOff(1, 36));
    EXPECT_EQ(engine.CurrentPattern, 60) << "a drum note changes no pattern";

    // Velocity 0 counts as a release, so nothing is selected, but LastMidiNote and MidiActivity
    // still record the message.
    send(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(0))); // velocity 0: a note-off
    EXPECT_EQ(engine.CurrentPattern, 60);
    EXPECT_EQ(rig->LastMidiNote.load(), 64);
    EXPECT_GT(rig->MidiActivity.load(), 0);

    // With note trigger off, note 36 is taken as a pattern number rather than a drum.
    rig->UseMidiNoteTrigger = 0;
    send(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(100)));
    EXPECT_EQ(engine.CurrentPattern, 36) << "without note trigger a drum note selects its pattern";
}

TEST(ProcessBlock, ShortAndOddMessagesAreReadWithinTheirBytes)
{
    ProcessorRig rig;
    rig.WarmUp();
    // The first message is a note-on cut to two bytes, with no velocity. The second sets the high
    // bit on its note byte and sends 0xFF as velocity.
    const juce::uint8 noteOnWithoutVelocity[] = { 0x90, 60 };
    const juce::uint8 noteOnWithHighBits[] = { 0x90, 0x80 | 36, 0xFF };
    const juce::uint8 clock[] = { 0xF8 };
    juce::MidiBuffer midi;
    // Events sit at samples 0, 1 and 2 of one block. The clock message is a single status byte
    // with no data.
    midi.addEvent(noteOnWithoutVelocity, 2, 0);
    midi.addEvent(clock, 1, 1);
    midi.addEvent(noteOnWithHighBits, 3, 2);
    rig.Block(midi);
    // The expectations show data bytes masked to 7 bits: 0x80 | 36 reads as note 36, and 0xFF as
    // velocity 127.
    EXPECT_EQ(rig.Engine().CurrentPattern, 0) << "a note-on without velocity is a note-off";
    EXPECT_EQ(rig->LastMidiNote.load(), 36);
    EXPECT_GT(Peak(rig.Left()), 1e-3) << "note 36 at velocity 127 after masking";
}

TEST(ProcessBlock, SetPlayingStartsFromTheFirstStepAndStops)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    // The play head gives no answer at all, so only SetPlaying drives the transport here.
    rig.head.answers = false;
    rig.Block();
    // Step 7 is set before starting to show that SetPlaying restarts from step 0.
    engine.CurrentStep = 7;

    rig->SetPlaying(true);
    // Playing changes at once, while the engine's Running follows only at the next block.
    EXPECT_EQ(rig->Playing.load(), 1);
    rig.Block();
    EXPECT_EQ(engine.Running, 1);
    EXPECT_EQ(engine.CurrentStep, 0);

    rig->SetPlaying(false);
    rig.Block();
    EXPECT_EQ(engine.Running, 0);
    EXPECT_EQ(rig->Playing.load(), 0);
}

TEST(ProcessBlock, NoteModePassesEveryNoteToTheEngineAndLeavesTheTransport)
{
    ProcessorRig rig;
    // In mode 1, notes reach the engine as drums, note 60 selects no pattern, and the host's
    // playing transport is not followed.
    rig->SetMidiMode(1);
    rig.head.playing = true; // a host playing is not followed in note mode
    rig.WarmUp();
    juce::MidiBuffer midi;
    AddNote(midi, 0, 60, 100);
    AddNote(midi, 10, 38, 100);
    rig.Block(midi);
    EXPECT_EQ(rig.Engine().CurrentPattern, 0);
    EXPECT_EQ(rig.Engine().Running, 0);
    EXPECT_GT(Peak(rig.Left()), 1e-3);
}
