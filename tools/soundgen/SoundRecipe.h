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
    /** Synthesises the samples, about -1..+1: mono, or `channels` interleaved per frame. */
    std::vector<float> (*synthesise)();
    /** Channels of what `synthesise` returns: 1, or 2 (left, right) for a stereo bank recording.
        Tables are always mono. */
    int channels = 1;
    /** Exact name of the file a bank recording is written to and embedded under
        ("TR-505-BASSDRUM.wav"); its extension picks the format (".aif" writes AIFF, anything else
        WAV). Null: "<name>.wav". */
    const char* fileName = nullptr;
};

} // namespace vantrix::soundgen
