#pragma once

#include "editor/CBitmapSlider.h"
#include "editor/FilmStrip.h"
#include "engine/PatternRecord.h"
#include "tests/support/MessagePump.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace vantrix::testing
{

/** A temporary data folder holding "Config.ini" (no version check), removed with its files. Sets
    VANTRIX_DATA_DIR for the processors built while it lives. The folder lies inside a temporary
    folder of its own, so a test can place files just outside it ("../name"). */
class TempDataFolder
{
public:
    TempDataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrix-editor-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root = pattern;
        folder = root / "data";
        std::filesystem::create_directories(folder);
        Write("Config.ini", "CheckForUpdates = 0\n");
        previous = std::getenv("VANTRIX_DATA_DIR") != nullptr ? std::getenv("VANTRIX_DATA_DIR") : "";
        setenv("VANTRIX_DATA_DIR", Path().c_str(), 1);
    }

    ~TempDataFolder()
    {
        setenv("VANTRIX_DATA_DIR", previous.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /** The folder with a trailing "/". */
    std::string Path() const { return folder.string() + "/"; }

    std::string Write(const std::string& relativePath, const std::string& contents) const
    {
        const auto file = folder / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file.string();
    }

    void WritePicture(const std::string& relativePath, const juce::Image& picture) const
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(picture, png);
        Write(relativePath, std::string(static_cast<const char*>(png.getData()), png.getDataSize()));
    }

    std::string Read(const std::string& relativePath) const
    {
        std::ifstream in(folder / relativePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& relativePath) const { return std::filesystem::exists(folder / relativePath); }

private:
    std::filesystem::path root;
    std::filesystem::path folder;
    std::string previous;
};

/** The colour of frame `frame` in a flat-colour test strip: every frame one distinct colour. */
inline juce::Colour FrameColour(int frame)
{
    return juce::Colour::fromRGB(static_cast<juce::uint8>(20 + 3 * frame), static_cast<juce::uint8>(230 - 3 * frame),
                                 static_cast<juce::uint8>((37 * frame) % 256));
}

/** A strip of `frames` frames of width x height pixels, frame i filled with FrameColour(i). */
inline juce::Image FlatStrip(int width, int height, int frames)
{
    juce::Image strip(juce::Image::ARGB, width, height * frames, true);
    juce::Graphics g(strip);
    for (int i = 0; i < frames; ++i)
    {
        g.setColour(FrameColour(i));
        g.fillRect(0, i * height, width, height);
    }
    return strip;
}

/** The frame whose colour a pixel has, or -1 when it is none of the first `frames` (or clear). */
inline int FrameOfPixel(juce::Colour pixel, int frames)
{
    if (pixel.getAlpha() == 0)
        return -1;
    for (int i = 0; i < frames; ++i)
        if (FrameColour(i).getARGB() == pixel.getARGB())
            return i;
    return -1;
}

/** The same record, byte for byte. */
inline bool SameRecord(const vantrix::PatternRecord& a, const vantrix::PatternRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/** The fields a pattern text file carries: the length and the steps of the accent and part lanes. */
inline bool SameSteps(const vantrix::PatternRecord& a, const vantrix::PatternRecord& b)
{
    if (a.length != b.length)
        return false;
    for (int step = 0; step < vantrix::kMaxSteps; ++step)
        for (int lane = 0; lane < 12; ++lane)
            if (a.steps[step].lanes[lane] != b.steps[step].lanes[lane])
                return false;
    return true;
}

/** A recognisable pattern: `seed` decides which steps sound. */
inline vantrix::PatternRecord MarkedRecord(int seed)
{
    vantrix::PatternRecord record {};
    record.length = vantrix::kMaxSteps;
    record.prescale = 2;
    for (int step = 0; step < vantrix::kMaxSteps; ++step)
        for (int lane = 0; lane < 12; ++lane)
            record.steps[step].lanes[lane] = static_cast<uint8_t>((step * 7 + lane * 3 + seed) % 5 == 0 ? 1 : 0);
    return record;
}

/** Writes a steady tone of peak `amplitude` as a mono 16-bit WAV file at `path` (made with its
    folders). */
inline bool WriteToneWav(const juce::File& path, double seconds, double sampleRate = 44100.0, float amplitude = 0.5f)
{
    path.getParentDirectory().createDirectory();
    path.deleteFile();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(path.createOutputStream().release(), sampleRate, 1, 16, {}, 0));
    if (writer == nullptr)
        return false;
    constexpr double kHz = 440.0;
    juce::AudioBuffer<float> tone(1, static_cast<int>(seconds * sampleRate));
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample(
            0, i, amplitude * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * kHz * i / sampleRate)));
    return writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
}

/** The frame of its own strip a skin widget shows: the frame whose drawing, stretched onto the
    whole widget, equals what the widget paints pixel for pixel; -1 when none does. */
inline int MatchingFrame(vantrix::CBitmapSlider& widget)
{
    const juce::Image* strip = widget.GetPicture();
    const int frames = widget.GetFrames();
    if (strip == nullptr || !strip->isValid() || frames < 1)
        return -1;
    const juce::Rectangle<int> bounds = widget.getLocalBounds();
    const juce::Image shown = widget.createComponentSnapshot(bounds, true, 1.0f);
    const int frameHeight = strip->getHeight() / frames;
    for (int frame = 0; frame < frames; ++frame)
    {
        juce::Image expected(juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        {
            juce::Graphics g(expected);
            vantrix::DrawPictureRows(g, *strip, frame * frameHeight, strip->getWidth(), frameHeight, bounds);
        }
        bool same = true;
        for (int y = 0; y < bounds.getHeight() && same; ++y)
            for (int x = 0; x < bounds.getWidth() && same; ++x)
                same = shown.getPixelAt(x, y) == expected.getPixelAt(x, y);
        if (same)
            return frame;
    }
    return -1;
}

/** Counts the repaints every component of a tree asks for, without painting anything: each
    component gets a cached image of its own that records what is invalidated and passes nothing
    on. Removed again with the recorder. Message thread. */
class RepaintRecorder
{
public:
    explicit RepaintRecorder(juce::Component& root)
    {
        Install(root);
        requests.clear(); // installing a cached image repaints the component once
    }

    ~RepaintRecorder()
    {
        for (juce::Component* component : components)
            component->setCachedComponentImage(nullptr);
    }

    RepaintRecorder(const RepaintRecorder&) = delete;
    RepaintRecorder& operator=(const RepaintRecorder&) = delete;

    /** Repaint requests since the last Clear, by component. */
    const std::map<juce::Component*, int>& Requests() const noexcept { return requests; }

    int Total() const noexcept
    {
        int total = 0;
        for (const auto& entry : requests)
            total += entry.second;
        return total;
    }

    void Clear() noexcept { requests.clear(); }

private:
    class Recording final : public juce::CachedComponentImage
    {
    public:
        Recording(RepaintRecorder& owner, juce::Component& target)
            : recorder(owner)
            , component(target)
        {}
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override { return Record(); }
        bool invalidate(const juce::Rectangle<int>&) override { return Record(); }
        void releaseResources() override {}

    private:
        bool Record()
        {
            ++recorder.requests[&component];
            return false;
        }
        RepaintRecorder& recorder;
        juce::Component& component;
    };

    void Install(juce::Component& component)
    {
        component.setCachedComponentImage(new Recording(*this, component));
        components.push_back(&component);
        for (juce::Component* child : component.getChildren())
            Install(*child);
    }

    std::vector<juce::Component*> components;
    std::map<juce::Component*, int> requests;
};

} // namespace vantrix::testing
