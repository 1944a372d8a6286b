#pragma once

// What a kit slot becomes after a sample load or a state restore: its path text and, when what its
// player plays changes, the samples, decoded and prepared off the audio thread. Slots travel to
// the engine in one bulk change, so a slot's sample and path, a whole kit, or a whole restored
// state with all its kits change at the start of one block.

#include "engine/EngineTypes.h"
#include "engine/voices/PCMPlayer.h"
#include "processor/EngineBridge.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrix
{

struct KitSlotUpdate
{
    int pattern = 0;
    int part = 0;
    /** The slot's new text, NUL-terminated. */
    char path[kPathSlotSize] {};
    /** What the player plays from now on (not pending: it keeps its samples). */
    PCMPlayer::PreparedSet samples;
    /** A sample loaded: the player's next note starts from its first frame. */
    bool loaded = false;

    /** Copies a storable path (shorter than a slot; anything longer is cut). */
    void SetPath(std::string_view text) noexcept;
};

/** Writes each slot's path into the engine's `KitPaths`, installs its samples into the kit player
    and, after a load, resets the player's start index. Slots outside the kits are skipped. Engine
    owner's thread (the audio thread at the start of a block); no allocation, no freeing: the
    samples the players played before stay in `slots`. */
void ApplyKitSlots(std::vector<KitSlotUpdate>& slots, Synth808& engine) noexcept;

/** A bulk change of kit slots (one load, or a whole kit), after `first` (may be null): a pattern
    loaded with its kit reaches the engine with its samples in one change. */
class KitSlotsChange final : public BulkChange
{
public:
    explicit KitSlotsChange(std::vector<KitSlotUpdate> updates, std::unique_ptr<BulkChange> first = nullptr) noexcept
        : before(std::move(first))
        , slots(std::move(updates))
    {}

    void Apply(Synth808& engine) noexcept override
    {
        if (before != nullptr)
            before->Apply(engine);
        ApplyKitSlots(slots, engine);
    }

private:
    std::unique_ptr<BulkChange> before;
    std::vector<KitSlotUpdate> slots;
};

} // namespace vantrix
