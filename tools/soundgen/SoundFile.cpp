/*
 * Works out the file a sound is written under, chooses AIFF or WAV from that name's ending, and
 * finds sounds by registry name or file name. EncodeSoundFile runs FileNameOf and then
 * IsAiffFileName, so a recipe without a fileName becomes "<name>.wav" and is always encoded as
 * WAV. Lookup tries the registry name first and then scans for an exact, case-sensitive file-name
 * match.
 */
#include "soundgen/SoundFile.h"

#include "soundgen/AiffWriter.h"
#include "soundgen/SoundRegistry.h"
#include "soundgen/WavWriter.h"

#include <algorithm>
#include <cctype>

namespace vantrix::soundgen
{

namespace
{

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    // Without this check, text.end() minus the ending's size would point before the start of a
    // shorter text.
    if (text.size() < ending.size())
        return false;
    return std::equal(
        ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()), [](char a, char b) {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // char values other than EOF, and bytes above 127 can be negative.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

} // namespace

std::string FileNameOf(const SoundRecipe& recipe)
{
    if (recipe.fileName != nullptr)
        return recipe.fileName;
    return std::string(recipe.name) + ".wav";
}

bool IsAiffFileName(std::string_view fileName)
{
    // Both endings are tested because ".aif" is not a suffix of "x.aiff".
    return EndsWithIgnoringCase(fileName, ".aif") || EndsWithIgnoringCase(fileName, ".aiff");
}

std::vector<std::uint8_t> EncodeSoundFile(const SoundRecipe& recipe, const std::vector<float>& samples,
                                          int bitsPerSample)
{
    if (IsAiffFileName(FileNameOf(recipe)))
        return EncodeAiff(samples, recipe.sampleRateHz, bitsPerSample, recipe.channels);
    return EncodeWav(samples, recipe.sampleRateHz, bitsPerSample, recipe.channels);
}

const SoundRecipe* FindSoundByNameOrFile(std::string_view nameOrFile)
{
    // A registry name wins over a file name when the same string is both.
    if (const SoundRecipe* byName = FindSound(nameOrFile))
        return byName;
    for (const SoundRecipe& recipe : AllSounds())
        if (recipe.fileName != nullptr && nameOrFile == recipe.fileName)
            return &recipe;
    return nullptr;
}

} // namespace vantrix::soundgen
