#pragma once

#include "engine/EngineTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace vantrix
{

/** Host parameter values that the engine's side set and the host has yet to hear of: a pattern's
    stored values that a select or a restore applied, a level resolved against the edit lane. The
    thread that owns the engine (the audio thread while audio runs) marks them without locking or
    waiting; the message thread tells the host of each marked parameter's value as it is then,
    through the parameter's listeners (the plug-in wrappers among them) and without writing it.

    Telling happens on `Tell`, which a timer of its own calls every kPeriodMs for kTicksAfterPost
    ticks after each `Expect`: whoever posts an edit that may mark parameters calls `Expect`, so the
    host hears of them whether an editor is open or not. Without a message manager (a program with
    no message loop) nothing is timed and only direct calls of `Tell` tell. */
class HostValueNotices final : private juce::Timer
{
public:
    static constexpr int kPeriodMs = 50;
    /** How long the timer keeps telling after the last `Expect`: far longer than a block takes to
        come, so an edit posted while audio runs is told. */
    static constexpr int kTicksAfterPost = 40;

    /** `parameters`: the host parameters that drive the engine, by engine parameter index; they
        must outlive this. */
    explicit HostValueNotices(const std::array<juce::AudioProcessorParameter*, kNumParameters>& parameters) noexcept;
    ~HostValueNotices() override;

    HostValueNotices(const HostValueNotices&) = delete;
    HostValueNotices& operator=(const HostValueNotices&) = delete;

    /** The engine's side set parameter `index` (0..kNumParameters - 1; others are ignored).
        Real-time safe. */
    void Mark(int index) noexcept;

    /** Tells the host of every marked parameter's current value and clears the marks. Message
        thread. */
    void Tell();

    /** An edit that may mark parameters was posted: the timer tells for kTicksAfterPost ticks from
        now. Any non-real-time thread. */
    void Expect();

private:
    void timerCallback() override;

    const std::array<juce::AudioProcessorParameter*, kNumParameters>& parameters;
    /** Parameter i: bit i % 32 of word i / 32. */
    std::array<std::atomic<uint32_t>, (kNumParameters + 31) / 32> marks {};
    std::atomic<int> ticksLeft { 0 };
};

} // namespace vantrix
