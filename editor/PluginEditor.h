#pragma once

#include "editor/VTX2Display.h"
#include "files/GuiSettingsFile.h"
#include "panels/RD505Editor.h"
#include "panels/RD6Editor.h"
#include "panels/RD9Editor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrix
{

class PluginProcessor;

/*  The instrument's editor window: a skin panel built from a skin file, at the skin's size.

    Construction reads the editor settings ("Gui.ini", then the chosen skin's own settings, falling
    back to "Coal-Medium.skn" when the chosen skin cannot be read), starts the four file lists the
    menus read, builds the skin panel with every widget of the skin, places the invisible "Menu"
    button over the top-left 64 x 64 pixels, and starts the 50 ms display timer. The editor takes
    the size of the skin's background (600 x 600, black and empty, when no skin can be read); that
    size becomes the processor's uiWidth and uiHeight, which the plug-in state keeps.

    Skins and pictures come from the data folder; our own skin "Coal-Medium.skn" is embedded and
    used when the data folder has none of that name, so a fresh installation has a face. Names in
    skins and "Gui.ini" stay inside the data folder (see DataFolderFile.h), and pictures are
    checked before they are decoded (see SkinPictureLoader.h).

    Closing writes "Gui.ini" (skin, background text and scale: the process-wide SkinSettings),
    stops the timer and stops the file lists' threads, waiting at most kThreadStopTimeoutMs for
    each.

    The display timer counts its ticks (GetTickCount), the first of them in the constructor.

    Message thread only. The processor must outlive the editor. */
class PluginEditor final
    : public juce::AudioProcessorEditor
    , private juce::Timer
{
public:
    /** The display timer's period. */
    static constexpr int kDisplayTimerPeriodMs = 50;

    /** The longest the destructor waits for each file list thread to stop. */
    static constexpr int kThreadStopTimeoutMs = 1000;

    /** The size the editor takes first when the processor has none (uiWidth and uiHeight both 0). */
    static constexpr int kFirstWidth = 760;
    static constexpr int kFirstHeight = 897;

    /** The size and place of the invisible "Menu" button. */
    static constexpr int kMenuButtonSize = 64;

    /** The file lists the menus read, by index. */
    enum FileListIndex
    {
        PatchFiles = 0,
        VtxPatchFiles = 1,
        SkinFiles = 2,
        SampleFiles = 3,
        NumFileLists = 4
    };

    explicit PluginEditor(PluginProcessor& owner);
    ~PluginEditor() override;

    /** Draws nothing: the skin panel covers the editor. */
    void paint(juce::Graphics& g) override;

    /** Stores the editor's size as the processor's uiWidth and uiHeight, then repaints. */
    void resized() override;

    //==========================================================================
    // Skin and settings.

    /** Reads the data folder's "Gui.ini" into the process's skin settings and the editor's colours;
        a missing file changes nothing. Returns true. */
    bool ReadGuiIni();

    /** Writes the process's skin settings to the data folder's `fileName` ("Gui.ini"). False when
        it cannot be written. */
    bool WriteGuiIni(const std::string& fileName);

    /** Reads the Skin key and the colours of a skin file into the process's skin file name and the
        editor's colours. False, nothing changed, when the skin cannot be read. */
    bool ReadSkinSettings(const std::string& skinFileName);

    /** Reads a skin file and builds its pictures and widgets into `panel`: the panel takes the
        background and its size, and the widgets in file order. The skin's last scale becomes the
        process's. False, nothing changed, when the skin cannot be read. */
    bool LoadSkin(VTX2Display& panel, const std::string& skinFileName);

    //==========================================================================
    // What the rest of the editor reads.

    VTX2Display* GetSkinPanel() const noexcept { return skinPanel.get(); }

    /** The LCD line's place from the skin's "LCDLINE" element, when it has one. */
    std::optional<juce::Rectangle<int>> GetLcdLineBounds() const noexcept { return lcdLineBounds; }

    const GuiColour& GetTextColour() const noexcept { return textColour; }
    const GuiColour& GetLitColour() const noexcept { return litColour; }
    const GuiColour& GetUnlitColour() const noexcept { return unlitColour; }

    /** Display timer ticks since construction. */
    int GetTickCount() const noexcept { return tickCounter; }

    /** A file list the menus read (see FileListIndex). */
    const juce::DirectoryContentsList& GetFileList(FileListIndex index) const;

    /** The editor's own widgets (the "Menu" button). */
    const std::vector<std::unique_ptr<juce::Component>>& GetOwnWidgets() const noexcept { return ownWidgets; }

private:
    /** A filtered file list with the thread that fills it. */
    struct FileList
    {
        FileList(const juce::String& filePattern, const juce::String& description, const juce::String& threadName);

        juce::WildcardFileFilter filter;
        juce::TimeSliceThread thread;
        juce::DirectoryContentsList list;
    };

    void timerCallback() override;

    /** The settings "Gui.ini" can hold, as the process and this editor have them now. */
    GuiSettings CurrentGuiSettings() const;

    /** Points the file lists at their folders and starts their threads. */
    void StartFileLists();

    /** Stops the file lists and their threads, waiting a bounded time. */
    void StopFileLists();

    std::string DataFolder() const;

    PluginProcessor& pluginProcessor;
    std::array<std::unique_ptr<FileList>, NumFileLists> fileLists;
    /** The front-panel editors, built and destroyed with every window; never shown, never given
        the processor. */
    RD9Editor rd9Editor;
    RD6Editor rd6Editor;
    RD505Editor rd505Editor;
    GuiColour textColour = kDefaultTextColour;
    GuiColour litColour = kDefaultLitColour;
    GuiColour unlitColour = kDefaultUnlitColour;
    int tickCounter = 0;
    std::unique_ptr<VTX2Display> skinPanel;
    std::optional<juce::Rectangle<int>> lcdLineBounds;
    /** The pictures loaded for the skin, in load order; every widget points at one of them, so the
        list outlives the panel and the editor's own widgets. */
    std::vector<std::unique_ptr<juce::Image>> pictures;
    std::vector<std::unique_ptr<juce::Component>> ownWidgets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

} // namespace vantrix
