#pragma once

// One pattern's kit held as it played: what a kit slot put back later plays, without a file read.

#include "engine/EngineTypes.h"
#include "engine/KitFile.h"
#include "engine/voices/PCMPlayer.h"

#include <array>

namespace vantrix
{

/** A pattern's kit as it played at one moment: its eleven sample paths and the samples its
    players played, held shared and read-only (see PCMPlayer::HeldSet). While the players still
    play those samples, holding them costs a few hundred bytes per part; once a player has moved
    on, the kit keeps its old samples in memory (at most eleven of them) until it lets go of
    them. PluginProcessor::HoldKit fills one; PluginProcessor::PostChangeWithHeldKit puts it into
    any pattern, exactly as it played, whatever happened to its files since. */
struct HeldKit
{
    KitPathSet paths;
    std::array<PCMPlayer::HeldSet, kNumParts> samples;

    /** True while it holds the samples of every part. */
    bool HoldsSamples() const noexcept
    {
        for (const PCMPlayer::HeldSet& part : samples)
            if (!part.IsHeld())
                return false;
        return true;
    }

    /** Lets go of the samples; the paths stay. */
    void ReleaseSamples() noexcept
    {
        for (PCMPlayer::HeldSet& part : samples)
            part.Release();
    }
};

} // namespace vantrix
