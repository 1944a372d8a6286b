/*
 * Saves and loads a pattern's patch as four sibling files that share a base name, and makes every
 * change through PatchTarget. SavePatch collects the current pattern's record, parameter values,
 * kit paths and automation, and writes each member. OpenPatch and LoadKitAndParameters first read
 * their files into local objects. Only then do they call the target's setters, so a failed read of
 * the required file leaves the target untouched. Both loads read the current pattern once and
 * reset every parameter except the master volume before applying the parameter file.
 */
#include "files/PatchFiles.h"

#include "engine/KitFile.h"
#include "engine/PatternText.h"
#include "files/AutomationFile.h"
#include "files/ParameterTextFile.h"

#include <vector>

namespace vantrix
{
namespace
{

char AsciiLower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded, so "SONG.VTX" ends with ".vtx"; any other byte must match
// exactly.
bool EndsWithAnyCase(std::string_view text, std::string_view suffix) noexcept
{
    if (text.size() < suffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (AsciiLower(tail[i]) != AsciiLower(suffix[i]))
            return false;
    return true;
}

// Guards every later target call that takes this pattern number.
bool IsValidPattern(int pattern) noexcept
{
    return pattern >= 0 && pattern < kNumPatterns;
}

std::string Member(const std::string& base, std::string_view extension)
{
    return base + std::string(extension);
}

/** The reset that every patch and kit load does, then the parameters of the file, when read. */
void ApplyParameters(const ParameterTextContents* parameters, PatchTarget& target)
{
    // The reset runs before the null check, so a missing parameter file leaves the initial values
    // rather than those of the previous patch.
    ResetParametersToDefaults(target);
    if (parameters == nullptr)
        return;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        // The master volume is skipped here as well as by the parser, so a load never sets it,
        // whatever the contents hold.
        if (parameters->present[slot] && i != ParamMasterVolume)
            target.SetParameter(i, parameters->values[slot]);
    }
}

} // namespace

std::string PatchBaseName(std::string_view path, std::string_view extension)
{
    // For example "song.VTX" with ".vtx" gives "song"; "song" stays "song", and an empty extension
    // keeps the path whole.
    if (!extension.empty() && EndsWithAnyCase(path, extension))
        path.remove_suffix(extension.size());
    return std::string(path);
}

void ResetParametersToDefaults(PatchTarget& target)
{
    for (int i = 0; i < kNumParameters; ++i)
        if (i != ParamMasterVolume)
            target.ResetParameter(i);
}

bool SavePatch(const std::string& path, PatchTarget& target)
{
    const int pattern = target.GetCurrentPattern();
    if (!IsValidPattern(pattern))
        return false;
    const std::string base = PatchBaseName(path, kPatternTextExtension);

    const PatternRecord record = target.GetPatternRecord(pattern);
    // Each result is kept rather than returned early, so all four members are attempted even after
    // one fails.
    const bool patternWritten = WritePatternTextFile(record, Member(base, kPatternTextExtension).c_str());

    ParameterValues values {};
    for (int i = 0; i < kNumParameters; ++i)
        values[static_cast<std::size_t>(i)] = target.GetParameter(i);
    const bool parametersWritten = WriteParameterTextFile(Member(base, kParameterTextExtension), values);

    const bool kitWritten = WriteKitFile(Member(base, kKitExtension), target.GetKitPaths(pattern));
    const bool automationWritten =
        WriteAutomationFile(Member(base, kAutomationExtension), target.GetAutomation(), pattern);

    // The name follows the pattern text file alone, even when another member failed.
    if (patternWritten)
        target.SetPatternName(pattern, path);
    return patternWritten && parametersWritten && kitWritten && automationWritten;
}

bool OpenPatch(const std::string& path, PatchTarget& target)
{
    const int pattern = target.GetCurrentPattern();
    if (!IsValidPattern(pattern))
        return false;
    const std::string base = PatchBaseName(path, kPatternTextExtension);

    // Read every member first. The pattern text file decides whether this is a patch at all; the
    // record keeps the fields the file does not carry (shuffle switch, flam, spare byte, lane 13).
    PatternRecord record = target.GetPatternRecord(pattern);
    // The file is parsed into a copy of the current record, so fields the file lacks keep their
    // present values; `path` is read as given, not base plus extension.
    if (!ParsePatternTextFile(record, path.c_str()))
        return false;

    KitPathSet kit;
    const bool haveKit = ReadKitFile(Member(base, kKitExtension), kit);
    ParameterTextContents parameters;
    const bool haveParameters = ParseParameterTextFile(Member(base, kParameterTextExtension), parameters);
    std::vector<AutomationEntry> automation;
    // The result is ignored: an unread file leaves the list empty, and after the clear below the
    // pattern has no automation.
    ReadAutomationFile(Member(base, kAutomationExtension), pattern, automation); // none when unread

    // Apply, in the order the members are listed.
    target.SetPatternRecord(pattern, record);
    if (haveKit)
        target.LoadKit(pattern, kit);
    ApplyParameters(haveParameters ? &parameters : nullptr, target);
    // Clearing first keeps entries of the old automation from surviving alongside the new ones.
    target.ClearPatternAutomation(pattern);
    for (const AutomationEntry& entry : automation)
        target.SetAutomation(entry.parameter, pattern, entry.step, entry.value);
    target.SetPatternName(pattern, path);
    return true;
}

bool LoadKitAndParameters(const std::string& path, PatchTarget& target)
{
    const int pattern = target.GetCurrentPattern();
    if (!IsValidPattern(pattern))
        return false;
    // For example "drums.pcm" reads "drums.pcm" and "drums.vtp".
    const std::string base = PatchBaseName(path, kKitExtension);

    KitPathSet kit;
    if (!ReadKitFile(Member(base, kKitExtension), kit))
        return false;
    ParameterTextContents parameters;
    const bool haveParameters = ParseParameterTextFile(Member(base, kParameterTextExtension), parameters);

    target.LoadKit(pattern, kit);
    ApplyParameters(haveParameters ? &parameters : nullptr, target);
    return true;
}

} // namespace vantrix
