#pragma once

#include "engine/voices/VoiceContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** Base of every sound-producing or sound-processing object of the engine: the analog drum
    models, the sample voice and the filter.

    Life of a voice. The engine builds every voice once, with a reference to the engine's
    `VoiceContext`, and destroys it with the engine; voices are never created or destroyed while
    audio runs. Each output sample the engine hands the voice its control values through the
    setters (they only store numbers) and asks it for one sample; a model turns changed settings
    into coefficients inside its render, and only when they changed.

    Idle and active. A voice is idle from construction: it renders 0.0, adds nothing to the
    output and changes no state, whatever the sample rate. `Trigger` leaves a pending velocity;
    the next render takes it (`TakeTrigger`), restarts the sound and makes the voice active. The
    voice becomes idle again when its counter passes the model's limit. Being idle is an explicit
    flag rather than "the counter is above a multiple of the sample rate", so no voice can wake up
    on its own at a high rate, and an idle render costs one branch.

    The fixed 44.1 kHz tick. Models whose envelopes and noise paths run at 44.1 kHz advance their
    `tickPhase` by the context's `RateRatio` each output sample (`AdvanceTickPhase`) and run one
    tick per whole unit that falls due, holding their output (`heldOutput`) between ticks. Above
    44.1 kHz a sample sees zero or one tick; below it, several ticks catch up in one sample, so
    envelopes keep their time at 22.05 kHz too. Limits are given in seconds and converted here, so
    a voice is active for the same time at every rate.

    Denormals. Feedback paths add a tiny offset whose sign flips after each use, so that the
    added values cancel over two steps and no filter state decays into denormal numbers.

    Threads. Everything runs on the engine's audio thread except `Trigger`, which may also be
    called from the message thread (auditioning a part): the pending velocity is atomic, and the
    render takes it with one exchange, so that crossing needs no lock. */
class Generator
{
public:
    /** Initial counter. It no longer decides whether a voice is idle (the active flag does); a
        model resets it at each hit. */
    static constexpr int kInitialCounter = 441000;

    /** Builds an idle voice that reads `context`, which must outlive it. Message thread. */
    explicit Generator(VoiceContext& context) noexcept;

    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // The twelve operations every voice offers, in their fixed order.

    /** Releases nothing of its own; subclasses release what they own. */
    virtual ~Generator();

    /** Renders `sampleCount` samples into `output`, with optional per-sample `flags`. The base
        renders nothing. Audio thread. */
    virtual void Process(float* output, int sampleCount, const int* flags) noexcept;

    /** Renders one sample; the base returns 0.0. Audio thread. */
    virtual float Tick() noexcept;

    /** Accent amount of strong hits, 0..1 (the "Accent level" parameter). NaN reads as 0 and
        values are held in 0..1, so no accent can poison a voice's filter states. Audio thread. */
    virtual void SetAccent(float value) noexcept
    {
        // fmax and fmin drop a NaN operand, so NaN lands on 0.
        accent = std::fmin(std::fmax(value, 0.0f), 1.0f);
    }

    /** Output level: value x the level scale. A value that is not finite reads as 0. Audio thread. */
    virtual void SetLevel(float value) noexcept { level = std::isfinite(value) ? value * levelScale : 0.0f; }

    /** Level scale := (1 - value) plus the flipping denormal offset; applied by later `SetLevel`
        calls. A value that is not finite reads as 0 (no scaling). Audio thread. */
    virtual void SetLevelScale(float value) noexcept;

    /** Stores an auxiliary value for the models that use one. Audio thread. */
    virtual void SetAux(float value) noexcept;

    /** Fires the voice: a velocity above 0 becomes the pending trigger (1 plain, 2 or more strong),
        replacing any pending one, and the next render starts the sound once. 0 or less does
        nothing. Audio or message thread. */
    virtual void Trigger(int velocity) noexcept;

    /** A value above 0 sets the choke flag (read only by the sample voice and the filter). */
    virtual void Choke(int value) noexcept;

    /** Stores a caller's tag. */
    virtual void SetTag(std::int64_t value) noexcept;

    /** Range of a tune control in semitones. */
    virtual void SetTuneRange(float value) noexcept;

    /** The range set by `SetTuneRange` (12 by default). */
    virtual float GetTuneRange() const noexcept;

    // Read-only views, for the engine's displays and for tests.

    /** True from the render that takes a trigger until the sound passes its limit. */
    bool IsActive() const noexcept { return active; }

    /** True while the voice is idle and no trigger is pending: its render has nothing to do.
        Models test this first, inline, so an idle voice costs a load and a branch. */
    bool IsResting() const noexcept { return !active && velocity.load(std::memory_order_relaxed) == 0; }
    float GetLevel() const noexcept { return level; }
    float GetAccent() const noexcept { return accent; }
    float GetAux() const noexcept { return aux; }
    std::int64_t GetTag() const noexcept { return tag; }
    int GetChokeFlag() const noexcept { return chokeFlag; }
    int GetCounter() const noexcept { return counter; }
    /** The pending trigger's velocity, 0 when none. */
    int GetPendingVelocity() const noexcept { return velocity.load(std::memory_order_relaxed); }

protected:
    /** Takes a pending trigger: clears it, zeroes the counter and makes the voice active.
        Returns the velocity (1 or more), or 0 when no trigger was pending. Audio thread. */
    int TakeTrigger() noexcept
    {
        if (velocity.load(std::memory_order_relaxed) == 0)
            return 0;
        const int taken = velocity.exchange(0, std::memory_order_acquire);
        if (taken <= 0)
            return 0;
        counter = 0;
        active = true;
        return taken;
    }

    /** Ends the sound; the voice renders silence until its next trigger. */
    void GoIdle() noexcept { active = false; }

    /** Advances the tick phase by `step` 44.1 kHz ticks and returns how many whole ticks fell due;
        the fraction stays in the phase. Steps that are not finite or not positive advance
        nothing; a step is held to `kMaxTickStep` so a runaway value cannot stall the audio thread. */
    int AdvanceTickPhase(double step) noexcept { return AdvancePhase(tickPhase, step); }

    /** `AdvancePhase` for sample `n` of a stretch a run render takes in one go. At a step of
        exactly 1 (44.1 kHz) the phase lies on the grid of 1's ulp once it has taken one step, so
        every later sample of the stretch holds exactly one tick and leaves the phase where it is
        (as in `AdvanceTickPhaseBy`); only the stretch's first sample needs the arithmetic. */
    static int AdvancePhaseInRun(double& phase, double step, int n) noexcept
    {
        return step == 1.0 && n > 0 ? 1 : AdvancePhase(phase, step);
    }

    /** Runs the ticks that fall due in sample `n` of a stretch (see `AdvancePhaseInRun`), handing
        each `tick(noise)` its value from the sample's noise row, as `VoiceContext::TickNoise` does:
        one tick per sample at 44.1 kHz, most above it, several catching up below it. */
    template <typename Tick>
    static void RunTicksInRun(double& phase, double step, int n, const float* noiseRows, Tick&& tick) noexcept
    {
        const int ticksDue = AdvancePhaseInRun(phase, step, n);
        const float* noise = noiseRows + n * VoiceContext::kMaxTicksPerSample;
        if (ticksDue == 1)
            tick(noise[0]);
        else
            for (int k = 0; k < ticksDue; ++k)
                tick(noise[std::min(k, VoiceContext::kMaxTicksPerSample - 1)]);
    }

    /** `RunTicksInRun` for a voice whose ticks take no noise. */
    template <typename Tick>
    static void RunTicksInRun(double& phase, double step, int n, Tick&& tick) noexcept
    {
        const int ticksDue = AdvancePhaseInRun(phase, step, n);
        if (ticksDue == 1)
            tick();
        else
            for (int k = 0; k < ticksDue; ++k)
                tick();
    }

    /** `AdvanceTickPhase` on a copy of the tick phase (a run render keeps it in a local). */
    static int AdvancePhase(double& phase, double step) noexcept
    {
        if (!(step > 0.0))
            return 0; // also NaN
        if (step > kMaxTickStep)
            step = kMaxTickStep;
        phase += step;
        if (phase < 1.0)
            return 0;
        const int due = static_cast<int>(phase);
        phase -= due;
        return due;
    }

    /** Advances the tick phase by one output sample (`RateRatio` ticks). */
    int AdvanceTickPhase() noexcept { return AdvanceTickPhase(context.RateRatio()); }

    /** Exactly what `samples` calls of `AdvanceTickPhase()` do, returning the ticks that fell due
        in all of them, in fewer operations: at 44.1 kHz (a step of exactly 1) the phase stands
        still after the first sample, one tick each; up to 44.1 kHz no sample holds more than
        one tick, so the whole-tick count needs no conversion. */
    long long AdvanceTickPhaseBy(int samples) noexcept
    {
        if (samples <= 0)
            return 0;
        const double step = context.RateRatio();
        long long ticks = AdvanceTickPhase(step);
        if (step == 1.0)
            return ticks + (samples - 1); // (p + 1) - 1 == p once p lies on the grid of 1's ulp
        if (!(step > 0.0 && step < 1.0))
        {
            for (int n = 1; n < samples; ++n)
                ticks += AdvanceTickPhase(step);
            return ticks;
        }
        // phase < 1 and step < 1: the sum stays below 2, so at most one tick falls due per sample,
        // and taking it (subtracting 1 from a value in [1, 2)) is exact. Subtracting 0 leaves any
        // phase as it is, so the choice takes no branch. The whole ticks are counted afterwards:
        // they are the distance the phase went, whose only error is the sums' roundings (at most
        // 2^-53 each, far below half a tick for any int count of samples).
        const double first = tickPhase;
        double phase = first;
        const int rest = samples - 1;
        for (int n = 0; n < rest; ++n)
        {
            phase += step;
            phase -= phase >= 1.0 ? 1.0 : 0.0;
        }
        tickPhase = phase;
        return ticks + std::llround(first + static_cast<double>(rest) * step - phase);
    }

    /** Counter limit for a sound of `seconds` when the counter counts output samples. */
    int SampleLimit(double seconds) const noexcept { return static_cast<int>(seconds * context.VoiceSampleRate()); }

    /** Counter limit for a sound of `seconds` when the counter counts 44.1 kHz ticks. */
    static constexpr int TickLimit(double seconds) noexcept
    {
        return static_cast<int>(seconds * VoiceContext::kTickRateHz);
    }

    /** True when a value derived from a setting must be recomputed: the setting's new value
        differs from the one it was derived from, or the reference rendering is on (it recomputes
        every coefficient every sample, so the cached path can be checked against it). The
        renderer repeats unchanged values every sample; with this, those cost a compare. */
    bool NeedsUpdate(float value, float derivedFrom) const noexcept
    {
        return value != derivedFrom || context.ReferenceRendering();
    }

    /** True when coefficients that depend on the sample rate must be recomputed: the rate changed
        since they were computed at `derivedAtSerial` (a `RateSerial`), or the reference rendering
        is on. */
    bool RateNeedsUpdate(std::uint32_t derivedAtSerial) const noexcept
    {
        return derivedAtSerial != context.RateSerial() || context.ReferenceRendering();
    }

    /** Renders a run of `count` samples of `voice` (this voice, as its own type) into the pairs
        `firstPair + s x stride`, exactly as `count` calls of its `RenderInto(pair)` would with each
        sample's noise selected in turn (VoiceContext::SelectRunSample), stopping once the voice
        rests. While the voice sounds with no hit pending and its rate-derived values are current
        (computed at `*derivedAtSerial`, read anew each time; null for a voice that derives nothing
        from the rate), `renderSteady(pair, stride, samples, noiseRows)` takes the samples in one
        go: it renders up to `samples` of them, the noise of each in the row `kMaxTicksPerSample`
        values after the previous one, and returns how many it rendered (0 while a setting waits
        to be applied, fewer once the sound passes its limit: that sample goes to `RenderInto`,
        which applies the setting or ends the sound). Under the reference rendering every sample
        goes to `RenderInto`. A hit that arrives from another thread during the run is taken at
        the next run. */
    template <typename Voice, typename RenderSteady>
    void RenderRunInSteadyStretches(Voice& voice, float* firstPair, std::ptrdiff_t stride, int count,
                                    const std::uint32_t* derivedAtSerial, RenderSteady&& renderSteady) noexcept
    {
        int s = 0;
        while (s < count && !IsResting())
        {
            const bool current = derivedAtSerial != nullptr ? !RateNeedsUpdate(*derivedAtSerial) : !AlwaysRecompute();
            if (active && velocity.load(std::memory_order_relaxed) == 0 && current)
            {
                s += renderSteady(firstPair + s * stride, stride, count - s, context.RunNoiseRow(s));
                if (s >= count)
                    return;
            }
            context.SelectRunSample(s);
            voice.RenderInto(firstPair + s * stride);
            ++s;
        }
    }

    /** True while the reference rendering is on: every cached coefficient is recomputed. */
    bool AlwaysRecompute() const noexcept { return context.ReferenceRendering(); }

    /** Returns the denormal offset and flips its sign for the next use. */
    float TakeDenormalOffset() noexcept
    {
        const float value = denormalOffset;
        denormalOffset = -denormalOffset;
        return value;
    }

    /** Largest tick step accepted per output sample (tables played fast at the lowest rate). */
    static constexpr double kMaxTickStep = 64.0;

    VoiceContext& context;

    float accent = 0.0f;
    float level = 1.0f;
    /** Age of the current sound, in output samples or in 44.1 kHz ticks (each model says which). */
    int counter = kInitialCounter;
    float levelScale = 1.0f;
    float denormalOffset = 1e-8f;
    std::int64_t tag = 0;
    /** Last value computed on a 44.1 kHz tick, held until the next one. */
    float heldOutput = 0.0f;
    /** Fraction of the next 44.1 kHz tick already elapsed, 0..1. */
    double tickPhase = 0.0;
    float tuneRange = 12.0f;
    /** Pending trigger velocity; 0 means none. Written by `Trigger` on any thread. */
    std::atomic<int> velocity { 0 };
    int chokeFlag = 0;
    float aux = 1.0f;
    bool active = false;
};

} // namespace vantrix
