// Opens the instrument's editor on a processor, as a host would, lets its display timer run a
// second's worth of ticks (the lamps settle, the LCD line shows the version), and writes a PNG of
// what it shows.
//
//   vantrix_snapshot --out <file.png>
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

    juce::File out;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--out" && i + 1 < argc)
            out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[++i]);
        else
        {
            std::fprintf(stderr, "usage: vantrix_snapshot --out <file.png>\n");
            return 2;
        }
    }
    if (out == juce::File())
    {
        std::fprintf(stderr, "usage: vantrix_snapshot --out <file.png>\n");
        return 2;
    }

    int status = 1;
    {
        vantrix::PluginProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        if (auto* ours = dynamic_cast<vantrix::PluginEditor*>(editor.get()))
        {
            constexpr int kSettleTicks = 20;
            for (int tick = 0; tick < kSettleTicks; ++tick)
                ours->timerCallback();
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
