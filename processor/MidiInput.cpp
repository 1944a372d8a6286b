/*
 * Turns raw MIDI bytes into calls on a MidiInputTarget. HandleMessage reads the status and
 * whatever data bytes are present, then sends note-ons to HandleNoteOn, note-offs and
 * zero-velocity note-ons to HandleNoteOff, and controllers to HandleController. The controller and
 * key maps are arrays of atomics; StoreMaps and a learn bracket their writes with the mapWrites
 * counter, which ReadMaps checks before and after copying so that it retries instead of returning
 * a half-written pair. The held-note table picks the pattern to return to on a release. The
 * activity count is set on each note-on or controller and counted down once per block.
 */
#include "processor/MidiInput.h"

#include "engine/DrumNoteMap.h"
#include "engine/EngineTypes.h"

#include <algorithm>
#include <thread>

namespace vantrix
{

namespace
{

// Status nibbles and bytes.
static constexpr int kStatusBit = 0x80;
static constexpr int kNoteOff = 0x80;
static constexpr int kNoteOn = 0x90;
static constexpr int kController = 0xB0;
static constexpr int kSystem = 0xF0;
static constexpr int kDataMask = 0x7F;

// Controllers with a fixed meaning.
static constexpr int kSustainController = 64;
static constexpr int kAllSoundOff = 120;
static constexpr int kAllNotesOff = 123;
static constexpr float kControllerMax = 127.0f;

// Host parameters 62..72 are the effect and mute switches: a controller reaches them 7 times as
// far, so they turn on from controller value 10 (7 x 10 / 127 = 0.55).
static constexpr int kFirstSwitchParameter = 62;
static constexpr int kLastSwitchParameter = 72;
static constexpr int kSwitchValueRange = 7;

/** Bytes a message of status `status` carries after it, as far as this input reads them. */
int DataBytesOf(int status) noexcept
{
    // Channel messages are told apart by their high nibble; a system message's own status byte
    // decides its count.
    switch (status & 0xF0)
    {
    case 0xC0: // program change
    case 0xD0: // channel pressure
        return 1;
    // 0xF2 (song position) gives 2, 0xF1 and 0xF3 give 1, and every other system status, 0xF0 and
    // real-time bytes included, gives 0.
    case kSystem: return (status == 0xF1 || status == 0xF3) ? 1 : (status == 0xF2 ? 2 : 0);
    default: return 2;
    }
}

} // namespace

MidiInput::MidiInput() noexcept
{
    for (int i = 0; i < kMapSize; ++i)
    {
        // -1 marks an entry with no mapping; both getters return it for an unmapped or
        // out-of-range entry.
        ccMap[i].store(-1, std::memory_order_relaxed);
        keyMap[i].store(-1, std::memory_order_relaxed);
    }
}

bool MidiInput::IsDrumTriggerNote(int note) noexcept
{
    return note >= kFirstDrumNote && note <= kLastDrumNote;
}

int MidiInput::GetCcValueRange(int index) noexcept
{
    return (index >= kFirstSwitchParameter && index <= kLastSwitchParameter) ? kSwitchValueRange : 1;
}

int MidiInput::GetCCMapEntry(int cc) const noexcept
{
    return (cc >= 0 && cc < kMapSize) ? ccMap[cc].load(std::memory_order_relaxed) : -1;
}

void MidiInput::SetCCMapEntry(int cc, int parameter) noexcept
{
    if (cc >= 0 && cc < kMapSize)
        ccMap[cc].store((parameter >= 0 && parameter < kNumParameters) ? parameter : -1, std::memory_order_relaxed);
}

int MidiInput::GetKeyMapEntry(int note) const noexcept
{
    return (note >= 0 && note < kMapSize) ? keyMap[note].load(std::memory_order_relaxed) : -1;
}

void MidiInput::SetKeyMapEntry(int note, int value) noexcept
{
    if (note >= 0 && note < kMapSize)
        keyMap[note].store(value, std::memory_order_relaxed);
}

void MidiInput::ClearMidiMaps() noexcept
{
    for (int i = 0; i < kMapSize; ++i)
    {
        ccMap[i].store(-1, std::memory_order_relaxed);
        keyMap[i].store(-1, std::memory_order_relaxed);
    }
}

void MidiInput::BeginMapWrite() noexcept
{
    // A load and then a store, not an atomic increment, so only one thread may be inside a map
    // write at a time. The count turns odd here, and the fence makes any reader that sees an entry
    // written after it also see the odd count.
    mapWrites.store(mapWrites.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
}

void MidiInput::EndMapWrite() noexcept
{
    // Back to an even count; the release store publishes every entry written since BeginMapWrite.
    mapWrites.store(mapWrites.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void MidiInput::StoreMaps(const Maps& maps) noexcept
{
    BeginMapWrite();
    for (int i = 0; i < kMapSize; ++i)
    {
        SetCCMapEntry(i, maps.controllers[static_cast<std::size_t>(i)]);
        SetKeyMapEntry(i, maps.keys[static_cast<std::size_t>(i)]);
    }
    EndMapWrite();
}

void MidiInput::ReadMaps(Maps& maps) const noexcept
{
    for (;;)
    {
        const uint32_t before = mapWrites.load(std::memory_order_acquire);
        for (int i = 0; i < kMapSize; ++i)
        {
            maps.controllers[static_cast<std::size_t>(i)] = ccMap[i].load(std::memory_order_relaxed);
            maps.keys[static_cast<std::size_t>(i)] = keyMap[i].load(std::memory_order_relaxed);
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        // Accepts the copy only if no write was under way at the start and none began meanwhile.
        // For example, if before is 4 and a store moves the count to 5, the second load reads 5
        // and the copy is taken again.
        if (before % 2 == 0 && mapWrites.load(std::memory_order_relaxed) == before)
            return;
        std::this_thread::yield();
    }
}

void MidiInput::CountDownActivity() noexcept
{
    // A load and then a store; this is sound only because every writer of activity runs on the
    // audio thread.
    const int now = activity.load(std::memory_order_relaxed);
    if (now > 0)
        activity.store(now - 1, std::memory_order_relaxed);
}

void MidiInput::HandleMessage(const uint8_t* bytes, int size, const MidiInputOptions& options,
                              MidiInputTarget& target) noexcept
{
    // Bytes without a leading status byte are ignored, so running-status data has no effect.
    if (bytes == nullptr || size < 1 || (bytes[0] & kStatusBit) == 0)
        return;
    const int status = bytes[0];
    // A note-on cut to two bytes gives available 1 and d2 0, so it is treated as a release of its
    // note.
    const int available = std::min(size - 1, DataBytesOf(status));
    const int d1 = available >= 1 ? (bytes[1] & kDataMask) : 0;
    const int d2 = available >= 2 ? (bytes[2] & kDataMask) : 0;
    const int kind = status & 0xF0;
    // Channels are 1..16 for channel messages and 0 for system messages.
    const int channel = status < kSystem ? (status & 0x0F) + 1 : 0;

    // This holds for every message with a data byte, including program change and pitch bend, not
    // only notes.
    if (available >= 1)
        lastMidiNote.store(d1, std::memory_order_relaxed);

    // A note message without its note byte carries nothing to act on.
    if ((kind == kNoteOn || kind == kNoteOff) && available < 1)
        return;
    if (kind == kNoteOn && d2 > 0)
    {
        activity.store(kActivityBlocks, std::memory_order_relaxed);
        HandleNoteOn(d1, d2, channel, options, target);
        return;
    }
    if (kind == kNoteOff || kind == kNoteOn)
    {
        HandleNoteOff(d1, options, target);
        return;
    }
    if (kind != kController || available < 2)
        return; // pitch bend, pressure, program change, system messages, short controllers
    // Both reset controllers reset the kit players and go no further, so they never reach the map.
    if (d1 == kAllNotesOff || d1 == kAllSoundOff)
    {
        target.ResetKitPlayers();
        return;
    }
    if (d1 == kSustainController)
        return;
    HandleController(d1, d2, target);
}

void MidiInput::HandleNoteOn(int note, int velocity, int channel, const MidiInputOptions& options,
                             MidiInputTarget& target) noexcept
{
    heldVelocity[note] = velocity;
    // Each press gets a unique, rising stamp; this is what HandleNoteOff compares.
    heldOrder[note] = heldCounter++;

    if (options.MidiMode == 1)
    {
        target.TriggerNote(note, velocity, channel);
        return;
    }
    if (options.MidiMode != 0)
        return;
    if (IsDrumTriggerNote(note) && options.UseMidiNoteTrigger != 0)
    {
        target.TriggerNote(note, velocity, channel);
        return;
    }
    // Selecting a pattern starts playback only in sync mode 0.
    target.SelectPattern(std::min(note, 127), options.SyncMode == 0);
}

void MidiInput::HandleNoteOff(int note, const MidiInputOptions& options, MidiInputTarget& target) noexcept
{
    heldVelocity[note] = 0;

    // The most recently pressed note still held; ties go to the lowest note.
    int latest = -1;
    for (int n = 0; n < kMapSize; ++n)
        if (heldVelocity[n] > 0 && (latest < 0 || heldOrder[n] > heldOrder[latest]))
            latest = n;

    // For example, pressing 60, then 62, then releasing 62 selects pattern 60 without starting
    // playback. If no note is still held, the pattern stays as it is.
    if (latest >= 0 && options.MidiMode == 0 && !IsDrumTriggerNote(note))
        target.SelectPattern(latest, false);
}

void MidiInput::HandleController(int cc, int value, MidiInputTarget& target) noexcept
{
    activity.store(kActivityBlocks, std::memory_order_relaxed);
    const int learnTarget = target.GetLastTouchedParameter();
    int parameter;
    if (IsLearning() && learnTarget >= 0)
    {
        // The parameter leaves its old controller (the first one bound to it) for this one.
        BeginMapWrite();
        // Only the first controller bound to the target is freed. Whatever was bound to cc before
        // is overwritten.
        for (int c = 0; c < kMapSize; ++c)
        {
            if (ccMap[c].load(std::memory_order_relaxed) == learnTarget)
            {
                ccMap[c].store(-1, std::memory_order_relaxed);
                break;
            }
        }
        ccMap[cc].store(learnTarget, std::memory_order_relaxed);
        EndMapWrite();
        parameter = learnTarget;
    }
    else
    {
        parameter = ccMap[cc].load(std::memory_order_relaxed);
        if (parameter < 0)
            return;
    }
    // For example, switch parameter 65 at value 10 gets 7 × 10 / 127 ≈ 0.55. A plain parameter at
    // value 64 gets about 0.50.
    if (parameter < kNumParameters)
        target.SetHostParameter(parameter, static_cast<float>(GetCcValueRange(parameter)) * static_cast<float>(value)
                                               / kControllerMax);
}

} // namespace vantrix
