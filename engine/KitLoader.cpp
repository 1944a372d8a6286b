/*
 * Bridges the engine's fixed char path slots and the kit file format, and loads each part's sample
 * into its player. SaveKit and LoadKit convert the slots to and from a KitPathSet for the KitFile
 * reader and writer. LoadKitSamples walks every part of one pattern through LoadKitSample, which
 * tries the paths from KitSampleCandidates in order and converts each with ToNativePath only when
 * opening it. Slots and players belong to the caller; nothing here keeps state between calls.
 */
#include "engine/KitLoader.h"

#include "engine/KitPlayerSet.h"
#include "engine/voices/PCMPlayer.h"

#include <algorithm>
#include <cstring>

namespace vantrix
{
namespace
{

/** How many trailing path components are tried under the sample folder. */
constexpr int kTailCandidates = 3;

bool IsSeparator(char c) noexcept
{
    return c == '\\' || c == '/';
}

/** The path as the file system here reads it: "\" becomes "/" where it is not a separator. */
std::string ToNativePath(std::string path)
{
#if !defined(_WIN32)
    // Only the copy being opened is rewritten; the path stored in the slot keeps its backslashes.
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

/** Copies a storable path into a slot, NUL-terminated. */
void StorePath(char (&slot)[kPathSlotSize], std::string_view path) noexcept
{
    // Longer text would be cut to kPathSlotSize - 1 bytes, leaving room for the NUL; LoadKit and
    // LoadKitSample check IsStorableKitPath first, so the paths they store are never cut.
    const std::size_t size = std::min(path.size(), static_cast<std::size_t>(kPathSlotSize - 1));
    std::memcpy(slot, path.data(), size);
    slot[size] = '\0';
}

} // namespace

bool SaveKit(const KitPathSlots& slots, const std::string& filePath)
{
    KitPathSet paths;
    for (int part = 0; part < kNumParts; ++part)
    {
        const char* slot = slots[part];
        // Scans at most the whole slot: for "bd.wav" followed by a NUL the size is 6, while a slot
        // with no NUL in all kPathSlotSize bytes gives kPathSlotSize.
        const auto size = static_cast<std::size_t>(std::find(slot, slot + kPathSlotSize, '\0') - slot);
        if (size == static_cast<std::size_t>(kPathSlotSize))
            return false; // no terminating NUL: not a path the engine wrote
        paths[static_cast<std::size_t>(part)].assign(slot, size);
    }
    return WriteKitFile(filePath, paths);
}

bool LoadKit(KitPathSlots& slots, const std::string& filePath)
{
    KitPathSet paths;
    if (!ReadKitFile(filePath, paths))
        return false;
    // Every path is checked before any slot is written, so one refused path leaves all slots as
    // they were.
    for (const std::string& path : paths)
        if (!IsStorableKitPath(path))
            return false; // the reader keeps paths within a slot; this only guards that promise
    for (int part = 0; part < kNumParts; ++part)
        StorePath(slots[part], paths[static_cast<std::size_t>(part)]);
    return true;
}

bool IsStorableKitPath(std::string_view path) noexcept
{
    return path.size() < static_cast<std::size_t>(kPathSlotSize) && path.find('"') == std::string_view::npos
           && path.find('\0') == std::string_view::npos;
}

std::string SampleFolderFile(std::string_view folder, std::string_view name)
{
    std::string file(folder);
    // Both ("S/", "x") and ("S", "x") give "S/x".
    if (!file.empty() && !IsSeparator(file.back()))
        file += '/';
    file += name;
    return file;
}

std::vector<std::string> KitSampleCandidates(std::string_view path, std::string_view sampleFolder)
{
    std::vector<std::string> candidates;
    candidates.emplace_back(path);
    candidates.push_back(SampleFolderFile(sampleFolder, path));

    // The n-th separator from the end starts the last n components.
    std::size_t end = path.size();
    for (int n = 1; n <= kTailCandidates; ++n)
    {
        std::size_t separator = std::string_view::npos;
        // Scans backwards from just below `end`; each tail runs from that separator to the end of
        // the whole path. For "C:\Kits\808\bd.wav" under folder "S" the list is the path itself,
        // "S/C:\Kits\808\bd.wav", "S/bd.wav", "S/808\bd.wav" and "S/Kits\808\bd.wav".
        for (std::size_t i = end; i-- > 0;)
            if (IsSeparator(path[i]))
            {
                separator = i;
                break;
            }
        if (separator == std::string_view::npos)
            break; // fewer than n separators: this and the longer tails are skipped
        candidates.push_back(SampleFolderFile(sampleFolder, path.substr(separator + 1)));
        end = separator;
    }
    return candidates;
}

bool LoadKitSample(PCMPlayer& player, char (&pathSlot)[kPathSlotSize], std::string_view path,
                   std::string_view sampleFolder, KitLoadMode mode, std::FILE* trace)
{
    const bool restoring = mode == KitLoadMode::stateRestore;
    if (path.empty())
    {
        // Outside a restore an empty or refused path leaves the player and slot untouched. During
        // a restore the slot is emptied, and ClearSample gets false here but true for a refused or
        // unfound path.
        if (restoring)
        {
            player.ClearSample(false);
            pathSlot[0] = '\0';
        }
        return false;
    }
    if (!IsStorableKitPath(path))
    {
        if (restoring)
        {
            player.ClearSample(true);
            pathSlot[0] = '\0';
        }
        return false;
    }

    for (const std::string& candidate : KitSampleCandidates(path, sampleFolder))
    {
        const std::string file = ToNativePath(candidate);
        if (player.LoadWaveFile(file.c_str(), 0, trace))
        {
            // The given path is stored, not the candidate that loaded, so a later save writes it
            // unchanged.
            StorePath(pathSlot, path);
            return true;
        }
    }

    if (restoring)
    {
        player.ClearSample(true);
        StorePath(pathSlot, path);
    }
    return false;
}

int LoadKitSamples(KitPlayerSet& players, KitPathTable& kitPaths, int pattern, const KitPathSet& paths,
                   std::string_view sampleFolder, KitLoadMode mode, std::FILE* trace)
{
    // Checked here because kitPaths is indexed directly, while Player clamps its arguments.
    if (pattern < 0 || pattern >= kNumPatterns)
        return 0;
    int loaded = 0;
    for (int part = 0; part < kNumParts; ++part)
    {
        const std::string& path = paths[static_cast<std::size_t>(part)];
        if (trace != nullptr)
            std::fprintf(trace, "Loading sample %d: %s \n", part, path.c_str());
        const bool ok =
            LoadKitSample(players.Player(pattern, part), kitPaths[pattern][part], path, sampleFolder, mode, trace);
        if (trace != nullptr)
            std::fputs(ok ? "... success\n" : "... failed\n", trace);
        if (ok)
            ++loaded;
    }
    return loaded;
}

void ResetKitPlayers(KitPlayerSet& players) noexcept
{
    // All() covers every pattern, not only the one playing.
    for (const auto& player : players.All())
        player->Silence();
}

} // namespace vantrix
