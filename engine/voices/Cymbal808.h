#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/BiquadBank.h"
#include "engine/dsp/SquareBank.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "808 Analog Emulation" cymbal.

    Three paths, each under its own envelope, mixed and rung through six narrow resonators:
    - a looped cymbal recording (63078 samples at 44.1 kHz), doubled, clipped and low-passed, under
      a slowly swelling envelope (env1) with a long fall;
    - six square oscillators at fixed, unrelated frequencies (the metallic source), band-passed and
      clipped two ways: path A low-passed under env2 (quick rise, medium fall), path B under env3
      (fast rise, short fall);
    each through its own high-pass. Tone moves the balance: the recording's share falls from 1 to
    0.3 while path B's rises from 0 to full; path A keeps its weight.
    Decay scales the envelopes' falls by 2^(2 - decay) (4 at decay 0, 2 at decay 1). Mode 0 (what
    the engine uses) mixes all three paths; modes 1 and 2 keep only path A and only path B.
    A strong hit raises an accent memory that lifts the output by up to 4 x accent + 1.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks, so the sound is the same
    at every sample rate; the output is clamped to -1..1 before the final gain, so it never
    exceeds 6.75 x level. The recording keeps looping from where it stopped; filter states,
    oscillator phases and envelope values carry over from hit to hit. The voice goes idle 12 s
    after a hit and then stops counting.

    Thread: audio thread (see `Generator`). */
class Cymbal808 final : public DrumVoice<Cymbal808>
{
public:
    /** Samples in the looped recording (about 1.43 s at 44.1 kHz). */
    static constexpr int kLoopLength = 63078;
    /** The voice goes idle this long after a hit (counted in output samples). */
    static constexpr double kActiveSeconds = 12.0;
    /** The output never exceeds this times the level. */
    static constexpr float kOutputScale = 6.75f;

    /** Builds an idle cymbal reading `context`. Message thread. */
    explicit Cymbal808(VoiceContext& context) noexcept;

    /** Tone 0..1 ("CY tone"): the recording's share is 1 - 0.7 x tone, path B's is tone. Audio
        thread; stores only. */
    void SetTone(float x) noexcept;

    /** Decay 0..1 ("CY decay"): the envelopes fall 2^(2 - decay) times their base rates. Audio
        thread; stores only. */
    void SetDecay(float x) noexcept;

    /** Path selection 0..2, read at each hit (the engine passes 0). Audio thread; stores only. */
    void SetMode(int m) noexcept { mode = m; }

    // Read-only views for tests and displays.
    float GetEnvelope(int index) const noexcept { return state.envelopes[index].value; }
    float GetAccentMemory() const noexcept { return accentMemory; }
    int GetLoopIndex() const noexcept { return state.loopIndex; }

private:
    friend class DrumVoice<Cymbal808>;
    static constexpr bool kRefreshes = true;

    int ActiveLimit() const noexcept { return SampleLimit(kActiveSeconds); }
    /** The kernel (see `DrumVoice`); the cymbal takes no noise. */
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    /** One 44.1 kHz tick of the state; returns the value held until the next tick. */
    float Tick() noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    /** A one-pole with its own flipping anti-denormal offset. */
    struct OnePoleLow
    {
        float value = 0.0f;
        float offset = 1e-8f;
        float Step(float x, float coefficient) noexcept
        {
            value += (x + offset - value) * coefficient;
            offset = -offset;
            return value;
        }
    };

    struct Envelope
    {
        int stage = -1;
        float value = 0.0f;
    };

    struct Biquad
    {
        BiquadCoefficients c;
        BiquadState s;
        float Step(float x) noexcept { return BiquadStep(c, s, x); }
    };

    static constexpr int kOscillators = 6;
    static constexpr int kResonators = 6;

    const std::int16_t* loop;

    float tone = 0.5f;
    float decay = 0.5f;
    int mode = 0;

    /** 2^(2 - decay), refreshed when the decay changes. */
    float fallScale = 2.0f;

    // What a hit sets: the accent memory, the envelopes' rises and the paths' weights.
    float accentMemory = 0.0f;
    float attacks[3] = { 0.011149999f, 0.2f, 0.5f };
    float clippedAWeight = 5.0f;
    float pathWeight[3] = { 2.0f, 8.0f, 50.0f };
    float clippedBWeight = 1.0f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        Envelope envelopes[3];
        /** The envelopes' falls per tick (before the decay's scale), easing towards a floor. */
        float falls[3] = { 0.00001f, 0.00005f, 0.0005f };
        /** Shared anti-denormal offset of the envelopes and the mix, flipped once per tick. */
        float offset = 1e-8f;
        /** Offset of the resonator sum. */
        float resonatorOffset = 1e-8f;
        /** The six oscillators (lanes 0..5); their phase steps per 44.1 kHz tick are set once. */
        SquareBank oscillators;
        Biquad bandPassB;
        /** The three paths' high-passes (lanes 0..2; lane 3 unused), stepped together. */
        BiquadBank<4> highPasses;
        /** The six resonators (lanes 0..5; lanes 6 and 7 unused), all fed the mix, stepped
            together. */
        BiquadBank<8> resonators;
        OnePoleLow recordingLow;
        OnePoleLow pathALow;
        OnePoleLow outputLow;
        int loopIndex = 0;
    };
    State state;
};

} // namespace vantrix
