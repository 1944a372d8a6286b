// The sample voice's setters and loading; its rendering is in PCMPlayerRender.cpp.

#include "engine/voices/PCMPlayer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace vantrix
{

namespace
{

/** Largest output gain multiplier a loader may set. */
constexpr float kGainLimit = 16.0f;
/** The lowest and highest playback rates a set takes, in Hz. */
constexpr double kMinSampleRateHz = 1.0;
constexpr double kMaxSampleRateHz = 768000.0;

} // namespace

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
    note.position = std::clamp(static_cast<double>(value), -kMaxPosition, kMaxPosition);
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
    context.NoteWake();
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
    context.NoteWake();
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

bool PCMPlayer::HoldNewestSet(HeldSet& out) const
{
    std::unique_ptr<SampleSet> copy = NewSet(latest);
    if (copy == nullptr)
        return false;
    try
    {
        out.set = std::move(copy);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    out.missing = IsSampleMissing();
    out.gain = GetGain();
    return true;
}

bool PCMPlayer::PrepareHeldSet(const HeldSet& held, PreparedSet& out)
{
    std::unique_ptr<SampleSet> next = NewSet(held.set.get());
    if (next == nullptr)
        return false;
    Prepare(std::move(next), out, held.missing, held.gain);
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
