#pragma once

#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <limits>

namespace vantrix
{

/** The noise layer ("snappy") of the "909 Analog Emulation" snare.

    The engine's white noise, saturated (tanh of 12 x noise), high-passed, shaped by three
    state-variable sections and a final low-pass, under an envelope with a hold and a release,
    plus a short burst of the raw noise's upper band at the start of each note.

    - A note jumps to its peak at its first tick: the envelope level times (accent state x
      accent + 1). A hit whose peak is not above the envelope still sounding only updates the
      accent state, so a weaker hit never cuts a louder one.
    - Hold: the envelope then eases down by 0.02 % per tick for 2000 ticks (45 ms, about -3.5 dB).
    - Release: from then on it falls by k of its distance per tick, plus 0.005 k, down to 0,
      with k from 0.004 (decay 0, about 6 ms per e-fold) to 0.00035 (decay 1, about 65 ms).
    - The burst starts at the peak and falls by 0.1 % per tick.
    - The accent state moves 80 % of the way to the velocity (strong hits) or to 0 (plain hits).
    - Output: noise gain x 0.25 x level x the shaped noise, weighted per channel.

    Once the release has ended and the burst and filters have died away (below -120 dB) the voice
    goes idle and renders exactly 0 until the next hit.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks; below 44.1 kHz several
    ticks run in one sample, so the hold and release last the same time at every rate.

    Thread: audio thread (see `Generator`). */
class Noise909 final : public DrumVoice<Noise909>
{
public:
    /** Ticks the envelope holds before the release begins. */
    static constexpr float kHoldTicks = 2000.0f;

    /** Builds a silent noise layer reading `context`. Message thread. */
    explicit Noise909(VoiceContext& context) noexcept;

    /** Output gain, 0..2 (the engine passes 2 x "SD snappy"). Audio thread; stores only. */
    void SetNoiseGain(float x) noexcept;

    /** Release length 0..1 ("SD tone" shaped by the engine). Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    /** Envelope peak before accent, 0..2 (the engine passes the snare's velocity factor). Audio
        thread; stores only. */
    void SetEnvelopeLevel(float x) noexcept;

    /** Weights of the left and right channel, 0..2 each (the engine passes 1 and 1). Audio
        thread; stores only. */
    void SetOutputGains(float left, float right) noexcept;

    // Read-only views for tests and displays.
    double GetEnvelope() const noexcept { return state.envelope; }
    int GetStage() const noexcept { return state.stage; }
    float GetAccentState() const noexcept { return accentState; }

private:
    friend class DrumVoice<Noise909>;
    static constexpr bool kRefreshes = true;

    /** The layer goes idle once it has fallen silent (see `RenderSteady`), not at a limit. */
    static constexpr int ActiveLimit() noexcept { return std::numeric_limits<int>::max(); }
    /** Renders as `DrumVoice` asks; the sample in which the layer falls silent adds nothing, and
        the voice goes idle. */
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    /** A hit restarts the envelope only when its peak is above the envelope still sounding. */
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kStageStart = 0;
    static constexpr int kStageHold = 1;
    static constexpr int kStageRelease = 2;

    float gain = 0.0f;
    float decay = 0.0f;
    float peak = 0.0f;
    float accentState = 0.0f;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    /** Release fall per tick, derived from the decay. */
    float releaseCoefficient = 0.004f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        int stage = kStageRelease;
        double envelope = 0.0;
        double burst = 0.0;
        float ticks = 0.0f;
        /** The denormal offset of the envelope, the burst and the four one-pole low-passes, which
            all take it once per tick; its sign flips after each tick. */
        double tickOffset = 1e-8;
        SvfState sectionA;
        SvfState sectionB;
        SvfState sectionC;
        /** One-pole low-pass states: the burst's two stages, the high-pass's low part, the end. */
        double lowA = 0.0;
        double lowB = 0.0;
        double lowC = 0.0;
        double lowE = 0.0;
        /** The driven envelope the kept `saturation` (its tanh) was computed from. */
        float saturationInput = 0.0f;
        float saturation = 0.0f;
    };
    State state;
};

} // namespace vantrix
