#pragma once

// MIDI input: drum notes play parts, other notes select patterns (in pattern mode) or all notes go
// to the engine (in note mode), controllers drive host parameters through a learnable controller
// map, and the all-notes-off and all-sound-off controllers reset the sample players.
//
// Messages arrive as raw bytes on the audio thread. The maps and the learn flag are also read and
// written by other threads, so they are atomics: a single entry written from any thread never
// tears. A whole pair of maps (a map file, a restored state) is stored by the engine's owner (the
// audio thread at the start of a block) with StoreMaps, never between two messages, and a reader
// that wants both maps as one (a save) takes them with ReadMaps, which never sees a store or a
// learn half done. The held-note table belongs to the audio thread alone.

#include <array>
#include <atomic>
#include <cstdint>

namespace vantrix
{

/** What MIDI input acts on; the processor implements it. Every call comes from the audio thread
    inside `MidiInput::HandleMessage`, so each must be real-time safe. */
class MidiInputTarget
{
public:
    virtual ~MidiInputTarget() = default;

    /** Plays `note` (0..127) through the engine's note input at `velocity` (1..127) on MIDI
        `channel` (1..16, 0 for none). */
    virtual void TriggerNote(int note, int velocity, int channel) noexcept = 0;

    /** Queues `pattern` (0..127) (and makes it current when the engine selects immediately),
        then applies its stored parameters. With `startPlayback` also starts the sequencer:
        playing on, and when the engine is not running, its transport reset and running on. */
    virtual void SelectPattern(int pattern, bool startPlayback) noexcept = 0;

    /** The engine's last touched parameter (host index), -1 for none: the learn target. */
    virtual int GetLastTouchedParameter() const noexcept = 0;

    /** Sets host parameter `index` (0..165) to `value`; the host parameter clamps it to 0..1 and
        an integer parameter rounds it. */
    virtual void SetHostParameter(int index, float value) noexcept = 0;

    /** Resets the engine's kit sample players. */
    virtual void ResetKitPlayers() noexcept = 0;
};

/** The options MIDI input follows; the processor's members of the same names. */
struct MidiInputOptions
{
    int MidiMode = 0;           // 0 pattern mode, 1 note mode, anything else ignores notes
    int SyncMode = 1;           // 0: a pattern note also starts playback; 1: the host's transport decides
    int UseMidiNoteTrigger = 1; // in pattern mode, drum notes play parts instead of selecting
};

class MidiInput
{
public:
    static constexpr int kMapSize = 128;
    /** `MidiActivity` after a note-on or a controller; the block processing counts it down. */
    static constexpr int kActivityBlocks = 25;

    /** Both maps empty (-1), learn off, nothing held. */
    MidiInput() noexcept;

    /** Handles one message of `size` raw bytes (status first). Data bytes are masked to 0..127
        and read only when the message has them; bytes without a status byte are ignored. Audio
        thread; no allocation, no locks, no I/O. */
    void HandleMessage(const uint8_t* bytes, int size, const MidiInputOptions& options,
                       MidiInputTarget& target) noexcept;

    /** The General MIDI drum notes 35..51 that play parts. */
    static bool IsDrumTriggerNote(int note) noexcept;

    /** How far a controller's 0..127 reaches for host parameter `index`: 7 for the switches
        62..72, so they switch on from controller value 10; 1 (the plain 0..1 range) otherwise. */
    static int GetCcValueRange(int index) noexcept;

    // Maps and learn: any thread.

    /** Host parameter index of controller `cc`, or -1; -1 for a controller outside 0..127. */
    int GetCCMapEntry(int cc) const noexcept;
    /** Sets controller `cc` to `parameter`; a parameter outside 0..165 stores -1, a controller
        outside 0..127 is ignored. */
    void SetCCMapEntry(int cc, int parameter) noexcept;
    /** The value of note `note` in the key map, or -1; -1 for a note outside 0..127. */
    int GetKeyMapEntry(int note) const noexcept;
    /** Sets note `note` to `value`, whatever it is (the map is note to value and nothing here
        reads it); a note outside 0..127 is ignored. */
    void SetKeyMapEntry(int note, int value) noexcept;
    /** Every entry of both maps := -1. */
    void ClearMidiMaps() noexcept;

    /** Both maps whole. */
    struct Maps
    {
        std::array<int, kMapSize> controllers;
        std::array<int, kMapSize> keys;
    };

    /** Stores both maps (as SetCCMapEntry and SetKeyMapEntry would, entry by entry). The engine's
        owner only (the thread that handles messages, or one that holds the engine while none
        does); no allocation, no locks. */
    void StoreMaps(const Maps& maps) noexcept;

    /** Copies both maps as one: never half a StoreMaps or half a learn. Not for the audio thread
        (it may try again while a store is under way). */
    void ReadMaps(Maps& maps) const noexcept;

    void SetLearn(bool on) noexcept { learn.store(on ? 1 : 0, std::memory_order_relaxed); }
    bool IsLearning() const noexcept { return learn.load(std::memory_order_relaxed) != 0; }

    /** The first data byte of the last message that had one (note or controller number). */
    int GetLastMidiNote() const noexcept { return lastMidiNote.load(std::memory_order_relaxed); }
    /** Blocks left to light the MIDI lamp. */
    int GetMidiActivity() const noexcept { return activity.load(std::memory_order_relaxed); }
    /** Lowers the activity count by one, not below 0. Audio thread, once per block. */
    void CountDownActivity() noexcept;

private:
    void HandleNoteOn(int note, int velocity, int channel, const MidiInputOptions& options,
                      MidiInputTarget& target) noexcept;
    void HandleNoteOff(int note, const MidiInputOptions& options, MidiInputTarget& target) noexcept;
    void HandleController(int cc, int value, MidiInputTarget& target) noexcept;

    /** Wraps the map writes of StoreMaps and a learn: odd while one is under way. */
    void BeginMapWrite() noexcept;
    void EndMapWrite() noexcept;

    std::atomic<int> ccMap[kMapSize];
    std::atomic<int> keyMap[kMapSize];
    std::atomic<uint32_t> mapWrites { 0 };
    std::atomic<int> learn { 0 };
    std::atomic<int> lastMidiNote { 0 };
    std::atomic<int> activity { 0 };

    // Audio thread only: the notes held (velocity above 0), stamped with a rising counter so the
    // most recently pressed one can be found.
    int heldVelocity[kMapSize] {};
    uint64_t heldOrder[kMapSize] {};
    uint64_t heldCounter = 0;
};

} // namespace vantrix
