/*
 * Fills and empties SampleBuffer records: Allocate hands out a fresh zeroed array to write into,
 * and Assign takes over a decoded vector. Both start with Clear, so any rejected or failed fill
 * leaves the record empty and unloaded.
 */
#include "engine/SampleBuffer.h"

#include <new>
#include <utility>
#include <vector>

namespace vantrix
{

float* SampleBuffer::Allocate(std::uint64_t newCount)
{
    // Only this record's reference is dropped; a player still holding the old array keeps it
    // alive.
    Clear();
    if (newCount == 0 || newCount > kMaxSampleBufferCount)
        return nullptr;

    float* writable = nullptr;
    try
    {
        auto fresh = std::make_unique<float[]>(static_cast<std::size_t>(newCount)); // zeroed
        writable = fresh.get();
        samples = std::shared_ptr<const float[]>(std::move(fresh));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr; // nothing was kept: the record stays empty
    }
    // Counts are at most 2^28 here, so they fit in int32.
    count = static_cast<std::int32_t>(newCount);
    frameCount = count;
    loaded = true;
    return writable;
}

bool SampleBuffer::Assign(DecodedSample&& decoded)
{
    Clear();
    if (decoded.samples.size() > kMaxSampleBufferCount)
        return false;

    const auto size = static_cast<std::int32_t>(decoded.samples.size());
    if (size > 0)
    {
        try
        {
            // The vector keeps its memory; the record points into it (no copy of the samples).
            auto holder = std::make_shared<std::vector<float>>(std::move(decoded.samples));
            // Aliasing constructor: the array shares the vector's ownership but points at its
            // data.
            samples = std::shared_ptr<const float[]>(holder, holder->data());
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    count = size;
    frameCount = size;
    sampleRate = decoded.sampleRate;
    loaded = true;
    return true;
}

void SampleBuffer::Clear() noexcept
{
    samples.reset();
    count = 0;
    sampleRate = 0;
    loaded = false;
    frameCount = 0;
}

} // namespace vantrix
