// The clipboard keys between instances: two engines, each with its own audio thread rendering
// blocks, copy and paste patterns and parts through the process-wide clipboards. Meant for the
// ThreadSanitizer build too: the clipboards must only ever be touched on the posting thread.

#include "processor/KeyCommandPosting.h"
#include "engine/KeyCode.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/EngineBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace vantrix;

namespace
{

constexpr int kSamplesPerBlock = 64;

/** One instance: an engine, its bridge and, while `Start` has been called, an audio thread that
    renders blocks through the bridge the way the processor does. */
struct Instance
{
    std::unique_ptr<Synth808> engine = std::make_unique<Synth808>();
    EngineBridge bridge { *engine };
    std::atomic<bool> stop { false };
    std::thread audio;

    void Start()
    {
        audio = std::thread([this] {
            float left[kSamplesPerBlock];
            float right[kSamplesPerBlock];
            float* outputs[2] = { left, right };
            while (!stop.load())
            {
                if (bridge.BeginBlock())
                {
                    std::memset(left, 0, sizeof(left));
                    std::memset(right, 0, sizeof(right));
                    engine->Render(outputs, 2, kSamplesPerBlock);
                    bridge.EndBlock();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        while (!bridge.IsAudioRunning())
            std::this_thread::yield();
    }

    ~Instance()
    {
        stop = true;
        if (audio.joinable())
            audio.join();
        bridge.AudioStopped();
    }

    PatternRecord Pattern(int index)
    {
        PatternRecord record {};
        EXPECT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) { record = s.PatternStore[index]; }));
        return record;
    }
};

/** A pattern whose lane bytes all differ from a fresh one's: step s, lane l holds (s + l) % 3,
    with the flam bit on odd steps. */
PatternRecord MarkedPattern()
{
    PatternRecord record {};
    InitPattern(record);
    record.length = 24;
    for (int step = 0; step < kMaxSteps; ++step)
        for (int lane = 0; lane < kNumLanes; ++lane)
            record.steps[step].lanes[lane] =
                static_cast<uint8_t>((step + lane) % 3 | (step % 2 != 0 ? kLaneFlamBit : 0));
    return record;
}

bool SameBytes(const PatternRecord& a, const PatternRecord& b)
{
    return std::memcmp(&a, &b, sizeof(PatternRecord)) == 0;
}

/** Puts `record` at `index` and makes that pattern the one being edited. */
class PatternSet final : public BulkChange
{
public:
    PatternSet(int patternIndex, const PatternRecord& newRecord)
        : index(patternIndex)
        , record(newRecord)
    {}
    void Apply(Synth808& engine) noexcept override
    {
        engine.PatternStore[index] = record;
        engine.CurrentPattern = index;
    }

private:
    int index;
    PatternRecord record;
};

/** Makes pattern `index` the one being edited, leaving its contents. */
class PatternSelect final : public BulkChange
{
public:
    explicit PatternSelect(int patternIndex)
        : index(patternIndex)
    {}
    void Apply(Synth808& engine) noexcept override { engine.CurrentPattern = index; }

private:
    int index;
};

} // namespace

TEST(KeyCommandPosting, PatternCopiedInOneInstancePastesIntoAnotherWhileBothPlay)
{
    Instance source;
    Instance target;
    source.Start();
    target.Start();

    const PatternRecord marked = MarkedPattern();
    source.bridge.PostBulk(std::make_unique<PatternSet>(5, marked));
    target.bridge.PostBulk(std::make_unique<PatternSelect>(9));

    ASSERT_TRUE(PostKeyCommand(source.bridge, KeyCopyPattern));
    EXPECT_TRUE(SameBytes(PatternClipboard, marked)) << "the copy includes the edits posted before it";

    ASSERT_TRUE(PostKeyCommand(target.bridge, KeyPastePattern));
    EXPECT_TRUE(SameBytes(target.Pattern(9), marked));
    EXPECT_FALSE(SameBytes(target.Pattern(8), marked)) << "only the pattern being edited";
}

TEST(KeyCommandPosting, PartCopyAndPasteFollowEachInstancesEditLane)
{
    Instance source;
    Instance target;
    source.Start();
    target.Start();

    const PatternRecord marked = MarkedPattern();
    source.bridge.PostBulk(std::make_unique<PatternSet>(0, marked));
    source.bridge.Post(EngineCommand::KeyCommand(LaneKey(3), 0));
    target.bridge.Post(EngineCommand::KeyCommand(LaneKey(7), 0));

    ASSERT_TRUE(PostKeyCommand(source.bridge, KeyCopyPart));
    ASSERT_TRUE(PostKeyCommand(target.bridge, KeyPastePart));

    const PatternRecord pasted = target.Pattern(0);
    for (int step = 0; step < kMaxSteps; ++step)
    {
        EXPECT_EQ(pasted.steps[step].lanes[7], marked.steps[step].lanes[3]) << "step " << step;
        EXPECT_EQ(pasted.steps[step].lanes[3], 0) << "other lanes stay, step " << step;
    }
}

TEST(KeyCommandPosting, ClipboardKeysPostedAsPlainCommandsTouchNothing)
{
    Instance instance; // no audio: commands apply at once on this thread
    const PatternRecord marked = MarkedPattern();
    instance.engine->PatternStore[0] = marked;
    const PatternRecord clipboardBefore = PatternClipboard;

    for (int code : { KeyCopyPattern, KeyCopyPart, KeyPastePattern, KeyPastePart })
        instance.bridge.Post(EngineCommand::KeyCommand(code, 0));

    EXPECT_TRUE(SameBytes(PatternClipboard, clipboardBefore));
    EXPECT_TRUE(SameBytes(instance.engine->PatternStore[0], marked));
}

TEST(KeyCommandPosting, OtherKeysReachTheEngineInOrderWithoutAudio)
{
    Instance instance;
    ASSERT_TRUE(PostKeyCommand(instance.bridge, KeySetLength, 7));
    ASSERT_TRUE(PostKeyCommand(instance.bridge, KeyLonger));
    EXPECT_EQ(instance.engine->PatternStore[0].length, 8);

    // Without audio the copy and the paste work on the spot as well.
    ASSERT_TRUE(PostKeyCommand(instance.bridge, KeyCopyPattern));
    instance.engine->CurrentPattern = 3;
    ASSERT_TRUE(PostKeyCommand(instance.bridge, KeyPastePattern));
    EXPECT_EQ(instance.engine->PatternStore[3].length, 8);
}
