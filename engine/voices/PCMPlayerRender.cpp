// The sample voice's rendering: one step of a sounding note (`PCMPlayerKernel::Step`), which the
// one-sample render takes and a run takes over stretches of samples from registers. Audio thread
// only.

#include "engine/voices/PCMPlayer.h"

#include "engine/dsp/RateCorrectedMemo.h"
#include "engine/dsp/StereoLanes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace vantrix
{

namespace
{

/** Smoothing of the level, the pan and the pitch factor, per 44.1 kHz sample. */
constexpr double kLevelSmoothing = 0.01;
constexpr double kPanSmoothing = 0.01;
constexpr double kPitchGlide = 0.1;
/** Pitch-envelope fall per 44.1 kHz sample at pitch-envelope decay 0 and 1. */
constexpr double kPitchEnvelopeFast = 0.002;
constexpr double kPitchEnvelopeSlow = 0.0002;
/** Release coefficient per 44.1 kHz sample after a choke. */
constexpr double kReleaseCoefficient = 0.001;
/** Linear decay per 44.1 kHz sample at decay 0. */
constexpr double kLinearDecayStep = 0.0003;
/** The brighten stage adds this much of the signal above a half-way one-pole. */
constexpr double kBrightenAmount = 3.0;
constexpr double kBrightenSmoothing = 0.5;
/** The output glide's coefficient rises towards this, covering kOutputRise of the rest per
    44.1 kHz sample. */
constexpr float kOutputSmoothingLimit = 0.99999f;
constexpr double kOutputRise = 0.05;
/** Fixed gain stage, and the share of it the pan stage applies. */
constexpr double kOutputGain = 2.0;
constexpr double kPanStageGain = 0.7;
/** A strong hit moves the accent state this far towards velocity x accent. */
constexpr float kAccentApproach = 0.85f;
/** Largest velocity the step trigger produces ((accent + 1) x lane value); larger ones count as
    this, so no stray velocity can blow up the accent state. */
constexpr int kMaxVelocity = 12;
/** Samples of 44.1 kHz in one second (attack 1 rises over one second). */
constexpr double kTickRateHz = 44100.0;
/** The shortest play length, as a fraction of the sample. */
constexpr float kMinLength = 0.01f;
/** A note's range is never shorter than this many samples. */
constexpr int kMinEndIndex = 10;
/** A sample is produced while the index is this far before the end of the range... */
constexpr int kEndMargin = 3;
/** ...and a looping note restarts once the index passes this far before the end. */
constexpr int kLoopMargin = 10;
/** Largest level^2 x gain the level smoother follows. */
constexpr double kMaxLevelTarget = 1.0e4;

/** A record's samples as a note reads them: no samples gives a null pointer and a count of 0. */
struct RecordView
{
    const float* samples = nullptr;
    std::int64_t count = 0;

    RecordView() noexcept = default;
    explicit RecordView(const SampleBuffer* record) noexcept
    {
        if (record != nullptr && record->samples != nullptr)
        {
            samples = record->samples.get();
            count = record->count;
        }
    }

    /** Linear interpolation between samples i and i + 1 at an index i >= 0; samples beyond the
        record read as 0. */
    float At(std::int64_t i, float fraction) const noexcept
    {
        if (i + 1 < count)
            return samples[i] * (1.0f - fraction) + samples[i + 1] * fraction;
        const float s0 = i < count ? samples[i] : 0.0f;
        return s0 * (1.0f - fraction) + 0.0f * fraction;
    }
};

/** Records `left` and `right` at index i >= 0; `Bounded`: both reads are known to lie inside. */
template <bool Bounded>
[[gnu::always_inline]] inline StereoLanes ReadPair(const RecordView& left, const RecordView& right, std::int64_t i,
                                                   float fraction) noexcept
{
    if constexpr (Bounded)
        return InterpolateBoth(left.samples, right.samples, i, fraction);
    else
        return LeftRight(left.At(i, fraction), right.At(i, fraction));
}

/** A flipping offset as it stands at a sample of parity P within a stretch: as at its start on
    even samples, negated on odd ones. */
template <int P, typename T>
T AtParity(T offset) noexcept
{
    if constexpr (P == 0)
        return offset;
    else
        return -offset;
}

/** One step of the pitch glide towards `target` (the pitch factor plus the denormal offset). */
double GlideStep(double glided, double target, double k) noexcept
{
    return glided + (target - glided) * k;
}

StereoLanes PanGains(double pan) noexcept
{
    return LeftRight(std::min(1.0, 1.0 - 2.0 * (pan - 0.5)), std::min(1.0, 2.0 * pan));
}

template <typename T>
bool SameBits(T a, T b) noexcept
{
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

/** How a step treats the pitch glide, the level and the pan: `Single` steps them and is the whole
    sample of the one-sample render (which also restarts a looping note and holds the read position
    to its bounds); `Unsettled` steps them inside a run; `Settled` takes their values by parity
    (`PCMPlayerKernel::Settle`). */
enum class StepKind
{
    Single,
    Unsettled,
    Settled
};

} // namespace

/** What every step of a stretch reads, taken once (`PCMPlayer::TakeStretch`): the one-sample
    render fills it for its one sample, a run for many (`PCMPlayerKernel::RunStretch` adds what
    only a run reads). Every plain member is set before a step reads it, so none has a default (no
    zero fill per sample). */
struct PCMPlayer::Stretch
{
    // The note: its records (first pair, then the layered mode's second pair) and first index.
    RecordView records[4];
    std::int64_t first;
    double firstShare;
    double mix;
    double gain1;
    double gain2;

    double ratio;
    double readStep;
    double glideK;
    double targetPitch;
    double levelTarget;
    double levelK;
    double accentGain;
    bool noiseOn;
    double noiseLevel;
    double noiseFilterK;
    double noiseDecayK;
    bool brightenOn;
    double brightenK;
    double panK;
    double panTarget;
    double bendDepth;
    double bendAccent;
    double pitchEnvelopeK;
    bool linear;
    /** The attack's rise and the linear decay's fall per 44.1 kHz tick, multiplied by `ratio` in
        each step. */
    double attackRise;
    double linearFall;
    double envelopeK;
    float holdTicks;
    float tickStep;
    float riseK;
    /** The denormal offset at the stretch's first sample. */
    float d;
    /** The reference rendering: the output glide's coefficient is computed every sample. */
    bool recompute;
    /** The one-sample render's loop restart, after the sample is read. */
    bool restart;
};

/** The step of a note's sample and the loops that take it over a stretch. */
struct PCMPlayerKernel
{
    using Note = PCMPlayer::Note;
    using Stretch = PCMPlayer::Stretch;

    /** A stretch of a run: its steady range and, once settled, the values by the parity of a
        sample within it (`Settle`).

        Inside the steady range the read position stays below 2^32 (an int index minus an int
        start) and one step adds at most 96 (rate ratio) x 256 (pitch factor) x 3089 (bend) < 2^27,
        so the hold at kMaxPosition (2^40) never acts there and only the one-sample render applies
        it. */
    struct RunStretch : Stretch
    {
        std::int64_t steadyEnd;
        /** The read positions of the steady range: first + trunc(at) lies in 0..steadyEnd - 1
            exactly when atBegin <= at < atEnd, since the bounds are whole numbers. */
        double atBegin;
        double atEnd;

        double advance[2];
        double gainOffset[2];
        StereoLanes panGain[2];
        double glidedOdd;
        double levelOdd;
        double panOdd;
        bool smoothingSettled;
        /** No noise burst, no brightening, no pitch envelope depth and a read position that only
            moves forward: then the position is the only test a sample needs. */
        bool plain;

        void SetRange(std::int64_t firstIndex, std::int64_t end) noexcept
        {
            first = firstIndex;
            steadyEnd = end;
            atBegin = std::max(0.0, static_cast<double>(-first));
            atEnd = static_cast<double>(steadyEnd - first);
        }

        /** True when the read position `at` lies in the steady range (false for NaN). */
        bool SteadyAt(double at) const noexcept { return at >= atBegin && at < atEnd; }
    };

    /** Renders one sample of parity P at the read position (which lies in the note's range) and
        adds it to pair[0] (left) and pair[1] (right). */
    template <StepKind Kind, bool Layered, bool Bounded, bool Plain, int P, typename S>
    static void Step(Note& n, const S& c, VoiceContext& context, int s, float* pair) noexcept
    {
        // The pitch glide, the level and the pan (before this sample's envelope step).
        const double d = AtParity<P>(static_cast<double>(c.d));
        double advance;
        double gainOffset;
        StereoLanes panGain;
        if constexpr (Kind == StepKind::Settled)
        {
            advance = c.advance[P];
            gainOffset = c.gainOffset[P];
            panGain = c.panGain[P];
        }
        else
        {
            n.glided = GlideStep(n.glided, c.targetPitch + d, c.glideK);
            advance = c.readStep * n.glided;
            n.level.y += c.levelK * (c.levelTarget + AtParity<P>(n.level.offset) - n.level.y);
            gainOffset = kOutputGain * n.level.y * c.accentGain + d;
            n.pan.y += c.panK * (c.panTarget + AtParity<P>(n.pan.offset) - n.pan.y);
            panGain = PanGains(n.pan.y);
        }

        // Sample fetch: one slot, or the layered mode's cross-fade of two.
        const auto whole = static_cast<std::int64_t>(n.position);
        const auto fraction = static_cast<float>(n.position - static_cast<double>(whole));
        const std::int64_t i = c.first + whole;
        StereoLanes x = ReadPair<Bounded>(c.records[0], c.records[1], i, fraction);
        if constexpr (Layered)
            x = Both(c.firstShare) * x * Both(c.gain1)
                + Both(c.mix) * ReadPair<Bounded>(c.records[2], c.records[3], i, fraction) * Both(c.gain2);
        if constexpr (Kind == StepKind::Single)
            if (c.restart)
                n.position = 0.0;

        // Noise burst.
        if (!Plain && c.noiseOn)
        {
            const float white = Kind == StepKind::Single ? context.NoiseSample() : context.RunNoise(s);
            const double hiss = white * n.noise.y * c.noiseLevel;
            n.noiseLow.y += c.noiseFilterK * (hiss + AtParity<P>(n.noiseLow.offset) - n.noiseLow.y);
            n.noise.y += c.noiseDecayK * (0.0 + AtParity<P>(n.noise.offset) - n.noise.y);
            x = x + Both(n.noiseLow.y);
        }
        // Brighten: add the part above a half-way low-pass.
        if (!Plain && c.brightenOn)
        {
            n.bright.y = n.bright.y + Both(c.brightenK) * (x + AtParity<P>(n.bright.offset) - n.bright.y);
            x = x + Both(kBrightenAmount) * (x - n.bright.y);
        }

        // Pan, with the envelope value before this sample's step.
        const double gainNow = n.envelope.y * kPanStageGain * gainOffset;
        x = x * (panGain * Both(gainNow));

        // Read position and pitch envelope.
        if constexpr (Plain)
            n.position += advance; // x 1.0, the bend without depth
        else
            n.position += advance * (1.0 + c.bendDepth * n.bend.y * c.bendAccent);
        if constexpr (Kind == StepKind::Single)
            if (n.position > PCMPlayer::kMaxPosition)
                n.position = PCMPlayer::kMaxPosition;
        n.bend.y += c.pitchEnvelopeK * (0.0 + AtParity<P>(n.bend.offset) - n.bend.y);

        // Amplitude envelope.
        switch (n.stage)
        {
        case PCMPlayer::kStageAttack:
            n.envelope.y += c.attackRise * c.ratio;
            if (n.envelope.y >= 1.0)
            {
                n.envelope.y = 1.0;
                if (n.elapsed > c.holdTicks)
                    n.stage = PCMPlayer::kStageDecay;
            }
            break;
        case PCMPlayer::kStageDecay:
            if (c.linear)
                n.envelope.y -= c.linearFall * c.ratio;
            else
                n.envelope.y += c.envelopeK * (0.0 + AtParity<P>(n.envelope.offset) - n.envelope.y);
            if (n.envelope.y < 0.0)
                n.envelope.y = 0.0;
            break;
        case PCMPlayer::kStageRelease:
            n.envelope.y += c.envelopeK * (0.0 + AtParity<P>(n.envelope.offset) - n.envelope.y);
            break;
        default: break;
        }
        n.elapsed += c.tickStep;

        // Output glide: the coefficient opens from 0 after a trigger, so the output moves from the
        // previous sound to the new one over a few dozen samples instead of jumping.
        bool glideMoves = true;
        if constexpr (Kind == StepKind::Settled)
            glideMoves = !c.smoothingSettled;
        if (glideMoves)
        {
            n.smoothing += (kOutputSmoothingLimit - n.smoothing) * c.riseK;
            if (static_cast<double>(n.smoothing) != n.glide.b || c.recompute)
            {
                n.glide.b = n.smoothing;
                n.glide.perSample =
                    c.recompute ? RateCorrectedShare(n.glide.b, c.ratio) : context.RateCorrectedShareOf(n.smoothing);
            }
        }
        n.out.y = n.out.y + Both(n.glide.perSample) * (x + AtParity<P>(n.out.offset) - n.out.y);
        AddInto(pair, n.out.y);
    }

    /** True when the pitch glide, the level and the pan smoothers have settled into the two-sample
        cycle their flipping offsets leave them in: two steps lead back to the present state, bit
        for bit, so from here on every sample of one parity sees the same values. Then fills in
        those values and notes whether the output glide's coefficient still moves. */
    static bool Settle(const Note& n, RunStretch& c) noexcept
    {
        const double dBy[2] = { static_cast<double>(c.d), -static_cast<double>(c.d) };
        const double glided1 = GlideStep(n.glided, c.targetPitch + dBy[0], c.glideK);
        const double glided2 = GlideStep(glided1, c.targetPitch + dBy[1], c.glideK);
        OnePoleState level = n.level;
        const double level1 = OnePoleStepWith(level, c.levelTarget, c.levelK);
        OnePoleStepWith(level, c.levelTarget, c.levelK);
        OnePoleState pan = n.pan;
        const double pan1 = OnePoleStepWith(pan, c.panTarget, c.panK);
        OnePoleStepWith(pan, c.panTarget, c.panK);
        if (!SameBits(glided2, n.glided) || !SameBits(level.y, n.level.y) || !SameBits(pan.y, n.pan.y))
            return false;

        const double glidedBy[2] = { glided1, n.glided };
        const double levelBy[2] = { level1, n.level.y };
        const double panBy[2] = { pan1, n.pan.y };
        for (int p = 0; p < 2; ++p)
        {
            c.advance[p] = c.readStep * glidedBy[p];
            c.gainOffset[p] = kOutputGain * levelBy[p] * c.accentGain + dBy[p];
            c.panGain[p] = PanGains(panBy[p]);
        }
        c.glidedOdd = glided1;
        c.levelOdd = level1;
        c.panOdd = pan1;
        const float nextSmoothing = n.smoothing + (kOutputSmoothingLimit - n.smoothing) * c.riseK;
        c.smoothingSettled =
            SameBits(nextSmoothing, n.smoothing) && SameBits(static_cast<double>(n.smoothing), n.glide.b);
        // With no depth the bend is exactly 1 (0 x a finite envelope, plus 1).
        c.plain = !c.noiseOn && !c.brightenOn && c.bendDepth == 0.0 && c.advance[0] >= 0.0 && c.advance[1] >= 0.0;
        return true;
    }

    /** After `rendered` steps from the stretch's start: an even count leads every flipping offset
        (and a settled stretch's glide, level and pan) back to where it started, an odd one leaves
        them one step on. The counter counts the samples. */
    template <StepKind Kind, typename S>
    static void Finish(PCMPlayer& player, Note& n, const S& c, int rendered, int stageAtStart) noexcept
    {
        player.counter = player.counter >= INT_MAX - rendered ? INT_MAX : player.counter + rendered;
        if ((rendered & 1) == 0)
            return;
        if constexpr (Kind == StepKind::Settled)
        {
            n.glided = c.glidedOdd;
            n.level.y = c.levelOdd;
            n.pan.y = c.panOdd;
        }
        player.denormalOffset = -player.denormalOffset;
        n.level.offset = -n.level.offset;
        n.pan.offset = -n.pan.offset;
        n.bend.offset = -n.bend.offset;
        n.out.offset = -n.out.offset;
        if (c.noiseOn)
        {
            n.noise.offset = -n.noise.offset;
            n.noiseLow.offset = -n.noiseLow.offset;
        }
        if (c.brightenOn)
            n.bright.offset = -n.bright.offset;
        if ((stageAtStart == PCMPlayer::kStageDecay && !c.linear) || stageAtStart == PCMPlayer::kStageRelease)
            n.envelope.offset = -n.envelope.offset;
    }

    /** Steps samples from..count-1 while the read position stays in the steady range, two per pass;
        stops after a stage change (the next stage takes other coefficients). Returns the first
        sample not rendered. */
    template <StepKind Kind, bool Layered, bool Bounded, bool Plain>
    static int Render(Note& note, const RunStretch& stretch, VoiceContext& context, float* firstPair,
                      std::ptrdiff_t stride, int from, int count) noexcept
    {
        // Copies, so the stores into the pairs cannot send them back to memory sample after sample.
        Note n = note;
        const RunStretch c = stretch;
        const int stageAtStart = n.stage;
        int s = from;
        // One sample of parity p; false when the stretch ends before it or after it. A sample known
        // to lie inside the run and the range skips those tests.
        const auto sample = [&](auto parity, auto tested) noexcept {
            // A plain stretch starts inside the range and only moves forward.
            if (tested && (s >= count || (Plain ? !(n.position < c.atEnd) : !c.SteadyAt(n.position))))
                return false;
            Step<Kind, Layered, Bounded, Plain, decltype(parity)::value>(n, c, context, s, firstPair + s * stride);
            ++s;
            return n.stage == stageAtStart;
        };
        constexpr std::integral_constant<int, 0> even;
        constexpr std::integral_constant<int, 1> odd;
        constexpr std::true_type tested;
        constexpr std::false_type untested;
        bool going = true;
        if constexpr (Plain)
        {
            // Each step adds at most the larger advance plus its rounding (under an ulp of the
            // range's end), so these many samples certainly stay inside the range; one less for the
            // rounding of this estimate.
            const double largest = std::max(c.advance[0], c.advance[1]);
            const double perStep = largest + (c.atEnd + largest) * 0x1p-51;
            const double inside = std::floor((c.atEnd - n.position) / perStep) - 1.0;
            const int sure = inside <= 0.0 ? 0 : static_cast<int>(std::min(inside, static_cast<double>(count - s)));
            for (int pairs = sure / 2; pairs > 0 && going; --pairs)
                going = sample(even, untested) && sample(odd, untested);
        }
        while (going && sample(even, tested) && sample(odd, tested))
        {}
        note = n;
        return s;
    }

    /** Renders the player's note over a stretch of a run, settled or not; returns the first
        sample it has not rendered. */
    template <bool Layered>
    static int RenderStretch(PCMPlayer& player, RunStretch& c, float* firstPair, std::ptrdiff_t stride, int from,
                             int count) noexcept
    {
        Note& n = player.note;
        const int stageAtStart = n.stage;
        VoiceContext& context = player.context;
        int s = from;
        if (Settle(n, c))
        {
            bool bounded = true; // every record read holds the whole steady range
            for (int k = 0; k < (Layered ? 4 : 2); ++k)
                bounded = bounded && c.records[k].count > c.steadyEnd;
            constexpr StepKind kSettled = StepKind::Settled;
            if (bounded)
                s = c.plain ? Render<kSettled, Layered, true, true>(n, c, context, firstPair, stride, from, count)
                            : Render<kSettled, Layered, true, false>(n, c, context, firstPair, stride, from, count);
            else
                s = c.plain ? Render<kSettled, Layered, false, true>(n, c, context, firstPair, stride, from, count)
                            : Render<kSettled, Layered, false, false>(n, c, context, firstPair, stride, from, count);
            Finish<kSettled>(player, n, c, s - from, stageAtStart);
        }
        else
        {
            s = Render<StepKind::Unsettled, Layered, false, false>(n, c, context, firstPair, stride, from, count);
            Finish<StepKind::Unsettled>(player, n, c, s - from, stageAtStart);
        }
        return s;
    }
};

// ---------------------------------------------------------------------------------------------
// The one-sample render

double PCMPlayer::RecomputeCoefficient(CachedCoefficient& cache, double b) noexcept
{
    cache.b = b;
    cache.rateSerial = context.RateSerial();
    cache.perSample = RateCorrectedShare(b, context.RateRatio());
    return cache.perSample;
}

double PCMPlayer::PitchFactorFor(float octaves) noexcept
{
    if (octaves != pitchFactorInput || context.ReferenceRendering())
    {
        pitchFactorInput = octaves;
        pitchFactor = std::exp2(static_cast<double>(octaves));
    }
    return pitchFactor;
}

void PCMPlayer::AdoptPublishedSet() noexcept
{
    // The set handed back last time must have been collected first: the audio thread never
    // frees, and there is one place to hand a set back.
    if (retired.load(std::memory_order_acquire) != nullptr)
        return;
    SampleSet* fresh = incoming.exchange(nullptr, std::memory_order_acq_rel);
    if (fresh == nullptr)
        return;
    SampleSet* previous = playing;
    playing = fresh;
    if (previous != nullptr)
        retired.store(previous, std::memory_order_release);
}

void PCMPlayer::ApplySilence() noexcept
{
    if (!silenceRequested.exchange(false, std::memory_order_acq_rel))
        return;
    chokeFlag = 0;
    note.stage = kStageRelease;
    note.position = kSilentPosition;
}

void PCMPlayer::UpdateRange() noexcept
{
    const SampleBuffer* record = PlayingRecord(slot);
    const std::int32_t n = record != nullptr ? record->count : 0;
    // In single precision, as the fractions are: a length of 0.01f then covers exactly 1 % of
    // a 44100-sample recording (in double it would end one sample short).
    const float first = std::trunc(static_cast<float>(n) * start);
    const float last = std::trunc(static_cast<float>(n) * length + first);
    startIndex = std::min(static_cast<std::int32_t>(first), n);
    if (last < static_cast<float>(kMinEndIndex))
        endIndex = kMinEndIndex;
    else
        endIndex = static_cast<int>(std::min(static_cast<double>(last), static_cast<double>(n)));
}

void PCMPlayer::RestartLoop() noexcept
{
    note.position = 0.0;
    if (length < kMinLength)
        length = kMinLength;
    UpdateRange();
}

void PCMPlayer::StartNote(int hitVelocity) noexcept
{
    if (hitVelocity >= 2)
    {
        const auto strength = static_cast<float>(std::min(hitVelocity, kMaxVelocity));
        accentState += (strength * accent - accentState) * kAccentApproach;
    }
    else if ((flags & kFlagAccentGlide) != 0)
        accentState += (0.0f - accentState) * kAccentApproach;
    else
        accentState = 0.0f;

    if (latchPitch)
        PitchFactorFor(pitch);
    RestartLoop();

    note.envelope.y = 0.0;
    note.stage = kStageAttack;
    note.bend.y = 1.0;
    note.noise.y = 1.0;
    note.smoothing = 0.0f;
    note.elapsed = 0.0f;
    linearDecay = false;
}

void PCMPlayer::GlidePitch() noexcept
{
    note.glided = GlideStep(note.glided, pitchFactor + denormalOffset, Coefficient(pitchGlideCoefficient, kPitchGlide));
}

[[gnu::always_inline]] inline void PCMPlayer::TakeStretch(Stretch& c) noexcept
{
    c.records[0] = RecordView(PlayingRecord(slot));
    c.records[1] = RecordView(PlayingRecord(slot + 1));
    if (layered)
    {
        c.records[2] = RecordView(PlayingRecord(secondSlot));
        c.records[3] = RecordView(PlayingRecord(secondSlot + 1));
    }
    c.mix = layerMix;
    c.firstShare = 1.0 - c.mix;
    c.gain1 = layerGain1;
    c.gain2 = layerGain2;

    c.ratio = context.RateRatio();
    const double setRate = playing != nullptr ? playing->sampleRateHz : kDefaultSampleRateHz;
    c.readStep = setRate * context.SecondsPerSample();
    c.glideK = Coefficient(pitchGlideCoefficient, kPitchGlide);
    c.targetPitch = pitchFactor;
    c.levelTarget = std::min(static_cast<double>(level) * level * GetGain(), kMaxLevelTarget);
    c.levelK = Coefficient(levelCoefficient, kLevelSmoothing);
    c.accentGain = 2.0 * accentState + 1.0;

    c.noiseOn = noiseLevel > 0.0f;
    c.noiseLevel = noiseLevel;
    c.noiseFilterK = 0.0;
    c.noiseDecayK = 0.0;
    if (c.noiseOn)
    {
        c.noiseFilterK = Coefficient(noiseFilterCoefficient, noiseFilter);
        c.noiseDecayK = Coefficient(noiseDecayCoefficient, noiseDecay);
    }
    c.brightenOn = (flags & kFlagBrighten) != 0;
    c.brightenK = c.brightenOn ? Coefficient(brightenCoefficient, kBrightenSmoothing) : 0.0;

    c.panK = Coefficient(panCoefficient, kPanSmoothing);
    c.panTarget = pan;

    c.bendDepth = pitchEnvelopeAmount;
    c.bendAccent = 1.0 + pitchEnvelopeAccent * accentState;
    const double pitchFall = (1.0 - pitchEnvelopeDecay) * kPitchEnvelopeFast + pitchEnvelopeDecay * kPitchEnvelopeSlow;
    c.pitchEnvelopeK = Coefficient(pitchEnvelopeCoefficient, pitchFall);

    // The envelope stage's step; a stage change ends a stretch, so one of them is used.
    c.linear = linearDecay;
    c.attackRise = 0.0;
    c.linearFall = 0.0;
    c.envelopeK = 0.0;
    if (note.stage == kStageAttack)
        c.attackRise = 1.0 / (attack * kTickRateHz + (1.0 - attack));
    else if (note.stage == kStageDecay && c.linear)
        c.linearFall = (1.0 - decay) * kLinearDecayStep;
    else if (note.stage == kStageDecay)
    {
        decayCoefficient = (1.0f - decay) * decayRateShort + decay * decayRateLong;
        c.envelopeK = Coefficient(decayStepCoefficient, decayCoefficient);
    }
    else if (note.stage == kStageRelease)
        c.envelopeK = Coefficient(releaseCoefficient, kReleaseCoefficient);
    c.holdTicks = hold;
    c.tickStep = static_cast<float>(c.ratio);

    c.riseK = static_cast<float>(Coefficient(outputRiseCoefficient, kOutputRise));
    // The output glide's coefficient follows the note's `smoothing`; at a new rate it is computed
    // again.
    if (note.glide.rateSerial != context.RateSerial())
    {
        note.glide.b = std::numeric_limits<double>::quiet_NaN(); // never equal: recompute
        note.glide.rateSerial = context.RateSerial();
    }
    c.d = denormalOffset;
    c.recompute = context.ReferenceRendering();
    c.restart = false;
}

float PCMPlayer::RenderInto(float* pair) noexcept
{
    if (incoming.load(std::memory_order_relaxed) != nullptr)
        AdoptPublishedSet();
    if (silenceRequested.load(std::memory_order_relaxed))
        ApplySilence();

    if (!latchPitch)
        PitchFactorFor(pitch);

    const int hitVelocity = TakeTrigger();
    if (hitVelocity > 0)
        StartNote(hitVelocity);
    if (chokeFlag != 0)
    {
        note.stage = kStageRelease;
        chokeFlag = 0;
    }

    if (note.position < 0.0)
    {
        GlidePitch();
        return 0.0f;
    }
    const double whole = std::trunc(note.position);
    const std::int64_t i = static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(whole);
    const bool inRange = i >= 0 && i < static_cast<std::int64_t>(endIndex) - kEndMargin;
    const bool restart = !layered && i > static_cast<std::int64_t>(endIndex) - kLoopMargin && loop > 0.0f;
    if (!inRange)
    {
        GlidePitch();
        if (restart)
            RestartLoop();
        GoIdle(); // the note has ended; nothing moves until the next trigger
        return 0.0f;
    }
    active = true; // also when a loop or a new position brought an ended note back

    Stretch c;
    TakeStretch(c);
    c.first = startIndex;
    c.restart = restart;
    const int stageAtStart = note.stage;
    if (layered)
        PCMPlayerKernel::Step<StepKind::Single, true, false, false, 0>(note, c, context, 0, pair);
    else
        PCMPlayerKernel::Step<StepKind::Single, false, false, false, 0>(note, c, context, 0, pair);
    if (restart)
        RestartLoop();
    PCMPlayerKernel::Finish<StepKind::Single>(*this, note, c, 1, stageAtStart);
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// The run render

void PCMPlayer::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    int s = 0;
    while (s < count)
    {
        if (RendersNothing())
            return;
        if (!context.ReferenceRendering())
        {
            const int next = RenderSteadyRun(firstPair, stride, s, count);
            if (next > s)
            {
                s = next;
                continue;
            }
        }
        // Something the steady loop leaves to the one-sample render: a hit, a choke, a silence
        // request, a new sample set, a stage change, the end of the note or a loop restart.
        context.SelectRunSample(s);
        RenderInto(firstPair + s * stride);
        ++s;
    }
}

int PCMPlayer::RenderSteadyRun(float* firstPair, std::ptrdiff_t stride, int from, int count) noexcept
{
    // Nothing waiting: then the render's opening steps (taking a set, a silence, a hit or a
    // choke) do nothing for the whole stretch.
    if (chokeFlag != 0 || velocity.load(std::memory_order_relaxed) != 0
        || incoming.load(std::memory_order_relaxed) != nullptr || silenceRequested.load(std::memory_order_relaxed))
        return from;
    if (std::isnan(note.position))
        return from; // not a number: left to the one-sample render

    // What every render does before it looks at the read position.
    if (!latchPitch)
        PitchFactorFor(pitch);

    if (note.position >= 0.0)
    {
        const std::int64_t i = static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(note.position);
        const bool inRange = i >= 0 && i < static_cast<std::int64_t>(endIndex) - kEndMargin;
        if (inRange)
        {
            if (!active)
                return from; // a note brought back by a new position: the one-sample render wakes it
            // The steady range of the index: inside the note's range, and short of the point where
            // a looping single pair restarts.
            const int margin = (!layered && loop > 0.0f) ? kLoopMargin - 1 : kEndMargin;
            PCMPlayerKernel::RunStretch c;
            c.SetRange(startIndex, static_cast<std::int64_t>(endIndex) - margin);
            if (!c.SteadyAt(note.position))
                return from; // a looping note about to restart
            TakeStretch(c);
            const int s = layered ? PCMPlayerKernel::RenderStretch<true>(*this, c, firstPair, stride, from, count)
                                  : PCMPlayerKernel::RenderStretch<false>(*this, c, firstPair, stride, from, count);
            if (s > from)
                context.SelectRunSample(s - 1);
            return s;
        }
        // Outside the range: the one-sample render ends a sounding note, and restarts a looping
        // one.
        if (active || (!layered && loop > 0.0f && i > static_cast<std::int64_t>(endIndex) - kLoopMargin))
            return from;
    }

    // Before the note's first sample, or after its end: each render only moves the pitch glide
    // (the denormal offset stays). A player that has stopped sounding is skipped once the glide
    // has arrived (`RendersNothing`, whose test reduces to that here); the first sample renders
    // in any case, since the caller found it not resting.
    const double glideCoefficient = Coefficient(pitchGlideCoefficient, kPitchGlide);
    const double glideTarget = pitchFactor + denormalOffset;
    double glided = note.glided;
    int s = from;
    for (; s < count; ++s)
    {
        const double next = GlideStep(glided, glideTarget, glideCoefficient);
        if (s > from && !active && next == glided)
            break;
        glided = next;
    }
    note.glided = glided;
    context.SelectRunSample(s - 1);
    return s;
}

} // namespace vantrix
