// Saved states against golden values: a fresh instance, a restored state with every field set, and
// an instance edited and played the way a musician and a host do it. What a host stores in its
// projects must stay byte for byte what it was, whatever the code behind it becomes. The data
// folder and the samples folder differ from machine to machine; they are replaced by fixed marks
// before hashing, everything else is hashed as saved.

#include "engine/KeyCode.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/processor/StateFixtures.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** The container's magic and the document text, with the machine's own folders replaced. */
GoldenHash HashOfState(const juce::MemoryBlock& state, const juce::StringArray& folders)
{
    GoldenHash hash;
    const auto* bytes = static_cast<const char*>(state.getData());
    EXPECT_GT(state.getSize(), 9u);
    if (state.getSize() <= 9)
        return hash;
    juce::String text = juce::String::fromUTF8(bytes + 8, static_cast<int>(state.getSize()) - 9);
    for (int i = 0; i < folders.size(); ++i)
        text = text.replace(folders[i], "<folder" + juce::String(i) + ">");
    hash.Add(bytes, 4);
    hash.Add(text.toRawUTF8(), text.getNumBytesAsUTF8());
    return hash;
}

juce::MemoryBlock Save(PluginProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    return saved;
}

juce::StringArray MachineFolders(const PluginProcessor& processor)
{
    return { processor.SampleFolderPath, processor.DataFolderPath };
}

void SetHost(PluginProcessor& processor, int index, float value)
{
    processor.GetHostParameter(index)->setValueNotifyingHost(value);
}

} // namespace

TEST(StateGolden, FreshInstance)
{
    PluginProcessor processor;
    ExpectGolden("state/fresh.txt", HashOfState(Save(processor), MachineFolders(processor)));
}

TEST(StateGolden, RestoredStateWithEveryFieldSet)
{
    juce::TemporaryFile folder { "samples" };
    ASSERT_TRUE(folder.getFile().createDirectory());
    const std::string folderPath = folder.getFile().getFullPathName().toStdString();

    PluginProcessor processor;
    const juce::MemoryBlock populated = Write(*PopulatedState(folderPath));
    processor.setStateInformation(populated.getData(), static_cast<int>(populated.getSize()));
    auto folders = MachineFolders(processor);
    folders.insert(0, juce::String(folderPath));
    ExpectGolden("state/restored-populated.txt", HashOfState(Save(processor), folders));
}

TEST(StateGolden, EditedAndPlayedInstance)
{
    ProcessorRig rig;
    PluginProcessor& processor = *rig;
    rig.head.bpm = 133.0;
    rig.Block();

    // Steps on the bass drum and snare lanes from the step keys, a pattern of 12 steps at 3/4
    // speed with shuffle and flams, a name for it.
    PostKeyCommand(processor.bridge, LaneKey(PartBD + 1));
    for (int step : { 0, 4, 8, 11 })
        PostKeyCommand(processor.bridge, StepKey(step));
    PostKeyCommand(processor.bridge, LaneKey(PartSD + 1));
    for (int step : { 4, 10 })
        PostKeyCommand(processor.bridge, StepKey(step));
    PostKeyCommand(processor.bridge, KeySetLength, 12);
    PostKeyCommand(processor.bridge, KeySetShuffle, 40);
    PostKeyCommand(processor.bridge, KeyToggleShuffle);
    PostKeyCommand(processor.bridge, KeySetFlam, 70);
    PostKeyCommand(processor.bridge, KeySetPrescale, 0); // 3/4 speed
    processor.PatternNames[0] = "Groove \"one\"";

    // Options the option menu sets.
    processor.SetOption(EngineOption::UsePitchMode, true);
    processor.SetOption(EngineOption::MultioutEnabled, true);
    processor.MidiOutput = 1;
    processor.UseOutputLimiter = 0;

    // Knobs and machines.
    processor.SetParameterFromEditor(8, 0.3f, true);
    processor.SetParameterFromEditor(13, 0.8f, true);
    processor.SetPartMachineType(PartSD, Machine909);
    processor.SetPartMachineType(PartCH, Machine505);
    rig.Blocks(2);

    // Play with the host; knob moves on the filter lane in write mode become automation.
    rig.head.playing = true;
    PostKeyCommand(processor.bridge, LaneKey(kFilterLane));
    for (int block = 0; block < 40; ++block)
    {
        if (block % 5 == 2)
            SetHost(processor, 7 + block % 3, 0.1f + 0.02f * static_cast<float>(block));
        rig.Block();
    }
    rig.head.playing = false;
    rig.Blocks(2);

    // A controller learned onto the snare level.
    processor.MidiLearn = 1;
    processor.SetParameterFromEditor(9, 0.6f, true);
    rig.Block();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 21, 90), 3);
    rig.Block(midi);
    processor.MidiLearn = 0;

    // Another pattern selected and edited, then copied over to a third.
    processor.SelectPattern(5);
    PostKeyCommand(processor.bridge, LaneKey(PartCH + 1));
    for (int step = 0; step < 16; step += 2)
        PostKeyCommand(processor.bridge, StepKey(step));
    PostKeyCommand(processor.bridge, KeyCopyPattern);
    processor.SelectPattern(6);
    PostKeyCommand(processor.bridge, KeyPastePattern);
    rig.Blocks(3);

    processor.releaseResources();
    ExpectGolden("state/edited-played.txt", HashOfState(Save(processor), MachineFolders(processor)));
}
