#pragma once

#include "engine/voices/PCMPlayer.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vantrix
{

/** A fixed bank of N sample players, held by value: the engine's 909, 505, 707 and 727 banks and
    the sample layers. */
template <std::size_t N>
using PlayerBank = std::array<PCMPlayer, N>;

namespace detail
{
template <std::size_t>
PCMPlayer MakePlayer(VoiceContext& context) noexcept
{
    return PCMPlayer { context };
}

template <std::size_t... I>
PlayerBank<sizeof...(I)> MakePlayerBank(VoiceContext& context, std::index_sequence<I...>) noexcept
{
    // Each element is built in place (players can be neither copied nor moved).
    return { { MakePlayer<I>(context)... } };
}
} // namespace detail

/** Builds a bank of N silent players reading `context`. Message thread (engine construction). */
template <std::size_t N>
PlayerBank<N> MakePlayerBank(VoiceContext& context) noexcept
{
    return detail::MakePlayerBank(context, std::make_index_sequence<N> {});
}

} // namespace vantrix
