/*
 * Fills kit slot updates and applies them to the engine. Each valid update copies its fixed-size
 * path into the engine's kit path table and installs its prepared samples in the matching player.
 */
#include "processor/KitSlotUpdate.h"

#include "engine/Synth808.h"

#include <algorithm>
#include <cstring>

namespace vantrix
{

void KitSlotUpdate::SetPath(std::string_view text) noexcept
{
    // Always leaves at least one zero byte: longer text is cut to kPathSlotSize - 1 bytes and the
    // rest of the slot is zero-filled.
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(kPathSlotSize - 1));
    std::memcpy(path, text.data(), size);
    std::memset(path + size, 0, static_cast<std::size_t>(kPathSlotSize) - size);
}

void ApplyKitSlots(std::vector<KitSlotUpdate>& slots, Synth808& engine) noexcept
{
    for (KitSlotUpdate& slot : slots)
    {
        // Updates with an out-of-range pattern or part are skipped without notice.
        if (slot.pattern < 0 || slot.pattern >= kNumPatterns || slot.part < 0 || slot.part >= kNumParts)
            continue;
        std::memcpy(engine.KitPaths[slot.pattern][slot.part], slot.path, sizeof(slot.path));
        PCMPlayer& player = engine.KitPlayers.Player(slot.pattern, slot.part);
        player.InstallPrepared(slot.samples);
        // Only a loaded slot moves the player's start index back to 0.
        if (slot.loaded)
            player.SetStartIndex(0);
    }
}

} // namespace vantrix
