#include "engine/voices/Metal606.h"

#include "generated/SoundTables.h"

namespace vantrix
{

Metal606::Metal606(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{}

float Metal606::Tick() noexcept
{
    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick();
    return heldOutput;
}

void Metal606::RunTick() noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < kLoopCount; ++i)
    {
        const LoopRecord& record = records[i];
        int& index = readIndex[i];
        if (record.data != nullptr && index >= 0 && index < record.count)
            sum += record.data[index];
        // A record of count 0 (or one that shrank) keeps its index at 0.
        ++index;
        if (index >= record.count)
            index = 0;
    }
    // No age is counted: the source runs for the engine's whole life and has no limit.
    heldOutput = sum;
}

void Metal606::AdvanceBy(int samples) noexcept
{
    const long long ticks = AdvanceTickPhaseBy(samples);
    if (ticks <= 0)
        return;

    // All ticks but the last only move the indices, as RunTick moves them: one up each tick,
    // back to 0 on reaching the count (an index beyond a record that shrank goes to 0 at once).
    const long long skipped = ticks - 1;
    if (skipped > 0)
        for (int i = 0; i < kLoopCount; ++i)
        {
            const int count = records[i].count;
            int& index = readIndex[i];
            if (count <= 0)
            {
                index = 0;
                continue;
            }
            const long long moved = index < count ? index + skipped : skipped - 1;
            index = moved < 0 ? static_cast<int>(moved) : static_cast<int>(moved % count);
        }
    RunTick();
}

Metal606::LoopRecord* Metal606::GetSample(int index) noexcept
{
    if (index < 0 || index >= kLoopCount)
        return nullptr;
    return &records[index];
}

void Metal606::AttachBuiltInLoops() noexcept
{
    static constexpr const float* kData[kLoopCount] = {
        tables::kMetal606Loop1, tables::kMetal606Loop2, tables::kMetal606Loop3,
        tables::kMetal606Loop4, tables::kMetal606Loop5, tables::kMetal606Loop6,
    };
    static constexpr int kCounts[kLoopCount] = {
        tables::kMetal606Loop1Length, tables::kMetal606Loop2Length, tables::kMetal606Loop3Length,
        tables::kMetal606Loop4Length, tables::kMetal606Loop5Length, tables::kMetal606Loop6Length,
    };
    for (int i = 0; i < kLoopCount; ++i)
    {
        records[i] = { kData[i], kCounts[i], kLoopRateHz, true };
        readIndex[i] = 0;
    }
}

int Metal606::GetReadIndex(int index) const noexcept
{
    if (index < 0 || index >= kLoopCount)
        return -1;
    return readIndex[index];
}

} // namespace vantrix
