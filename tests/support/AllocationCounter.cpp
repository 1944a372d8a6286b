/*
 * Replaces the global operator new and delete unless ThreadSanitizer is on, so every C++
 * allocation in the binary passes through Allocate. A ScopedAllocationCount zeroes the shared
 * counter and turns counting on; its destructor turns it off, and Count reads the total.
 * Allocations from any thread are counted while a scope is alive.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer builds keep the standard allocator, so CanCountAllocations returns false.
#define VANTRIX_REPLACES_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTRIX_REPLACES_ALLOCATOR 0
#endif
#endif
#ifndef VANTRIX_REPLACES_ALLOCATOR
#define VANTRIX_REPLACES_ALLOCATOR 1
#endif

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

[[maybe_unused]] void* Allocate(std::size_t size) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request becomes one byte, so that a successful new never gets a null pointer
    // from malloc(0).
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

namespace vantrix::test
{

bool CanCountAllocations() noexcept
{
    return VANTRIX_REPLACES_ALLOCATOR != 0;
}

ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    // The counter is zeroed before counting starts, so an earlier scope's total never carries
    // over.
    allocations.store(0);
    counting.store(true);
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting.store(false);
}

int ScopedAllocationCount::Count() const noexcept
{
    return allocations.load();
}

} // namespace vantrix::test

#if VANTRIX_REPLACES_ALLOCATOR
void* operator new(std::size_t size)
{
    if (void* memory = Allocate(size))
        return memory;
    // The throwing forms turn a null from malloc into bad_alloc; the nothrow forms return the
    // null.
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* memory = Allocate(size))
        return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
// Deletes only free; frees are not counted.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
#endif
