#pragma once

#include "engine/SampleBuffer.h"
#include "engine/dsp/ControlValue.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/voices/Generator.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace vantrix
{

/** The sample voice: every recorded sound of the instrument plays through it (the per-pattern
    kit players of the "PCM Sampler" machine, the 505, 707, 727 and 909 sample banks, and the
    sample layers of the improved 808, 909 and 606 models).

    Sound. A player holds sixteen mono records; slot k is the stereo pair of records k (left) and
    k + 1 (right). A trigger plays the selected slot from `start` for `length` of the sample (as
    fractions of the slot's left record), at the rate factor 2^pitch times the ratio of the
    sample's own rate to the engine's, with linear interpolation. The layered mode cross-fades two
    slots by `layerMix`. On top: a pitch envelope (a rate boost of `pitchEnvelopeAmount` that falls
    away), an attack-hold-decay-release envelope, accent, a filtered noise burst, an optional
    brightening stage, a balance pan and a short output glide that removes clicks at retriggers.

    - Level: the output is sample x envelope x 0.7 x 2 x level^2 x gain x (2 x accent state + 1),
      times the pan gains. Level and gain are smoothed over about 100 samples at 44.1 kHz.
    - Pan: left gain min(1, 2 - 2 pan), right gain min(1, 2 pan): both 1 at the centre, one side
      silent at the ends.
    - Attack: the envelope rises to 1 in attack x 1 s (one sample at attack 0), holds for `hold`
      (in 44.1 kHz samples), then decays: exponentially with the per-44.1 kHz-sample coefficient
      (1 - decay) x decayRateShort + decay x decayRateLong (defaults 0.0003 and 0, so decay 1
      holds), or, with linear decay, by (1 - decay) x 0.0003 per 44.1 kHz sample.
    - Choke: the envelope releases with coefficient 0.001 per 44.1 kHz sample (-60 dB in 157 ms).
    - The note ends when the read position passes the end of its range; then the player adds
      nothing until its next trigger. With `loop` above 0 the single-pair mode restarts instead.
    Every time constant is given per 44.1 kHz sample and corrected for the engine's rate, so
    pitch, times and levels are the same at every host rate.

    Loading without disturbing the audio thread. The records the audio thread plays form one
    *sample set* (16 records and the rate they play at). A set is never changed once the audio
    thread may see it. A load builds a fresh set on the loading thread (new arrays for the records
    it replaces, shared read-only arrays for the others) and publishes it with one atomic
    exchange. At its next render the audio thread takes the published set and hands back the one
    it played; the loading thread frees that one at its next call (`CollectRetiredSamples`, which
    every load also runs). The audio thread never waits, allocates or frees: when the set it
    would hand back still finds the previous one uncollected, it keeps playing its current set
    and takes the new one at a later render. A set published twice before the audio thread took
    the first is freed at once, since the audio thread never saw it. A failed load publishes
    nothing, so the previous sample stays.

    The playback rate travels with the set, so a 48 kHz recording plays at its own pitch at any
    host rate. `LoadWaveFile` takes it from the file; the processor's loaders give it through
    `SetSampleRate` before `SwapSampleBuffers`; loading a single record (`SetBuffer`) leaves it,
    so records filled that way play at the 44.1 kHz a new player starts with.

    A load can also be prepared and installed later (`PrepareStagedSet`, `PrepareEmptySet`,
    `InstallPrepared`): the loading thread builds the set, and whoever owns the engine at the time
    (the audio thread between two renders) makes it play, so a whole kit, or a whole restored
    state with its kits, starts playing at one block. The set it replaces goes back with the
    prepared object and is freed wherever that is destroyed, never on the audio thread. A set
    published after the preparation is newer and still takes over at the next render.

    Threads. Rendering, the sound setters and `SetPosition` belong to the audio thread. `Trigger`,
    `Silence` and `SetGain` may be called from any thread (atomics). The loading operations run
    on one loading thread at a time (the message thread, or a host's state thread); the caller
    must not load into the same player from two threads at once. */
class PCMPlayer final : public Generator
{
public:
    /** Records per set; slots 0..kMaxSlot select a pair. */
    static constexpr int kRecordCount = 16;
    static constexpr int kMaxSlot = kRecordCount - 2;
    /** Records 0..7 take part in `SwapSampleBuffers`; 8..15 stay. */
    static constexpr int kSwappedRecords = 8;

    /** Flag bits (`SetFlags`). Bit 0x01 is always set: the rate follows the smoothed pitch. */
    static constexpr int kFlagSmoothedPitch = 0x01;
    static constexpr int kFlagBrighten = 0x10;
    /** A plain hit lets the accent state fall 85 % of the way to 0 instead of to 0 at once. */
    static constexpr int kFlagAccentGlide = 0x40;

    /** 120 seconds at 44.1 kHz: past the end of any kit sample, so a player there is silent. */
    static constexpr double kSilentPosition = 5292000.0;
    /** Where a new player's read position starts: far beyond any sample. */
    static constexpr double kIdlePosition = 10000000.0;
    /** The rate a player plays its records at until a whole-file load gives it another. */
    static constexpr double kDefaultSampleRateHz = 44100.0;

    static constexpr int kStageIdle = -1;
    static constexpr int kStageAttack = 0;
    static constexpr int kStageDecay = 1;
    static constexpr int kStageRelease = 2;

    /** Builds a silent player without samples, reading `context`. Message thread. */
    explicit PCMPlayer(VoiceContext& context) noexcept;

    /** Frees every sample set. Only while no audio runs. */
    ~PCMPlayer() override;

    // Playing. Audio thread; the setters only store (values that are not numbers are ignored,
    // others are held to the ranges given).

    /** Renders one stereo sample and adds it to pair[0] (left) and pair[1] (right); returns 0.
        A player whose note has ended adds nothing. Takes a newly published sample set first.
        Audio thread; no allocation, no locks, no waiting. */
    float RenderInto(float* pair) noexcept;

    /** Renders samples 0..count-1 of a run (count 1..VoiceContext::kMaxRunSamples) whose noise the
        engine has drawn (`VoiceContext::AdvanceNoiseForRun`), adding sample s into
        firstPair[s x stride] (left) and firstPair[s x stride + 1] (right); `stride` is in floats,
        at least 2. Output and end state are bit-identical to this loop:

            for s in 0..count-1: stop if RendersNothing(); context.SelectRunSample(s); RenderInto(pair s)

        Nothing else may touch the player during the run except `Trigger`, `Silence` and `SetGain`
        from other threads, which the run reads once at its start (a hit arriving meanwhile starts
        at the next run). A sounding note with nothing pending is rendered from registers, with
        everything that cannot change within the run computed once; anything rarer (a hit, a
        choke, a new sample set, the end of the note or a loop restart) takes the per-sample path
        for that sample. The reference rendering always takes the per-sample path. Audio thread;
        no allocation, no locks, no waiting. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept;

    /** The base's auxiliary value is this voice's length. */
    void SetAux(float value) noexcept override { SetLength(value); }

    /** Play length as a fraction of the slot's sample, 0..1; below 0.01 it is raised to 0.01 at
        the next trigger. */
    void SetLength(float value) noexcept { length = ClampControl(value, 0.0f, 1.0f, length); }
    /** Balance 0 (left) .. 0.5 (centre) .. 1 (right). */
    void SetPan(float value) noexcept { pan = ClampControl(value, 0.0f, 1.0f, pan); }
    /** Pitch in octaves (-8..8): the rate factor is 2^pitch. With pitch latching on it is taken
        over only at a trigger. */
    void SetPitch(float octaves) noexcept
    {
        pitch = ClampControl(octaves, -kPitchLimitOctaves, kPitchLimitOctaves, pitch);
    }
    /** Decay 0..1: the position between the two decay coefficients (or the linear decay's
        speed). */
    void SetDecay(float value) noexcept { decay = ClampControl(value, 0.0f, 1.0f, decay); }
    /** Stores x^2; no sound path reads it. */
    void SetFilterCutoff(float x) noexcept;
    /** 0..1: the pitch envelope falls with coefficient 0.002 (0) .. 0.0002 (1) per 44.1 kHz
        sample. */
    void SetPitchEnvelopeDecay(float value) noexcept
    {
        pitchEnvelopeDecay = ClampControl(value, 0.0f, 1.0f, pitchEnvelopeDecay);
    }
    /** Stores x^2; no sound path reads it. */
    void SetHoldRate(float x) noexcept;
    /** First sample index of the current note (a trigger recomputes it). */
    void SetStartIndex(int value) noexcept { startIndex = value; }
    /** Start point, 0..1, as a fraction of the slot's sample. */
    void SetStart(float value) noexcept { start = ClampControl(value, 0.0f, 1.0f, start); }
    /** Above 0 the single-pair mode restarts at the end of its range. */
    void SetLoop(float value) noexcept { loop = ClampControl(value, -1.0f, 1.0f, loop); }
    /** The exponential decay coefficient (recomputed every sample in the decay stage). */
    void SetDecayCoefficient(float value) noexcept
    {
        decayCoefficient = ClampControl(value, 0.0f, 1.0f, decayCoefficient);
    }
    /** Decay coefficient per 44.1 kHz sample at decay 0 and at decay 1, 0..1. */
    void SetDecayRateShort(float value) noexcept { decayRateShort = ClampControl(value, 0.0f, 1.0f, decayRateShort); }
    void SetDecayRateLong(float value) noexcept { decayRateLong = ClampControl(value, 0.0f, 1.0f, decayRateLong); }
    /** Stored; no sound path reads it. */
    void SetFilterMode(int value) noexcept { filterMode = value; }
    /** Depth of the pitch envelope: the rate is raised by this fraction at its peak. */
    void SetPitchEnvelopeAmount(float value) noexcept
    {
        // Below -1 the rate would run backwards at the envelope's peak.
        pitchEnvelopeAmount = ClampControl(value, -1.0f, kDepthLimit, pitchEnvelopeAmount);
    }
    /** Extra pitch-envelope depth per unit of accent state. */
    void SetPitchEnvelopeAccent(float value) noexcept
    {
        pitchEnvelopeAccent = ClampControl(value, 0.0f, kDepthLimit, pitchEnvelopeAccent);
    }
    /** Read position in samples from the note's first index; a position beyond the sample
        silences the player until its next trigger. */
    void SetPosition(float value) noexcept;
    /** Level of the noise burst (0 = off), its low-pass and its fall coefficients (per 44.1 kHz
        sample, 0..1). */
    void SetNoiseLevel(float value) noexcept { noiseLevel = ClampControl(value, 0.0f, kDepthLimit, noiseLevel); }
    void SetNoiseFilter(float value) noexcept { noiseFilter = ClampControl(value, 0.0f, 1.0f, noiseFilter); }
    void SetNoiseDecay(float value) noexcept { noiseDecay = ClampControl(value, 0.0f, 1.0f, noiseDecay); }
    /** Linear instead of exponential decay; every trigger clears it. */
    void SetLinearDecay(bool on) noexcept { linearDecay = on; }
    /** Attack 0..1: the envelope rises over attack x 1 s. */
    void SetAttack(float value) noexcept { attack = ClampControl(value, 0.0f, 1.0f, attack); }
    /** Time at full level before the decay, in 44.1 kHz samples. */
    void SetHold(float samples) noexcept { hold = ClampControl(samples, 0.0f, kHoldLimitSamples, hold); }
    /** The slot (0..14) played, and the second slot of the layered mode. */
    void SelectSlot(int value) noexcept { slot = std::clamp(value, 0, kMaxSlot); }
    void SelectSecondSlot(int value) noexcept { secondSlot = std::clamp(value, 0, kMaxSlot); }
    int GetSlot() const noexcept { return slot; }
    /** Cross-fade 0..1 from the first to the second slot in layered mode. */
    void SetLayerMix(float value) noexcept { layerMix = ClampControl(value, 0.0f, 1.0f, layerMix); }
    void SetLayered(bool on) noexcept { layered = on; }
    /** Gains of the first and second slot in layered mode. */
    void SetLayerGains(float first, float second) noexcept
    {
        layerGain1 = ClampControl(first, -kDepthLimit, kDepthLimit, layerGain1);
        layerGain2 = ClampControl(second, -kDepthLimit, kDepthLimit, layerGain2);
    }
    /** On: the pitch is taken over only at a trigger. */
    void SetLatchPitch(bool on) noexcept { latchPitch = on; }
    /** flags := flags OR value (callers pass kFlagAccentGlide or kFlagBrighten). */
    void SetFlags(int value) noexcept { flags |= value; }
    /** Clears the brighten flag. */
    void ClearFlags() noexcept { flags &= ~kFlagBrighten; }

    // Any thread.

    /** Output gain multiplier (0..16), set by the sample loaders. Any thread. */
    void SetGain(float value) noexcept;
    float GetGain() const noexcept { return gain.load(std::memory_order_relaxed); }

    /** Silences the player at its next render: a hit not yet started is dropped, the envelope
        goes to release and the read position beyond the sample, so nothing more sounds until
        the next trigger. The kit reset uses it. Any thread; never waits. */
    void Silence() noexcept;

    // Loading. One loading thread at a time (see the class notes); never the audio thread.

    /** Reads channel `slot` of the WAV or AIFF file at `path` into record `slot` and channel
        `slot` + 1 into record `slot` + 1 (slot 0: a stereo file's two channels; a mono file
        gives its signal and the signal one frame later), and plays them at the file's rate.
        True when both channels were read; on false nothing changes (the previous sample and
        rate stay). `trace` receives the reader's diagnostic lines (nullptr: none). */
    bool LoadWaveFile(const char* path, int slot, std::FILE* trace = stdout);

    /** Makes `record` record `index` (0..15) of the playing set; the other records and the rate
        stay. False, nothing changed, for an invalid index or when memory runs out. */
    bool SetBuffer(int index, SampleBuffer record);

    /** Record `index` of the most recently published set, read-only (the audio thread may be
        playing it); nullptr for an invalid index. */
    const SampleBuffer* GetBuffer(int index) const noexcept;

    /** Record `index` (0..15) of the staging set, which nothing plays: fill it (`Allocate`,
        `Assign`) and then `SwapSampleBuffers`. nullptr for an invalid index or without memory. */
    SampleBuffer* GetLoadedBuffer(int index) noexcept;

    /** The rate, in Hz, at which the staging records will play once swapped in. Values that are
        not positive finite numbers are ignored; others are held to 1..768000. Without a call
        the swap keeps the playing rate. */
    void SetSampleRate(float rateHz) noexcept;

    /** Exchanges staging records 0..7 with the playing ones in one step: the staged records play
        from the next render (records 8..15 stay), and the staging set holds the previous ones
        (read-only) for the next load. False, nothing changed, when memory runs out. */
    bool SwapSampleBuffers();

    /** Empties every record so the player is silent; `markMissing` records that a sample it
        should hold could not be found (a later successful load clears the mark). False when
        memory runs out. */
    bool ClearSample(bool markMissing);

    /** True after `ClearSample(true)` until the next successful load. Any thread. */
    bool IsSampleMissing() const noexcept { return sampleMissing.load(std::memory_order_relaxed); }

    /** The playback rate of the most recently published set, in Hz. */
    double GetSampleRate() const noexcept;

    /** Frees the set the audio thread has handed back, if any. Every load calls it; an owner may
        call it now and then so old samples go sooner. */
    void CollectRetiredSamples() noexcept;

private:
    /** The records and the rate that playback reads; immutable once published. */
    struct SampleSet
    {
        SampleBuffer records[kRecordCount];
        double sampleRateHz = kDefaultSampleRateHz;
    };

public:
    /** A sample set built by the loading thread for `InstallPrepared`, and afterwards the set it
        replaced. Destroy it off the audio thread. */
    class PreparedSet
    {
    public:
        PreparedSet() noexcept;
        ~PreparedSet();
        PreparedSet(PreparedSet&&) noexcept;
        PreparedSet& operator=(PreparedSet&&) noexcept;

        /** True while it holds a set not installed yet. */
        bool IsPending() const noexcept { return set != nullptr; }

    private:
        friend class PCMPlayer;
        std::unique_ptr<SampleSet> set;
        std::unique_ptr<SampleSet> replaced;
        bool missing = false;
        /** The gain the player takes with the set; below 0: keep its gain. */
        float gain = -1.0f;
    };

    /** Builds what `SwapSampleBuffers` would publish (staging records 0..7 with the staged rate,
        the others shared with the newest set) into `out` without publishing it, and makes it the
        newest set of this loading thread (`GetBuffer` reads it). The set gets `gain` when it is
        installed (below 0: the gain stays). A set published earlier and never played is dropped.
        False, nothing changed, when memory runs out. Loading thread. */
    bool PrepareStagedSet(PreparedSet& out, float gain = -1.0f);

    /** As PrepareStagedSet for an empty set (`ClearSample`); `markMissing` as there. */
    bool PrepareEmptySet(PreparedSet& out, bool markMissing);

    /** Makes a prepared set the one that plays, with its missing mark and gain; the set played
        so far goes into `prepared`, to be freed with it. A set that is not pending changes
        nothing. The thread that owns the engine (the audio thread between renders, or any thread
        while no audio runs); no allocation, no freeing, no locks. */
    void InstallPrepared(PreparedSet& prepared) noexcept;

    /** A player's samples as they stood at one moment: its newest set (the records share their
        arrays with it, read-only), its gain and its missing mark. Holding one keeps those
        samples in memory after the player has moved on to others; copies share them. It can be
        prepared again for any player (`PrepareHeldSet`), so what a player played can be put back
        without reading a file. */
    class HeldSet
    {
    public:
        /** True while it holds a set. */
        bool IsHeld() const noexcept { return set != nullptr; }
        /** Lets go of the samples. */
        void Release() noexcept { set.reset(); }

    private:
        friend class PCMPlayer;
        std::shared_ptr<const SampleSet> set;
        bool missing = false;
        float gain = 1.0f;
    };

    /** Holds this player's newest set (what plays once everything prepared or published so far
        is installed), with the gain and missing mark the player has now. False, `out` unchanged,
        when memory runs out. Loading thread. */
    bool HoldNewestSet(HeldSet& out) const;

    /** As PrepareStagedSet for a copy of a held set (its records, rate, gain and missing mark); a
        set that holds nothing prepares an empty set. False, nothing changed, when memory runs
        out. Loading thread. */
    bool PrepareHeldSet(const HeldSet& held, PreparedSet& out);

    // Read-only views of the playing state, for tests and displays (audio thread).
    int GetStage() const noexcept { return note.stage; }
    double GetEnvelope() const noexcept { return note.envelope.y; }
    double GetPosition() const noexcept { return note.position; }
    float GetAccentState() const noexcept { return accentState; }
    int GetStartIndex() const noexcept { return startIndex; }
    int GetEndIndex() const noexcept { return endIndex; }
    float GetLength() const noexcept { return length; }
    int GetFlags() const noexcept { return flags; }

    /** True while a render would change nothing, so the engine may skip it: the player rests
        (see `IsResting`), no choke, silence or sample set waits, the pitch it follows is the one
        its factor was computed for, and its pitch glide has arrived (the next glide step would
        not move it). A resting player that is rendered still glides its pitch and takes a choke;
        skipping it before then would start its next note differently. Audio thread. */
    bool RendersNothing() const noexcept
    {
        if (!IsResting() || chokeFlag != 0 || silenceRequested.load(std::memory_order_relaxed)
            || incoming.load(std::memory_order_relaxed) != nullptr)
            return false;
        if ((!latchPitch && pitch != pitchFactorInput) || pitchGlideCoefficient.rateSerial != context.RateSerial())
            return false;
        const double glided =
            note.glided + (pitchFactor + denormalOffset - note.glided) * pitchGlideCoefficient.perSample;
        return glided == note.glided;
    }
    /** The rate of the set the audio thread plays, in Hz. */
    double GetPlayingSampleRate() const noexcept;

private:
    // Ranges the setters hold their values to: far beyond what the engine passes, only so that no
    // stray value can overflow a state.
    static constexpr float kPitchLimitOctaves = 8.0f;
    static constexpr float kDepthLimit = 16.0f;
    static constexpr float kHoldLimitSamples = 1.0e9f;
    /** Read positions are held inside +-2^40 samples, so the index arithmetic never overflows. */
    static constexpr double kMaxPosition = 1099511627776.0;

    /** A one-pole coefficient per output sample for a coefficient b per 44.1 kHz sample, kept
        until b or the engine's rate changes. */
    struct CachedCoefficient
    {
        double b = -1.0;
        std::uint32_t rateSerial = 0;
        double perSample = 0.0;
    };

    /** The per-sample coefficient for b per 44.1 kHz sample: the cached one while b and the
        engine's rate are unchanged (a compare), recomputed otherwise and on every call while the
        reference rendering is on. */
    double Coefficient(CachedCoefficient& cache, double b) noexcept
    {
        if (b == cache.b && cache.rateSerial == context.RateSerial() && !context.ReferenceRendering())
            return cache.perSample;
        return RecomputeCoefficient(cache, b);
    }
    double RecomputeCoefficient(CachedCoefficient& cache, double b) noexcept;
    /** Values that hold over a stretch of a note's samples (PCMPlayerRender.cpp). */
    struct Stretch;
    friend struct PCMPlayerKernel;
    /** Fills `stretch` from the settings, the sample set and the engine's rate. */
    void TakeStretch(Stretch& stretch) noexcept;
    /** Renders what it can of samples from..count-1 of a run from registers; returns the first
        sample it has not rendered. */
    int RenderSteadyRun(float* firstPair, std::ptrdiff_t stride, int from, int count) noexcept;
    /** One step of the pitch glide. */
    void GlidePitch() noexcept;
    /** A looping note starts again from its first sample. */
    void RestartLoop() noexcept;
    void AdoptPublishedSet() noexcept;
    void ApplySilence() noexcept;
    void StartNote(int hitVelocity) noexcept;
    void UpdateRange() noexcept;
    double PitchFactorFor(float octaves) noexcept;
    const SampleBuffer* PlayingRecord(int index) const noexcept
    {
        return playing != nullptr ? &playing->records[index] : nullptr;
    }

    /** A copy of `original` (sharing its arrays), or an empty set for nullptr; nullptr when
        memory runs out. */
    static std::unique_ptr<SampleSet> NewSet(const SampleSet* original) noexcept;
    void Publish(std::unique_ptr<SampleSet> set) noexcept;
    bool EnsureStaging() noexcept;
    /** The set that `SwapSampleBuffers` publishes: the newest set with the staged records 0..7
        and rate; the staging set takes the newest set's records. Null without memory. */
    std::unique_ptr<SampleSet> TakeStagedSet() noexcept;
    /** Takes `set` as the newest set of the loading thread for a later install. */
    void Prepare(std::unique_ptr<SampleSet> set, PreparedSet& out, bool markMissing, float setGain) noexcept;

    // Controls
    float pan = 0.5f;
    float pitchEnvelopeDecay = 1.0f;
    float pitch = 0.5f;
    float attack = 0.0f;
    float decay = 0.5f;
    float filterCutoff = 1.0f;
    float holdRate = 0.5f;
    float start = 0.0f;
    float length = 1.0f;
    float loop = 0.0f;
    std::atomic<float> gain { 1.0f };
    bool latchPitch = true;
    bool linearDecay = false;
    int filterMode = 2;
    int flags = kFlagSmoothedPitch;
    float noiseLevel = 0.0f;
    float noiseFilter = 0.3f;
    float noiseDecay = 0.004f;
    float decayRateShort = 0.0003f;
    float decayRateLong = 0.0f;
    float pitchEnvelopeAmount = 0.0f;
    float pitchEnvelopeAccent = 0.0f;
    float hold = 0.0f;
    int slot = 0;
    int secondSlot = 0;
    float layerMix = 0.0f;
    bool layered = false;
    float layerGain1 = 1.0f;
    float layerGain2 = 1.0f;

    // Playing state
    double pitchFactor = 1.0;
    float accentState = 0.0f;
    int startIndex = 0;
    int endIndex = 0;
    float decayCoefficient = 0.00001f;

    /** What each sample of a sounding note steps; a run renders from a copy of it. */
    struct Note
    {
        /** Read position in samples from startIndex (double, so long samples keep their pitch). */
        double position = kIdlePosition;
        /** The pitch factor, gliding towards `pitchFactor`. */
        double glided = 1.0;
        OnePoleState level;
        OnePoleState pan;
        /** The pitch envelope, the noise burst's envelope and the burst's low-pass. */
        OnePoleState bend;
        OnePoleState noise;
        OnePoleState noiseLow;
        /** Amplitude envelope 0..1 (its one-pole state, so the decay steps carry the offset). */
        OnePoleState envelope { 0.0, OnePoleState::kDefaultOffset };
        StereoOnePole bright;
        StereoOnePole out;
        int stage = kStageIdle;
        /** Time since the trigger, in 44.1 kHz samples. */
        float elapsed = 0.0f;
        /** Coefficient of the output glide: 0 at a trigger, rising towards 0.99999. */
        float smoothing = 0.0f;
        /** The output glide's per-sample coefficient for `smoothing`. */
        CachedCoefficient glide;
    };
    Note note;

    // Coefficients derived from the controls and the engine's rate.
    CachedCoefficient levelCoefficient;
    CachedCoefficient panCoefficient;
    CachedCoefficient pitchGlideCoefficient;
    CachedCoefficient pitchEnvelopeCoefficient;
    CachedCoefficient noiseFilterCoefficient;
    CachedCoefficient noiseDecayCoefficient;
    CachedCoefficient brightenCoefficient;
    CachedCoefficient decayStepCoefficient;
    CachedCoefficient releaseCoefficient;
    CachedCoefficient outputRiseCoefficient;
    float pitchFactorInput = 0.0f;

    // Sample sets. `playing` belongs to the audio thread; `latest` and `staging` to the loading
    // thread; `incoming` and `retired` carry sets between the two.
    SampleSet* playing = nullptr;
    SampleSet* latest = nullptr;
    std::unique_ptr<SampleSet> staging;
    /** The staging set's rate; 0 = keep the playing rate. */
    double stagingRateHz = 0.0;
    std::atomic<SampleSet*> incoming { nullptr };
    std::atomic<SampleSet*> retired { nullptr };
    std::atomic<bool> silenceRequested { false };
    std::atomic<bool> sampleMissing { false };
};

} // namespace vantrix
