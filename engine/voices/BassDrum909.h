#pragma once

#include "engine/dsp/OnePole.h"
#include "engine/voices/DrumVoice.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace vantrix
{

/** The "909 Analog Emulation" bass drum.

    Built from two recordings: one cycle of the drum's body, looped at a rate that starts several
    times higher and sweeps down to its own pitch (times the tune factor), and a short click
    played once at its own rate. A noise burst, a low-pass that slowly closes over the body, an
    emphasis of the upper band, an attack-decay-release envelope, accent and a final smoothing
    low-pass complete the sound.

    - Attack: the envelope rises by 0.1 per 44.1 kHz sample, about 10 samples (0.23 ms).
    - Decay: it then falls by 0.0001 per sample for 2500 samples (57 ms, about -1.8 dB) and is
      released by (1 - e) x 0.003 + e x 0.0002 per sample, e = 2 (1 - 1 / (decay + 1)): a
      time constant of 7.6 ms at decay 0 and 113 ms at decay 1.
    - Sweep: the body rate starts at 1 + (2 + 2 x pitch decay) times its base rate and falls back
      with a time constant of about 15 ms (pitch decay 0) to 45 ms (pitch decay 1).
    - Accent: a strong hit (velocity v of 2 or more) sets the accent state to v, and the output
      gain is 2 x state x accent + 1; a plain hit keeps 0.1 x decay of the previous state.
    - Once the release has faded below -120 dB the voice goes idle and renders exactly 0.

    The recordings are the voice's own (`GetRecording`). Until they are filled, or when one is
    empty, that part contributes silence; the noise burst still sounds.

    Every rate is given per 44.1 kHz sample and corrected for the engine's rate (read positions
    advance by the rate ratio, one-pole steps are rate-corrected), so the sound is the same at
    every sample rate.

    Thread: audio thread (see `Generator`); the recordings are filled on the message thread
    before audio runs (building the engine). */
class BassDrum909 final : public DrumVoice<BassDrum909>
{
public:
    static constexpr int kBody = 0;
    static constexpr int kClick = 1;

    /** One recording the voice plays: mono samples at 44.1 kHz, nominally -1..1. An empty
        recording plays as silence. */
    struct Recording
    {
        std::vector<float> samples;
        /** The rate the file stated, in Hz (informational; the voice plays at 44.1 kHz). */
        int sampleRate = 0;
        /** Set by whoever fills the record: true when the fill succeeded. */
        bool loaded = false;
    };

    /** Builds an idle bass drum with empty recordings, reading `context`. Message thread. */
    explicit BassDrum909(VoiceContext& context) noexcept;

    /** The recording `index` (kBody or kClick) for the engine's loaders to fill, or nullptr for
        any other index. Message thread, before audio runs. */
    Recording* GetRecording(int index) noexcept;

    /** Tune in octaves, -2..2 (the body rate times 2^tune in 1/128-octave steps). Audio thread;
        a table read when the tune changed. */
    void SetTune(float octaves) noexcept;

    /** Click level 0..1 (0 leaves the click out). The engine passes (0.7 x "BD tone" + 0.3)^2.
        Audio thread; stores only. */
    void SetClickLevel(float x) noexcept;

    /** Decay 0..1: the release length and how much accent a plain hit keeps. Audio thread. */
    void SetDecay(float x) noexcept;

    /** Pitch decay 0..1: depth and length of the downward sweep. Audio thread. */
    void SetPitchDecay(float x) noexcept;

    // Read-only views for tests and displays.
    double GetEnvelope() const noexcept { return state.envelope.y; }
    int GetStage() const noexcept { return state.stage; }
    double GetPitchEnvelope() const noexcept { return state.pitchEnvelope; }
    float GetAccentState() const noexcept { return accentState; }

private:
    friend class DrumVoice<BassDrum909>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kDerivesFromRate = true;

    /** The drum goes idle once its release has faded (see `RenderSteady`), not at a limit. */
    static constexpr int ActiveLimit() noexcept { return std::numeric_limits<int>::max(); }
    /** Renders as `DrumVoice` asks; the sample in which the release fades below hearing adds
        nothing, and the voice goes idle. */
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    static constexpr int kStageAttack = 0;
    static constexpr int kStageDecay = 1;
    static constexpr int kStageRelease = 2;

    Recording recordings[2];

    float tune = 0.0f;
    float clickLevel = 0.0f;
    float decay = 1.0f;
    float pitchDecay = 0.5f;
    float accentState = 0.0f;

    // Derived from the settings and the sample rate, refreshed only on change.
    float tuneFactor = 1.0f;
    double sweepBase = 0.0;
    double clickStep = 0.0;
    double darkeningStep = 0.0;
    double noiseStep = 0.0;
    double noiseEnvelopeStep = 0.0;
    double decayStep = 0.0;
    double releaseStep = 0.0;
    double sweepSpeedStep = 0.0;
    double bandSplitStep = 0.0;
    double outputHoldFactor = 0.0;
    /** sqrt(rate / 44100): keeps the noise burst's loudness when the band it spreads over
        changes with the rate. */
    double noiseScale = 1.0;

    /** What each sample steps. Envelopes and filters are one-poles moving towards their targets;
        all but the amplitude envelope step every sample, with the one offset `sampleOffset`. */
    struct State
    {
        /** Where the body is read in the next sample: its position, except in the sample that
            takes a hit, which still reads where the last sound left it. */
        float bodyRead = 0.0f;
        float bodyPosition = 0.0f;
        float clickPosition = 0.0f;
        int stage = kStageAttack;
        /** Amplitude envelope; its offset flips only on the samples it steps as a one-pole. */
        OnePoleState envelope;
        /** 1 at a hit, falls towards 0. */
        double pitchEnvelope = 0.0;
        /** 1 at a hit, glides towards 1 - pitch decay; scales the pitch envelope's fall. */
        double sweepSpeed = 0.0;
        /** 1 at a hit, falls towards 0; scales the body low-pass coefficient. */
        double darkening = 0.0;
        /** 1 at a hit, falls towards 0. */
        double noiseEnvelope = 0.0;
        /** 1 - the output low-pass coefficient, raised to the rate ratio (the coefficient is 0.1
            at construction, 0 at a hit, rising towards 1). */
        double outputHold = 0.9;
        float timeSinceTrigger = 0.0f;
        /** Low-passes of the click, the body, the noise burst, the band split and the output. */
        double clickLow = 0.0;
        double bodyLow = 0.0;
        double noiseLow = 0.0;
        double bandSplitLow = 0.0;
        double outputLow = 0.0;
        /** The denormal offset of the one-poles that step every sample; its sign flips after
            each sample. */
        double sampleOffset = OnePoleState::kDefaultOffset;
    };
    State state;
};

} // namespace vantrix
