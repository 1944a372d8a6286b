#pragma once

#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>

namespace vantrix
{

/** The "909 Analog Emulation" hand clap.

    Two band-limited noise bursts (a band-pass and a high-pass of the engine's white noise) are
    struck four times, at ticks 0, 516, 1066 and 1441 of 44.1 kHz (0, 11.7, 24.2 and 32.7 ms),
    which gives the clap its multiple attack; the fourth strike decays more slowly, and after
    tick 2000 the bursts fade further while a long tail envelope carries the sound.

    - Each burst rises in 10 ticks and falls by 0.005 of its value per tick; from the fourth
      strike burst B falls by 0.002 and burst A by 0.00065 (less still with accent), easing towards
      0.00002 after tick 2000.
    - The tail envelope rises by the reverb attack per tick (the engine passes 1.0: at once) and
      falls by 0.00005 per tick.
    - Accent: a strong hit (velocity v of 2 or more) sets the accent state to v x accent; a plain
      hit keeps 20 % of the previous state. The output is (accent state + 1) x level x 4 x the
      filtered mix.
    - The voice goes idle 7 s after a hit.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks; below 44.1 kHz several
    ticks run in one sample, so the strikes fall at the same times at every rate.

    Thread: audio thread (see `Generator`). */
class Clap909 final : public DrumVoice<Clap909>
{
public:
    /** Ticks after a hit at which both bursts are struck again. */
    static constexpr int kStrikeTicks[4] = { 0, 516, 1066, 1441 };
    /** After this tick the bursts fade further and the mix is halved. */
    static constexpr int kFadeTick = 2000;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 7.0;

    /** Builds an idle clap reading `context`. Message thread. */
    explicit Clap909(VoiceContext& context) noexcept;

    /** Rise per tick of the tail envelope, 0..1 (the engine passes 1.0). Audio thread. */
    void SetReverbAttack(float x) noexcept;

    /** Stores a value that nothing reads. */
    void SetSpareValue(float x) noexcept { spareValue = x; }

    // Read-only views for tests and displays.
    float GetAccentState() const noexcept { return accentState; }
    float GetBurstA() const noexcept { return state.burstA.value; }
    float GetTail() const noexcept { return state.tail.value; }

private:
    friend class DrumVoice<Clap909>;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;

    float reverbAttack = 1.0f;
    float spareValue = 1.0f;
    float accentState = 0.0f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        AttackDecayEnvelope burstA;
        AttackDecayEnvelope burstB;
        AttackDecayEnvelope tail;
        SvfState sectionA;
        SvfState sectionB;
        float smoother = 0.0f;
        float output = 0.0f;
        /** The denormal offset of the smoother, the output low-pass and the value, which all
            take it once per tick; its sign flips after each tick. */
        float tickOffset = 1e-8f;
        /** The bursts' current falls per tick, and the share of the mix that is heard. */
        float burstADecay = 0.01f;
        float burstBDecay = 0.01f;
        float mixGain = 1.0f;
    };
    State state;
};

} // namespace vantrix
