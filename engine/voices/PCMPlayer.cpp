#include "engine/voices/PCMPlayer.h"
#include "engine/voices/PCMPlayerShared.h"

#include "engine/dsp/ControlValue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>

namespace vantrix
{
using namespace pcm_player;

PCMPlayer::PCMPlayer(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{}

PCMPlayer::~PCMPlayer()
{
    // No audio runs any more: the three sets the two threads hold are distinct, and `latest` is
    // one of them.
    delete playing;
    delete incoming.load(std::memory_order_acquire);
    delete retired.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------------------------
// Rendering (audio thread)

double PCMPlayer::RecomputeCoefficient(CachedCoefficient& cache, double b) noexcept
{
    cache.b = b;
    cache.rateSerial = context.RateSerial();
    cache.perSample = RateCorrected(b, context.RateRatio());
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

const SampleBuffer* PCMPlayer::PlayingRecord(int index) const noexcept
{
    return playing != nullptr ? &playing->records[index] : nullptr;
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
    stage = kStageRelease;
    position = kSilentPosition;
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
    if (length < kMinLength)
        length = kMinLength;
    UpdateRange();

    envelope.y = 0.0;
    stage = kStageAttack;
    position = 0.0;
    pitchEnvelope.y = 1.0;
    noiseEnvelope.y = 1.0;
    outputSmoothing = 0.0f;
    timeSinceTrigger = 0.0f;
    linearDecay = false;
}

float PCMPlayer::RenderInto(float* pair) noexcept
{
    if (incoming.load(std::memory_order_relaxed) != nullptr)
        AdoptPublishedSet();
    if (silenceRequested.load(std::memory_order_relaxed))
        ApplySilence();

    if (!latchPitch)
        PitchFactorFor(pitch);
    const double setRate = playing != nullptr ? playing->sampleRateHz : kDefaultSampleRateHz;
    sampleRatio = setRate * context.SecondsPerSample();

    const int hitVelocity = TakeTrigger();
    if (hitVelocity > 0)
        StartNote(hitVelocity);
    if (chokeFlag != 0)
    {
        stage = kStageRelease;
        chokeFlag = 0;
    }

    const float d = denormalOffset;
    smoothedPitchFactor += (pitchFactor + d - smoothedPitchFactor) * Coefficient(pitchGlideCoefficient, kPitchGlide);

    if (position < 0.0)
        return 0.0f;

    // Sample fetch.
    const double whole = std::trunc(position);
    const std::int64_t i = static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(whole);
    const auto fraction = static_cast<float>(position - whole);
    const bool inRange = i >= 0 && i < static_cast<std::int64_t>(endIndex) - kEndMargin;
    double left = 0.0;
    double right = 0.0;
    if (!layered)
    {
        if (inRange)
        {
            left = ValueAt(PlayingRecord(slot), i, fraction);
            right = ValueAt(PlayingRecord(slot + 1), i, fraction);
        }
        if (i > static_cast<std::int64_t>(endIndex) - kLoopMargin && loop > 0.0f)
        {
            position = 0.0;
            if (length < kMinLength)
                length = kMinLength;
            UpdateRange();
        }
    }
    else if (inRange)
    {
        const double mix = layerMix;
        left = (1.0 - mix) * ValueAt(PlayingRecord(slot), i, fraction) * layerGain1
               + mix * ValueAt(PlayingRecord(secondSlot), i, fraction) * layerGain2;
        right = (1.0 - mix) * ValueAt(PlayingRecord(slot + 1), i, fraction) * layerGain1
                + mix * ValueAt(PlayingRecord(secondSlot + 1), i, fraction) * layerGain2;
    }
    if (!inRange)
    {
        GoIdle(); // the note has ended; nothing moves until the next trigger
        return 0.0f;
    }
    active = true; // also when a loop or a new position brought an ended note back

    // Level and accent.
    const double levelTarget = std::min(static_cast<double>(level) * level * GetGain(), kMaxLevelTarget);
    OnePoleStepWith(levelSmooth, levelTarget, Coefficient(levelCoefficient, kLevelSmoothing));
    const double amplitude = kOutputGain * levelSmooth.y * (2.0 * accentState + 1.0);

    // Noise burst.
    if (noiseLevel > 0.0f)
    {
        const double burst = OnePoleStepWith(noiseLow, context.NoiseSample() * noiseEnvelope.y * noiseLevel,
                                             Coefficient(noiseFilterCoefficient, noiseFilter));
        OnePoleStepWith(noiseEnvelope, 0.0, Coefficient(noiseDecayCoefficient, noiseDecay));
        left += burst;
        right += burst;
    }

    // Brighten: add the part above a half-way low-pass.
    if ((flags & kFlagBrighten) != 0)
    {
        const double k = Coefficient(brightenCoefficient, kBrightenSmoothing);
        left += kBrightenAmount * (left - OnePoleStepWith(brightenLeft, left, k));
        right += kBrightenAmount * (right - OnePoleStepWith(brightenRight, right, k));
    }

    // Pan, with the envelope value before this sample's step.
    OnePoleStepWith(panSmooth, pan, Coefficient(panCoefficient, kPanSmoothing));
    const double gainNow = envelope.y * kPanStageGain * (amplitude + d);
    left *= std::min(1.0, 1.0 - 2.0 * (panSmooth.y - 0.5)) * gainNow;
    right *= std::min(1.0, 2.0 * panSmooth.y) * gainNow;

    // Read position.
    const double bend = 1.0 + pitchEnvelopeAmount * pitchEnvelope.y * (1.0 + pitchEnvelopeAccent * accentState);
    position += sampleRatio * smoothedPitchFactor * bend;
    if (position > kMaxPosition)
        position = kMaxPosition;

    // Pitch envelope.
    const double pitchFall = (1.0 - pitchEnvelopeDecay) * kPitchEnvelopeFast + pitchEnvelopeDecay * kPitchEnvelopeSlow;
    OnePoleStepWith(pitchEnvelope, 0.0, Coefficient(pitchEnvelopeCoefficient, pitchFall));

    // Amplitude envelope.
    const double ratio = context.RateRatio();
    switch (stage)
    {
    case kStageAttack:
        envelope.y += 1.0 / (attack * kTickRateHz + (1.0 - attack)) * ratio;
        if (envelope.y >= 1.0)
        {
            envelope.y = 1.0;
            if (timeSinceTrigger > hold)
                stage = kStageDecay;
        }
        break;
    case kStageDecay:
        if (linearDecay)
        {
            envelope.y -= (1.0 - decay) * kLinearDecayStep * ratio;
        }
        else
        {
            decayCoefficient = (1.0f - decay) * decayRateShort + decay * decayRateLong;
            OnePoleStepWith(envelope, 0.0, Coefficient(decayStepCoefficient, decayCoefficient));
        }
        if (envelope.y < 0.0)
            envelope.y = 0.0;
        break;
    case kStageRelease: OnePoleStepWith(envelope, 0.0, Coefficient(releaseCoefficient, kReleaseCoefficient)); break;
    default: break;
    }

    if (counter < INT_MAX)
        ++counter;
    TakeDenormalOffset();
    timeSinceTrigger += static_cast<float>(ratio);

    // Output glide: the coefficient opens from 0 after a trigger, so the output moves from the
    // previous sound to the new one over a few dozen samples instead of jumping.
    outputSmoothing +=
        (kOutputSmoothingLimit - outputSmoothing) * static_cast<float>(Coefficient(outputRiseCoefficient, kOutputRise));
    const double glide = OutputGlideCoefficient();
    left = OnePoleStepWith(outputLeft, left, glide);
    right = OnePoleStepWith(outputRight, right, glide);

    pair[0] += static_cast<float>(left);
    pair[1] += static_cast<float>(right);
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Setters (audio thread)

void PCMPlayer::SetFilterCutoff(float x) noexcept
{
    if (std::isfinite(x))
        filterCutoff = x * x;
}

void PCMPlayer::SetHoldRate(float x) noexcept
{
    if (std::isfinite(x))
        holdRate = x * x;
}

void PCMPlayer::SetPosition(float value) noexcept
{
    if (std::isnan(value))
        return;
    position = std::clamp(static_cast<double>(value), -kMaxPosition, kMaxPosition);
}

// ---------------------------------------------------------------------------------------------
// Any thread

void PCMPlayer::SetGain(float value) noexcept
{
    if (std::isnan(value))
        return;
    gain.store(std::clamp(value, 0.0f, kGainLimit), std::memory_order_relaxed);
}

void PCMPlayer::Silence() noexcept
{
    velocity.store(0, std::memory_order_relaxed);
    silenceRequested.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Loading (loading thread)

std::unique_ptr<PCMPlayer::SampleSet> PCMPlayer::NewSet(const SampleSet* original) noexcept
{
    // Copying a set shares its arrays; only the counts of their owners change.
    try
    {
        return original != nullptr ? std::make_unique<SampleSet>(*original) : std::make_unique<SampleSet>();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr; // the load fails and changes nothing
    }
}

void PCMPlayer::Publish(std::unique_ptr<SampleSet> set) noexcept
{
    CollectRetiredSamples();
    SampleSet* fresh = set.release();
    // A set still waiting here was never seen by the audio thread, so it can go at once.
    delete incoming.exchange(fresh, std::memory_order_acq_rel);
    latest = fresh;
    // The audio thread may have handed a set back between the first collection and the
    // exchange; collecting again lets it take the new set at its next render.
    CollectRetiredSamples();
}

void PCMPlayer::CollectRetiredSamples() noexcept
{
    delete retired.exchange(nullptr, std::memory_order_acq_rel);
}

bool PCMPlayer::LoadWaveFile(const char* path, int firstRecord, std::FILE* trace)
{
    if (path == nullptr || firstRecord < 0 || firstRecord > kMaxSlot)
        return false;
    DecodedSample leftChannel;
    DecodedSample rightChannel;
    if (!ReadWaveFile(leftChannel, path, firstRecord, trace)
        || !ReadWaveFile(rightChannel, path, firstRecord + 1, trace))
        return false;

    std::unique_ptr<SampleSet> next = NewSet(latest);
    if (next == nullptr)
        return false;
    const int fileRate = leftChannel.sampleRate;
    if (!next->records[firstRecord].Assign(std::move(leftChannel))
        || !next->records[firstRecord + 1].Assign(std::move(rightChannel)))
        return false;
    next->sampleRateHz = std::clamp(static_cast<double>(fileRate), kMinSampleRateHz, kMaxSampleRateHz);
    Publish(std::move(next));
    sampleMissing.store(false, std::memory_order_relaxed);
    return true;
}

bool PCMPlayer::SetBuffer(int index, SampleBuffer record)
{
    if (index < 0 || index >= kRecordCount)
        return false;
    std::unique_ptr<SampleSet> next = NewSet(latest);
    if (next == nullptr)
        return false;
    next->records[index] = std::move(record);
    Publish(std::move(next));
    return true;
}

const SampleBuffer* PCMPlayer::GetBuffer(int index) const noexcept
{
    static const SampleBuffer kEmpty;
    if (index < 0 || index >= kRecordCount)
        return nullptr;
    return latest != nullptr ? &latest->records[index] : &kEmpty;
}

bool PCMPlayer::EnsureStaging() noexcept
{
    if (staging == nullptr)
        staging = NewSet(nullptr);
    return staging != nullptr;
}

SampleBuffer* PCMPlayer::GetLoadedBuffer(int index) noexcept
{
    if (index < 0 || index >= kRecordCount || !EnsureStaging())
        return nullptr;
    return &staging->records[index];
}

void PCMPlayer::SetSampleRate(float rateHz) noexcept
{
    if (!(std::isfinite(rateHz) && rateHz > 0.0f))
        return;
    stagingRateHz = std::clamp(static_cast<double>(rateHz), kMinSampleRateHz, kMaxSampleRateHz);
}

std::unique_ptr<PCMPlayer::SampleSet> PCMPlayer::TakeStagedSet() noexcept
{
    std::unique_ptr<SampleSet> next = NewSet(latest);
    if (next == nullptr || !EnsureStaging())
        return nullptr;
    for (int i = 0; i < kSwappedRecords; ++i)
        std::swap(next->records[i], staging->records[i]);
    if (stagingRateHz > 0.0)
        next->sampleRateHz = stagingRateHz;
    stagingRateHz = 0.0;
    return next;
}

bool PCMPlayer::SwapSampleBuffers()
{
    std::unique_ptr<SampleSet> next = TakeStagedSet();
    if (next == nullptr)
        return false;
    Publish(std::move(next));
    sampleMissing.store(false, std::memory_order_relaxed);
    return true;
}

bool PCMPlayer::ClearSample(bool markMissing)
{
    std::unique_ptr<SampleSet> empty = NewSet(nullptr);
    if (empty == nullptr)
        return false;
    Publish(std::move(empty));
    sampleMissing.store(markMissing, std::memory_order_relaxed);
    return true;
}

PCMPlayer::PreparedSet::PreparedSet() noexcept = default;
PCMPlayer::PreparedSet::~PreparedSet() = default;
PCMPlayer::PreparedSet::PreparedSet(PreparedSet&&) noexcept = default;
PCMPlayer::PreparedSet& PCMPlayer::PreparedSet::operator=(PreparedSet&&) noexcept = default;

void PCMPlayer::Prepare(std::unique_ptr<SampleSet> set, PreparedSet& out, bool markMissing, float setGain) noexcept
{
    CollectRetiredSamples();
    // A set published before this one and never played would take over after the install: the
    // prepared set is newer, so that one goes now (the audio thread never saw it).
    delete incoming.exchange(nullptr, std::memory_order_acq_rel);
    latest = set.get();
    out.set = std::move(set);
    out.replaced.reset();
    out.missing = markMissing;
    out.gain = setGain;
}

bool PCMPlayer::PrepareStagedSet(PreparedSet& out, float setGain)
{
    std::unique_ptr<SampleSet> next = TakeStagedSet();
    if (next == nullptr)
        return false;
    Prepare(std::move(next), out, false, setGain);
    return true;
}

bool PCMPlayer::PrepareEmptySet(PreparedSet& out, bool markMissing)
{
    std::unique_ptr<SampleSet> empty = NewSet(nullptr);
    if (empty == nullptr)
        return false;
    Prepare(std::move(empty), out, markMissing, -1.0f);
    return true;
}

void PCMPlayer::InstallPrepared(PreparedSet& prepared) noexcept
{
    if (prepared.set == nullptr)
        return;
    prepared.replaced.reset(playing);
    playing = prepared.set.release();
    sampleMissing.store(prepared.missing, std::memory_order_relaxed);
    if (prepared.gain >= 0.0f)
        SetGain(prepared.gain);
}

double PCMPlayer::GetSampleRate() const noexcept
{
    return latest != nullptr ? latest->sampleRateHz : kDefaultSampleRateHz;
}

double PCMPlayer::GetPlayingSampleRate() const noexcept
{
    return playing != nullptr ? playing->sampleRateHz : kDefaultSampleRateHz;
}

} // namespace vantrix
