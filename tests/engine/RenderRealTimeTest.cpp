// The renderer on the audio thread's terms: across many blocks of a busy pattern with flams,
// shuffle, automation, pattern changes, note input and parameter changes, with every part on every
// machine in turn and the effect path on, it never allocates.

#include "EngineSampleFill.h"
#include "EngineTestRig.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <new>

using namespace vantrix;
using namespace vantrix::test;

TEST(RenderRealTime, ABusySessionNeverAllocates)
{
    static constexpr int kMachines[] = { Machine808, Machine909, Machine606, MachineSampler,
                                         Machine505, Machine707, Machine727 };
    EngineRig rig;
    rig->MultioutEnabled = 1;
    for (int pattern = 0; pattern < 2; ++pattern)
    {
        auto& record = rig->PatternStore[pattern];
        record.flam = 40;
        record.shuffle = 50;
        record.shuffleEnabled = 1;
        record.prescale = static_cast<int8_t>(pattern == 0 ? 3 : 1);
        for (int step = 0; step < 16; ++step)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                rig.SetLane(pattern, step, lane, (step + lane) % 3, lane % 2 == 0);
    }
    for (int step = 0; step < 16; ++step)
        SetAutomation(rig->Automation, ParamBdTuning, 0, step, step / 16.0f);
    // Every part through the filters, which the filter lane keeps retriggering; every sample
    // player holds a recording, so the sample machines and layers sound too.
    rig.SetParameter(ParamPcfSwitch, 1.0f);
    FillEngineSamples(*rig, TestRecording(0.3));
    FillEngineSamples(*rig, TestRecording(0.3), 1);
    rig.Start();

    std::vector<std::vector<float>> channels(EngineRig::kChannels, std::vector<float>(256, 0.0f));
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back(channel.data());

    if (!CanCountAllocations())
        GTEST_SKIP() << "allocations cannot be counted under ThreadSanitizer";
    int allocations = 0;
    {
        const ScopedAllocationCount count;
        for (int block = 0; block < 2000; ++block)
        {
            if (block % 50 == 0)
                rig->QueuePattern(block % 100 == 0 ? 0 : 1);
            if (block % 7 == 0)
                rig->NoteOn(35 + block % 18, 1 + block % 127, block % 17);
            if (block % 11 == 0)
                rig->SetParameter(ParamFirstMute + block % kNumParts, static_cast<float>(block % 2));
            if (block % 40 == 0)
            {
                // Every machine on every part in turn, with the improved models on and off, and the
                // alternate voices switched over.
                const int machine = kMachines[block / 40 % std::size(kMachines)];
                for (int part = 0; part < kNumParts; ++part)
                    rig.SetMachine(part, machine);
                rig->Improved606 = rig->Improved808 = rig->Improved909 = block / 280 % 2;
                for (int index = ParamLtSwitch; index <= ParamCpSwitch; ++index)
                    rig.SetParameter(index, static_cast<float>(block / 560 % 2));
            }
            rig->Render(pointers.data(), EngineRig::kChannels, 1 + block % 256);
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
}
