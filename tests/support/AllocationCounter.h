#pragma once

// Counts heap allocations, for tests that prove a real-time path never allocates. Linking the
// vantrix_allocation_counter library replaces the global operator new of the test binary.
// ThreadSanitizer brings its own allocator, so its builds keep the allocator and count nothing.

namespace vantrix::test
{

/** False where the allocator cannot be replaced (ThreadSanitizer builds): skip such tests. */
bool CanCountAllocations() noexcept;

/** Counts the allocations any thread makes between construction and destruction. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();
    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;

    /** Allocations counted so far. */
    int Count() const noexcept;
};

} // namespace vantrix::test
