#pragma once

#include "engine/KitLoader.h"
#include "engine/ParameterTable.h"
#include "engine/Synth808.h"
#include "processor/DisplayViewChannel.h"
#include "processor/DrumNoteOutput.h"
#include "processor/EngineBridge.h"
#include "processor/EngineParameterReader.h"
#include "processor/HeldKit.h"
#include "processor/HostSync.h"
#include "processor/HostValueNotices.h"
#include "processor/KitSlotUpdate.h"
#include "processor/MidiInput.h"
#include "processor/OutputBusTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrix
{

struct InstrumentState;

/** The instrument's version as the editor shows it (the trailing blank belongs to it). */
inline constexpr const char* kVersionText = "Vantrix 1.6.1.5 PC 64-bit ";

/** The audio processor that every deliverable (standalone, VST3, VST2) creates through
    createPluginFilter. It owns the sound engine, exposes the 278 host parameters and the 25 stereo
    output buses, and finds the data folder and its settings.

    Thread use: built and destroyed on the message thread before the first and after the last audio
    callback. processBlock runs on the audio thread; the editor's calls run on the message thread.
    While audio runs, the engine belongs to the audio thread: other threads hand it edits through
    `bridge` (see EngineBridge.h), and the option and transport values below are relaxed atomics
    that any thread may read and write. */
class PluginProcessor final
    : public juce::AudioProcessor
    , private EngineCommandHandler
    , private MidiInputTarget
{
public:
    /** A processor map member (`MidiCCMap`, `MidiKeyMap`) that reads and writes one of the MIDI
        input's maps in place: the state, the option menu and the audio thread all see one map, so
        nothing has to be copied back and forth (and a learn on the audio thread is saved with the
        next state). Entries are the input's atomics; any thread. */
    class MidiMapView
    {
    public:
        enum class Kind
        {
            controllers,
            keys
        };

        /** One entry: reads as the int it holds; assigning stores it (the controller map turns a
            value outside 0..165 into -1, the key map keeps any value). */
        class Entry
        {
        public:
            operator int() const noexcept { return map->Get(index); }
            Entry& operator=(int value) noexcept
            {
                map->Set(index, value);
                return *this;
            }
            Entry& operator=(const Entry& other) noexcept { return *this = static_cast<int>(other); }

        private:
            friend class MidiMapView;
            Entry(MidiMapView& owner, int entry) noexcept
                : map(&owner)
                , index(entry)
            {}
            MidiMapView* map;
            int index;
        };

        MidiMapView(MidiInput& owner, Kind which) noexcept
            : input(owner)
            , kind(which)
        {}
        MidiMapView(const MidiMapView&) = delete;
        MidiMapView& operator=(const MidiMapView&) = delete;

        /** Entry `index` (0..127); an index outside reads -1 and ignores writes. */
        Entry operator[](std::size_t index) noexcept { return Entry(*this, static_cast<int>(index)); }
        int operator[](std::size_t index) const noexcept { return Get(static_cast<int>(index)); }
        static constexpr std::size_t size() noexcept { return MidiInput::kMapSize; }

    private:
        int Get(int index) const noexcept
        {
            return kind == Kind::controllers ? input.GetCCMapEntry(index) : input.GetKeyMapEntry(index);
        }
        void Set(int index, int value) noexcept
        {
            if (kind == Kind::controllers)
                input.SetCCMapEntry(index, value);
            else
                input.SetKeyMapEntry(index, value);
        }

        MidiInput& input;
        const Kind kind;
    };

    PluginProcessor();
    ~PluginProcessor() override;

    //==========================================================================
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Renders one block (audio thread): follows the host in pattern mode, hands the engine its
        tempo, sample rate and options, renders between the MIDI events and handles each at its
        sample, clips the main output with the limiter on, and replaces the MIDI buffer's
        contents with the drum notes of the sequencer's hits when MIDI output is on. Allocates
        nothing (as long as the host's MIDI buffer has room for the outgoing notes), takes no
        lock, prints nothing. */
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The bus layout changed: the blocks read it again (any thread the layout is changed on). */
    void processorLayoutsChanged() override;

    bool canAddBus(bool isInput) const override;
    bool canRemoveBus(bool isInput) const override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** The host stops calling blocks without releasing its resources (a VST3 host's
        setProcessing(false) arrives here): until the next block, edits reach the engine at once
        and reads read it directly instead of waiting for a block that is not coming. Any thread,
        the audio thread included: real-time safe (see EngineBridge::NoBlockComing). The engine's
        sound and sequencer state are left as they are. */
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    /** Saves the whole state (see PluginState.h): the engine's share through a consistent
        snapshot that holds every edit posted before the call, the host parameter values as they
        stand on this thread (also as the current pattern's stored set when the blocks would put
        them there), the processor's options, maps and names. When the engine cannot be read at
        all (a block that never ends), the last state saved or restored is written instead, or
        nothing when there is none, and a line says so. Any non-real-time thread; waits at most
        for the end of the next block while audio runs. */
    void getStateInformation(juce::MemoryBlock& destData) override;

    /** Restores a saved state (see PluginState.h); a block that does not read changes nothing.
        The engine's share (patterns, parameter sets, automation, options, every kit slot with its
        samples, decoded here first) and the MIDI maps reach the engine as one change at the start
        of one block, together with the host parameter values, which are final when the call
        returns. Never waits for a block. Any non-real-time thread. */
    void setStateInformation(const void* data, int sizeInBytes) override;

    // The classic per-index queries; hosts of today read the parameter objects instead.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    float getParameterDefaultValue(int index) override;
    const juce::String getInputChannelName(int channelIndex) const override;
    const juce::String getOutputChannelName(int channelIndex) const override;
    bool isInputChannelStereoPair(int index) const override;
    bool isOutputChannelStereoPair(int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    bool silenceInProducesSilenceOut() const override;

    //==========================================================================
    // Operations the editor uses (message thread).

    /** Display text of a host parameter's current value, as the LCD line shows it. */
    juce::String GetParameterDisplayText(int index);

    /** Sets one part's machine type through its host select parameter (47 + part), notifying the
        host. Types other than 0, 1, 2, 3, 5, 7 and 8, or parts outside 0..10, change nothing. */
    void SetPartMachineType(int part, int type);

    /** Sets a host parameter with host notification; with alsoEngine, also the engine's parameter
        and its last touched parameter (at the next block while audio runs). */
    void SetParameterFromEditor(int index, float value, bool alsoEngine);

    /** Sets the level parameter of the engine's edit lane (accent or a part; the filter lane has
        none) to `value`, with the lane as it stands when this reaches the engine, after every
        edit posted before it: the engine and the host parameter take the value there (unless
        the host wrote that parameter after this call), and the host hears of it on the message
        thread shortly after (NotifyHostOfResolvedEdits). */
    void SetEditLaneLevel(float value);

    /** The value of host parameter `index` once every edit posted before the call has reached the
        engine (one consistent read, as ReadCurrentPattern): what a control that follows a
        parameter shows right after an edit that changes it was posted. Non-real-time thread;
        while audio runs it waits for the end of the next block. */
    float ReadResolvedHostValue(int index);

    /** Tells the host, and the processor's listeners, of the host parameters that the engine's side
        has set since the last call (stored sets that selects and restores applied, levels
        resolved against the edit lane: see HostValueNotices). A timer of the processor calls it
        for a while after each such edit is posted. Message thread. */
    void NotifyHostOfResolvedEdits();

    /** The engine's current pattern (0..127) once every edit posted before the call has reached
        it (one consistent read, see EngineBridge::ReadConsistent): the pattern a command for "the
        current pattern" addresses when it needs the pattern's index on this thread, as a sample or
        file load does. When the engine cannot be read at all (a block that never ends), the newest
        display view's. Non-real-time thread; while audio runs it waits for the end of the next
        block. */
    int ReadCurrentPattern();

    /** Stores a reset value for an engine parameter; indices outside 0..255 are ignored. */
    void SetDefaultParameter(int index, float value);

    /** The host parameter at a host index (0..277), or nullptr. */
    juce::RangedAudioParameter* GetHostParameter(int index) const;

    /** Values for some of the host parameters that drive the engine (indices 0..165). */
    struct HostValues
    {
        std::array<float, kNumParameters> value {};
        std::bitset<kNumParameters> given;
        /** The pattern whose document the values belong to, or -1 when they belong to whatever
            pattern plays (see PostChangeWithHostValues). */
        int pattern = -1;

        void Set(int index, float v) noexcept
        {
            value[static_cast<std::size_t>(index)] = v;
            given.set(static_cast<std::size_t>(index));
        }
    };

    /** Hands `change` to the engine together with host parameter values that belong to it. The
        values are set here, notifying the host, while the blocks stop handing host values to the
        engine; the change is applied at the start of a block (or at once while no audio runs),
        the values are set again there and, with `applyPatternParameters`, the current pattern's
        stored parameters after them (ApplyPatternParameters); from then on the blocks hand host
        values to the engine again. So no block gives the engine the new values before the change
        (where a pattern's stored set or its automation would keep them), nor the old ones after
        it. Values that belong to a pattern (`values.pattern`) which no longer plays when the
        change arrives, with pattern parameters on, stay that pattern's business: the host values
        go back to the playing pattern's stored ones (ApplyPatternParameters) instead. A null
        change carries the values alone. Any non-real-time thread. */
    void PostChangeWithHostValues(std::unique_ptr<BulkChange> change, const HostValues& values,
                                  bool applyPatternParameters);

    float GetHostParameterValue(int index) const;
    void SetHostParameterValue(int index, float value);

    Synth808& GetEngine() noexcept { return *engine; }

    //==========================================================================
    // Transport and pattern operations (editors, state reader: any non-real-time thread). While
    // audio runs they reach the engine at the start of the next block.

    /** `Playing` := on; starts or stops the sequencer, from step 0 when its state changes. */
    void SetPlaying(bool on);

    /** Selects a pattern (clamped to 0..127) and applies its stored parameters
        (ApplyPatternParameters). */
    void SelectPattern(int pattern);

    /** SelectPattern of the pattern the engine plays when this reaches it: a pattern change still
        pending is dropped and the current pattern's stored parameters are applied again. */
    void ReselectCurrentPattern();

    /** With `UsePatternParameters` on, sets every host parameter but the master volume to the
        current pattern's stored value; in every case the host values reach the engine again from
        then on (`ParameterPattern` := `CurrentPattern`). The host hears of the values that
        changed shortly after (NotifyHostOfResolvedEdits).

        Host writes and these edits take effect in the order they came: a host parameter written
        after the edit was posted keeps the host's value (which then goes into the pattern), and so
        does one written before it in the same block (since the block before ended). The same
        holds for SelectPattern, ReselectCurrentPattern, ApplyPatternParametersWhenSelecting and
        the stored values that PostChangeWithHostValues applies. */
    void ApplyPatternParameters();

    /** ApplyPatternParameters when the step keys select patterns (`PatternWriteMode` off) as the
        engine stands when this reaches it; nothing in write mode. */
    void ApplyPatternParametersWhenSelecting();

    /** The setters of the sync and MIDI modes; the block processing reads the modes every block. */
    void SetSyncMode(int mode);
    void SetMidiMode(int mode);

    /** Sets one of the engine's options (see EngineOptions) to on (1) or off (0). */
    void SetOption(EngineOption option, bool on);

    /** Sets the tempo in beats per minute, not below kSlowestEditorTempoBpm (a tempo that is not
        a number keeps the previous one). With sync on, a playing host's tempo replaces it at the
        next block. */
    void SetTempo(double bpm);

    /** Tempo := the engine's tempo when this reaches it + `bpm`, not below
        kSlowestEditorTempoBpm. */
    void StepTempo(double bpm);

    //==========================================================================
    // The editors' view of the instrument (message thread). Editors read the engine through these
    // alone: a view published whole at the end of a block (see DisplayViewChannel), or, while no
    // audio runs, filled on the spot.

    /** An editor that shows views attaches for its lifetime; while one is, views are published. */
    void AttachDisplayView() noexcept { displayView.Attach(); }
    void DetachDisplayView() noexcept { displayView.Detach(); }

    /** Copies the newest view into `out` and asks for a fresh one. While no audio runs the view is
        filled from the engine first, so it holds every edit posted so far. False, `out` untouched,
        when no view exists yet. */
    bool ReadDisplayView(EngineDisplayView& out);

    /** The lanes fired since the last call (lane l: bit l); clears them. */
    uint32_t TakeFiredLanes() noexcept { return displayView.TakeFiredLanes(); }

    //==========================================================================
    // Sample loading: any non-real-time thread while audio may play; loads from several threads
    // (a host restoring on its thread while the editor loads a sample) take turns. New samples
    // are decoded into fresh memory and published to the players atomically; a kit slot's sample
    // and path change together at the start of one block. A failed load changes nothing. See
    // SampleDecoding.h for what a file must pass.

    /** Loads a sample file into the kit player of `pattern` (0..127) and `part` (0..10), looking
        for it under the sample and patterns folders first (see PartSampleSearch.h), and on
        success records `path` as given in the engine's `KitPaths`. False for an empty path, a
        path that a kit slot cannot hold (256 bytes or more, a double quote), an invalid part or
        pattern, or when no candidate loads. With `keepOnFailure` a failure changes nothing; with
        `stateRestore` (a saved state being restored) an empty path silences the part and empties
        its slot, a path a slot cannot hold silences it, marks it missing and empties the slot,
        and a sample that is not found silences it, marks it missing and keeps the path. */
    bool LoadSampleForPart(int part, int pattern, const juce::String& path,
                           KitLoadMode mode = KitLoadMode::keepOnFailure);

    /** LoadSampleForPart for parts 0..10 of `pattern` with `paths` (UTF-8), as one change: the
        whole kit plays from one block on. Returns true. */
    bool LoadKitOfPattern(int pattern, const KitPathSet& paths, KitLoadMode mode = KitLoadMode::keepOnFailure);

    /** A pattern's document with its kit, as one change: decodes the kit of `pattern` (0..127)
        for `paths` (as LoadKitOfPattern; none when `paths` is null) before anything is posted,
        then hands the engine `change` (may be null) with the kit's slots after it, and the host
        values `values` with them when any is given (PostChangeWithHostValues, the pattern's
        stored parameters left alone). So no block plays the new pattern with the old samples or
        the other way round. Any non-real-time thread; waits for other sample loads. */
    void PostChangeWithKit(std::unique_ptr<BulkChange> change, const HostValues& values, int pattern,
                           const KitPathSet* paths, KitLoadMode mode = KitLoadMode::keepOnFailure);

    /** Fills `kit` with the kit of `pattern` (0..127) as it plays once everything posted so far
        has reached the engine: its paths and its players' samples (see HeldKit). False, `kit`
        unchanged, when the engine could not be read or memory runs out. Any non-real-time
        thread; waits for other sample loads and for the end of the next block while audio
        runs. */
    bool HoldKit(int pattern, HeldKit& kit);

    /** As PostChangeWithKit, with the kit of `pattern` (0..127) made what `kit` held: its paths
        and its samples, decoded long ago, so no file is read and every part plays what it played
        when the kit was held (a part whose samples `kit` does not hold is emptied). Any
        non-real-time thread; waits for other sample loads. */
    void PostChangeWithHeldKit(std::unique_ptr<BulkChange> change, const HostValues& values, int pattern,
                               const HeldKit& kit);

    /** Decodes a WAV, AIFF, FLAC or Ogg Vorbis file into `player`'s records 0 and 1, at the file's
        rate and `SampleLoadGain`. False, nothing changed, when the file cannot be read. */
    bool LoadSampleFile(PCMPlayer& player, const juce::String& path);

    /** As LoadSampleFile, from a byte block in memory. */
    bool LoadEmbeddedSample(PCMPlayer& player, const void* data, std::size_t size);

    /** Decodes a byte block and makes its channel `channel` (the last one when it has fewer) the
        player's record `record`; no rate, no gain. False, nothing changed, on failure. */
    bool LoadEmbeddedSampleChannel(PCMPlayer& player, int record, const void* data, std::size_t size, int channel);

    /** As above, into a 909 bass drum recording: before audio starts only (written in place). */
    bool LoadEmbeddedSampleChannel(BassDrum909::Recording& recording, const void* data, std::size_t size, int channel);

    /** The folder the editor's sample choosers open (`SamplesFolder`), also the one a saved
        state names; the search of LoadSampleForPart keeps using `SampleFolderPath`. */
    void SetSampleFolder(const juce::String& path);

    /** The gain the whole-file loaders give the players they load. */
    void SetSampleLoadGain(float gain) noexcept { SampleLoadGain = gain; }

    //==========================================================================
    // MIDI input (audio thread, from processBlock).

    /** Hands one MIDI message at the current position of the block to the MIDI input (see
        MidiInput.h) with the current `MidiMode`, `SyncMode`, `UseMidiNoteTrigger` and
        `MidiLearn`, then publishes its `LastMidiNote` and `MidiActivity`. Notes: in note mode
        every note plays through the engine; in pattern mode the drum notes 35..51 play their
        parts (with MIDI note trigger on) and other notes select the pattern of their number,
        starting playback with sync off; releasing a note selects the most recent note still
        held. Controllers drive host parameters through `MidiCCMap` (learning with `MidiLearn`
        on); controllers 120 and 123 silence the kit players. */
    void HandleMidiMessage(const uint8_t* data, int size) noexcept;

    /** Replaces both MIDI maps as one change: the audio thread stores them at the start of a
        block (at once while no audio runs), so no message meets half a map. Any non-real-time
        thread. */
    void SetMidiMaps(const MidiInput::Maps& maps);

    /** Both MIDI maps as one consistent copy (never half a map change or a learn). Any
        non-real-time thread. */
    MidiInput::Maps GetMidiMaps() const noexcept;

    //==========================================================================
    // Members other parts of the instrument read and write by name.
    std::unique_ptr<Synth808> engine;
    /** The way into `engine` for every thread but the audio thread while audio runs. */
    EngineBridge bridge;
    juce::AudioProcessorValueTreeState state;

    int uiWidth = 760;
    int uiHeight = 897;
    /** The position the host reported for the last block (audio thread only). */
    juce::AudioPlayHead::CurrentPositionInfo LastPosition;
    /** 1 follows the host's tempo and transport, 0 runs free. */
    std::atomic<int> SyncMode { 1 };
    /** 0 pattern mode, 1 note mode. */
    std::atomic<int> MidiMode { 0 };
    /** Sends the sequencer's hits as notes on MIDI channel 1. */
    std::atomic<int> MidiOutput { 0 };
    /** MIDI learn on (any thread); the MIDI input follows it from the next message on. */
    std::atomic<int> MidiLearn { 0 };
    int PatternLock = 0;
    /** Clips the main output to -1..1. */
    std::atomic<int> UseOutputLimiter { 1 };
    std::atomic<int> UseMidiNoteTrigger { 1 };
    /** The start control shows playback on. */
    std::atomic<uint8_t> Playing { 0 };
    /** Playback started from the panel's start control: runs on the instrument's own clock. */
    std::atomic<uint8_t> PanelPlay { 0 };
    /** Controller number -> host parameter index (0..165) or -1: the MIDI input's own map. */
    MidiMapView MidiCCMap { midiInput, MidiMapView::Kind::controllers };
    /** Note number -> value or -1 (saved and restored only): the MIDI input's own map. */
    MidiMapView MidiKeyMap { midiInput, MidiMapView::Kind::keys };
    /** First data byte of the last MIDI message that had one (written by the audio thread). */
    std::atomic<int> LastMidiNote { 0 };
    /** MIDI lamp countdown in blocks (written by the audio thread). */
    std::atomic<int> MidiActivity { 0 };
    int LockToPresetLengths = 0;
    int EmulationEngine = 4;
    int CheckForUpdates = 1;
    /** The update service the version check asks and the product page the update item opens
        ("Config.ini"; empty: none). */
    juce::String UpdateServiceAddress, ProductPageAddress;
    int NumberOfParameters = kNumParameters;
    std::array<float, 256> DefaultParameterTable {};
    std::unique_ptr<juce::AudioFormatManager> formatManager;
    juce::String DataFolderPath;
    juce::File DataFolder, PatternsFolder, SamplesFolder;
    juce::String SampleFolderPath;
    std::array<juce::String, kNumPatterns> PatternNames;
    float SampleLoadGain = 1.0f;

    /** Host synchronisation state (audio thread only). */
    HostSync hostSync;
    /** The drum notes sent on MIDI out, with the velocity last sent per note (audio thread only). */
    DrumNoteOutput drumNotes;

private:
    /** Fills and publishes a display view from `e` and the processor's own state. Engine owner's
        thread. */
    void PublishDisplayView(Synth808& e) noexcept;

    /** Keeps the events of a block that could not have the engine for the next one that has it
        (audio thread). */
    void KeepMidiForNextBlock(const juce::MidiBuffer& midi, int numSamples) noexcept;

    /** Client command codes of the bridge (see HandleClientCommand). */
    enum ClientCommand : int
    {
        ClientSelectPattern = 1,
        ClientApplyPatternParameters = 2,
        ClientReselectCurrentPattern = 3,
        ClientApplyPatternParametersWhenSelecting = 4,
        ClientSetEditLaneLevel = 5
    };

    /** Channel pointers of the output buses at the block's first sample: entries 2i and 2i + 1
        for bus i when it is stereo, else null. */
    static constexpr int kMaxOutputPairs = 32;

    void HandleClientCommand(Synth808& engine, const EngineCommand& command) noexcept override;

    // What the MIDI input acts on (audio thread, inside HandleMidiMessage; see MidiInput.h).
    void TriggerNote(int note, int velocity, int channel) noexcept override;
    void SelectPattern(int pattern, bool startPlayback) noexcept override;
    int GetLastTouchedParameter() const noexcept override;
    void SetHostParameter(int index, float value) noexcept override;
    void ResetKitPlayers() noexcept override;

    /** Fills a state with the instrument's current state: the engine's share through a consistent
        snapshot, then the processor's own share (CaptureProcessorShare). False, `captured` left
        with the processor's share alone, when the engine could not be read. Non-real-time
        thread. */
    bool CaptureState(InstrumentState& captured);

    /** The processor's own options, host parameter values, maps, names and samples folder. */
    void CaptureProcessorShare(InstrumentState& captured);

    /** The samples folder as a saved state names it. */
    std::string SavedSamplesFolder() const;

    /** Applies a restored state's processor share here and hands the engine share (with the kits
        and the host parameter values) to the engine as one change. */
    void RestoreState(std::unique_ptr<InstrumentState> restored);

    /** The wrapper of `PostChangeWithHostValues`, and what it runs after the change. */
    class HostValueChange;
    void FinishHostValueChange(Synth808& engine, const HostValues& values, bool applyPatternParameters,
                               uint64_t writesWhenPosted) noexcept;

    /** Posts `command`, which writes host values when it is applied, with the host writes counted
        so far (EngineCommand::writesWhenPosted), and has the host told of what it sets. */
    void PostWritingHostValues(EngineCommand command);

    // Audio thread (or the engine's owner while no audio runs).
    void SyncToHost(Synth808& engine) noexcept;
    void BuildOutputTable(juce::AudioBuffer<float>& buffer) noexcept;
    void RenderSegment(Synth808& engine, int start, int length, bool midiOutput) noexcept;

    /** Host values that a stored set applied now leaves alone: a parameter whose last write is
        marked above the returned count (see EngineParameterReader::WrittenAfter). For an edit
        posted at `writesWhenPosted`: those written after it, and, when a block applies it, those
        written since the block before ended (in the same block as the edit). */
    uint64_t HostValuesToKeep(uint64_t writesWhenPosted) const noexcept;
    /** SelectPattern (and ReselectCurrentPattern: `pattern` < 0) as posted at `writesWhenPosted`. */
    void SelectPatternNow(Synth808& engine, int pattern, uint64_t writesWhenPosted) noexcept;
    /** Applies the current pattern's stored set to the host parameters (see ApplyPatternParameters),
        leaving alone those written after `keepWrittenAfter`; with `tellHost`, the host hears of
        the values that changed. */
    void ApplyPatternParametersNow(Synth808& engine, uint64_t keepWrittenAfter, bool tellHost) noexcept;
    void SetEditLaneLevelNow(Synth808& engine, float value, uint64_t writesWhenPosted) noexcept;
    /** Sets host parameter `index` (0..165) to `value` for the engine's side: the write is the
        engine's, ordered before nothing (its mark taken off). True when the value changed. */
    bool SetHostValueForEngine(int index, float value) noexcept;

    static BusesProperties MakeBusesProperties();
    static juce::AudioProcessorValueTreeState::ParameterLayout MakeNamedParameterLayout();

    void SetDefaultSettings();
    void FindDataFolder();

    /** Decodes the embedded recordings into the engine's banks, layers and 909 bass drum, at the
        load gains of their groups. Returns the number of loads that succeeded. Construction. */
    int LoadEmbeddedContent();

    /** Decodes what kit slot (`pattern`, `part`) becomes for `path` into `slot` (see
        KitSlotUpdate): true when a sample loaded. The caller holds `sampleLoadMutex`. */
    bool PrepareKitSlot(int part, int pattern, const juce::String& path, KitLoadMode mode, KitSlotUpdate& slot);

    /** Prepares the 11 parts of `pattern` into `slots` (the slots that change are appended).
        The caller holds `sampleLoadMutex`. */
    void PrepareKit(int pattern, const KitPathSet& paths, KitLoadMode mode, std::vector<KitSlotUpdate>& slots);

    /** Hands the engine `change` (may be null) with the kit slots after it, and the host values
        with them when any is given (PostChangeWithKit). The caller holds `sampleLoadMutex`, so
        a sample load after this one reaches the players after it. */
    void PostKitSlots(std::unique_ptr<BulkChange> change, const HostValues& values,
                      std::vector<KitSlotUpdate> slots);

    /** The host parameters that drive the engine, by engine parameter index (0..165). */
    std::array<juce::AudioProcessorParameter*, kNumParameters> engineParameters {};
    /** The same parameters, read on the audio thread without a virtual call each. */
    EngineParameterReader engineParameterValues;
    /** Where the output buses' channels lie in the block's buffer. */
    OutputBusTable outputBuses;
    std::array<float*, 2 * kMaxOutputPairs> outputTable {};
    int outputTableSize = 0;

    /** Notes, controllers, the controller and key maps and the learn flag. The held-note table
        inside belongs to the audio thread; the maps are atomics any thread may use (through
        `MidiCCMap` and `MidiKeyMap`). */
    MidiInput midiInput;

    /** Views of the engine for the editors. */
    DisplayViewChannel displayView;

    /** Host parameters set on the engine's side and not told to the host yet. */
    HostValueNotices hostValueNotices { engineParameters };

    /** The host writes counted at the end of the last block (engine owner only). */
    uint64_t hostWritesAtBlockEnd = 0;

    /** Changes posted with host values and not applied yet (see PostChangeWithHostValues); while
        it is above 0 the blocks leave the host values alone. */
    std::atomic<int> hostValueHolds { 0 };

    /** One loading thread at a time (the players' loading side has one owner). */
    std::mutex sampleLoadMutex;

    /** State saves and restores take turns; guards `lastGoodState`. */
    std::mutex stateMutex;
    /** The last state saved or restored: what a save writes when the engine cannot be read. */
    juce::MemoryBlock lastGoodState;

    /** MIDI events of blocks that found the engine held by another thread, handled at the start
        of the next block that has it (audio thread only). */
    struct HeldMidiEvent
    {
        uint8_t bytes[3];
        int size;
    };
    static constexpr int kMaxHeldMidiEvents = 512;
    std::array<HeldMidiEvent, kMaxHeldMidiEvents> heldMidi {};
    int heldMidiCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};

} // namespace vantrix
