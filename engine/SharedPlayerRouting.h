#pragma once

#include "engine/EngineTypes.h"

namespace vantrix
{

class Generator;

/** Where the sample players of the sample machines render, when one player can serve two parts.

    Each step, every part on a sample machine is given a player: its kit player or a bank player.
    A bank sound can serve two parts at once (one 707 sound is both the high tom's alternate and
    the clap's). Rendering each part's player would run that player twice per sample, at double
    speed, in two pairs. Instead the router lets a player render once per sample, with the set-up
    and into the pair of the part that triggered it last; until one of its parts triggers it, the
    lowest of them.

    Use: `SetPlayers` whenever the parts' players are chosen (every step), `Triggered` when a part
    fires its player, and per sample `RenderingPart` for each part.

    Thread: audio thread; fixed size, no allocation. */
class SharedPlayerRouting
{
public:
    SharedPlayerRouting() noexcept
    {
        for (int part = 0; part < kNumParts; ++part)
        {
            owner[part] = part;
            firstUser[part] = false;
        }
    }

    /** Sets the players of the parts (nullptr: the part has none). A player that keeps a part
        whose trigger it followed stays with that part; otherwise it goes to its lowest part. */
    void SetPlayers(const Generator* const (&newPlayers)[kNumParts]) noexcept
    {
        int newOwner[kNumParts];
        for (int part = 0; part < kNumParts; ++part)
        {
            const Generator* player = newPlayers[part];
            int lowest = part;
            for (int other = 0; other < part; ++other)
                if (newPlayers[other] == player)
                {
                    lowest = other;
                    break;
                }
            firstUser[part] = player != nullptr && lowest == part;

            int keep = -1;
            for (int other = 0; other < kNumParts && player != nullptr; ++other)
                if (players[other] == player)
                {
                    keep = owner[other];
                    break;
                }
            newOwner[part] = (keep >= 0 && newPlayers[keep] == player) ? keep : lowest;
        }
        for (int part = 0; part < kNumParts; ++part)
        {
            players[part] = newPlayers[part];
            owner[part] = newOwner[part];
        }
    }

    /** `part` fired its player: from now on the player renders with this part's set-up and into
        this part's pair, whichever of its parts is asked. */
    void Triggered(int part) noexcept
    {
        if (part < 0 || part >= kNumParts || players[part] == nullptr)
            return;
        for (int other = 0; other < kNumParts; ++other)
            if (players[other] == players[part])
                owner[other] = part;
    }

    /** The part whose set-up and pair the player of `part` uses for this sample, or -1 when
        `part` must not render it (it has no player, or another part renders the shared one). */
    int RenderingPart(int part) const noexcept
    {
        if (part < 0 || part >= kNumParts || !firstUser[part])
            return -1;
        return owner[part];
    }

private:
    const Generator* players[kNumParts] {};
    int owner[kNumParts];
    bool firstUser[kNumParts];
};

} // namespace vantrix
