#pragma once

#include "engine/AutomationTable.h"
#include "engine/BuiltInSamples.h"
#include "engine/EngineDisplayView.h"
#include "engine/EngineDocument.h"
#include "engine/EngineTypes.h"
#include "engine/KitLoader.h"
#include "engine/KitPlayerSet.h"
#include "engine/LayerSlotRotation.h"
#include "engine/MasterChain.h"
#include "engine/ParameterSlot.h"
#include "engine/PatternRandom.h"
#include "engine/PatternRecord.h"
#include "engine/PlayerBank.h"
#include "engine/SharedPlayerRouting.h"
#include "engine/StepFireLog.h"
#include "engine/dsp/OnePole.h"
#include "engine/voices/BassDrum808.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Metal606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/PCF.h"
#include "engine/voices/PCMPlayer.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vantrix
{

/** The sound engine and step sequencer: one per processor instance.

    It holds the instrument's document (patterns, parameter sets, automation, kit paths, options:
    see EngineDocument) and owns every drum voice, the live parameters, the step clock, the
    per-pattern kit players and the MIDI-out note table. Its fields keep the names the rest of the
    instrument uses for them.

    Thread use: built and destroyed on the message thread while no audio runs. While audio runs the
    audio thread is the only one that changes it; every other thread posts edits through the
    processor's bridge and reads it through the bridge's snapshot or the display view, never its
    fields. The sample rate and the rate ratio belong to this engine alone, so several instances in
    one process never disturb each other. */
class Synth808 : public EngineDocument
{
public:
    /** Range of the samples per step the clock accepts. At the lower end a step at double speed
        still lasts 8 samples, room for a delayed hit and its flam; the upper end (about 38 minutes
        at 44.1 kHz) keeps every position within a step far inside an int. */
    static constexpr double kMinClockSamplesPerStep = 16.0;
    static constexpr double kMaxClockSamplesPerStep = 1.0e8;

    Synth808();
    ~Synth808();

    Synth808(const Synth808&) = delete;
    Synth808& operator=(const Synth808&) = delete;

    /** Sets the tempo in beats per minute; returns the new samples per step. A tempo at or below
        zero (or not a number) keeps the previous tempo, so the clock never divides by it. */
    double SetTempo(double bpm) noexcept;

    /** Sets this engine's sample rate in Hz and its rate ratio 44100 / rate; the voices and the
        master chain take it over at once (a rate written straight into `SampleRate` is taken
        over at the next render call). A rate at or below zero keeps the previous one. */
    void SetSampleRate(float rate) noexcept;

    /** Clamps the pattern to 0..127 and queues it; with immediate selection on (always) it also
        becomes the current pattern. */
    void QueuePattern(int pattern) noexcept;

    // Transport (Transport.cpp): the only way the step clock is started, stopped and moved from
    // outside. Engine owner's thread.

    /** Starts the sequencer; a stopped one starts from step 0. */
    void Start() noexcept;
    /** Stops the sequencer as the start control does; a running one goes back to step 0. */
    void Stop() noexcept;
    /** Stops the sequencer where it is (a host that stopped): its step stays, its phase goes to 0. */
    void Halt() noexcept;
    /** Step 0, phase 0, sample 0 of the step; running or not. */
    void Rewind() noexcept;
    /** Moves to `step` (a step outside 0..31 becomes 0) at `sampleInStep`, phase 0. */
    void Locate(int step, int sampleInStep) noexcept;
    /** Moves to `step` (held to the current pattern's length) at `phase` (0 <= phase < 1) of it: the
        sample within the step follows the phase at the step's speed (a shuffled step keeps its
        delay), the clock's own phase becomes `clockPhase` (a host sync leads it by a hair), and a
        flam later in the step repeats this step's flammed lanes. */
    void LocateAtPhase(int step, double phase, double clockPhase) noexcept;
    /** Sets the phase within the current step, nothing else (a small correction toward a host). */
    void SetStepPhase(double phase) noexcept;
    /** Moves to step `key` (0..15) of the step keys' page (`PageOffset` + key), nothing else: the
        position within the step stays. A key outside 0..15 changes nothing. */
    void MoveToPageStep(int key) noexcept;
    /** The queued pattern becomes the current one, as at the clock's own wrap. */
    void TakeQueuedPattern() noexcept;

    // Edit state (EditState.cpp). Engine owner's thread.

    /** What `SetEditState` sets. */
    enum class EditState : int
    {
        /** 0 accent, 1..11 the parts, 12 the filter lane (clamped). */
        EditLane,
        /** The step keys' page: 0 or 16 (16 for any value of 16 or more). */
        PageOffset,
        /** The modes are 0 or 1 (any value but 0 is 1). */
        FlamEditMode,
        PatternWriteMode,
        LengthEditMode,
        /** The page follows the playing step. */
        FollowPage
    };
    void SetEditState(EditState what, int value) noexcept;
    /** A mode := 1 - (its value & 1); the edit lane and the page stay as they are. */
    void ToggleEditState(EditState what) noexcept;

    /** The front panels' part modes: a part's panel mute flips; a part's solo gate flips and its
        solo flag takes the gate's previous value. An invalid part changes nothing. */
    void TogglePanelMute(int part) noexcept;
    void ToggleSoloGate(int part) noexcept;
    /** `SetSolo`(part, 1 - Solo[part]): solos the part, or ends its solo. */
    void ToggleSolo(int part) noexcept;

    /** The front panels' data knob: the current pattern's shuffle amount := `amount` (clamped to
        0..127) and its shuffle switched on. */
    void SetShuffleOn(int amount) noexcept;

    /** Copies the sample folder path; a longer path than the slot holds is cut, never overflowed. */
    void SetEngineSampleFolder(const char* path) noexcept;

    PatternRecord& GetCurrentPatternRecord() noexcept { return PatternStore[CurrentPattern]; }

    /** 44100 divided by the sample rate: how far the voices' fixed 44.1 kHz tick moves per sample. */
    double GetRateRatio() const noexcept { return RateRatio; }

    // Playing. Render, TriggerStep, UpdateMidiOutNotes and NoteOn belong to the audio thread. The
    // editors' auditions reach NoteOn through the processor, which hands them to the audio thread;
    // another thread may call these only while no audio runs (voice triggers themselves are safe
    // from any thread, the rest of the state they touch is not).

    /** Renders `numSamples` samples. For every sample: the step clock's fire test (which may fire
        a step), the voices' set-up and render into their parts' stereo pairs, the mix through the
        effect path and the master chain into bus 1, the part buses, then the clock advance.

        `outputs` holds `numChannels` channel pointers; channels 2k and 2k + 1 form bus k + 1. The
        mix is added into bus 1 (channels 0 and 1). With `MultioutEnabled` on, part p overwrites
        bus p + 2 (channels 2p + 2 and 2p + 3) with its own signal: before the effect path and the
        master chain, at 0.1 x its mute gain. A bus is used only when both of its channels lie
        below `numChannels` and are not null, and a part bus only when its pointers differ from
        bus 1's; so a 2-channel call with multi-output on writes bus 1 alone. With null `outputs`
        the sequencer and the voices still run and nothing is written.

        At the start of the call it takes over a changed `SampleRate` field, checks the clock's
        inputs (a `SamplesPerStep` that is not a positive finite number keeps the previous one; a
        pattern length outside 1..32 plays as the nearest length), with
        `UsePatternParameters` on sets every parameter target from the current pattern and the
        automation of the current step, and, with `Improved909` on, sets up the 909 layers and
        the snare noise for the whole call.

        Voices at rest cost nothing: they are neither set up nor rendered. The parts routed to
        the effect path (fx parameter on, "PCF Switch" at 1) reach bus 1 only through the two
        filters, at twice their level.

        Audio thread; no allocation, no locks, no I/O. */
    void Render(float** outputs, int numChannels, int numSamples) noexcept;

    /** Switches the reference rendering on or off (see `VoiceContext::SetReferenceRendering`):
        the plain every-voice, every-sample render that the render's shortcuts must match. For
        tests and benchmarks; owning engine's audio thread, or while no audio runs. */
    void SetReferenceRendering(bool on) noexcept { Voices.SetReferenceRendering(on); }

    /** Fires one step record: each part's voices for its machine type (see `GetMachineType`)
        are triggered with v = (accent value + 1) x lane value (value bits only; the accent is
        lane 0): the analog model and, where the improved model has one, its sample layer (the
        renderer plays one of the two); on the sample machines the current pattern's kit player
        or the bank player the part's switch picks (`ActiveKitPlayers`). A lane value of 0 starts
        nothing; the 606 has no voice for MT, RS, CP and CB, and codes 4, 6 and above none at
        all. A closed hat chokes the open hats (models, layers, players); the filter lane
        restarts both filters. `TriggeredStep` := the record as given. When both hats are on, the
        closed hat lane of `record` is cleared half way through (before the 909 toms and hats),
        so the 909 closed hat stays silent under the open one; the caller sees that change.
        Audio thread. */
    void TriggerStep(StepRecord& record) noexcept;

    /** Sets the velocities of notes 35..51 in `MidiOutNotes` from the lane values of `record`
        (value bits only, no accent): every plain and strong hit of every part has a note (see
        DrumNoteMap.h). Other notes stay. Audio thread. */
    void UpdateMidiOutNotes(const StepRecord& record) noexcept;

    /** Plays a MIDI note (note 0..127, velocity 1..127, MIDI channel 1..16, 0 for none) through
        `TriggerStep`, outside the sequencer. Velocity 0 or less does nothing.

        With `UsePitchMode` off every `PartPitch` is 0. With it on, channels 1..11 select the edit
        lane and channel 0 keeps it; while that lane is a part (1..11) the note sets the part's
        pitch offset to (note - 48) / 12 octaves and plays the part (its own note); channels 12..16
        leave lane and note alone.

        Notes 35..51 play one part each (see `NoteInputHit`) and set that part's `PartVelocity` to
        velocity / 80 (velocity held to 127); note 52 fires the filter lane; any other note fires
        an empty step. Audio thread. */
    void NoteOn(int note, int velocity, int channel) noexcept;

    /** Fills `view` with what the editors show (DisplayView.cpp). Engine owner's thread; plain
        copies and one pass over the used automation entries, no allocation. */
    void FillDisplayView(EngineDisplayView& view) const noexcept;

    /** The lanes fired (lane l: bit l) since the last call, by the sequencer and by notes alike;
        clears them. Engine owner's thread. */
    uint32_t TakeFiredLanes() noexcept;

    /** Solo flags of the front-panel editors: every `SoloGate` := 1 and every `Solo` := 0, then
        `Solo`[part] := on and `SoloGate`[part] := 1 - on; with on 0 every `SoloGate` := 0. An
        invalid part changes nothing. Only the panels read these flags. Message thread. */
    void SetSolo(int part, int on) noexcept;
    void HandleKey(
        int code,
        int value =
            0) noexcept; // front-panel key 0..75 (value for 30-33, 37); engine owner's thread, see KeyCommands.cpp

    /** The machine type code of `part`: the integer part (toward zero) of 16 x the target of its
        select parameter (0 808, 1 909, 2 606, 3 sampler, 5 505, 7 707, 8 727; other codes play
        nothing). -1 for an invalid part or a select value that is not a number or far out of
        range. Any thread; reads one float. */
    int GetMachineType(int part) const noexcept;

    // Kits and built-in samples. Message thread (or a host's state thread); loading is safe
    // while the audio thread renders (see PCMPlayer), except where said.

    /** Writes the 11 path slots as a kit file. False, the file untouched, for a slot that a kit
        file cannot carry; false when the file cannot be written. */
    bool SaveKit(const KitPathSlots& slots, const std::string& filePath);

    /** Reads a kit file into the 11 slots; false, the slots unchanged, when it cannot be read. */
    bool LoadKit(KitPathSlots& slots, const std::string& filePath);

    /** The old form of a state restore: loads the 11 paths into pattern 0's kit players and
        pattern 0's `KitPaths` (a part whose sample cannot be found is silenced and keeps its
        path, marked missing), printing a line per part to `trace`. Returns the parts loaded. */
    int LoadKitSamples(const KitPathSet& paths, std::FILE* trace = stdout);

    /** Silences every kit player of every pattern at its next render. Any thread; never waits. */
    void ResetKitPlayers() noexcept;

    /** Loads the 909 sample bank and the 909 bass drum's two recordings from the "909" folder of
        `SampleFolder` (a missing file leaves its player or recording silent). Returns the number
        of files read. Before audio starts: the bass drum's recordings are written in place. */
    int LoadBuiltInSamples(std::FILE* trace = stdout);

    /** The recording of the 909 bass drum model for `index` (0 the body cycle, 1 the click), for
        the loaders to fill before audio starts; nullptr for any other index. */
    BassDrum909::Recording* GetBassDrumSample(int index) noexcept;

    /** Replaces `record`'s samples with `count` zeroed samples and marks it loaded; false (the
        record emptied) for a count of 0, one beyond the record limit, or no memory. */
    bool AllocateSampleBuffer(SampleBuffer& record, std::uint64_t count);

    // Parameters. Valid indices are 0..165 and patterns 0..127; anything else is ignored: getters
    // return 0 (or an empty text) and setters write nothing. Values that are not finite are not
    // stored. The message thread (editor controls, parameter files) and the audio thread (host
    // values, automation playback) both call these; each is a plain float read or write.

    /** Writes the engine's display name of `index` ("" for unnamed or invalid indices), cut to
        `bufferSize` bytes and NUL-terminated. */
    void GetParameterName(int index, char* buffer, std::size_t bufferSize) const noexcept;

    /** Writes the LCD display text of `value` for `index` (see FormatParameterText), cut to
        `bufferSize` bytes and NUL-terminated. Any index is allowed: -1 ("nothing touched") and
        others outside 0..82 read as a percentage. */
    void GetParameterText(int index, float value, char* buffer, std::size_t bufferSize) const noexcept;

    /** With UsePatternParameters on, the value stored for `index` in the current pattern's set;
        else the live target. */
    float GetParameter(int index) const noexcept;

    /** As GetParameter, for the set of `pattern`. */
    float GetPatternParameterValue(int index, int pattern) const noexcept;

    /** The live target of `index`. */
    float GetLiveParameter(int index) const noexcept;

    /** Sets the live target of `index`; with UsePatternParameters on, also stores the value in the
        current pattern's set. When the value differs from that stored copy, the filter lane is the
        edit lane and pattern write mode is on, the value is also recorded as automation of the
        current step. */
    void SetParameter(int index, float value) noexcept;

    /** SetParameter for every engine parameter from `values` (the host's values, index
        0..kNumParameters - 1), skipping each value that is already both the live target and the
        current pattern's stored copy: SetParameter would change nothing for it (and record no
        automation). Audio thread; one call per render segment. */
    void SetParametersFromHost(const float (&values)[kNumParameters]) noexcept;

    /** SetParameter, then `index` becomes the last touched parameter. */
    void SetParameterTouched(int index, float value) noexcept;

    /** Stores `value` for `index` in the set of `pattern`; nothing else. */
    void SetStoredPatternParameter(int index, int pattern, float value) noexcept;

    /** The value stored for `index` in the set of `pattern`. */
    float GetStoredPatternParameter(int index, int pattern) const noexcept;

    /** How the voice groups treat the voices in one sample: `renderResting` (the reference
        rendering) renders voices at rest too; `setUp` runs the voices' setters. The setters only
        store values, so they run only when a value may have changed: on the first sample of a
        render call, on the two samples after the voices are triggered (a step fire, or notes
        between the calls: a hit taken in one sample may reset a setting that the next sample's
        set-up restores), when the smoothed master tune moves, and always under the reference
        rendering. Audio thread. */
    struct VoicePass
    {
        bool renderResting = false;
        bool setUp = true;
        /** Voices rendered so far in this pass (the groups count what they render). */
        int rendered = 0;
        /** The engine's voice context, whose noise a run's samples select in turn. */
        VoiceContext* voices = nullptr;
    };

    /** The stereo pairs a voice pass renders into. A pass covers one sample, or a run of samples
        between step fires in which no voice is set up or triggered, so each voice may render the
        whole run in turn (see Synth808Render.cpp). A part's pairs lie `sampleStride` floats apart,
        the parts' first pairs `partStride` apart. */
    struct PartRun
    {
        float* first;
        std::ptrdiff_t stride;
        int count;
        float* Pair(int s) const noexcept { return first + s * stride; }
    };
    struct PassPairs
    {
        float* base;
        std::ptrdiff_t partStride;
        std::ptrdiff_t sampleStride;
        int count;
        PartRun operator[](int part) const noexcept { return { base + part * partStride, sampleStride, count }; }
    };

    // Sequencer and edit state
    int Running = 0;
    int ParameterPattern = 0;
    int CurrentPattern = 0;
    int QueuedPattern = 0;
    int CurrentStep = 0;
    int PatternWriteMode = 1;
    int LengthEditMode = 0;
    int ImmediatePatternSelect = 1;
    float SampleRate = 44100.0f;
    ParameterSlot Parameters[kParameterSlots];

    // Step clock (the tempo is the document's)
    double SamplesPerStep = 5512.5;
    int SampleInStep = 0;
    double StepPhase = 0.0;
    double SampleCount = 0.0;
    double PrescaleFactor = 1.0;
    StepRecord LastStep {};
    StepRecord TriggeredStep {};
    /** The lanes of every step fired since `TakeFiredLanes` last took them. */
    uint32_t FiredLanes = 0;
    /** The sequencer fires of the last render call with their sample offsets (see StepFireLog). */
    StepFireLog StepFires;

    // Editing
    int EditLane = 0;
    int PageOffset = 0;
    int FlamEditMode = 0;
    int FollowPage = 0;

    // Voices. The context comes first: every voice keeps a reference to it, so it must be built
    // before them and destroyed after them. The voices follow in the instrument's voice order:
    // the 808 voices, the 909 bank and models, the sample layers, the 606 voices, the filters,
    // the 505, 707 and 727 banks, and last the kit players.
    VoiceContext Voices;

    // "808 Analog Emulation": one voice per part, plus the alternates of RS (claves) and CP
    // (maracas); the conga alternates of the toms are types of the tom voices.
    BassDrum808 BassDrum { Voices };
    Snare808 Snare { Voices };
    Perc808 LowTom808 { Voices };
    Perc808 MidTom808 { Voices };
    Perc808 HighTom808 { Voices };
    Rimshot808 Rimshot808Voice { Voices };
    Clap808 Clap808Voice { Voices };
    CowBell808 CowBell808Voice { Voices };
    Cymbal808 Cymbal808Voice { Voices };
    Hihat808 OpenHat808 { Voices };
    Hihat808 ClosedHat808 { Voices };
    Claves808 Claves808Voice { Voices };
    Maracas808 Maracas808Voice { Voices };

    /** The 909 sample bank: [0] bass drum cycle (and the nine variations in its records 0..8),
        [1] bass drum click, [2] snare body, [3] LT, [4] MT, [5] HT, [6] RS, [7] CP (set up
        silent), [8] CH, [9] OH, [10] CB (crash), [11] CY (ride), [12] snare noise. */
    PlayerBank<kBank909Size> Bank909 = MakePlayerBank<kBank909Size>(Voices);

    // "909 Analog Emulation" models: the bass drum and clap (played while the improved 909 model
    // is off) and the snare's noise layer (played in both models).
    BassDrum909 BassDrum909Model { Voices };
    Noise909 SnareNoise909 { Voices };
    Clap909 Clap909Model { Voices };

    /** Recorded layers that the improved models play: 0..2 the 606 CY, OH, CH; 3..6 the 808 CP,
        CY, OH, CH; 7..17 the 909 BD, SD, LT, MT, HT, RS, CP, CB, CY, OH, CH. */
    static constexpr int kSampleLayerCount = 18;
    PlayerBank<kSampleLayerCount> SampleLayers = MakePlayerBank<kSampleLayerCount>(Voices);

    // "606 Analog Emulation": MT, RS, CP and CB have no 606 voice. The cymbal and hats shape the
    // shared metallic source, which ticks every sample to keep its loops in phase.
    Bd606 BassDrum606 { Voices };
    Sd606 Snare606 { Voices };
    Perc606 LowTom606 { Voices };
    Perc606 HighTom606 { Voices };
    Cy606 Cymbal606 { Voices };
    Cy606 OpenHat606 { Voices };
    Cy606 ClosedHat606 { Voices };
    Metal606 Metal { Voices };

    /** The filter effect, one per output channel: the parts routed to the effect path go through
        it while the "PCF Switch" is on; the filter lane restarts both envelopes. */
    PCF FilterLeft { Voices };
    PCF FilterRight { Voices };

    // The banks of the "505 PCM", "707 PCM" and "727 PCM" machines (the processor loads them).
    static constexpr int kBank505Size = 11;
    static constexpr int kBank505AlternateCount = 5;
    static constexpr int kBank707Size = 15;
    static constexpr int kBank727Size = 17;
    PlayerBank<kBank505Size> Bank505 = MakePlayerBank<kBank505Size>(Voices);
    PlayerBank<kBank505AlternateCount> Bank505Alternates = MakePlayerBank<kBank505AlternateCount>(Voices);
    PlayerBank<kBank707Size> Bank707 = MakePlayerBank<kBank707Size>(Voices);
    PlayerBank<kBank727Size> Bank727 = MakePlayerBank<kBank727Size>(Voices);

    /** The "PCM Sampler" kits: one player per pattern and part. */
    KitPlayerSet KitPlayers { Voices };

    /** The player each part's sample machine plays this step: the part's kit player of the
        current pattern, or for a 505, 707 or 727 part the bank player the step trigger chose.
        Not owned. Pattern 0's kit players from construction. */
    PCMPlayer* ActiveKitPlayers[kNumParts];

    // Per-part performance state
    float PartVelocity[kNumParts];
    int SoloGate[kNumParts];
    int Solo[kNumParts];
    int PanelMute[kNumParts];
    float PartPitch[kNumParts];

    // Output and other state
    int MidiOutNotes[128];
    /** Per part, the smoothed gain that its mute parameter moves toward 0 (muted) or 1. */
    OnePoleState MuteSmoothers[kNumParts];
    int LastTouchedParameter = -1;

private:
    // Step clock (StepClock.cpp)
    void PrepareClock() noexcept;
    void RunStepFireTest(int sampleOffset) noexcept;
    /** What the step clock fires at the current sample, if anything; changes nothing. */
    enum class DueFire
    {
        None,
        Main,
        Flam
    };
    DueFire DueStepFire() const noexcept;
    void FireStep(int sampleOffset, bool flam) noexcept;
    void AdvanceStepClock() noexcept;
    /** Moves the running clock over up to `maxSamples` samples in the middle of a step, exactly
        as that many fire tests and advances would, and returns how many it took: it stops before
        a sample that may fire or end the step (so 0 there, and always 0 while stopped). */
    int AdvanceStepClockInsideStep(int maxSamples) noexcept;
    /** Moves the clock over up to `maxSamples` samples, exactly as that many fire tests and
        advances would, up to the first sample at which a fire is due (that sample is not taken),
        and returns how many it took. A stopped clock takes them all. */
    int AdvanceStepClockToNextFire(int maxSamples) noexcept;
    int PlayingPatternIndex() const noexcept;
    /** True when the running clock's next advance ends the step. */
    bool IsLastSampleOfStep() const noexcept;

    // Automation playback (AutomationPlayback.cpp)
    void RefreshParameterTargets(bool lookUpAutomation) noexcept;

    // Step trigger (StepTrigger.cpp)
    void Fire606Parts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept;
    void Fire808Parts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept;
    void Fire909Parts(StepRecord& record, const int (&machines)[kNumParts]) noexcept;

    void FireSampleMachineParts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept;
    PCMPlayer* BankPlayer(int part, int machine) noexcept;

    // Voice set-up (VoiceSetup.cpp)
    float PartLevel(int part) const noexcept;
    /** Renders every sounding voice over the pass's samples into `pairs`; `metal` holds the
        metallic source's value for each of them. */
    void RenderVoices(PassPairs pairs, float masterTune, const float* metal) noexcept;
    /** Visits every voice the render plays now, for the current improved-model switches and
        sample-machine players, in the order it plays them: the render and the resting test both
        go through this one list. For each voice group (kGroup606 ...) `visit.Group(group,
        voices)`, where `voices()` visits the group's voices; for each voice `visit(voice, part,
        setUp)`, where `setUp(voice)` hands it its settings for the master tune `masterTune`, or
        `visit(voice, part, setUp, beforeSample)` for a voice that also takes an input every
        sample (`beforeSample(s)`, from `metal[s]`). */
    template <typename Visit>
    void VisitVoices(Visit& visit, float masterTune, const float* metal) noexcept;
    template <typename Visit>
    void Visit606Voices(Visit& visit, const float* metal) noexcept;
    template <typename Visit>
    void Visit808Voices(Visit& visit, float masterTune) noexcept;
    template <typename Visit>
    void Visit909Voices(Visit& visit, float masterTune) noexcept;
    template <typename Visit>
    void VisitSampleMachines(Visit& visit, float masterTune) noexcept;
    /** Everything the improved 909 model's once-per-call set-up reads: the set-up
        (`SetUpImproved909`) is a function of these values alone. */
    struct Improved909Inputs
    {
        float accent, masterTune;
        float level[kNumParts]; // PartLevel
        float snareVelocity, bassDrumPitch, snarePitch;
        float bassDrumTuning, bassDrumDecay, bassDrumTone, snareTuning, snareTone, snareSnappy;
        float lowTomTuning, lowTomDecay, midTomTuning, midTomDecay, highTomTuning, highTomDecay;
        float rimDecay, clapDecay, cowBellTuning, cowBellDecay, cymbalTone, cymbalDecay;
        float openHatTuning, openHatDecay, closedHatTuning, closedHatDecay;
        int latch;
    };
    Improved909Inputs GatherImproved909Inputs() const noexcept;
    /** With the improved 909 model on, sets its layers, the snare noise and the bank's snare
        noise player up for the render call, unless they hold that set-up already. */
    void SetUpBlockVoices() noexcept;
    void SetUpImproved909(const Improved909Inputs& inputs) noexcept;
    void SetUpSnareNoisePlayer(PCMPlayer& player, bool latch) noexcept;
    void SetUpSnareNoisePlayer(PCMPlayer& player, float snappy, float level, float accent, float tone,
                               bool latch) noexcept;
    void SetUpFilters() noexcept;
    /** True when no voice that the render plays now would do anything if rendered (see
        `IsQuiet`): every voice `VisitVoices` visits rests. It only reads the voices. */
    bool AllVoicesRest() noexcept;
    /** What the resting test depends on besides the voices' own state: the voices' wake count
        and rate, and which voices the render plays (the improved-model switches, the sample
        machines' players and which part renders each). */
    struct RestKey // no padding: compared byte for byte
    {
        std::uint64_t wakes;
        std::uint64_t rateSerial;
        const PCMPlayer* kitPlayers[kNumParts];
        int improved606, improved808, improved909;
        int renderingPart[kNumParts];
    };
    static_assert(sizeof(RestKey) == 2 * sizeof(std::uint64_t) + sizeof(const PCMPlayer*) * kNumParts
                                         + sizeof(int) * (3 + kNumParts));
    RestKey CurrentRestKey() const noexcept;
    /** True when a voice that takes an input every sample (`VisitVoices`), the metallic
        source's value, would render now. */
    bool SampleInputHeard() noexcept;

    // Renderer (Synth808Render.cpp)
    struct OutputBuses;

    /** What one sample's mix reads besides the voices: the squared master volume, each part's
        mute gain and whether it goes through the effect path (read before the sample's fire). */
    struct SampleControls
    {
        float volumeSquared;
        float muteGain[kNumParts];
        bool toEffect[kNumParts];
    };

    void SyncSampleRate() noexcept;
    /** Decides this sample's `Pass` for the master tune `masterTune` (see VoicePass). */
    void BeginVoicePass(float masterTune) noexcept;
    /** The set-up runs on this sample and the next: called when the values may have changed. */
    void SetUpVoicesSoon() noexcept { SetUpSamplesLeft = kSetUpSamplesAfterChange; }
    /** Takes the mute targets over from the parameter targets (after every refresh of those). */
    void RefreshMuteTargets() noexcept;
    static OutputBuses ResolveBuses(float** outputs, int numChannels, bool multiOutput) noexcept;
    /** The master volume smoothing, the mute gains (when `stepMutes`) and the effect routing. */
    void BeginSample(SampleControls& controls, bool stepMutes) noexcept;
    /** The noise, the master tune, the voices, the mix, the master chain and the buses. */
    void FinishSample(const SampleControls& controls, const OutputBuses& buses, int i) noexcept;
    /** True when the next samples need no voice set-up (see VoicePass), so the samples up to the
        next step fire may be rendered as one run. */
    bool CanRenderRun() const noexcept;
    /** Takes samples from `first` on, up to `maxCount` and up to the next step fire, through
        everything but the voices and the mix (controls, noise, metallic source, clock), then
        renders the voices over them in one pass and mixes them. Returns the samples taken (0 when
        a fire is due at `first`). */
    int RenderRun(const OutputBuses& buses, int first, int maxCount) noexcept;
    /** Every part's mute gain for each sample of a run of `count` samples (into RunMuteGain). */
    void StepMuteSmoothersOverRun(int count) noexcept;
    /** The mix of `count` samples from `first` on (a run, or one sample): the effect path, the
        master chain into the main bus and each part into its own bus. */
    void MixRun(const OutputBuses& buses, int first, int count, const bool (&toEffect)[kNumParts]) noexcept;
    /** Which parts go through the effect path now (the "PCF Switch" and each part's FX). */
    void ReadEffectRouting(bool (&toEffect)[kNumParts]) const noexcept;
    void StepMuteSmoothers(SampleControls& controls) noexcept;
    double MuteTarget(int part) const noexcept { return MuteTargets[part]; }
    bool FilterRuns() const noexcept;
    /** True when a sample without a step fire would render exact silence and change nothing but
        the clock, the noise, the metallic source and the mute smoothers' two-step cycles: no
        voice sounds, the master volume and tune have arrived, the filters are off, the master
        chains rest and every mute smoother repeats every other step. Never under the reference
        rendering. */
    bool IsQuiet() noexcept;
    void CatchUpQuietMutes(SampleControls& controls, int quietSamples) noexcept;
    static void WriteSilentPartBuses(const OutputBuses& buses, int from, int to) noexcept;

    double RateRatio = 1.0;

    /** The sample rate the voices and the master chain were last set to. */
    float AppliedSampleRate = 0.0f;

    /** The samples per step the clock runs on: `SamplesPerStep` when it is a usable number, else
        the last one that was. */
    double ClockSamplesPerStep = 5512.5;

    /** The playing pattern's flam position in samples (see StepClock.cpp), worked out when the
        clock's inputs are checked at the start of a render call and when the pattern changes at
        a wrap: the pattern and its flam change only between render calls or there. */
    int ClockFlamPosition = 0;

    /** The automation of one step, parameter by parameter (-1: none), and the pattern and step it
        was looked up for. Filled by one scan of the table per step change and per render call. */
    float StepAutomation[kParameterSlots];
    int StepAutomationPattern = -1;
    int StepAutomationStep = -1;

    /** This sample's voice pass, the samples left that set the voices up, and the master tune
        the voices were last set up with. */
    static constexpr int kSetUpSamplesAfterChange = 2;
    VoicePass Pass;

    /** Per voice group (606, 808, 909, sample machines): whether it rendered a voice in the last
        sample it ran (see RenderVoices). */
    static constexpr int kGroup606 = 0;
    static constexpr int kGroup808 = 1;
    static constexpr int kGroup909 = 2;
    static constexpr int kGroupSampleMachines = 3;
    bool GroupSounding[4] = { true, true, true, true };
    int SetUpSamplesLeft = kSetUpSamplesAfterChange;
    float SetUpMasterTune = 0.0f;

    /** Scratch of a run (see RenderRun): each sample's squared master volume, mute gains (the
        same value twice, one per channel of the part's pair), metallic source value and part
        pairs. */
    static constexpr int kMaxRunSamples = VoiceContext::kMaxRunSamples;
    float RunVolumeSquared[kMaxRunSamples] {};
    float RunMuteGain[kNumParts][kMaxRunSamples][2] {};
    float RunMetal[kMaxRunSamples] {};
    float RunPairs[kNumParts][kMaxRunSamples][2] {};

    /** What each part's mute smoother moves toward: 1 - the clamped mute target. */
    double MuteTargets[kNumParts] {};

    MasterChain MasterLeft;
    MasterChain MasterRight;

    // Bit source of the randomise key commands; owned here so no process-wide rand() is touched.
    PatternRandom Randomiser;

    /** Takes of the hat and clap layers, with their own random source. */
    LayerSlotRotation LayerSlots;

    /** Renders a sample player shared by two parts once per sample (see SharedPlayerRouting). */
    SharedPlayerRouting PlayerRouting;

    /** True while the voices the improved 909 set-up writes hold what it stored for the inputs
        `Improved909SetUpFor` and nothing else has written them since: none of them rendered
        (a hit taken may reset a setting), no plain-model set-up ran and the voices' rate stayed.
        Anything unsure clears it, and the next render call sets them up again. */
    bool Improved909SetUpHeld = false;
    Improved909Inputs Improved909SetUpFor {};

    /** True while every voice the render plays was found resting for the key `HeldRestKey`
        and none has rendered or been set up since: while the key stays, they still rest (see
        AllVoicesRest). */
    bool VoicesRestHeld = false;
    RestKey HeldRestKey {};
};

} // namespace vantrix
