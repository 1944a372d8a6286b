#include "processor/PluginProcessor.h"

#include "processor/DataFolder.h"
#include "processor/ConfigFile.h"
#include "processor/DisplayFormat.h"

#include <cstdio>
#include <cstdlib>

namespace vantrix
{

namespace
{
    constexpr const char* kVersionText = "Vantrix 1.6.1.5 PC 64-bit ";
    constexpr int kNumOutputBuses = 25;
    constexpr int kMaxOutputBusesToAdd = 16;
    constexpr int kFirstSelectParameter = 47;

    /** Output bus names. The thirteenth bus repeats "#12" and none is numbered 22: hosts that saved
        routings by bus name know them like this. */
    const char* const kOutputBusNames[kNumOutputBuses] = {
        "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "#10", "#11", "#12", "#12",
        "#13", "#14", "#15", "#16", "#17", "#18", "#19", "#20", "#21", "#23", "#24", "#25"
    };

    juce::String TwoDecimals(float value)
    {
        return juce::String(value, 2);
    }

    juce::String PcfModeText(int value)
    {
        return value == 1 ? "303 Square" : "303 Saw";
    }

    int PcfModeFromText(const juce::String& text)
    {
        if (text == "303 Saw")
            return 0;
        if (text == "303 Square")
            return 1;
        return std::atoi(text.toRawUTF8());
    }
} // namespace

//==============================================================================
PluginProcessor::BusesProperties PluginProcessor::MakeBusesProperties()
{
    BusesProperties buses;
    for (int i = 0; i < kNumOutputBuses; ++i)
        buses = buses.withOutput(kOutputBusNames[i], juce::AudioChannelSet::stereo(), i == 0);
    return buses;
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::MakeNamedParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& p : kNamedHostParameters)
    {
        const juce::ParameterID id { p.id, 1 };
        switch (p.kind)
        {
            case HostParameterKind::Float:
                layout.add(std::make_unique<juce::AudioParameterFloat>(
                    id, p.name, juce::NormalisableRange<float>(0.0f, 1.0f, 0.0f, 1.0f), p.hostDefault,
                    juce::AudioParameterFloatAttributes()
                        .withStringFromValueFunction([](float v, int) { return TwoDecimals(v); })
                        .withValueFromStringFunction([](const juce::String& t) { return t.getFloatValue(); })));
                break;

            case HostParameterKind::Integer:
                layout.add(std::make_unique<juce::AudioParameterInt>(
                    id, p.name, 0, 1, static_cast<int>(p.hostDefault),
                    juce::AudioParameterIntAttributes()
                        .withStringFromValueFunction([](int v, int) { return TwoDecimals(static_cast<float>(v)); })
                        .withValueFromStringFunction([](const juce::String& t) { return static_cast<int>(t.getFloatValue()); })));
                break;

            case HostParameterKind::PcfText:
                layout.add(std::make_unique<juce::AudioParameterInt>(
                    id, p.name, 0, 1, static_cast<int>(p.hostDefault),
                    juce::AudioParameterIntAttributes()
                        .withStringFromValueFunction([](int v, int) { return PcfModeText(v); })
                        .withValueFromStringFunction([](const juce::String& t) { return PcfModeFromText(t); })));
                break;
        }
    }
    return layout;
}

//==============================================================================
PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(MakeBusesProperties()),
      engine(std::make_unique<Synth808>()),
      state(*this, nullptr, "state", MakeNamedParameterLayout())
{
    uiWidth = 760;
    uiHeight = 897;
    LastPosition.resetToDefault();
    LastPpqTicks = -1.0e8;
    Tempo = 120.0;
    MidiOutput = 0;
    MultioutEnabled = 0;
    SampleLoadGain = 1.0f;
    HeldNoteVelocity.fill(0);
    HeldNoteOrder.fill(0);
    HeldNoteCounter = 0;

    SetMidiMode(0);
    SetSyncMode(1);

    for (int h = kFirstGenericHostParameter; h < kNumHostParameters; ++h)
    {
        const auto number = juce::String(h - kGenericParameterNumberOffset);
        addParameter(new juce::AudioParameterFloat(juce::ParameterID { "param" + number, 1 }, "Param" + number,
                                                   juce::NormalisableRange<float>(0.0f, 1.0f), 0.0f));
    }

    MidiLearn = 0;
    MidiCCMap.fill(-1);
    MidiKeyMap.fill(-1);
    LockToPresetLengths = 0;
    EmulationEngine = 4;
    UsePatternParameters = 1;
    UsePitchMode = 0;
    UseLatchPitch = 1;
    UseOutputLimiter = 1;
    UseMidiNoteTrigger = 1;
    NumberOfParameters = kNumParameters;

    DefaultParameterTable = kInitialParameterValues;

    // The instrument starts from its own initial values, which differ from some host defaults.
    for (int i = 0; i < NumberOfParameters; ++i)
        SetHostParameterValue(i, DefaultParameterTable[static_cast<size_t>(i)]);

    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        for (int i = 0; i < NumberOfParameters; ++i)
            engine->PatternParameters[pattern][i] = DefaultParameterTable[static_cast<size_t>(i)];

    engine->QueuePattern(0);

    formatManager = std::make_unique<juce::AudioFormatManager>();
    formatManager->registerBasicFormats();

    FindDataFolder();

    CheckForUpdates = 1;
    SetDefaultSettings();
    {
        ConfigSettings settings { LockToPresetLengths, CheckForUpdates, EmulationEngine };
        ReadConfigFile(DataFolderPath.toStdString(), kConfigFileName, settings);
        LockToPresetLengths = settings.LockToPresetLengths;
        CheckForUpdates = settings.CheckForUpdates;
        EmulationEngine = settings.EmulationEngine;
    }
    MidiActivity = 0;

    SampleFolderPath = DataFolderPath + "Samples/";
    engine->SetEngineSampleFolder(SampleFolderPath.toRawUTF8());

    for (auto& name : PatternNames)
        name = {};

    SampleLoadGain = 1.0f;
}

PluginProcessor::~PluginProcessor()
{
    formatManager.reset();
    engine.reset();
    std::printf("Version: %s\n", kVersionText);
}

//==============================================================================
void PluginProcessor::FindDataFolder()
{
    DataFolderPath = juce::String::fromUTF8(vantrix::FindDataFolder().c_str());
    DataFolder = juce::File(DataFolderPath);
    PatternsFolder = DataFolder.getChildFile("Patterns");
    SamplesFolder = DataFolder.getChildFile("Samples");
}

void PluginProcessor::SetDefaultSettings()
{
    SyncMode = 1;
    MidiMode = 0;
    PatternLock = 0;
    Playing = 0;
    PanelPlay = 0;
    EmulationEngine = 4;
    CheckForUpdates = 1;
}

void PluginProcessor::SetSyncMode(int mode)
{
    SyncMode = mode;
}

void PluginProcessor::SetMidiMode(int mode)
{
    MidiMode = mode;
}

//==============================================================================
const juce::String PluginProcessor::getName() const
{
    return "Vantrix";
}

void PluginProcessor::prepareToPlay(double, int) {}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

bool PluginProcessor::canAddBus(bool isInput) const
{
    return !isInput && getBusCount(false) < kMaxOutputBusesToAdd;
}

bool PluginProcessor::canRemoveBus(bool isInput) const
{
    return !isInput && getBusCount(false) > 1;
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    if (layout.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    for (int i = 0; i < kNumOutputBuses; ++i)
    {
        if (i >= layout.outputBuses.size() || layout.outputBuses.getReference(i).size() != 2)
            return false;
    }
    return true;
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return true; }
bool PluginProcessor::producesMidi() const { return true; }
void PluginProcessor::reset() {}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

bool PluginProcessor::hasEditor() const { return true; }

int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram(int) {}
const juce::String PluginProcessor::getProgramName(int) { return "Default"; }
void PluginProcessor::changeProgramName(int, const juce::String&) {}

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    destData.reset();
}

void PluginProcessor::setStateInformation(const void*, int) {}

float PluginProcessor::getParameterDefaultValue(int index)
{
    if (index >= 0 && index < NumberOfParameters)
        return DefaultParameterTable[static_cast<size_t>(index)];
    return 0.0f;
}

const juce::String PluginProcessor::getInputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

const juce::String PluginProcessor::getOutputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

bool PluginProcessor::isInputChannelStereoPair(int) const { return true; }
bool PluginProcessor::isOutputChannelStereoPair(int index) const { return index == 0; }
bool PluginProcessor::silenceInProducesSilenceOut() const { return false; }

//==============================================================================
juce::RangedAudioParameter* PluginProcessor::GetHostParameter(int index) const
{
    const auto& params = getParameters();
    if (index < 0 || index >= params.size())
        return nullptr;
    return dynamic_cast<juce::RangedAudioParameter*>(params[index]);
}

float PluginProcessor::GetHostParameterValue(int index) const
{
    if (auto* p = GetHostParameter(index))
        return p->getValue();
    return 0.0f;
}

void PluginProcessor::SetHostParameterValue(int index, float value)
{
    if (auto* p = GetHostParameter(index))
        p->setValue(juce::jlimit(0.0f, 1.0f, value));
}

juce::String PluginProcessor::GetParameterDisplayText(int index)
{
    const float v = GetHostParameterValue(index);
    const int percent = static_cast<int>(v * 100.0f);

    switch (index)
    {
        case 0: return "Tuning: " + juce::String(percent) + "%, " + FormatFixed((v - 0.5) * 24.0, 1, true) + " semitones";
        case 1: return "Cutoff: " + juce::String(percent) + "%";
        case 2: return "Resonance: " + juce::String(percent) + "%";
        case 3: return "Envmod: " + juce::String(percent) + "%";
        case 4: return "Decay: " + juce::String(percent) + "%";
        case 5: return "Accent: " + juce::String(percent) + "%";
        case 7:
        {
            static const char* const pages[] = { "Classic Edit", "Pattern Edit", "Audio Analyzer",
                                                 "Advanced Randomizer", "Preferences / Setup" };
            const int page = static_cast<int>(v * 4.0f);
            return page >= 0 && page <= 4 ? pages[page] : "N/A";
        }
        case 8: return v > 0.0f ? "Waveform: Square" : "Waveform: Saw";
        case 12:
        {
            static const char* const shapes[] = { "Bypass", "Saturate", "Diode", "Clip", "Rectify", "Fold" };
            const int shape = static_cast<int>(v * 5.0f);
            return shape >= 0 && shape <= 5 ? shapes[shape] : "N/A";
        }
        default:
        {
            auto* p = GetHostParameter(index);
            const juce::String name = p != nullptr ? p->getName(1024) : juce::String();
            return name + ": " + juce::String(percent) + "%";
        }
    }
}

void PluginProcessor::SetPartMachineType(int part, int type)
{
    if (part < 0 || part >= kNumParts)
        return;
    switch (type)
    {
        case Machine808: case Machine909: case Machine606: case MachineSampler:
        case Machine505: case Machine707: case Machine727:
            break;
        default:
            return;
    }
    if (auto* p = GetHostParameter(kFirstSelectParameter + part))
        p->setValueNotifyingHost(static_cast<float>(type) / 16.0f);
}

void PluginProcessor::SetParameterFromEditor(int index, float value, bool alsoEngine)
{
    if (auto* p = GetHostParameter(index))
        p->setValueNotifyingHost(value);
    else
        return;

    if (alsoEngine && index < kNumParameters)
    {
        engine->Parameters[index].target = value; // replaced by the engine's SetParameter once it lands
        engine->LastTouchedParameter = index;
    }
}

void PluginProcessor::SetDefaultParameter(int index, float value)
{
    if (index >= 0 && index < static_cast<int>(DefaultParameterTable.size()))
        DefaultParameterTable[static_cast<size_t>(index)] = value;
}

} // namespace vantrix

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantrix::PluginProcessor();
}
