/*
 * Owns one PCMPlayer per pattern and part in a flat vector whose full size is reserved up front.
 * Player maps a pattern and part to the index pattern x kNumParts + part after clamping both.
 */
#include "engine/KitPlayerSet.h"

#include <algorithm>

namespace vantrix
{

KitPlayerSet::KitPlayerSet(VoiceContext& context)
{
    players.reserve(static_cast<std::size_t>(kNumPatterns) * kNumParts);
    for (int i = 0; i < kNumPatterns * kNumParts; ++i)
        players.push_back(std::make_unique<PCMPlayer>(context));
}

int KitPlayerSet::IndexOf(int pattern, int part) noexcept
{
    // With 11 parts, pattern 2 part 3 is index 25; pattern 200 clamps to the last pattern.
    return std::clamp(pattern, 0, kNumPatterns - 1) * kNumParts + std::clamp(part, 0, kNumParts - 1);
}

PCMPlayer& KitPlayerSet::Player(int pattern, int part) noexcept
{
    return *players[static_cast<std::size_t>(IndexOf(pattern, part))];
}

const PCMPlayer& KitPlayerSet::Player(int pattern, int part) const noexcept
{
    return *players[static_cast<std::size_t>(IndexOf(pattern, part))];
}

} // namespace vantrix
