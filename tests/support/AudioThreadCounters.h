#pragma once

// Counts what a thread marked as the audio thread does that the audio thread must never do: heap
// allocations and frees (operator new and delete, malloc and its family) and lock acquisitions
// (pthread mutexes and read-write locks).
//
// Linking vantrix_audio_thread_counters replaces those functions in the whole binary with versions
// that count calls made while the calling thread is marked, and otherwise pass through to the C
// library. Give such tests a binary of their own, so the replacements reach no other test. Shared
// libraries the binary loads (a plug-in) call the replacements too; the counts can tell their calls
// from the binary's own (a host's). The sanitizer builds bring their own allocator and lock
// interceptors, so these binaries are built without sanitizers only.

namespace vantrix::test
{

struct AudioThreadCounts
{
    int allocations = 0;
    int frees = 0;
    int locks = 0;
};

/** Marks the calling thread as the audio thread for the scope's lifetime. */
class AudioThreadScope
{
public:
    AudioThreadScope() noexcept;
    ~AudioThreadScope();
    AudioThreadScope(const AudioThreadScope&) = delete;
    AudioThreadScope& operator=(const AudioThreadScope&) = delete;
};

/** Sets every count to zero. */
void ResetAudioThreadCounts() noexcept;

/** What marked threads did since the last reset. */
AudioThreadCounts GetAudioThreadCounts() noexcept;

/** From now on, also counts apart what the code of one loaded library does itself: the calls whose
    caller (past the C and C++ runtime libraries, which it may call to allocate for it) is in the
    library whose file is `libraryPath`. A call made by code it calls back into, say a host's, is
    not the library's. Finds the caller from the call stack, so counting gets slower. */
void CountLibraryApart(const char* libraryPath);

/** What the library named to CountLibraryApart did on marked threads since the last reset. */
AudioThreadCounts GetLibraryAudioThreadCounts() noexcept;

} // namespace vantrix::test
