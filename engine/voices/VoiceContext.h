#pragma once

#include "engine/dsp/NoiseSource.h"
#include "engine/dsp/RateCorrectedMemo.h"

#include <atomic>
#include <cstdint>

namespace vantrix
{

/** What every voice of one engine reads while it renders: the engine's sample rate, the ratio
    44100 / rate that drives the voices' fixed 44.1 kHz tick, and the white noise of the current
    sample.

    One engine owns exactly one context and hands it to every voice it builds; nothing here is
    process-wide, so engines at different rates, or rendering in turn on different threads, never
    change each other's sound. The noise comes from the context's own `NoiseSource`, seeded the
    same in every context, so two fresh engines fed the same input render bit-identical output.

    The engine calls, on its audio thread:
    - `SetVoiceSampleRate` whenever its rate may have changed (cheap when it has not);
    - `AdvanceNoise` once per output sample, before any voice renders that sample.

    Below 44.1 kHz a voice runs several 44.1 kHz ticks in one output sample. So that each of those
    ticks still sees fresh noise, `AdvanceNoise` then draws one value per possible tick;
    `TickNoise(k)` is the value for a voice's k-th tick in the sample and `NoiseSample()` (tick 0)
    is the sample's noise. At 44.1 kHz and above exactly one value is drawn per sample.

    Thread: the owning engine's audio thread, apart from construction. */
class VoiceContext
{
public:
    /** Rate of the fixed tick that the voices' envelopes and noise paths run on. */
    static constexpr double kTickRateHz = 44100.0;
    /** Sample rates are held inside this range; 8 kHz still allows a whole number of catch-up
        ticks per sample below, and 768 kHz is beyond any audio interface. */
    static constexpr double kMinSampleRateHz = 8000.0;
    static constexpr double kMaxSampleRateHz = 768000.0;
    /** Most 44.1 kHz ticks that can fall due in one output sample: ceil(44100 / 8000). */
    static constexpr int kMaxTicksPerSample = 6;
    /** Most output samples of one run: the engine may draw the noise of up to this many samples
        ahead and then let each voice render them in turn (see `AdvanceNoiseForRun`). */
    static constexpr int kMaxRunSamples = 64;

    /** Starts at 44.1 kHz with the noise source at its fixed seed. */
    VoiceContext() noexcept;
    /** Not copied: the current sample's noise points into the context's own run. */
    VoiceContext(const VoiceContext&) = delete;
    VoiceContext& operator=(const VoiceContext&) = delete;

    /** Sets the voices' sample rate in Hz and the rate ratio 44100 / rate (double precision).
        A rate that is not a positive finite number keeps the previous one; others are held inside
        `kMinSampleRateHz`..`kMaxSampleRateHz`. A change bumps `RateSerial`. Audio thread. */
    void SetVoiceSampleRate(double rateHz) noexcept;

    /** The voices' sample rate in Hz. */
    double VoiceSampleRate() const noexcept { return voiceSampleRate; }

    /** 44100 / `VoiceSampleRate()`: how far the 44.1 kHz tick moves per output sample, and how
        far a 44.1 kHz table read position advances per output sample. */
    double RateRatio() const noexcept { return rateRatio; }

    /** 1 / `VoiceSampleRate()`, in seconds. */
    double SecondsPerSample() const noexcept { return secondsPerSample; }

    /** Changes whenever the sample rate changes, so voices can refresh coefficients that depend
        on it only then. Never 0. */
    std::uint32_t RateSerial() const noexcept { return rateSerial; }

    /** Counts what may wake a resting voice from outside its render and its set-up: a trigger,
        a choke, a silence request, a sample set handed to a player. While it and everything else
        the engine's resting test reads stay the same, voices found resting still rest (the
        engine's set-ups, which may move a sample player's pitch, count for themselves). Any
        thread (a trigger may come from another). */
    void NoteWake() noexcept { wakes.fetch_add(1, std::memory_order_acq_rel); }
    std::uint64_t Wakes() const noexcept { return wakes.load(std::memory_order_acquire); }

    /** Draws this output sample's noise from the context's source. Call once per output sample,
        before any voice renders it. Audio thread; no allocation. */
    void AdvanceNoise() noexcept { AdvanceNoiseForRun(0); }

    /** Draws the noise of sample `runSample` (0..kMaxRunSamples - 1) of a run and makes it the
        current sample's. The engine draws samples 0, 1, 2, ... of a run in order, exactly as
        `AdvanceNoise` would draw them one output sample at a time; a voice that then renders the
        run selects each sample before rendering it (`SelectRunSample`), so it reads the same
        values as if the run had been rendered sample by sample. Audio thread. */
    void AdvanceNoiseForRun(int runSample) noexcept
    {
        float* row = runNoise[ClampRunSample(runSample)];
        for (int k = 0; k < noisePerSample; ++k)
            row[k] = NextNoise(noise);
        tickNoise = row;
    }

    /** Makes the noise drawn for sample `runSample` of the run the current sample's. */
    void SelectRunSample(int runSample) noexcept { tickNoise = runNoise[ClampRunSample(runSample)]; }

    /** The noise values of the current sample, one per tick (`TickNoise(k)` is element k). */
    const float* CurrentNoiseRow() const noexcept { return tickNoise; }

    /** The noise values drawn for sample `runSample` of the run; the rows of the following
        samples come after it, `kMaxTicksPerSample` values apart. */
    const float* RunNoiseRow(int runSample) const noexcept { return runNoise[ClampRunSample(runSample)]; }

    /** The white noise drawn for sample `runSample` of the run (what `NoiseSample` returns once
        that sample is selected). */
    float RunNoise(int runSample) const noexcept { return runNoise[ClampRunSample(runSample)][0]; }

    /** Exactly what `samples` calls of `AdvanceNoise` would do, in a few steps whatever the count:
        the generator jumps over the draws whose values nobody reads and draws the last sample's
        values as `AdvanceNoise` would. For stretches where no voice listens. Audio thread. */
    void AdvanceNoiseBy(int samples) noexcept;

    /** The current sample's white noise (about -1..+1). */
    float NoiseSample() const noexcept { return tickNoise[0]; }

    /** Noise for the k-th 44.1 kHz tick that a voice runs within the current output sample
        (k = 0 is `NoiseSample()`); k is clamped into 0..kMaxTicksPerSample - 1. */
    float TickNoise(int tickIndex) const noexcept
    {
        const int index = tickIndex < 0 ? 0 : (tickIndex >= kMaxTicksPerSample ? kMaxTicksPerSample - 1 : tickIndex);
        return tickNoise[index];
    }

    /** Restarts the noise sequence from the fixed seed (the current noise reads 0). */
    void ResetNoise() noexcept;

    /** 1 - (1 - b)^RateRatio, exactly as `RateCorrectedShare` computes it, remembered for the
        inputs the voices ask for again and again (see RateCorrectedMemo). Audio thread. */
    double RateCorrectedShareOf(float b) noexcept { return glideMemo.Get(b, rateRatio, rateSerial); }

    /** The reference rendering: while on, the engine sets up and renders every voice every
        sample and every voice recomputes its coefficients every sample, whatever is sounding or
        has changed. It is the plain, slow form of the render that the shortcuts (skipping voices
        at rest, coefficients refreshed only on change) must reproduce; tests render both ways and
        compare. Off by default. Owning engine's thread. */
    void SetReferenceRendering(bool on) noexcept { referenceRendering = on; }
    bool ReferenceRendering() const noexcept { return referenceRendering; }

private:
    void UpdateNoisePerSample() noexcept;
    static int ClampRunSample(int runSample) noexcept
    {
        return runSample < 0 ? 0 : (runSample >= kMaxRunSamples ? kMaxRunSamples - 1 : runSample);
    }

    NoiseSource noise;
    double voiceSampleRate = kTickRateHz;
    double rateRatio = 1.0;
    double secondsPerSample = 1.0 / kTickRateHz;
    std::uint32_t rateSerial = 1;
    int noisePerSample = 1;
    std::atomic<std::uint64_t> wakes { 0 };
    bool referenceRendering = false;
    RateCorrectedMemo glideMemo;
    /** The noise of each sample of the current run, one value per possible tick. */
    float runNoise[kMaxRunSamples][kMaxTicksPerSample] {};
    /** The current sample's row of `runNoise`. */
    const float* tickNoise = runNoise[0];
};

} // namespace vantrix
