#pragma once

// How the display view travels from the engine's owner to the editors, without either side ever
// waiting: a triple buffer. The writer fills its own slot and swaps it into the middle; the reader
// swaps the middle into its own slot when a newer view is there. Each slot belongs to exactly one
// side at a time, so a view is never read while it is written and never torn.
//
// Publishing costs nothing while no editor is attached: the audio thread then only checks one
// atomic per block. While an editor is attached, a view is published at most every
// `kPublishIntervalSeconds` of audio, and at the end of the next block after a reader asks for a
// fresh one (after a key, say). Lanes that fired are accumulated as bits beside the views and
// taken by the reader with one exchange, so a flash is neither lost between two views nor shown
// twice.

#include "engine/EngineDisplayView.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vantrix
{

class DisplayViewChannel
{
public:
    /** Audio time between two views while an editor is attached: two views per display tick of
        50 ms, so a tick shows the machine at most 25 ms and a block late. */
    static constexpr double kPublishIntervalSeconds = 0.025;

    DisplayViewChannel() = default;
    DisplayViewChannel(const DisplayViewChannel&) = delete;
    DisplayViewChannel& operator=(const DisplayViewChannel&) = delete;

    //==========================================================================
    // Writer: the thread that owns the engine (the audio thread while audio runs). Never waits,
    // never allocates.

    /** Whether a view should be published after a block of `samples` at `sampleRate`: a reader
        asked for one, or one is attached and the interval has passed. */
    bool Due(int samples, double sampleRate) noexcept;

    /** The writer's slot, to fill before `Publish`. */
    EngineDisplayView& WriterSlot() noexcept { return slots[writerIndex]; }

    /** Hands the writer's slot to the readers (as the newest view) and takes another to fill. */
    void Publish() noexcept;

    /** Adds fired lanes (lane l: bit l). */
    void AddFiredLanes(uint32_t bits) noexcept
    {
        if (bits != 0)
            firedLanes.fetch_or(bits, std::memory_order_relaxed);
    }

    //==========================================================================
    // Readers: non-real-time threads (the editors' message thread). Readers exclude each other
    // with a mutex of their own; the writer never sees it.

    /** An editor that shows views: while at least one is attached, views are published (the first
        at the end of the next block). */
    void Attach() noexcept
    {
        attached.fetch_add(1, std::memory_order_relaxed);
        Request();
    }
    void Detach() noexcept { attached.fetch_sub(1, std::memory_order_relaxed); }

    /** Asks for a view at the end of the next block. */
    void Request() noexcept { requested.store(true, std::memory_order_relaxed); }

    /** Copies the newest view into `out`. Returns false, `out` untouched, when none was published
        yet. */
    bool Read(EngineDisplayView& out);

    /** The lanes fired since the last call; clears them. */
    uint32_t TakeFiredLanes() noexcept { return firedLanes.exchange(0, std::memory_order_relaxed); }

private:
    /** The middle slot's index, with this bit set while it holds a view the reader has not taken. */
    static constexpr uint32_t kFreshBit = 4;

    EngineDisplayView slots[3];
    /** The writer's slot (writer only) and the reader's slot (readers, under `readerMutex`). */
    uint32_t writerIndex = 0;
    uint32_t readerIndex = 2;
    std::atomic<uint32_t> middle { 1 };

    std::atomic<int> attached { 0 };
    std::atomic<bool> requested { false };
    std::atomic<uint32_t> firedLanes { 0 };
    /** Writer only: samples since the last view, and the views published. */
    double samplesSincePublish = 0.0;
    uint64_t published = 0;

    std::mutex readerMutex;
};

} // namespace vantrix
