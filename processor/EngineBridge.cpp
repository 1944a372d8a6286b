#include "processor/EngineBridge.h"

#include "engine/Synth808.h"

#include <algorithm>
#include <thread>

namespace vantrix
{
namespace
{

constexpr uint32_t kQueueMask = EngineBridge::kQueueCapacity - 1;
constexpr uint32_t kRetiredMask = EngineBridge::kMaxBulkChangesInFlight - 1;
static_assert((EngineBridge::kQueueCapacity & kQueueMask) == 0, "the queue capacity must be a power of two");
static_assert((EngineBridge::kMaxBulkChangesInFlight & kRetiredMask) == 0,
              "the retire ring capacity must be a power of two");

/** How long a message-side thread tries to take a free engine before it queues instead: long
    enough to ride out a block that is just ending, short enough not to be noticed. */
constexpr std::chrono::microseconds kDirectPatience { 1000 };
/** How long a snapshot read that timed out may wait for the engine before it gives up: only a
    block that never ends takes longer. */
constexpr std::chrono::milliseconds kReadPatience { 3000 };
/** Pause of a producer waiting for room in the queue, and of a reader polling for its snapshot. */
constexpr std::chrono::microseconds kProducerPause { 1000 };
constexpr std::chrono::microseconds kReaderPause { 200 };

} // namespace

EngineBridge::EngineBridge(Synth808& engineToDrive, EngineCommandHandler* commandHandler)
    : engine(engineToDrive)
    , handler(commandHandler)
    , slots(std::make_unique<Slot[]>(kQueueCapacity))
    , retired(std::make_unique<BulkChange*[]>(kMaxBulkChangesInFlight))
    , snapshot(std::make_unique<EngineSnapshot>())
{}

EngineBridge::~EngineBridge()
{
    const uint32_t head = queueHead.load(std::memory_order_acquire);
    for (uint32_t tail = queueTail.load(std::memory_order_acquire); tail != head; ++tail)
        delete slots[tail & kQueueMask].bulk;

    const uint32_t retiredEnd = retiredHead.load(std::memory_order_acquire);
    for (uint32_t tail = retiredTail.load(std::memory_order_acquire); tail != retiredEnd; ++tail)
        delete retired[tail & kRetiredMask];
}

void EngineBridge::UseClock(const std::atomic<int64_t>* nanoseconds) noexcept
{
    clock = nanoseconds;
}

int64_t EngineBridge::NowNanoseconds() const noexcept
{
    if (clock != nullptr)
        return clock->load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // 0 means "no block yet", so a clock that starts at 0 reads 1 there.
    return std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

//==============================================================================
// Audio thread

bool EngineBridge::BeginBlock() noexcept
{
    lastBlockStartNanos.store(NowNanoseconds(), std::memory_order_relaxed);

    uint32_t expected = OwnerNone;
    if (!owner.compare_exchange_strong(expected, OwnerAudio, std::memory_order_acquire, std::memory_order_relaxed))
        return false;

    DrainQueue();
    return true;
}

void EngineBridge::EndBlock() noexcept
{
    if (snapshotState.load(std::memory_order_acquire) == SnapshotRequested)
    {
        uint32_t expected = SnapshotRequested;
        if (snapshotState.compare_exchange_strong(expected, SnapshotServing, std::memory_order_acq_rel))
        {
            // Edits posted during this block belong in the copy the reader asked for after them.
            DrainQueue();
            snapshot->Capture(engine);
            snapshotState.store(SnapshotServed, std::memory_order_release);
        }
    }
    owner.store(OwnerNone, std::memory_order_release);
}

void EngineBridge::NoBlockComing() noexcept
{
    // 0 reads as "no block since audio stopped"; a block in progress still counts through the
    // ownership word, and the next block start stores its time over this.
    lastBlockStartNanos.store(0, std::memory_order_relaxed);
}

//==============================================================================
// Consumer side: the holder of the ownership word

void EngineBridge::DrainQueue() noexcept
{
    uint32_t tail = queueTail.load(std::memory_order_relaxed);
    const uint32_t head = queueHead.load(std::memory_order_acquire);
    for (; tail != head; ++tail)
    {
        Slot& slot = slots[tail & kQueueMask];
        if (slot.bulk != nullptr)
        {
            slot.bulk->Apply(engine);
            Retire(slot.bulk);
            slot.bulk = nullptr;
        }
        else
        {
            ApplyCommand(slot.command);
        }
    }
    queueTail.store(tail, std::memory_order_release);
}

void EngineBridge::ApplyCommand(const EngineCommand& command) noexcept
{
    if (command.type == EngineCommandType::Client)
    {
        if (handler != nullptr)
            handler->HandleClientCommand(engine, command);
        return;
    }
    ApplyEngineCommand(engine, command);
}

void EngineBridge::Retire(BulkChange* change) noexcept
{
    // Never full: it holds at most the bulk changes in flight, which producers keep at or below
    // its capacity.
    const uint32_t head = retiredHead.load(std::memory_order_relaxed);
    retired[head & kRetiredMask] = change;
    retiredHead.store(head + 1, std::memory_order_release);
}

//==============================================================================
// Message side

bool EngineBridge::IsAudioRunning() const noexcept
{
    if (owner.load(std::memory_order_relaxed) == OwnerAudio)
        return true;
    const int64_t last = lastBlockStartNanos.load(std::memory_order_relaxed);
    const int64_t idleAfter = std::chrono::duration_cast<std::chrono::nanoseconds>(kAudioIdleAfter).count();
    return last != 0 && NowNanoseconds() - last < idleAfter;
}

bool EngineBridge::TryAcquireForMessage(std::chrono::microseconds patience) noexcept
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;)
    {
        uint32_t expected = OwnerNone;
        if (owner.compare_exchange_strong(expected, OwnerMessage, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
}

void EngineBridge::ReleaseFromMessage() noexcept
{
    owner.store(OwnerNone, std::memory_order_release);
}

bool EngineBridge::ApplyDirectlyIfIdle(const Slot& slot)
{
    if (IsAudioRunning() || !TryAcquireForMessage(kDirectPatience))
        return false;

    DrainQueue(); // what was queued before comes first
    if (slot.bulk != nullptr)
        slot.bulk->Apply(engine);
    else
        ApplyCommand(slot.command);
    ReleaseFromMessage();
    CollectRetiredLocked();
    return true;
}

void EngineBridge::EnqueueLocked(const Slot& slot)
{
    for (;;)
    {
        CollectRetiredLocked();
        if (ApplyDirectlyIfIdle(slot))
        {
            delete slot.bulk;
            return;
        }

        const uint32_t head = queueHead.load(std::memory_order_relaxed);
        const uint32_t tail = queueTail.load(std::memory_order_acquire);
        const bool room = head - tail < kQueueCapacity;
        const bool bulkRoom = slot.bulk == nullptr || bulkChangesInFlight < kMaxBulkChangesInFlight;
        if (room && bulkRoom)
        {
            slots[head & kQueueMask] = slot;
            if (slot.bulk != nullptr)
                ++bulkChangesInFlight;
            queueHead.store(head + 1, std::memory_order_release);
            return;
        }
        // Full: wait for the audio thread to make room (or to stop, and then apply directly).
        std::this_thread::sleep_for(kProducerPause);
    }
}

void EngineBridge::CollectRetiredLocked()
{
    uint32_t tail = retiredTail.load(std::memory_order_relaxed);
    const uint32_t head = retiredHead.load(std::memory_order_acquire);
    for (; tail != head; ++tail)
    {
        delete retired[tail & kRetiredMask];
        --bulkChangesInFlight;
    }
    retiredTail.store(tail, std::memory_order_release);
}

void EngineBridge::Post(const EngineCommand& command)
{
    const std::lock_guard<std::mutex> lock(producerMutex);
    EnqueueLocked(Slot { command, nullptr });
}

void EngineBridge::PostBulk(std::unique_ptr<BulkChange> change)
{
    if (change == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(producerMutex);
    EnqueueLocked(Slot { EngineCommand {}, change.release() });
}

void EngineBridge::CollectGarbage()
{
    const std::lock_guard<std::mutex> lock(producerMutex);
    CollectRetiredLocked();
    if (!IsAudioRunning() && TryAcquireForMessage(kDirectPatience))
    {
        DrainQueue();
        ReleaseFromMessage();
        CollectRetiredLocked();
    }
}

bool EngineBridge::RunOnIdleEngine(const std::function<void(Synth808&)>& action)
{
    const std::lock_guard<std::mutex> lock(producerMutex);
    if (IsAudioRunning() || !TryAcquireForMessage(kDirectPatience))
        return false;
    DrainQueue();
    action(engine);
    ReleaseFromMessage();
    CollectRetiredLocked();
    return true;
}

void EngineBridge::AudioStopped()
{
    NoBlockComing();
    CollectGarbage();
}

uint32_t EngineBridge::BulkChangesInFlight() const
{
    const std::lock_guard<std::mutex> lock(producerMutex);
    return bulkChangesInFlight;
}

bool EngineBridge::ReadDirectly(const std::function<void(const EngineSnapshot&)>& reader,
                                std::chrono::milliseconds patience)
{
    if (!TryAcquireForMessage(std::chrono::duration_cast<std::chrono::microseconds>(patience)))
        return false;
    DrainQueue();
    snapshot->Capture(engine);
    ReleaseFromMessage();
    reader(*snapshot);
    return true;
}

bool EngineBridge::ReadConsistent(const std::function<void(const EngineSnapshot&)>& reader)
{
    const std::lock_guard<std::mutex> readerLock(readerMutex);

    if (!IsAudioRunning()
        && ReadDirectly(reader, std::chrono::duration_cast<std::chrono::milliseconds>(kDirectPatience)))
        return true;

    snapshotState.store(SnapshotRequested, std::memory_order_release);
    const auto deadline = std::chrono::steady_clock::now() + kSnapshotTimeout;
    while (std::chrono::steady_clock::now() < deadline && IsAudioRunning())
    {
        if (snapshotState.load(std::memory_order_acquire) == SnapshotServed)
            break;
        std::this_thread::sleep_for(kReaderPause);
    }

    // Withdraw the request unless the audio thread has taken it; then read the engine directly.
    uint32_t expected = SnapshotRequested;
    if (snapshotState.compare_exchange_strong(expected, SnapshotIdle, std::memory_order_acq_rel))
        return ReadDirectly(reader, kReadPatience);

    // Taken: it is being copied or is ready; the copy is bounded work at the end of a block.
    while (snapshotState.load(std::memory_order_acquire) != SnapshotServed)
        std::this_thread::yield();
    reader(*snapshot);
    snapshotState.store(SnapshotIdle, std::memory_order_release);
    return true;
}

} // namespace vantrix
