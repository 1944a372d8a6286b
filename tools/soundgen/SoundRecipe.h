#pragma once

#include <vector>

namespace vantrix::soundgen
{

/** Where a generated sound ends up. */
enum class SoundOutput
{
    /** A const float array compiled into the engine (the `vantrix_generated_tables` library). */
    Table,
    /** A WAV file of a sample bank, embedded by the plug-in build as binary data. */
    Wav
};

/** One sound the generator can make: a name, where it goes, and the function that synthesises it.

    Every sound is a pure function of nothing: it uses no clock, no environment and only seeded
    random numbers, so every run on every machine of one kind produces the same samples. */
struct SoundRecipe
{
    /** File-style name, unique across the registry ("bd808_click"); also the WAV file's stem. */
    const char* name;
    /** C++ identifier of the table ("kBassDrum808Click"); its length is `<symbol>Length`. */
    const char* symbol;
    /** Family the sound belongs to ("808"), used to pick sounds on the command line. */
    const char* group;
    SoundOutput output;
    /** Rate the samples are made for, in Hz. */
    int sampleRateHz;
    /** One line on what the sound is, written next to the table. */
    const char* description;
    /** Synthesises the mono samples, about -1..+1. */
    std::vector<float> (*synthesise)();
};

} // namespace vantrix::soundgen
