#pragma once

#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** The "808 Analog Emulation" cowbell.

    A 1.5 s cowbell recording (66152 samples at 44.1 kHz) played at 2^(2 x (tune - 0.5)) times its
    own speed through two resonant band-pass filters whose emphasis grows with the distance of the
    tone control from 0.5: at tone 0.5 both add nothing and the voice plays the plain recording.
    An envelope shortens the sound for decay values below 1 (the engine passes 1: no shortening).
    A hit's gain moves 92 % of the way back to 1 from the previous hit's; a strong hit sets it to
    2 x accent + 1.

    From 44.1 kHz up, the recording is read per output sample at 44100 / rate table samples per
    sample, and the filters' frequency coefficients and the envelope's rate are matched to the
    sample rate, so pitch, tone and length are the same at every rate. Below 44.1 kHz the upper
    filter's resonance (up to about 10 kHz) would come too close to the Nyquist frequency for
    that: the voice then computes on the fixed 44.1 kHz tick and each sample takes the last
    tick's value, so it keeps the 44.1 kHz sound's tone and level. The voice goes idle once it
    has played 3 s worth of table samples (3 s at tune 0.5, 6 s at tune 0, 1.5 s at tune 1): the
    recording itself ends after 1.5 s at tune 0.5.

    Thread: audio thread (see `Generator`). */
class CowBell808 final : public DrumVoice<CowBell808>
{
public:
    /** Samples in the recording (1.5 s at 44.1 kHz). */
    static constexpr int kTableLength = 66152;
    /** The voice goes idle once this many table samples have been played (3 s at 44.1 kHz). */
    static constexpr int kActiveTableSamples = 3 * 44100;

    /** Builds an idle cowbell reading `context`. Message thread. */
    explicit CowBell808(VoiceContext& context) noexcept;

    /** Tune around 0.5 (the engine passes 0.5 + (2 x master tune - 1)): the recording plays at
        2^(2 x (tune - 0.5)) times its speed. Audio thread; stores only. */
    void SetTune(float x) noexcept;

    /** Tone 0..1 ("CB tuning"): moves the two filters and sets their emphasis,
        5 x (1.3 x (tone - 0.5))^2. Audio thread; stores only. */
    void SetTone(float x) noexcept;

    /** Decay 0..1 (the engine passes 1.0): the envelope falls by (1 - decay) x 0.0005 per 44.1 kHz
        sample, so 1 keeps the recording's own decay. Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    // Read-only views for tests and displays.
    /** Gain of the current hit. */
    float GetGain() const noexcept { return gain; }
    /** The recording as the voice reads it (16-bit values, `kTableLength` of them). */
    const std::int16_t* GetTable() const noexcept { return table; }

private:
    friend class DrumVoice<CowBell808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    /** The counter counts table samples. */
    static constexpr int ActiveLimit() noexcept { return kActiveTableSamples; }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    /** RenderSteady per output sample (`OnTicks` false) or on the 44.1 kHz tick (true). Each
        kept out of line: inlined side by side, the two loops share registers and the one from
        44.1 kHz up runs slower. */
    template <bool OnTicks>
    [[gnu::noinline]] int RenderSteadyAt(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept;
    void UpdateCoefficients() noexcept;
    void StartHit(int hitVelocity) noexcept;
    /** True below 44.1 kHz, where the voice computes on the 44.1 kHz tick. */
    bool ComputesOnTicks() const noexcept { return context.RateRatio() > 1.0; }

    const std::int16_t* table;

    float tune = 0.5f;
    float tone = 0.5f;
    float decay = 0.5f;
    float gain = 1.0f;

    /** What the kernel reads, derived from the settings and the rate. */
    struct Coefficients
    {
        /** Table samples per output sample. */
        double tableStep = 1.0;
        float filter1F = 0.0f;
        float filter1Q = 0.0f;
        float filter2F = 0.0f;
        float filter2Q = 0.0f;
        float emphasis = 0.0f;
        /** Share of the distance to 0 the envelope covers per output sample. */
        double envelopeStep = 0.0;
    };
    Coefficients coefficients;

    /** What each sample steps. */
    struct State
    {
        double tablePosition = 0.0;
        /** Fraction of the next whole table sample already played (the counter counts them). */
        double tableCountPhase = 0.0;
        SvfState filter1;
        SvfState filter2;
        double envelope = 0.0;
        double envelopeOffset = 1e-5;
    };
    State state;
};

} // namespace vantrix
