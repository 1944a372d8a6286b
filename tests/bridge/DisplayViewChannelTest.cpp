// The display view's channel alone: when a view is due, that the newest view wins, and that views
// handed over from one thread to another arrive whole.

#include "processor/DisplayViewChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace vantrix;

namespace
{

constexpr double kRate = 48000.0;

// Fills every value with the step number, so a reader can tell a torn view: in a whole view each
// value equals CurrentStep.
void PublishStep(DisplayViewChannel& channel, int step)
{
    EngineDisplayView& view = channel.WriterSlot();
    view.CurrentStep = step;
    for (float& value : view.Value)
        value = static_cast<float>(step);
    channel.Publish();
}

} // namespace

TEST(DisplayViewChannel, ViewsAreDueOnlyWhenAskedForOrWatched)
{
    auto channel = std::make_unique<DisplayViewChannel>();
    // A fresh channel has no request and no attached editor, so no amount of elapsed samples makes
    // a view due.
    EXPECT_FALSE(channel->Due(64, kRate)) << "nobody watches";

    channel->Request();
    EXPECT_TRUE(channel->Due(64, kRate));
    PublishStep(*channel, 1);
    EXPECT_FALSE(channel->Due(64, kRate)) << "a request is served once";

    channel->Attach();
    EXPECT_TRUE(channel->Due(64, kRate)) << "an editor that attaches gets a view at once";
    PublishStep(*channel, 2);
    // The publish period converted to samples at 48 kHz; the two calls below sum to exactly this
    // many samples after the publish of step 2.
    const int interval = static_cast<int>(DisplayViewChannel::kPublishIntervalSeconds * kRate);
    // One block short of the period counts as not yet due.
    EXPECT_FALSE(channel->Due(interval - 64, kRate));
    // These 64 samples complete the period, so a view is due again while an editor stays attached.
    EXPECT_TRUE(channel->Due(64, kRate));
    channel->Detach();
}

TEST(DisplayViewChannel, TheReaderGetsTheNewestViewAndNothingBeforeTheFirst)
{
    auto channel = std::make_unique<DisplayViewChannel>();
    EngineDisplayView view;
    // A sentinel that shows the failed read below left the view untouched.
    view.CurrentStep = -7;
    EXPECT_FALSE(channel->Read(view));
    EXPECT_EQ(view.CurrentStep, -7);

    for (int step = 1; step <= 5; ++step)
        PublishStep(*channel, step);
    ASSERT_TRUE(channel->Read(view));
    EXPECT_EQ(view.CurrentStep, 5);
    // Serial counts publishes: five publishes give serial 5.
    EXPECT_EQ(view.Serial, 5u);
    ASSERT_TRUE(channel->Read(view)) << "reading again gives the same view";
    EXPECT_EQ(view.CurrentStep, 5);

    // Fired lanes accumulate by OR: 0b0110 | 0b1000 gives 0b1110, and taking them clears the set.
    channel->AddFiredLanes(0b0110);
    channel->AddFiredLanes(0b1000);
    EXPECT_EQ(channel->TakeFiredLanes(), 0b1110u);
    EXPECT_EQ(channel->TakeFiredLanes(), 0u);
}

TEST(DisplayViewChannel, ViewsCrossThreadsWhole)
{
    auto channel = std::make_unique<DisplayViewChannel>();
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        // Relaxed order suffices for the stop flag: it only ends the loop and guards no data.
        for (int step = 1; !stop.load(std::memory_order_relaxed); ++step)
            PublishStep(*channel, step);
    });

    EngineDisplayView view;
    int last = 0;
    for (int read = 0; read < 20000; ++read)
    {
        if (!channel->Read(view))
            continue;
        // Each read gets the newest published view, so the step seen never goes back.
        ASSERT_GE(view.CurrentStep, last);
        last = view.CurrentStep;
        for (const float value : view.Value)
            ASSERT_EQ(value, static_cast<float>(view.CurrentStep));
    }
    stop = true;
    writer.join();
}
