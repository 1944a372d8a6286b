// The bridge between the editing threads and the audio thread: order of application, bulk
// changes applied once and freed off the audio thread, the direct path without audio, and
// consistent reads.

#include "processor/EngineBridge.h"
#include "engine/KeyCode.h"
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace vantrix;

namespace
{

/** A bulk change that logs where and how often it was applied and destroyed. */
class LoggedChange final : public BulkChange
{
public:
    // Shared between the test and the change; the count is atomic because the change may be
    // destroyed on another thread.
    struct Log
    {
        std::vector<int> applied;
        std::atomic<int> destroyed { 0 };
        // Lets a test check which thread freed the change.
        std::thread::id destroyedOn;
    };

    LoggedChange(Log& logToWrite, int changeId, int patternLength)
        : log(logToWrite)
        , id(changeId)
        , length(patternLength)
    {}
    ~LoggedChange() override
    {
        log.destroyedOn = std::this_thread::get_id();
        log.destroyed.fetch_add(1);
    }

    void Apply(Synth808& engine) noexcept override
    {
        log.applied.push_back(id); // the test reserves room: no allocation here
        // Each change leaves its own length in pattern 0, so the final length shows which change
        // was applied last.
        engine.PatternStore[0].length = static_cast<int8_t>(length);
    }

private:
    Log& log;
    int id;
    int length;
};

/** A bulk change that tries to start a block while it is being applied. */
class BlockProbe final : public BulkChange
{
public:
    BlockProbe(EngineBridge& bridgeToProbe, bool& blockStarted)
        : bridge(bridgeToProbe)
        , started(blockStarted)
    {}
    // Runs while the bridge holds the engine to apply this change, so BeginBlock reports whether a
    // block may start during that hold.
    void Apply(Synth808&) noexcept override { started = bridge.BeginBlock(); }

private:
    EngineBridge& bridge;
    bool& started;
};

// Records each client command's a value in arrival order and sets CurrentStep from its b value, so
// tests can see both the order and the effect on the engine.
class RecordingHandler final : public EngineCommandHandler
{
public:
    void HandleClientCommand(Synth808& engine, const EngineCommand& command) noexcept override
    {
        codes.push_back(command.a);
        engine.CurrentStep = command.b;
    }
    std::vector<int> codes;
};

/** Runs one block on another thread, as the audio thread would. */
bool BlockOnAudioThread(EngineBridge& bridge)
{
    bool started = false;
    std::thread audio([&] {
        started = bridge.BeginBlock();
        if (started)
            bridge.EndBlock();
    });
    // Joining before returning makes the flag written on the audio thread visible here.
    audio.join();
    return started;
}

/** A bridge on a clock of the test's own: audio stops counting as running only when the test
    moves the clock on, however slowly the test runs. */
struct BridgeFixture : ::testing::Test
{
    // The bridge reads time from this atomic counter, so audio counts as idle only when a test
    // advances it.
    BridgeFixture() { bridge.UseClock(&clock); }

    std::atomic<int64_t> clock { 1 };
    std::unique_ptr<Synth808> engine = std::make_unique<Synth808>();
    RecordingHandler handler;
    // Declared after the engine and the handler, so both already exist when the bridge is
    // constructed from them.
    EngineBridge bridge { *engine, &handler };
};

} // namespace

TEST_F(BridgeFixture, WithoutAudioEditsApplyAtOnce)
{
    // No block has run yet, so posts take the direct path.
    EXPECT_FALSE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::SetParameter(6, 0.25f));
    EXPECT_FLOAT_EQ(engine->Parameters[6].target, 0.25f);
    bridge.Post(EngineCommand::QueuePattern(300));
    // Pattern 300 is out of range and ends up as 127.
    EXPECT_EQ(engine->CurrentPattern, 127);

    LoggedChange::Log log;
    log.applied.reserve(4);
    bridge.PostBulk(std::make_unique<LoggedChange>(log, 1, 7));
    // Applied and freed during PostBulk itself, so nothing stays in flight.
    EXPECT_EQ(log.applied, std::vector<int> { 1 });
    EXPECT_EQ(log.destroyed.load(), 1);
    EXPECT_EQ(engine->PatternStore[0].length, 7);
    EXPECT_EQ(bridge.BulkChangesInFlight(), 0u);
}

TEST_F(BridgeFixture, WhileAudioRunsEditsWaitForTheNextBlockAndApplyInOrder)
{
    // One block on another thread is enough to make audio count as running, so the posts below are
    // queued.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    ASSERT_TRUE(bridge.IsAudioRunning());

    LoggedChange::Log log;
    log.applied.reserve(4);
    bridge.Post(EngineCommand::SetParameter(10, 0.2f)); // into pattern 0's set
    bridge.PostBulk(std::make_unique<LoggedChange>(log, 1, 5));
    bridge.Post(EngineCommand::QueuePattern(3));
    bridge.Post(EngineCommand::SetParameter(10, 0.4f)); // into pattern 3's set
    bridge.PostBulk(std::make_unique<LoggedChange>(log, 2, 9));
    bridge.Post(EngineCommand::Client(42, 6));

    // Pattern 0's set, which the first parameter edit targets, still holds 0.
    EXPECT_FLOAT_EQ(engine->PatternParameters[0][10], 0.0f) << "nothing reaches the engine before the block";
    EXPECT_EQ(engine->CurrentPattern, 0);
    EXPECT_TRUE(log.applied.empty());

    ASSERT_TRUE(BlockOnAudioThread(bridge));
    EXPECT_FLOAT_EQ(engine->PatternParameters[0][10], 0.2f);
    EXPECT_FLOAT_EQ(engine->PatternParameters[3][10], 0.4f);
    EXPECT_EQ(engine->CurrentPattern, 3);
    EXPECT_EQ(log.applied, (std::vector<int> { 1, 2 }));
    // Both bulk changes write pattern 0's length, 5 and then 9; 9 stays because they are applied
    // in posting order.
    EXPECT_EQ(engine->PatternStore[0].length, 9) << "the later bulk change wins";
    EXPECT_EQ(handler.codes, std::vector<int> { 42 });
    EXPECT_EQ(engine->CurrentStep, 6);

    // Applied once: a second block applies nothing again.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    EXPECT_EQ(log.applied.size(), 2u);

    // Freed by the posting side, not by the audio thread.
    EXPECT_EQ(log.destroyed.load(), 0);
    // Both applied changes wait, still allocated, until the posting side collects them.
    EXPECT_EQ(bridge.BulkChangesInFlight(), 2u);
    bridge.CollectGarbage();
    EXPECT_EQ(log.destroyed.load(), 2);
    EXPECT_EQ(log.destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(bridge.BulkChangesInFlight(), 0u);
}

TEST_F(BridgeFixture, TransportCommandsResetThePositionWhenTheStateChanges)
{
    engine->CurrentStep = 9;
    engine->StepPhase = 0.5;
    engine->SampleInStep = 100;
    // Switching from stopped to running clears the step, the sample in the step and the phase set
    // above.
    bridge.Post(EngineCommand::SetRunning(true));
    EXPECT_EQ(engine->Running, 1);
    EXPECT_EQ(engine->CurrentStep, 0);
    EXPECT_EQ(engine->SampleInStep, 0);

    engine->CurrentStep = 4;
    bridge.Post(EngineCommand::SetRunning(true));
    EXPECT_EQ(engine->CurrentStep, 4) << "already running: the position stays";

    // The step and the sample in the step are taken as given, including -1.
    bridge.Post(EngineCommand::SetTransportPosition(3, -1));
    EXPECT_EQ(engine->CurrentStep, 3);
    EXPECT_EQ(engine->SampleInStep, -1);
    // Step 99 is out of range and ends up as step 0.
    bridge.Post(EngineCommand::SetTransportPosition(99, 0));
    EXPECT_EQ(engine->CurrentStep, 0);

    bridge.Post(EngineCommand::SetRunning(false));
    EXPECT_EQ(engine->Running, 0);
    // Stopping clears the phase as well.
    EXPECT_EQ(engine->StepPhase, 0.0);
}

TEST_F(BridgeFixture, CommandsThatDecideByTheEngineDecideWhenTheyReachIt)
{
    // Each case posts, while audio runs, an edit and then a command that decides by what the
    // edit changed: one block later the command has decided by the edited engine.
    using EditState = Synth808::EditState;
    // Each case names itself for the trace, lists the commands to post and checks the engine after
    // the next block.
    struct Case
    {
        const char* what;
        std::vector<EngineCommand> posted;
        std::function<void(const Synth808&)> check;
    };
    // Builds a command that sets pattern write mode to on (1) or off (0).
    const auto writeMode = [](int on) { return EngineCommand::SetEditState(EditState::PatternWriteMode, on); };
    const EngineCommand clear = EngineCommand::KeyCommandWhileWriting(KeyClearPattern, -1);
    const std::vector<Case> cases = {
        { "a clear while writing clears after write mode is switched on",
          { writeMode(0), EngineCommand::KeyCommand(StepKey(4), -1), writeMode(1), clear },
          [](const Synth808& e) { EXPECT_EQ(e.PatternStore[0].steps[4].lanes[0], 0); } },
        { "and leaves the pattern after it is switched off",
          { EngineCommand::KeyCommand(StepKey(4), -1), writeMode(0), clear },
          [](const Synth808& e) { EXPECT_EQ(e.PatternStore[0].steps[4].lanes[0], 1); } },
        { "a clipboard key while writing is refused like any posted clipboard key",
          { EngineCommand::KeyCommand(StepKey(4), -1), EngineCommand::KeyCommandWhileWriting(KeyPastePattern, -1) },
          [](const Synth808& e) { EXPECT_EQ(e.PatternStore[0].steps[4].lanes[0], 1); } },
        { "a page-following toggle twice ends where it began",
          { EngineCommand::ToggleEditState(EditState::FollowPage),
            EngineCommand::ToggleEditState(EditState::FollowPage) },
          [](const Synth808& e) { EXPECT_EQ(e.FollowPage, 0); } },
        { "a mode toggle after a set flips what was set",
          { EngineCommand::SetEditState(EditState::FlamEditMode, 1),
            EngineCommand::ToggleEditState(EditState::FlamEditMode),
            EngineCommand::ToggleEditState(EditState::EditLane) },
          [](const Synth808& e) {
              EXPECT_EQ(e.FlamEditMode, 0);
              EXPECT_EQ(e.EditLane, 0) << "the lane is no mode";
          } },
        { "an option toggled twice ends where it began",
          { EngineCommand::ToggleOption(EngineOption::UsePitchMode),
            EngineCommand::ToggleOption(EngineOption::UsePitchMode) },
          [](const Synth808& e) { EXPECT_EQ(e.UsePitchMode, 0); } },
        { "an option's followers take its new value",
          { EngineCommand::SetOption(EngineOption::Improved808, 0),
            EngineCommand::ToggleOption(EngineOption::Improved909,
                                        EngineCommand::OptionBit(EngineOption::Improved808)
                                            | EngineCommand::OptionBit(EngineOption::Improved606)) },
          [](const Synth808& e) {
              EXPECT_EQ(e.Improved909, 0);
              EXPECT_EQ(e.Improved808, 0);
              EXPECT_EQ(e.Improved606, 0);
              EXPECT_EQ(e.UsePatternParameters, 1) << "no follower";
          } },
        { "a tempo step steps from the tempo set before it",
          { EngineCommand::SetTempo(400.0), EngineCommand::StepTempo(1.0) },
          [](const Synth808& e) {
              EXPECT_DOUBLE_EQ(e.Tempo, 401.0);
              // SamplesPerStep is derived from the new tempo at four steps per beat: 401 bpm gives
              // 401 / 60 * 4 ≈ 26.73 steps per second.
              EXPECT_DOUBLE_EQ(e.SamplesPerStep, e.SampleRate / (401.0 / 60.0 * 4.0));
          } },
        { "down below 30",
          { EngineCommand::SetTempo(10.0), EngineCommand::StepTempo(-1.0) },
          [](const Synth808& e) { EXPECT_DOUBLE_EQ(e.Tempo, 9.0); } },
        { "never below the slowest tempo",
          { EngineCommand::SetTempo(1.5), EngineCommand::StepTempo(-1.0), EngineCommand::StepTempo(-1.0) },
          [](const Synth808& e) { EXPECT_DOUBLE_EQ(e.Tempo, kSlowestEditorTempoBpm); } },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh engine and bridge for each case, so no state carries over from an earlier case.
        const auto edited = std::make_unique<Synth808>();
        EngineBridge edits(*edited, &handler);
        // The first block makes audio count as running, so the commands below wait in the queue
        // instead of applying directly.
        ASSERT_TRUE(BlockOnAudioThread(edits));
        for (const EngineCommand& command : c.posted)
            edits.Post(command);
        // The second block applies the queued commands in posting order; each command decides by
        // the state the commands before it left.
        ASSERT_TRUE(BlockOnAudioThread(edits));
        c.check(*edited);
    }
}

TEST_F(BridgeFixture, AfterAudioStopsEditsApplyAtOnceAgain)
{
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    bridge.Post(EngineCommand::SetParameter(8, 0.7f));
    // Queued, because audio counts as running after the block above.
    EXPECT_FLOAT_EQ(engine->Parameters[8].target, 0.0f);

    // Stopping drains the queue directly, so the queued edit lands before any later post.
    bridge.AudioStopped();
    EXPECT_FALSE(bridge.IsAudioRunning());
    EXPECT_FLOAT_EQ(engine->Parameters[8].target, 0.7f) << "what was queued is applied";
    bridge.Post(EngineCommand::SetParameter(8, 0.1f));
    EXPECT_FLOAT_EQ(engine->Parameters[8].target, 0.1f);
}

TEST_F(BridgeFixture, WhenNoBlockIsComingEditsAndReadsReachTheEngineAtOnce)
{
    // The test's clock stands still: only the notice can make audio stop counting as running.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    bridge.Post(EngineCommand::Client(1, 4));
    bridge.Post(EngineCommand::QueuePattern(5));
    bridge.Post(EngineCommand::Client(2, 7));
    ASSERT_TRUE(handler.codes.empty());

    // Only this notice makes audio stop counting as running; the next post applies the three
    // queued commands first, in order, and then its own.
    bridge.NoBlockComing();
    EXPECT_FALSE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::Client(3, 9));
    EXPECT_EQ(handler.codes, (std::vector<int> { 1, 2, 3 })) << "what was queued comes first, in order";
    EXPECT_EQ(engine->CurrentStep, 9);
    EXPECT_EQ(engine->CurrentPattern, 5);
    bridge.Post(EngineCommand::QueuePattern(6));
    int pattern = -1;
    // With audio stopped the read is served directly and sees the pattern just posted.
    ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) { pattern = s.CurrentPattern; }));
    EXPECT_EQ(pattern, 6);

    // The next block makes audio count as running again: edits wait for the block after it.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    EXPECT_TRUE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::Client(4, 2));
    // Audio runs again after that block, so this command waits in the queue for the next block.
    EXPECT_EQ(handler.codes.size(), 3u);
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    EXPECT_EQ(handler.codes, (std::vector<int> { 1, 2, 3, 4 }));
}

TEST_F(BridgeFixture, ABlockInProgressWhenNoBlockIsComingStillRunsToItsEnd)
{
    // The notice arrives from another thread while a block renders: audio runs until that block
    // ends and what is posted meanwhile waits in the queue; after it, edits apply at once, the
    // waiting ones first.
    ASSERT_TRUE(bridge.BeginBlock());
    bridge.NoBlockComing();
    // The notice does not end a block already in progress.
    EXPECT_TRUE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::Client(1, 4));
    EXPECT_TRUE(handler.codes.empty()) << "queued, not applied while the block holds the engine";
    bridge.EndBlock();

    // Once that block ends, the notice takes effect and audio counts as stopped.
    EXPECT_FALSE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::Client(2, 7));
    // The command queued during the block is applied before the new one.
    EXPECT_EQ(handler.codes, (std::vector<int> { 1, 2 }));
}

TEST_F(BridgeFixture, AudioThatFallsSilentCountsAsStopped)
{
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    bridge.Post(EngineCommand::SetParameter(8, 0.7f));
    // Moves the clock to one nanosecond short of the idle time, so audio still counts as running.
    clock += std::chrono::nanoseconds(EngineBridge::kAudioIdleAfter).count() - 1;
    EXPECT_TRUE(bridge.IsAudioRunning());
    // At exactly the idle time audio counts as stopped; the next post applies the queued edit to
    // parameter 8 and then its own edit to parameter 9.
    clock += 1;
    EXPECT_FALSE(bridge.IsAudioRunning());
    bridge.Post(EngineCommand::SetParameter(9, 0.3f));
    EXPECT_FLOAT_EQ(engine->Parameters[8].target, 0.7f);
    EXPECT_FLOAT_EQ(engine->Parameters[9].target, 0.3f);
}

TEST_F(BridgeFixture, ABlockNeverWaitsForAnEngineHeldElsewhere)
{
    // Starts true, so a false value afterwards shows that BeginBlock itself refused.
    bool started = true;
    bridge.PostBulk(std::make_unique<BlockProbe>(bridge, started)); // applied directly: held here
    EXPECT_FALSE(started);
    // Once the bulk change has been applied and the hold released, a block starts normally.
    EXPECT_TRUE(BlockOnAudioThread(bridge)) << "released afterwards";
}

TEST_F(BridgeFixture, ConsistentReadsSeeEveryEarlierEdit)
{
    // Without audio: read directly.
    bridge.Post(EngineCommand::SetStoredPatternParameter(12, 4, 0.6f));
    float seen = -1.0f;
    // Without audio the read sees the stored pattern parameter at once.
    ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) { seen = s.PatternParameters[4][12]; }));
    EXPECT_FLOAT_EQ(seen, 0.6f);

    // With blocks running on an audio thread: served at the end of a block.
    std::atomic<bool> stop { false };
    std::atomic<int> served { 0 };
    std::thread audio([&] {
        while (!stop.load())
        {
            if (bridge.BeginBlock())
                bridge.EndBlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Waits until the audio thread has run a block, so the following posts are queued.
    while (!bridge.IsAudioRunning())
        std::this_thread::yield();
    bridge.Post(EngineCommand::SetStoredPatternParameter(12, 4, 0.8f));
    bridge.Post(EngineCommand::QueuePattern(9));
    int pattern = -1;
    // With blocks running, the read is served at the end of a block, after the two edits posted
    // before it have been applied.
    ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) {
        seen = s.PatternParameters[4][12];
        pattern = s.CurrentPattern;
        served.fetch_add(1);
    }));
    stop = true;
    audio.join();
    EXPECT_FLOAT_EQ(seen, 0.8f);
    EXPECT_EQ(pattern, 9);
    // The callback runs exactly once for the read.
    EXPECT_EQ(served.load(), 1);
}

TEST_F(BridgeFixture, AReadWhoseSnapshotIsNeverServedReadsTheEngineItself)
{
    // Audio looks alive, and stays so on the test's clock, then no block comes: the read gives up
    // waiting for one.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    // Queued, because audio still counts as running.
    bridge.Post(EngineCommand::QueuePattern(17));
    int pattern = -1;
    // No block comes, so the read stops waiting and reads the engine itself, which includes the
    // queued command.
    ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) { pattern = s.CurrentPattern; }));
    // The clock has not moved, so giving up on the read does not change whether audio counts as
    // running.
    EXPECT_TRUE(bridge.IsAudioRunning());
    EXPECT_EQ(pattern, 17);
}

TEST_F(BridgeFixture, TheSnapshotHoldsThePersistentData)
{
    engine->PatternStore[5].steps[3].lanes[2] = 2;
    engine->Automation.count = 1;
    engine->Automation.entries[0] = { 7, 5, 3, 0.25f };
    engine->KitPaths[5][PartSD][0] = 'x';
    engine->Parameters[33].target = 0.4f;
    engine->Improved808 = 0;
    auto copy = std::make_unique<EngineSnapshot>(); // too large for the stack
    ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) { *copy = s; }));
    EXPECT_EQ(copy->PatternStore[5].steps[3].lanes[2], 2);
    EXPECT_EQ(copy->Automation.count, 1);
    EXPECT_FLOAT_EQ(copy->Automation.entries[0].value, 0.25f);
    EXPECT_EQ(copy->KitPaths[5][PartSD][0], 'x');
    // A parameter's target appears in the snapshot as ParameterTargets.
    EXPECT_FLOAT_EQ(copy->ParameterTargets[33], 0.4f);
    EXPECT_EQ(copy->Improved808, 0);
}

TEST_F(BridgeFixture, ChangesStillQueuedAtTheEndAreFreed)
{
    LoggedChange::Log log;
    // The fixture's bridge runs too, so both bridges count audio as running over the same engine.
    ASSERT_TRUE(BlockOnAudioThread(bridge));
    {
        // A second bridge without a command handler, destroyed at the end of the scope.
        EngineBridge second(*engine);
        // Makes audio count as running on this bridge, so the bulk change below is queued.
        ASSERT_TRUE(BlockOnAudioThread(second));
        second.PostBulk(std::make_unique<LoggedChange>(log, 1, 4));
        EXPECT_EQ(log.destroyed.load(), 0);
    }
    // Destroying the bridge frees the change that was still queued, without applying it.
    EXPECT_EQ(log.destroyed.load(), 1);
    EXPECT_TRUE(log.applied.empty());
}
