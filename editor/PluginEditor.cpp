/*
 * Builds and tears down the plug-in's editor. The constructor reads the GUI ini and the skin's
 * settings, then loads the skin's pictures into a list the editor owns. A skin panel holds the
 * widgets, and the LCD line, value bubble and menu button are placed on top. Four background
 * directory lists scan folders for the menus. Settings are split between the process-wide
 * SkinSettings and this editor's colours; CurrentGuiSettings merges them for writing. Widgets
 * point into the picture list, so teardown must release them before the pictures.
 */
#include "editor/PluginEditor.h"

#include "editor/CBitmapButton.h"
#include "editor/FileCommands.h"
#include "editor/SkinFileSource.h"
#include "editor/SkinPictureLoader.h"
#include "editor/SkinSettings.h"
#include "editor/SkinWidgetFactory.h"
#include "files/SkinFile.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{
namespace
{

/** The file lists the menus read: file pattern, filter description and thread name. */
struct FileListDescription
{
    const char* filePattern;
    const char* description;
    const char* threadName;
};

// The entry at index i, fileLists[i] and folders[i] in StartFileLists describe the same list. For
// example, entry 3 pairs the wav/aif pattern with SamplesFolder.
constexpr FileListDescription kFileLists[PluginEditor::NumFileLists] = {
    { "*.pat", "Patch File Filter", "Directory Scanner Thread" },
    { "*.vtx", "VTX2 Patch Filter", "Directory Scanner Thread" },
    { "*.skn", "Skin File Filter", "Directory Scanner Thread" },
    { "*.wav;*.aif", "Samples File Filter", "Samples Scanner Thread" },
};

/** Colours the editor gives the process's default look-and-feel, which its menus and message
    boxes use. */
void SetLookAndFeelColours(juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xf0202020));
    lookAndFeel.setColour(juce::AlertWindow::backgroundColourId, juce::Colour(0xff202020));
    lookAndFeel.setColour(juce::AlertWindow::outlineColourId, juce::Colour(0x00202020));
    lookAndFeel.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00202020));
    lookAndFeel.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00202020));
}

juce::Rectangle<int> ToRectangle(const SkinRect& rect)
{
    return { rect.x, rect.y, rect.width, rect.height };
}

/** A colour of the settings: each int's low byte is one channel. */
juce::Colour ToColour(const GuiColour& colour)
{
    // Only the low byte of each int is kept, so 300 becomes 44.
    const auto channel = [](int value) { return static_cast<juce::uint8>(value & 0xff); };
    return juce::Colour(channel(colour.red), channel(colour.green), channel(colour.blue), channel(colour.alpha));
}

} // namespace

// The filter matches files by the given pattern and folders by "*". The list is scanned on this
// entry's own thread.
PluginEditor::FileList::FileList(const juce::String& filePattern, const juce::String& description,
                                 const juce::String& threadName)
    : filter(filePattern, "*", description)
    , thread(threadName)
    , list(&filter, thread)
{}

PluginEditor::PluginEditor(PluginProcessor& owner)
    : juce::AudioProcessorEditor(owner)
    , pluginProcessor(owner)
{
    // This is balanced by DetachDisplayView in the destructor.
    pluginProcessor.AttachDisplayView();
    for (int i = 0; i < NumFileLists; ++i)
        fileLists[static_cast<std::size_t>(i)] =
            std::make_unique<FileList>(kFileLists[i].filePattern, kFileLists[i].description, kFileLists[i].threadName);

    setOpaque(true);

    SkinSettings& settings = ProcessSkinSettings();
    // The default is set before the ini is read, so a missing ini leaves the default skin in
    // place.
    settings.skinFileName = kDefaultSkinFileName;
    ReadGuiIni();

    // If the named skin cannot be read, the default skin and its settings are used instead.
    if (!ReadSkinSettings(std::string(settings.skinFileName)))
    {
        settings.skinFileName = kDefaultSkinFileName;
        ReadSkinSettings(settings.skinFileName);
    }
    settings.skinDisplayName = SkinDisplayNameOf(settings.skinFileName);

    StartFileLists();
    SetLookAndFeelColours(getLookAndFeel());

    // The panel starts at the default size. LoadSkin may resize it from the skin's panel bounds,
    // and the last setSize of the constructor follows the panel.
    skinPanel = std::make_unique<VTX2Display>(pluginProcessor);
    skinPanel->setBounds(0, 0, kDefaultSkinPanelSize, kDefaultSkinPanelSize);
    addAndMakeVisible(*skinPanel);
    LoadSkin(*skinPanel, settings.skinFileName);

    // The LCD line where the skin places it (nowhere, so unseen, when the skin does not).
    lcdLine.SetColour(ToColour(textColour));
    lcdLine.SetListener(this);
    lcdLine.SetId(CPatchDisplay::kDefaultId);
    lcdLine.SetScale(1.0f);
    // lcdLineBounds is set only by LoadSkin, and only when the skin places an LCD line.
    if (lcdLineBounds)
        lcdLine.setBounds(*lcdLineBounds);
    addAndMakeVisible(lcdLine);
    lcdLine.SetText("Hello World");

    // The value bubble has no size until a control is touched; its first showing replaces the text.
    valueBubble.setText(juce::String("Version: ") + kVersionText, juce::dontSendNotification);
    valueBubble.setColour(juce::Label::backgroundColourId, juce::Colour(0x80000000));
    addAndMakeVisible(valueBubble);
    bubbleParameter = -1;

    // The "Menu" button: no picture, answering clicks in the top-left corner.
    pictures.push_back(std::make_unique<juce::Image>());
    auto menuButton = std::make_unique<CBitmapButton>(pictures.back().get(), 1);
    menuButton->setBounds(0, 0, kMenuButtonSize, kMenuButtonSize);
    menuButton->setName("Menu");
    menuButton->addListener(this);
    addAndMakeVisible(*menuButton);
    ownWidgets.push_back(std::move(menuButton));

    // A stored size of zero by zero means the processor has no size from an earlier editor.
    if (pluginProcessor.uiWidth == 0 && pluginProcessor.uiHeight == 0)
    {
        pluginProcessor.uiWidth = kFirstWidth;
        pluginProcessor.uiHeight = kFirstHeight;
    }
    setSize(pluginProcessor.uiWidth, pluginProcessor.uiHeight);

    // One tick runs at once so the display shows current state before the first timer period
    // passes.
    timerCallback();
    startTimer(kDisplayTimerPeriodMs);
    updateCountdown = kVersionCheckDelayTicks;

    // The editor ends at the skin panel's size. Through resized, this size is also what the
    // processor stores.
    setSize(skinPanel->getWidth(), skinPanel->getHeight());
}

PluginEditor::~PluginEditor()
{
    // Settings are written before anything is stopped or released.
    WriteGuiIni(kGuiIniFileName);
    stopTimer();
    CloseCommands();
    StopFileLists();
    pluginProcessor.DetachDisplayView();

    // Everything that points at a picture goes before the pictures.
    skinPanel.reset();
    // ownWidgets holds the menu button, which points at a picture, so it is cleared before
    // pictures.
    ownWidgets.clear();
    pictures.clear();
}

void PluginEditor::paint(juce::Graphics&) {}

void PluginEditor::resized()
{
    // The processor keeps the size, so the next editor opens at it.
    pluginProcessor.uiWidth = getWidth();
    pluginProcessor.uiHeight = getHeight();
    repaint();
}

//==============================================================================
bool PluginEditor::ReadGuiIni()
{
    GuiSettings settings = CurrentGuiSettings();
    // A missing or unreadable ini keeps the current settings. The method returns true either way.
    if (!ReadGuiSettingsFile(DataFolder() + kGuiIniFileName, settings, GuiSettingsKeys::All))
        return true;

    SkinSettings& process = ProcessSkinSettings();
    process.skinFileName = settings.skinFileName;
    process.backgroundText = settings.backgroundText;
    process.skinScale = settings.skinScale;
    textColour = settings.textColour;
    litColour = settings.litColour;
    unlitColour = settings.unlitColour;
    return true;
}

bool PluginEditor::WriteGuiIni(const std::string& fileName)
{
    return WriteGuiIniFile(DataFolder() + fileName, CurrentGuiSettings());
}

bool PluginEditor::ReadSkinSettings(const std::string& skinFileName)
{
    // The skin file is read with a cap of kMaxSkinFileBytes. When it cannot be read, the method
    // returns false and nothing changes.
    const auto bytes = ReadSkinFile(DataFolder(), skinFileName, kMaxSkinFileBytes);
    if (!bytes)
        return false;

    GuiSettings settings = CurrentGuiSettings();
    // Only the skin and colour keys are taken from the skin file. Values it does not set stay as
    // CurrentGuiSettings gave them.
    ParseGuiSettingsText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), settings,
                         GuiSettingsKeys::SkinAndColours);
    ProcessSkinSettings().skinFileName = settings.skinFileName;
    textColour = settings.textColour;
    litColour = settings.litColour;
    unlitColour = settings.unlitColour;
    return true;
}

bool PluginEditor::LoadSkin(VTX2Display& panel, const std::string& skinFileName)
{
    const auto bytes = ReadSkinFile(DataFolder(), skinFileName, kMaxSkinFileBytes);
    if (!bytes)
        return false;

    SkinSettings& settings = ProcessSkinSettings();
    const SkinLayout layout = ParseSkinText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), settings.skinScale);
    // The current scale is handed to the parser, and the layout's resulting scale is stored back.
    settings.skinScale = layout.scale;

    SkinPictureLoader loader(DataFolder());
    // New pictures are appended, and the layout's picture indices count from first. For example,
    // with two pictures already held, index 0 maps to pictures[2].
    const std::size_t first = pictures.size();
    for (const std::string& name : layout.pictures)
        pictures.push_back(std::make_unique<juce::Image>(name.empty() ? juce::Image() : loader.Load(name)));
    const auto pictureAt = [this, first](int index) -> const juce::Image* {
        // A negative index means the element has no picture.
        return index >= 0 ? pictures[first + static_cast<std::size_t>(index)].get() : nullptr;
    };

    if (layout.backgroundPicture >= 0)
        panel.SetBackground(pictureAt(layout.backgroundPicture));
    if (layout.panelBounds)
        panel.setBounds(ToRectangle(*layout.panelBounds));
    for (const SkinWidget& element : layout.widgets)
    {
        // Elements for which CreateSkinWidget returns nothing are skipped.
        if (auto widget = CreateSkinWidget(element, pictureAt(element.pictureIndex)))
        {
            widget->addListener(this);
            panel.AddWidget(std::move(widget));
        }
    }
    if (layout.lcdLine)
        lcdLineBounds = ToRectangle(*layout.lcdLine);
    return true;
}

const juce::DirectoryContentsList& PluginEditor::GetFileList(FileListIndex index) const
{
    return fileLists[static_cast<std::size_t>(index)]->list;
}

GuiSettings PluginEditor::CurrentGuiSettings() const
{
    const SkinSettings& process = ProcessSkinSettings();
    GuiSettings settings;
    settings.skinFileName = process.skinFileName;
    settings.backgroundText = process.backgroundText;
    settings.skinScale = process.skinScale;
    settings.textColour = textColour;
    settings.litColour = litColour;
    settings.unlitColour = unlitColour;
    return settings;
}

void PluginEditor::StartFileLists()
{
    const juce::File patterns = pluginProcessor.PatternsFolder;
    // The folders are in the same order as kFileLists: both patch lists use the patterns folder,
    // skins use its parent, and samples use SamplesFolder.
    const juce::File folders[NumFileLists] = { patterns, patterns, patterns.getParentDirectory(),
                                               pluginProcessor.SamplesFolder };
    for (int i = 0; i < NumFileLists; ++i)
    {
        FileList& fileList = *fileLists[static_cast<std::size_t>(i)];
        // The list holds files only, without subfolders.
        fileList.list.setDirectory(folders[i], false, true);
        fileList.thread.startThread(juce::Thread::Priority::low);
    }
}

void PluginEditor::StopFileLists()
{
    // Ask every thread first, so the waits overlap.
    for (auto& fileList : fileLists)
    {
        // Each list is cleared before its thread is told to exit.
        fileList->list.clear();
        fileList->thread.signalThreadShouldExit();
        fileList->thread.notify();
    }
    for (auto& fileList : fileLists)
        fileList->thread.stopThread(kThreadStopTimeoutMs);
}

std::string PluginEditor::DataFolder() const
{
    return pluginProcessor.DataFolderPath.toStdString();
}

} // namespace vantrix
