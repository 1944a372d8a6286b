#pragma once

// Fills an engine's sample players with a test recording, so the sample machines, the banks and
// the improved models' layers can be heard without the instrument's embedded content.

#include "engine/SampleBuffer.h"
#include "engine/Synth808.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrix::test
{

/** A mono test recording at 44.1 kHz: a sine of `hz` at amplitude 0.5 for `seconds`, with a
    short fade at either end. */
inline SampleBuffer TestRecording(double seconds = 1.0, double hz = 660.0)
{
    static constexpr double kRate = 44100.0;
    static constexpr int kFade = 64;
    SampleBuffer record;
    const auto count = static_cast<int>(seconds * kRate);
    float* samples = record.Allocate(static_cast<std::uint64_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const double fade = std::min({ 1.0, i / double(kFade), (count - 1 - i) / double(kFade) });
        samples[i] = static_cast<float>(0.5 * fade * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    record.sampleRate = static_cast<std::int32_t>(kRate);
    return record;
}

/** Puts `record` into all 16 records of `player` (every slot plays it). */
inline void FillPlayer(PCMPlayer& player, const SampleBuffer& record)
{
    for (int index = 0; index < PCMPlayer::kRecordCount; ++index)
        ASSERT_TRUE(player.SetBuffer(index, record));
}

/** Fills every bank player, every sample layer and the kit players of `pattern`. */
inline void FillEngineSamples(Synth808& engine, const SampleBuffer& record, int pattern = 0)
{
    for (auto& player : engine.Bank909)
        FillPlayer(player, record);
    for (auto& player : engine.SampleLayers)
        FillPlayer(player, record);
    for (auto& player : engine.Bank505)
        FillPlayer(player, record);
    for (auto& player : engine.Bank505Alternates)
        FillPlayer(player, record);
    for (auto& player : engine.Bank707)
        FillPlayer(player, record);
    for (auto& player : engine.Bank727)
        FillPlayer(player, record);
    for (int part = 0; part < kNumParts; ++part)
        FillPlayer(engine.KitPlayers.Player(pattern, part), record);
}

} // namespace vantrix::test
