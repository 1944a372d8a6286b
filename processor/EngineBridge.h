#pragma once

// The crossing between the threads that edit the instrument and the audio thread that plays it.
//
// While audio runs, only the audio thread changes the engine's sequencer state, patterns,
// automation and voices. Everyone else hands it work:
//
// - Small edits (`EngineCommand`) go through a bounded queue that the audio thread drains at the
//   start of each block, in the order they were posted. Producers are non-real-time threads and
//   take a mutex among themselves; the audio thread never locks or waits. A full queue makes the
//   producer wait for room, never the audio thread.
// - Bulk changes (a restored state, a loaded patch or kit, an import, new sample data) are built
//   aside, off the audio thread, as a `BulkChange`, and travel through the same queue, so edits
//   and bulk changes apply in the order they were posted. The audio thread applies each one once
//   and hands it back through a retire ring; the posting side deletes it later (on its next post
//   or in `CollectGarbage`), so whatever a change took out of the engine is freed off the audio
//   thread, after the audio thread has moved past it.
// - A consistent read (`ReadConsistent`, for a state save) asks the audio thread to copy the
//   engine's persistent data into a preallocated `EngineSnapshot` at the end of its next block.
//
// An ownership word says who may touch the engine: nobody, the audio thread (during a block) or
// a message-side thread (applying work directly while no audio runs). The audio thread takes it
// with one compare-exchange at block start; if a message-side thread holds it, that block renders
// silence and skips the engine, it never waits. Audio counts as running while a block is in
// progress, or has started within the last `kAudioIdleAfter` and neither `AudioStopped` (the host
// released its resources) nor `NoBlockComing` (the host stopped calling blocks, from any thread,
// the audio thread included) has been called since; the next block counts as running again. While
// audio does not run, posts are applied at once on the posting thread (after anything still
// queued) and consistent reads read the engine directly, so an instrument without audio, or
// between a host's stop and start, takes every edit and answers every read without waiting for a
// block that is not coming.
//
// Whoever holds the ownership word is the queue's single consumer; the acquire and release on the
// word order one consumer's work before the next one's.

#include "processor/EngineCommand.h"
#include "processor/EngineSnapshot.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace vantrix
{

class Synth808;

/** A change built off the audio thread and applied to the engine in one step. */
class BulkChange
{
public:
    virtual ~BulkChange() = default;

    /** Applies the prepared change. Runs once, on the thread that owns the engine (the audio
        thread at the start of a block while audio runs): no allocation, no freeing, no locks, no
        I/O. A change may swap its own data with the engine's and keep what it took out; the
        bridge destroys the change later, on a non-real-time thread. */
    virtual void Apply(Synth808& engine) noexcept = 0;
};

/** A bulk change that owns data prepared off the audio thread and applies it with `apply`. */
template <typename Data>
class PreparedChange final : public BulkChange
{
public:
    using ApplyFunction = void (*)(const Data&, Synth808&) noexcept;

    PreparedChange(std::unique_ptr<Data> prepared, ApplyFunction applyFunction) noexcept
        : data(std::move(prepared))
        , apply(applyFunction)
    {}

    void Apply(Synth808& engine) noexcept override { apply(*data, engine); }

private:
    std::unique_ptr<Data> data;
    ApplyFunction apply;
};

/** Applies the commands of type `EngineCommandType::Client` for the bridge's owner. */
class EngineCommandHandler
{
public:
    virtual ~EngineCommandHandler() = default;

    /** Same thread rules as `BulkChange::Apply`. */
    virtual void HandleClientCommand(Synth808& engine, const EngineCommand& command) noexcept = 0;
};

class EngineBridge
{
public:
    /** Commands and bulk changes that can wait in the queue; a producer that finds it full waits
        for room. */
    static constexpr uint32_t kQueueCapacity = 4096;
    /** Bulk changes posted and not yet deleted; a producer at this limit waits for the audio
        thread to hand some back. */
    static constexpr uint32_t kMaxBulkChangesInFlight = 64;
    /** Without a block for this long, audio counts as stopped. */
    static constexpr std::chrono::milliseconds kAudioIdleAfter { 200 };
    /** How long `ReadConsistent` waits for the audio thread to serve a snapshot before it takes
        the engine itself. */
    static constexpr std::chrono::milliseconds kSnapshotTimeout { 250 };

    /** `handler` (may be null) receives the client commands; both must outlive the bridge.
        Allocates the queue and the snapshot. Message thread. */
    explicit EngineBridge(Synth808& engine, EngineCommandHandler* handler = nullptr);

    /** Deletes every bulk change still queued or retired. No block may run any more. */
    ~EngineBridge();

    EngineBridge(const EngineBridge&) = delete;
    EngineBridge& operator=(const EngineBridge&) = delete;

    //==========================================================================
    // Audio thread

    /** Starts a block: takes the engine and applies everything posted so far, in order. Returns
        false, having changed nothing, when a message-side thread holds the engine: the caller
        renders silence and must not touch the engine nor call `EndBlock`. Never waits. */
    bool BeginBlock() noexcept;

    /** Ends a block started with `BeginBlock` returning true: serves a requested snapshot (after
        applying what was posted meanwhile) and hands the engine back. */
    void EndBlock() noexcept;

    /** The host calls no block until it starts processing again: from the end of the block in
        progress, if any, until the next `BeginBlock`, audio does not count as running, so posts
        apply at once and reads read the engine directly; a read already waiting for a snapshot
        stops waiting. What is still queued stays queued until the next post, read or
        `CollectGarbage`, which apply it first. Any thread, the audio thread included: one atomic
        store, no lock, no waiting. */
    void NoBlockComing() noexcept;

    //==========================================================================
    // Any non-real-time thread (message thread, host state thread)

    /** Audio stopped (the host released its resources): from now on posts apply at once.
        Applies what is still queued if the engine is free. */
    void AudioStopped();

    /** True while a block is in progress, or has started within `kAudioIdleAfter` and neither
        `AudioStopped` nor `NoBlockComing` has been called since. */
    bool IsAudioRunning() const noexcept;

    /** True on the thread that owns the engine while the audio thread holds it for a block:
        what is applied now (a command being drained) is applied between two blocks' audio, not
        on a thread that found no audio running. */
    bool ApplyingForBlock() const noexcept { return owner.load(std::memory_order_relaxed) == OwnerAudio; }

    /** Hands a small edit to the engine: applied at once when no audio runs, else at the start of
        the next block. Waits (sleeping) only when the queue is full. */
    void Post(const EngineCommand& command);

    /** Hands a bulk change to the engine, as `Post` does; a null change is ignored. The bridge
        owns the change from here on and deletes it on a non-real-time thread. */
    void PostBulk(std::unique_ptr<BulkChange> change);

    /** Calls `reader` with a consistent copy of the engine's persistent data that includes every
        edit posted before this call. While audio runs, the audio thread fills the copy at the end
        of its next block; if that does not happen within `kSnapshotTimeout`, this thread takes the
        engine itself (the audio thread renders silence meanwhile). Returns false, without calling
        `reader`, only when the engine could not be had at all within a few seconds (a block that
        never ends). One reader at a time; others wait for it. */
    bool ReadConsistent(const std::function<void(const EngineSnapshot&)>& reader);

    /** Deletes the bulk changes the audio thread has handed back and, when no audio runs, applies
        what is still queued. */
    void CollectGarbage();

    /** While no audio runs: takes the engine, applies what is queued, calls `action` with it and
        hands it back; true. While audio runs, or when the engine cannot be had at once: false,
        nothing called. `action` must be short and must not post. */
    bool RunOnIdleEngine(const std::function<void(Synth808&)>& action);

    /** Bulk changes posted and not deleted yet (queued, applied or waiting for deletion). */
    uint32_t BulkChangesInFlight() const;

    /** For tests: the bridge reads the time, by which it tells whether audio runs, from
        `nanoseconds` (which its owner keeps above 0 and moves on) instead of the steady clock, so
        that audio stops counting as running only when the test's clock says so, however slowly
        the test runs; nullptr goes back to the steady clock. Before any block. */
    void UseClock(const std::atomic<int64_t>* nanoseconds) noexcept;

private:
    enum Owner : uint32_t
    {
        OwnerNone = 0,
        OwnerAudio = 1,
        OwnerMessage = 2
    };

    enum SnapshotState : uint32_t
    {
        SnapshotIdle = 0,
        SnapshotRequested,
        SnapshotServing,
        SnapshotServed
    };

    struct Slot
    {
        EngineCommand command;
        BulkChange* bulk = nullptr;
    };

    int64_t NowNanoseconds() const noexcept;

    // Consumer side: only the holder of the ownership word.
    void DrainQueue() noexcept;
    void ApplyCommand(const EngineCommand& command) noexcept;
    void Retire(BulkChange* change) noexcept;

    // Message side.
    bool TryAcquireForMessage(std::chrono::microseconds patience) noexcept;
    void ReleaseFromMessage() noexcept;
    /** Applies the queue and `slot` directly when no audio runs; false when it could not. */
    bool ApplyDirectlyIfIdle(const Slot& slot);
    void EnqueueLocked(const Slot& slot);
    void CollectRetiredLocked();
    bool ReadDirectly(const std::function<void(const EngineSnapshot&)>& reader, std::chrono::milliseconds patience);

    Synth808& engine;
    EngineCommandHandler* const handler;

    std::atomic<uint32_t> owner { OwnerNone };
    std::atomic<int64_t> lastBlockStartNanos { 0 };
    const std::atomic<int64_t>* clock = nullptr; // a test's clock, or none: the steady clock

    // The queue: written by producers holding `producerMutex`, read by the engine's owner.
    std::unique_ptr<Slot[]> slots;
    std::atomic<uint32_t> queueHead { 0 }; // next slot to write (producers)
    std::atomic<uint32_t> queueTail { 0 }; // next slot to read (consumer)

    // Bulk changes applied and waiting for deletion: written by the engine's owner, read by
    // producers holding `producerMutex`.
    std::unique_ptr<BulkChange*[]> retired;
    std::atomic<uint32_t> retiredHead { 0 };
    std::atomic<uint32_t> retiredTail { 0 };

    mutable std::mutex producerMutex;
    uint32_t bulkChangesInFlight = 0; // guarded by producerMutex

    std::mutex readerMutex;
    std::unique_ptr<EngineSnapshot> snapshot;
    std::atomic<uint32_t> snapshotState { SnapshotIdle };
};

} // namespace vantrix
