#include "processor/DisplayViewChannel.h"

namespace vantrix
{

bool DisplayViewChannel::Due(int samples, double sampleRate) noexcept
{
    if (requested.load(std::memory_order_relaxed))
        return true;
    if (attached.load(std::memory_order_relaxed) <= 0)
        return false;
    samplesSincePublish += samples;
    return samplesSincePublish >= kPublishIntervalSeconds * sampleRate;
}

void DisplayViewChannel::Publish() noexcept
{
    slots[writerIndex].Serial = ++published;
    samplesSincePublish = 0.0;
    requested.store(false, std::memory_order_relaxed);
    // Release: the view's contents before the index that hands it over; acquire: the slot taken
    // back is no longer read.
    writerIndex = middle.exchange(writerIndex | kFreshBit, std::memory_order_acq_rel) & ~kFreshBit;
}

bool DisplayViewChannel::Read(EngineDisplayView& out)
{
    const std::lock_guard<std::mutex> lock(readerMutex);
    if ((middle.load(std::memory_order_relaxed) & kFreshBit) != 0)
        readerIndex = middle.exchange(readerIndex, std::memory_order_acq_rel) & ~kFreshBit;
    const EngineDisplayView& view = slots[readerIndex];
    if (view.Serial == 0)
        return false;
    out = view;
    return true;
}

} // namespace vantrix
