#include "tests/support/AudioThreadCounters.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <new>
#include <pthread.h>

namespace
{
/** Set only while a thread is marked. Constant-initialised thread-local storage of the executable:
    reading it allocates nothing. */
thread_local bool tOnAudioThread = false;

enum Counter
{
    kAllocations,
    kFrees,
    kLocks,
    kNumCounters
};

std::atomic<int> gAll[kNumCounters] {};
std::atomic<int> gLibrary[kNumCounters] {};

/** The library counted apart: a real path, or empty; and where it was found loaded, once it was,
    and where other modules were found, so each module's path is resolved once. Written before
    counting starts, and then by the marked thread only. */
char gLibraryPath[PATH_MAX] {};
const void* gLibraryBase = nullptr;
constexpr int kMaxOtherModules = 16;
const void* gOtherModules[kMaxOtherModules] {};

bool IsRuntimeLibrary(const char* path) noexcept
{
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    for (const char* runtime : { "libc.so", "libstdc++.so", "libgcc_s.so", "libpthread.so" })
        if (std::strncmp(name, runtime, std::strlen(runtime)) == 0)
            return true;
    return false;
}

bool IsReplacement(const char* symbol) noexcept
{
    if (symbol == nullptr)
        return false;
    for (const char* name : { "malloc", "calloc", "realloc", "memalign", "aligned_alloc", "posix_memalign", "free" })
        if (std::strcmp(symbol, name) == 0)
            return true;
    for (const char* prefix : { "pthread_", "_Znw", "_Zna", "_Zdl", "_Zda" })
        if (std::strncmp(symbol, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

bool IsLibrary(const Dl_info& module) noexcept
{
    if (module.dli_fbase == gLibraryBase)
        return true;
    for (const void* other : gOtherModules)
        if (module.dli_fbase == other)
            return false;
    char path[PATH_MAX];
    if (gLibraryBase == nullptr && realpath(module.dli_fname, path) != nullptr && std::strcmp(path, gLibraryPath) == 0)
    {
        gLibraryBase = module.dli_fbase;
        return true;
    }
    for (const void*& other : gOtherModules)
        if (other == nullptr)
        {
            other = module.dli_fbase;
            break;
        }
    return false;
}

/** True when the function that called the counted replacement, past the replacements themselves and
    the runtime libraries (which allocate and lock for their callers), lies in the library counted
    apart. The innermost frames are the counting functions, in the binary with the replacements. */
bool CalledFromLibrary() noexcept
{
    void* frames[32];
    const int depth = backtrace(frames, 32);
    Dl_info self {};
    dladdr(frames[0], &self);
    bool pastCounting = false;
    for (int i = 0; i < depth; ++i)
    {
        Dl_info module {};
        void* symbolEntry = nullptr;
        if (dladdr1(frames[i], &module, &symbolEntry, RTLD_DL_SYMENT) == 0 || module.dli_fname == nullptr)
            return false;
        // dladdr names the nearest exported symbol below an address; only inside its extent is the
        // frame that function's.
        const auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
        const bool inNamedFunction =
            symbol != nullptr && module.dli_saddr != nullptr
            && static_cast<char*>(frames[i]) < static_cast<char*>(module.dli_saddr) + symbol->st_size;
        const bool replacement =
            module.dli_fbase == self.dli_fbase && inNamedFunction && IsReplacement(module.dli_sname);
        if (replacement)
            pastCounting = true;
        else if (pastCounting && !IsRuntimeLibrary(module.dli_fname))
            return IsLibrary(module);
    }
    return false;
}

__attribute__((noinline)) void Count(Counter counter) noexcept
{
    if (!tOnAudioThread)
        return;
    gAll[counter].fetch_add(1, std::memory_order_relaxed);
    if (gLibraryPath[0] == 0)
        return;
    // Finding the caller locks and may allocate: none of that is counted.
    tOnAudioThread = false;
    if (CalledFromLibrary())
        gLibrary[counter].fetch_add(1, std::memory_order_relaxed);
    tOnAudioThread = true;
}

// Inlined into the replacements, so that Count's caller is always a replacement.
__attribute__((always_inline)) inline void CountAllocation() noexcept
{
    Count(kAllocations);
}

__attribute__((always_inline)) inline void CountFree(void* memory) noexcept
{
    if (memory != nullptr)
        Count(kFrees);
}

__attribute__((always_inline)) inline void CountLock() noexcept
{
    Count(kLocks);
}

vantrix::test::AudioThreadCounts Read(const std::atomic<int> (&counters)[kNumCounters]) noexcept
{
    return { counters[kAllocations].load(), counters[kFrees].load(), counters[kLocks].load() };
}
} // namespace

namespace vantrix::test
{

AudioThreadScope::AudioThreadScope() noexcept
{
    tOnAudioThread = true;
}

AudioThreadScope::~AudioThreadScope()
{
    tOnAudioThread = false;
}

void ResetAudioThreadCounts() noexcept
{
    for (int c = 0; c < kNumCounters; ++c)
    {
        gAll[c] = 0;
        gLibrary[c] = 0;
    }
}

AudioThreadCounts GetAudioThreadCounts() noexcept
{
    return Read(gAll);
}

void CountLibraryApart(const char* libraryPath)
{
    void* frames[1];
    backtrace(frames, 1); // loads the unwinder now, not while counting
    gLibraryBase = nullptr;
    for (const void*& other : gOtherModules)
        other = nullptr;
    if (realpath(libraryPath, gLibraryPath) == nullptr)
        gLibraryPath[0] = 0;
}

AudioThreadCounts GetLibraryAudioThreadCounts() noexcept
{
    return Read(gLibrary);
}

} // namespace vantrix::test

//==============================================================================
// The replacements

extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void* __libc_memalign(size_t, size_t);
    void __libc_free(void*);

    // The C library keeps second names for the lock functions under an older symbol version; the
    // replacements below reach the real functions through them.
    int VantrixRealMutexLock(pthread_mutex_t*);
    int VantrixRealReadLock(pthread_rwlock_t*);
    int VantrixRealWriteLock(pthread_rwlock_t*);
    __asm__(".symver VantrixRealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
    __asm__(".symver VantrixRealReadLock, __pthread_rwlock_rdlock@GLIBC_2.2.5");
    __asm__(".symver VantrixRealWriteLock, __pthread_rwlock_wrlock@GLIBC_2.2.5");

    void* malloc(size_t size)
    {
        CountAllocation();
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        CountAllocation();
        return __libc_calloc(count, size);
    }

    void* realloc(void* memory, size_t size)
    {
        CountAllocation();
        return __libc_realloc(memory, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        CountAllocation();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        CountAllocation();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size)
    {
        CountAllocation();
        *result = __libc_memalign(alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

    void free(void* memory)
    {
        CountFree(memory);
        __libc_free(memory);
    }

    int pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        CountLock();
        return VantrixRealMutexLock(mutex);
    }

    int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
    {
        CountLock();
        return VantrixRealReadLock(lock);
    }

    int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
    {
        CountLock();
        return VantrixRealWriteLock(lock);
    }
}

void* operator new(std::size_t size)
{
    CountAllocation();
    if (void* memory = __libc_malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    CountAllocation();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    CountAllocation();
    if (void* memory = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void operator delete(void* memory) noexcept
{
    CountFree(memory);
    __libc_free(memory);
}
void operator delete[](void* memory) noexcept
{
    operator delete(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    operator delete(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    operator delete(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    operator delete(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    operator delete(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    operator delete(memory);
}
