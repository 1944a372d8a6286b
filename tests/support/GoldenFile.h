#pragma once

// Golden values that guard a refactor: a test hashes what it produced (rendered buses, a saved
// state) and compares the hash with the one kept in the tree under tests/golden/. Run a test with
// VANTRIX_UPDATE_GOLDEN=1 to write fresh values instead (in a commit of their own, with the reason).
//
// These never stand in for measuring: a golden value only says "exactly what it was before".

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#ifndef VANTRIX_GOLDEN_DIR
#error "VANTRIX_GOLDEN_DIR must name tests/golden"
#endif

namespace vantrix::test
{

/** 64-bit FNV-1a, fed in pieces. */
class GoldenHash
{
public:
    void Add(const void* data, std::size_t size) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            value ^= bytes[i];
            value *= 0x100000001b3ull;
        }
        bytesAdded += size;
    }

    std::string Text() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%016llx %llu", static_cast<unsigned long long>(value),
                      static_cast<unsigned long long>(bytesAdded));
        return text;
    }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
    std::uint64_t bytesAdded = 0;
};

/** The compiler's own folder for values that depend on it: GCC and clang agree on every float
    operation, but not on every library call they fold at compile time, so the last bit of some
    rendered samples differs between them. Each keeps its own rendered values. The Windows build
    (GCC with MinGW-w64) shares GCC's: the voices take their per-sample sines and their powers of
    two from engine/dsp/FloatMath.h, not from the C library, whose last bits differ. */
inline std::string CompilerFolder()
{
#if defined(__clang__)
    return "clang";
#else
    return "gcc";
#endif
}

/** Compares `hash` with the golden file `name` (a path under tests/golden/), or writes it there
    with VANTRIX_UPDATE_GOLDEN=1. */
inline void ExpectGolden(const std::string& name, const GoldenHash& hash)
{
    const std::string path = std::string(VANTRIX_GOLDEN_DIR) + "/" + name;
    const char* update = std::getenv("VANTRIX_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0)
    {
        std::ofstream(path, std::ios::trunc) << hash.Text() << "\n";
        return;
    }
    std::ifstream in(path);
    std::string expected;
    std::getline(in, expected);
    ASSERT_FALSE(expected.empty()) << "no golden value in " << path;
    EXPECT_EQ(hash.Text(), expected) << "differs from " << path;
}

} // namespace vantrix::test
