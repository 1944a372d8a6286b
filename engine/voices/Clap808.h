#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>

namespace vantrix
{

/** The "808 Analog Emulation" hand clap.

    The engine's shared white noise through a band-pass and a high-pass state-variable filter, each
    under its own envelope, and two low-pass stages. Both envelopes restart at the ticks in
    `kBurstTicks` (0, 11.1, 23.2 and 31.0 ms after the hit): each burst rises linearly for 100
    ticks; the first three fall quickly (1 % per tick times the decay factor), the fourth slowly
    (0.07 % per tick, easing towards 0.002 %): the reverberant tail. Tune scales both filters'
    frequencies by 2^(2 x (tune - 0.5)); decay scales every fall by 2^(1 - 2 x decay). A strong hit
    lifts the output by accent + 1 and lengthens the tail.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks, so the bursts come at
    the same times at every sample rate. The voice goes idle 7 s after a hit, when the tail is
    about 100 dB down.

    Thread: audio thread (see `Generator`). */
class Clap808 final : public DrumVoice<Clap808>
{
public:
    /** Ticks after the hit at which the envelopes restart: the four hands of the clap. */
    static constexpr int kBurstTicks[4] = { 0, 488, 1025, 1369 };
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 7.0;

    /** Builds an idle clap reading `context`. Message thread. */
    explicit Clap808(VoiceContext& context) noexcept;

    /** Tune around 0.5 (the engine passes 0.5 + 1.2 x (2 x master tune - 1)): the filter
        frequencies are multiplied by 2^(2 x (tune - 0.5)). Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Decay 0..1 (the engine passes 0.5): the envelopes fall 2^(1 - 2 x decay) times their base
        rates. Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    // Read-only views for tests and displays.
    float GetEnvelope1() const noexcept { return state.env1.value; }
    float GetEnvelope2() const noexcept { return state.env2.value; }

private:
    friend class DrumVoice<Clap808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kTriggerBeforeRefresh = true;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void UpdateCoefficients() noexcept;
    void StartHit(int hitVelocity) noexcept;

    float tune = 0.5f;
    float decay = 0.5f;
    float accentAmount = 0.0f;

    // Derived from the settings, refreshed only on change.
    /** 2^(1 - 2 x decay). */
    float decayFactor = 1.0f;
    float bandPassF = 0.0836f;
    float highPassF = 0.187f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        /** The band-pass path's envelope and its current fall per tick (before the decay
            factor). */
        AttackDecayEnvelope env1;
        float env1Decay = 0.01f;
        /** The high-pass path's. */
        AttackDecayEnvelope env2;
        float env2Decay = 0.01f;
        SvfState bandPass;
        SvfState highPass;
        float low1 = 0.0f;
        float low1Offset = 1e-8f;
        float low2 = 0.0f;
        float low2Offset = 1e-8f;
    };
    State state;
};

} // namespace vantrix
