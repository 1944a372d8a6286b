#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace juce
{
// The framework's own message pump step (its modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace vantrix::testing
{

/** Runs the message loop for a while: timers fire and asynchronous notifications arrive. */
inline void PumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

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

} // namespace vantrix::testing
