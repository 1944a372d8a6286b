// The editor at work while the instrument plays: its display timer refreshes the skin panel and
// its controls post edits on the message thread while the audio thread renders blocks with MIDI
// in them and a host thread saves the state. Run in the processor's ThreadSanitizer build too,
// which reports any field the threads share without ordering.

#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/DrumNoteMap.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

constexpr double kSampleRate = 44100.0;
constexpr int kBlockSamples = 128;

} // namespace

TEST(EditorThreads, TheEditorRefreshesAndPostsWhileBlocksRenderMidiArrivesAndTheHostSaves)
{
    TempDataFolder data;
    ProcessSkinSettings() = SkinSettings {};
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails(kSampleRate, kBlockSamples);
    processor.prepareToPlay(kSampleRate, kBlockSamples);
    processor.SetSyncMode(0);
    auto editor = std::make_unique<PluginEditor>(processor);
    VTX2Display& panel = *editor->GetSkinPanel();
    const auto control = [&](const char* id) -> juce::Slider& {
        return dynamic_cast<juce::Slider&>(*panel.findChildWithID(id));
    };

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlockSamples);
        juce::MidiBuffer midi;
        for (int n = 0; !stop.load(); ++n)
        {
            midi.clear();
            if (n % 7 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, kPartTriggerNote[n % kNumParts], juce::uint8(100)), 3);
            if (n % 5 == 0)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, n % 128), 17);
            processor.processBlock(buffer, midi);
            blocks.fetch_add(1);
        }
    });
    std::thread host([&] {
        while (!stop.load())
        {
            juce::MemoryBlock saved;
            processor.getStateInformation(saved);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    // The message thread: the display timer's ticks between the user's moves, for at least 1.5 s
    // and on until every thread has done enough of its work (a loaded machine may give the message
    // thread only a few ticks in that time).
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int move = 0;
    std::set<int> stepsShown;
    const RoundsUntil more(0, [&] { return move > 40 && blocks.load() > 100 && stepsShown.size() > 2; });
    processor.MidiCCMap[7] = 6;
    while (std::chrono::steady_clock::now() < end || more.GoOn(move))
    {
        editor->timerCallback();
        if (panel.GetView().Running != 0)
            stepsShown.insert(panel.GetView().CurrentStep);
        const double value = (move % 10) / 10.0;
        control("BDLEVEL").setValue(value, juce::sendNotificationSync);
        control("TEMPOKNOB").setValue(100.0 + move % 50, juce::sendNotificationSync);
        control(move % 2 == 0 ? "STEPBUTTON03" : "BDSELECT")
            .setValue(move % 4 < 2 ? 1.0 : 0.0, juce::sendNotificationSync);
        control("STEPSROCKER").setValue(move % 3, juce::sendNotificationSync);
        if (move % 20 == 0)
            control("STARTSTOPBUTTON").setValue(move % 40 == 0 ? 1.0 : 0.0, juce::sendNotificationSync);
        if (move % 25 == 0)
            control("CLEARBUTTON").setValue(move % 50 == 0 ? 1.0 : 0.0, juce::sendNotificationSync);
        processor.MidiLearn = move % 30 < 10 ? 1 : 0;
        PumpMessages(2);
        ++move;
    }
    stop = true;
    audio.join();
    host.join();

    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(editor->GetTickCount(), 20);
    EXPECT_GT(stepsShown.size(), 2u) << "the sequencer played while the editor watched";
    editor.reset();
    processor.releaseResources();
}
