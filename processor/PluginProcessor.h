#pragma once

#include "engine/Synth808.h"
#include "processor/HostParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace vantrix
{

/** The audio processor that every deliverable (standalone, VST3, VST2) creates through
    createPluginFilter. It owns the sound engine, exposes the 278 host parameters and the 25 stereo
    output buses, and finds the data folder and its settings.

    Thread use: built and destroyed on the message thread before the first and after the last audio
    callback. processBlock runs on the audio thread; the editor's calls run on the message thread. */
class PluginProcessor final : public juce::AudioProcessor
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==========================================================================
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool canAddBus(bool isInput) const override;
    bool canRemoveBus(bool isInput) const override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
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
        and its last touched parameter. */
    void SetParameterFromEditor(int index, float value, bool alsoEngine);

    /** Stores a reset value for an engine parameter; indices outside 0..255 are ignored. */
    void SetDefaultParameter(int index, float value);

    /** The host parameter at a host index (0..277), or nullptr. */
    juce::RangedAudioParameter* GetHostParameter(int index) const;

    float GetHostParameterValue(int index) const;
    void SetHostParameterValue(int index, float value);

    Synth808& GetEngine() noexcept { return *engine; }

    //==========================================================================
    // Members other parts of the instrument read and write by name.
    std::unique_ptr<Synth808> engine;
    juce::AudioProcessorValueTreeState state;

    int uiWidth = 760;
    int uiHeight = 897;
    juce::AudioPlayHead::CurrentPositionInfo LastPosition;
    double Tempo = 120.0;
    double LastPpqTicks = -1.0e8;
    int SyncMode = 1;
    int MidiMode = 0;
    int MidiOutput = 0;
    int MidiLearn = 0;
    int PatternLock = 0;
    int UsePatternParameters = 1;
    int UsePitchMode = 0;
    int UseLatchPitch = 1;
    int UseOutputLimiter = 1;
    int UseMidiNoteTrigger = 1;
    int MultioutEnabled = 0;
    uint8_t Playing = 0;
    uint8_t PanelPlay = 0;
    std::array<int, 128> HeldNoteVelocity {};
    std::array<int, 128> HeldNoteOrder {};
    int HeldNoteCounter = 0;
    std::array<int, 128> LastSentNoteVelocity {};
    std::array<int, 128> MidiCCMap {};
    std::array<int, 128> MidiKeyMap {};
    int LastMidiNote = 0;
    int MidiActivity = 0;
    int LockToPresetLengths = 0;
    int EmulationEngine = 4;
    int CheckForUpdates = 1;
    int NumberOfParameters = kNumParameters;
    std::array<float, 256> DefaultParameterTable {};
    std::unique_ptr<juce::AudioFormatManager> formatManager;
    juce::String DataFolderPath;
    juce::File DataFolder, PatternsFolder, SamplesFolder;
    juce::String SampleFolderPath;
    std::array<juce::String, kNumPatterns> PatternNames;
    float SampleLoadGain = 1.0f;

    /** The setters of the sync and MIDI modes; the block processing reads the modes every block. */
    void SetSyncMode(int mode);
    void SetMidiMode(int mode);

private:
    static BusesProperties MakeBusesProperties();
    static juce::AudioProcessorValueTreeState::ParameterLayout MakeNamedParameterLayout();

    void SetDefaultSettings();
    void FindDataFolder();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};

} // namespace vantrix
