#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vantrix
{

/** Where each output bus's channels lie in the processor's buffer, kept from block to block: it is
    worked out again (on the audio thread, at the start of the next block) only after the bus
    layout changed, so a block reads one small table instead of the processor's bus objects.

    Invalidate on any thread (processorLayoutsChanged); the rest on the audio thread. */
class OutputBusTable
{
public:
    /** Buses beyond this many are left out (the processor has 25). */
    static constexpr int kMaxBuses = 32;

    /** The bus layout changed: the next Refresh reads it again. Any thread. */
    void Invalidate() noexcept { stale.store(true, std::memory_order_release); }

    /** Reads `processor`'s output buses when the layout changed since the last call. */
    void Refresh(const juce::AudioProcessor& processor) noexcept
    {
        if (!stale.exchange(false, std::memory_order_acquire))
            return;
        buses = std::min(processor.getBusCount(false), kMaxBuses);
        int first = 0;
        for (int bus = 0; bus < buses; ++bus)
        {
            const int count = processor.getChannelCountOfBus(false, bus);
            firstChannel[static_cast<std::size_t>(bus)] = first;
            channels[static_cast<std::size_t>(bus)] = count;
            first += count;
        }
        totalChannels = first;
    }

    int Buses() const noexcept { return buses; }
    int FirstChannel(int bus) const noexcept { return firstChannel[static_cast<std::size_t>(bus)]; }
    int Channels(int bus) const noexcept { return channels[static_cast<std::size_t>(bus)]; }
    /** The channels of the buses in the table together. */
    int TotalChannels() const noexcept { return totalChannels; }

private:
    std::atomic<bool> stale { true };
    int buses = 0;
    int totalChannels = 0;
    std::array<int, kMaxBuses> firstChannel {};
    std::array<int, kMaxBuses> channels {};
};

} // namespace vantrix
