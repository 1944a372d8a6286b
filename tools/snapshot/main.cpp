// Opens the instrument's editor on a processor, as a host would, lets its display timer run a
// second's worth of ticks (the lamps settle, the LCD line shows the version), and writes a PNG of
// what it shows.
//
//   vantrix_snapshot --out <file.png> [--playing]
//
// --playing first puts a hit on every part into the first pattern and starts the sequencer on its
// own clock; each tick then follows 50 ms of audio rendered in 512-sample blocks, so the picture
// shows the play position and the lanes that fired.
//
// The processor finds its data folder as the plug-in does ($VANTRIX_DATA_DIR first), so point that
// at a folder of your choice: closing the editor writes the folder's "Gui.ini".

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    constexpr const char* kUsage = "usage: vantrix_snapshot --out <file.png> [--playing]\n";
    juce::File out;
    bool playing = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--out" && i + 1 < argc)
            out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        else if (std::string(argv[i]) == "--playing")
            playing = true;
        else
        {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    if (out == juce::File())
    {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    int status = 1;
    {
        constexpr double kRate = 44100.0;
        constexpr int kBlock = 512;
        vantrix::PluginProcessor processor;
        if (playing)
        {
            processor.bridge.RunOnIdleEngine([](vantrix::Synth808& engine) {
                for (int step = 0; step < 16; ++step)
                    engine.PatternStore[0].steps[step].lanes[1 + step % 11] = 1;
            });
            processor.setRateAndBufferSizeDetails(kRate, kBlock);
            processor.prepareToPlay(kRate, kBlock);
            processor.SetSyncMode(0);
            processor.SetPlaying(true);
        }
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlock);
        juce::MidiBuffer midi;
        long rendered = 0;
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        if (auto* ours = dynamic_cast<vantrix::PluginEditor*>(editor.get()))
        {
            // Playing, one tick more: the play position's LED, lit on every second tick, shows.
            const int settleTicks = playing ? 21 : 20;
            const long samplesPerTick = static_cast<long>(kRate) * vantrix::PluginEditor::kDisplayTimerPeriodMs / 1000;
            for (int tick = 0; tick < settleTicks; ++tick)
            {
                for (; playing && rendered < (tick + 1) * samplesPerTick; rendered += kBlock)
                {
                    midi.clear();
                    processor.processBlock(buffer, midi);
                }
                ours->timerCallback();
            }
        }
        const juce::Image picture = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        juce::MemoryOutputStream png;
        if (juce::PNGImageFormat().writeImageToStream(picture, png)
            && out.replaceWithData(png.getData(), png.getDataSize()))
        {
            std::printf("%s: %d x %d\n", out.getFullPathName().toRawUTF8(), picture.getWidth(), picture.getHeight());
            status = 0;
        }
        else
            std::fprintf(stderr, "cannot write %s\n", out.getFullPathName().toRawUTF8());
    }
    return status;
}
