#pragma once

#include "editor/CFontDisplay.h"
#include "editor/CPatchDisplay.h"
#include "editor/VTX2Display.h"
#include "editor/ValueChangedListener.h"
#include "files/GuiSettingsFile.h"
#include "panels/PanelMenuHost.h"
#include "panels/RD505Editor.h"
#include "panels/RD6Editor.h"
#include "panels/RD9Editor.h"
#include "panels/VTX2Editor.h"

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
struct EditorCommandState;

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

    The editor sees the engine only through the processor's display view (attached for the
    editor's lifetime) and changes it only through the processor's operations, the bridge's
    commands and key commands. Every skin widget and the "Menu" button report to the editor
    (PluginEditorControls.cpp): a control turns into a host parameter change (with the host's
    begin and end gestures around a drag), a key command or a setting. The display timer
    (PluginEditorDisplay.cpp) runs every 50 ms: it shows the value bubble under the control being
    turned and fades it, refreshes the skin panel, repeats a held rocker and writes the LCD line.

    Closing writes "Gui.ini" (skin, background text and scale: the process-wide SkinSettings),
    stops the timer, closes an open file chooser (its callback never runs, a pattern its previews
    changed is put back as on Cancel, and a sample chooser it held is free again), waits for a
    running version check (bounded, see VersionCheck.h) and stops the file lists' threads,
    waiting at most kThreadStopTimeoutMs for each. Menus still open when the editor closes find
    it gone and do nothing.

    Message thread only. The processor must outlive the editor. */
class PluginEditor final
    : public juce::AudioProcessorEditor
    , public juce::Slider::Listener
    , public ValueChangedListener
    , public PanelMenuHost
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

    /** What the LCD line shows, by the display timer's LCD mode. */
    enum LcdMode
    {
        /** The status line (tempo and modes), or the MIDI learn text; rebuilt every tick. */
        LcdStatus = 0,
        /** Where the editor starts: the next tick shows the version text. */
        LcdStart = 10,
        /** The version text, for kVersionTicks ticks. */
        LcdVersion = 11,
        /** The last text stays kAfterVersionTicks more ticks. */
        LcdAfterVersion = 12,
        /** A text set with a hold (SetLcdText) stays until the hold runs out. */
        LcdHeld = 100
    };

    /** Ticks of the version text and of the pause after it. */
    static constexpr int kVersionTicks = 75;
    static constexpr int kAfterVersionTicks = 5;
    /** Ticks a touched control's value text stays on the LCD line. */
    static constexpr int kParameterTextTicks = 50;
    /** Ticks a file command's failure text stays on the LCD line. */
    static constexpr int kFailureTextTicks = 50;
    /** The size a chooser's preview component takes, in pixels. */
    static constexpr int kPreviewSize = 20;
    /** Ticks before the version check may start. */
    static constexpr int kVersionCheckDelayTicks = 100;

    /** What a held rocker repeats (RockerRepeatMode). */
    enum RockerRepeat
    {
        RepeatNothing = 0,
        RepeatStepsMinus = 1,
        RepeatStepsPlus = 2,
        RepeatPatternMinus = 3,
        RepeatPatternPlus = 4,
        RepeatTempoMinus = 5,
        RepeatTempoPlus = 6
    };

    /** Ticks a rocker is held before it repeats, then once per tick. */
    static constexpr int kRockerRepeatDelayTicks = 10;

    /** The value bubble: ticks it stays opaque, then how much it fades per tick; its height and
        least width in pixels. */
    static constexpr int kBubbleHoldTicks = 10;
    static constexpr float kBubbleFadePerTick = 0.05f;
    static constexpr int kBubbleHeight = 16;
    static constexpr int kBubbleMinimumWidth = 32;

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

    /** The main panel this window built (never shown, without a processor). */
    const VTX2Editor& GetMainPanel() const noexcept { return mainPanel; }

    /** The LCD line's place from the skin's "LCDLINE" element, when it has one. */
    std::optional<juce::Rectangle<int>> GetLcdLineBounds() const noexcept { return lcdLineBounds; }

    CPatchDisplay& GetLcdLine() noexcept { return lcdLine; }
    const juce::Label& GetValueBubble() const noexcept { return valueBubble; }

    const GuiColour& GetTextColour() const noexcept { return textColour; }
    const GuiColour& GetLitColour() const noexcept { return litColour; }
    const GuiColour& GetUnlitColour() const noexcept { return unlitColour; }

    /** Display timer ticks since construction. */
    int GetTickCount() const noexcept { return tickCounter; }

    int GetLcdMode() const noexcept { return lcdMode; }
    int GetLcdCountdown() const noexcept { return lcdCountdown; }
    int GetRockerRepeatMode() const noexcept { return rockerRepeatMode; }
    int GetRockerRepeatCountdown() const noexcept { return rockerRepeatCountdown; }

    /** A file list the menus read (see FileListIndex). */
    const juce::DirectoryContentsList& GetFileList(FileListIndex index) const;

    /** The editor's own widgets (the "Menu" button). */
    const std::vector<std::unique_ptr<juce::Component>>& GetOwnWidgets() const noexcept { return ownWidgets; }

    //==========================================================================
    // The LCD line and the display timer (PluginEditorDisplay.cpp).

    /** Puts `text` on the LCD line (repainting it only when the text changes); with `ticks` above
        0 the text stays that many display ticks before the timer writes the line again. */
    void SetLcdText(const juce::String& text, int ticks);

    /** Ends a held text at the next display tick. */
    void EndLcdHold() noexcept { lcdCountdown = 0; }

    /** One display tick: the bridge's garbage collection, the value bubble and its fade, the
        countdown to the version check, the skin panel's refresh, a held rocker's repeat, the LCD
        line. The timer calls it every kDisplayTimerPeriodMs. */
    void timerCallback() override;

    //==========================================================================
    // The controls (PluginEditorControls.cpp).

    /** A widget's value changed: turns the widget, by its name, into what it does. Reads the
        modifier keys of the moment (Shift, Ctrl, the right mouse button). */
    void sliderValueChanged(juce::Slider* slider) override;

    /** A drag on a widget bound to a host parameter begins or ends that parameter's gesture. */
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

    //==========================================================================
    // Menus, file commands and the sample chooser (EditorMenus.cpp, FileCommands.cpp,
    // SampleChooser.cpp). Menus and choosers are asynchronous and do nothing once the editor is
    // gone.

    /** The option menu as it would show now; ShowOptionMenu shows it and runs the chosen item. */
    juce::PopupMenu BuildOptionMenu();
    void ShowOptionMenu() override;
    /** Runs one option menu item (see OptionMenuCommand); 0 and unknown ids do nothing. */
    void HandleOptionCommand(int id);

    juce::PopupMenu BuildPatternMenu();
    void ShowPatternMenu() override;
    void HandlePatternCommand(int id);

    /** The machine menu of `part`; ShowMachineMenu shows it, or with `chooseDirectly` opens the
        sample chooser at once. */
    juce::PopupMenu BuildMachineMenu(int part);
    void ShowMachineMenu(int part, int chooseDirectly) override;
    void HandleMachineCommand(int part, int id);

    /** "Could not load" and the file's name (without its folder) on the LCD line for
        kFailureTextTicks display ticks. */
    void ShowLoadFailure(const juce::String& path) override;

    /** Opens the sample chooser for `part`; false, nothing opened, while any editor of the process
        has one open (or this editor has another chooser open). */
    bool ChooseSample(int part);

    /** What a chooser's files do: the command of the chooser (an option menu id, or the sample
        chooser's command) with the chosen files, none when it was cancelled. */
    void HandleChosenFiles(int command, const juce::Array<juce::File>& files);

    /** The chooser open now, or null. */
    juce::FileChooser* GetActiveChooser() const noexcept;

    /** The version check's reply (empty until one was kept). */
    juce::String GetUpdateReply() const;

    EditorCommandState& GetCommandState();

private:
    /** A filtered file list with the thread that fills it. */
    struct FileList
    {
        FileList(const juce::String& filePattern, const juce::String& description, const juce::String& threadName);

        juce::WildcardFileFilter filter;
        juce::TimeSliceThread thread;
        juce::DirectoryContentsList list;
    };

    /** The settings "Gui.ini" can hold, as the process and this editor have them now. */
    GuiSettings CurrentGuiSettings() const;

    /** Points the file lists at their folders and starts their threads. */
    void StartFileLists();

    /** Stops the file lists and their threads, waiting a bounded time. */
    void StopFileLists();

    std::string DataFolder() const;

    // Display timer steps (PluginEditorDisplay.cpp).
    void ShowValueBubble(const EngineDisplayView& view);
    void FadeValueBubble();
    void CountDownToVersionCheck();
    /** Where the version check will start; it does nothing until the check exists. */
    void StartVersionCheck();

    // Menus and commands.
    juce::File ChooserStart(int command);
    bool LaunchChooser(int command, juce::FilePreviewComponent* preview);
    bool LoadFileIntoPattern(int command, const juce::File& file, int pattern);
    /** Loads `files` into `firstPattern` and the patterns after it (Load Patch and Load Kit move
        on after each file that loaded, Load Pattern after each file). */
    void LoadFilesIntoPatterns(int command, const juce::Array<juce::File>& files, int firstPattern);
    void RescanFileList(FileListIndex index, const juce::File& folder);
    void SelectSkin(const juce::File& file);
    void FinishSampleChoice(const juce::Array<juce::File>& files);
    /** A chooser whose previews load files (Load Patch, Load Pattern, Load Kit, the sample
        chooser) opens: takes its snapshot of the current pattern (Load Pattern: the record
        alone) and pins the pattern its previews load into. Returns that pattern, or -1 when the
        engine could not be read. */
    int BeginPreview(int command);
    /** EndPreview's `loadTarget` when no files load: the chooser was cancelled or closed. */
    static constexpr int kNoLoadTarget = -1;
    /** A chooser whose previews load files is done, its files loading into `loadTarget` (the
        pattern current when it returned), or none (kNoLoadTarget). Its snapshot goes back into
        the pattern its previews went to unless the files load into that same pattern, so exactly
        one pattern keeps a chosen file and a cancelled or closed chooser leaves none; then the
        snapshot lets go of its samples. Other commands: nothing. */
    void EndPreview(int command, int loadTarget);
    void ReleaseSampleChooser();
    /** Closes the chooser and the version check. */
    void CloseCommands();
    void RepeatRocker();
    void UpdateLcd(const EngineDisplayView& view);
    juce::String StatusText(const EngineDisplayView& view) const;
    juce::String MidiLearnText(int parameter) const;

    // Control steps (PluginEditorControls.cpp).
    /** Posts key `code` with `value` to the engine. */
    void SendKey(int code, int value = -1);
    /** Sets a host parameter from a control: notifies the host, hands the engine the value and
        makes the parameter the last touched one. */
    void TouchParameter(int index, float value);
    /** The newest display view (see VTX2Display::ReadView). */
    const EngineDisplayView& ReadEngine();
    /** The parameter the LCD echo shows: `touchedNow` when a control touched one, else the
        engine's last touched parameter. */
    int LastTouchedParameter(int touchedNow);

    PluginProcessor& pluginProcessor;
    std::array<std::unique_ptr<FileList>, NumFileLists> fileLists;
    /** The panel editors, built (the main panel first) and destroyed with every window; never
        shown, never given the processor. */
    VTX2Editor mainPanel;
    RD9Editor rd9Editor;
    RD6Editor rd6Editor;
    RD505Editor rd505Editor;
    GuiColour textColour = kDefaultTextColour;
    GuiColour litColour = kDefaultLitColour;
    GuiColour unlitColour = kDefaultUnlitColour;
    juce::Label valueBubble;
    CPatchDisplay lcdLine { *this, pluginProcessor };
    int lcdMode = LcdStart;
    int lcdCountdown = 0;
    int bubbleParameter = -1;
    int tickCounter = 0;
    int rockerRepeatCountdown = 0;
    int rockerRepeatMode = -1;
    int bubbleStartTick = 0;
    float bubbleValue = 0.0f;
    int updateCountdown = kVersionCheckDelayTicks;
    CFontDisplay fontDisplay;
    std::unique_ptr<VTX2Display> skinPanel;
    std::optional<juce::Rectangle<int>> lcdLineBounds;
    /** The pictures loaded for the skin, in load order; every widget points at one of them, so the
        list outlives the panel and the editor's own widgets. */
    std::vector<std::unique_ptr<juce::Image>> pictures;
    std::vector<std::unique_ptr<juce::Component>> ownWidgets;
    std::unique_ptr<EditorCommandState> commandState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};

} // namespace vantrix
