#pragma once

#include "engine/EngineTypes.h"
#include "engine/voices/PCMPlayer.h"

#include <memory>
#include <vector>

namespace vantrix
{

/** The kit players of the "PCM Sampler" machine: one sample player per pattern (0..127) and part
    (0..10), each pattern with a kit of its own.

    Built once with the engine, on the message thread, and never resized, so references to its
    players stay valid for the engine's life.

    Thread: `Player` may be called from any thread; what a caller may do with the player is set
    out in PCMPlayer. */
class KitPlayerSet
{
public:
    /** Builds kNumPatterns x kNumParts silent players reading `context`. Message thread. */
    explicit KitPlayerSet(VoiceContext& context);

    KitPlayerSet(const KitPlayerSet&) = delete;
    KitPlayerSet& operator=(const KitPlayerSet&) = delete;

    /** The player of `pattern` and `part`; both are held to their ranges. */
    PCMPlayer& Player(int pattern, int part) noexcept;
    const PCMPlayer& Player(int pattern, int part) const noexcept;

    /** Every player, pattern by pattern in part order. */
    const std::vector<std::unique_ptr<PCMPlayer>>& All() const noexcept { return players; }

private:
    static int IndexOf(int pattern, int part) noexcept;

    std::vector<std::unique_ptr<PCMPlayer>> players;
};

} // namespace vantrix
