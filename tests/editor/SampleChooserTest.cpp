// The sample chooser driven like a user would: the chooser's own file list selected row by row
// (each highlighted sample heard at once), then Open or Cancel clicked. Also: one sample chooser
// per process, and editors closed while a chooser or menu is open.

#include "editor/EditorMenus.h"
#include "editor/FileCommands.h"
#include "editor/PatternSnapshot.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/AutomationTable.h"
#include "engine/DrumNoteMap.h"
#include "engine/KitFile.h"
#include "engine/ParameterIndex.h"
#include "engine/ParameterTable.h"
#include "engine/PatternText.h"
#include "files/ParameterTextFile.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorPatchTarget.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

template <typename T>
T* FindChild(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (auto* found = FindChild<T>(*child))
            return found;
    }
    return nullptr;
}

juce::TextButton* FindButton(juce::Component& parent, const juce::String& text)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = FindButton(*child, text))
            return found;
    }
    return nullptr;
}

/** Blocks rendered back to back on a thread of their own, as a host's audio thread does, with a
    note played into the next block on request. */
class RenderingThread
{
public:
    explicit RenderingThread(PluginProcessor& owner)
        : processor(owner)
        , thread([this] { Run(); })
    {}

    ~RenderingThread() { Stop(); }

    /** Plays `note` at the start of the next block. */
    void PlayNote(int note) { pendingNote.store(note); }

    /** Ends the blocks; from then on no audio runs. */
    void Stop()
    {
        stop.store(true);
        if (thread.joinable())
            thread.join();
        processor.releaseResources();
    }

private:
    static constexpr int kBlockSamples = 512;

    void Run()
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlockSamples);
        juce::MidiBuffer midi;
        while (!stop.load())
        {
            midi.clear();
            if (const int note = pendingNote.exchange(-1); note >= 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, juce::uint8(100)), 0);
            processor.processBlock(buffer, midi);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    PluginProcessor& processor;
    std::atomic<int> pendingNote { -1 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** The BD tone the preview files give. */
constexpr float kPreviewBdTone = 0.1f;

/** A chooser that previews each highlighted file, and what its first file (see
    SampleChooserTest::WritePreviewFiles) loads: a pattern record, the BD sample "Chosen/a.wav",
    the parameters with the BD tone kPreviewBdTone. */
struct PreviewChooser
{
    const char* what;
    /** The option menu item, or kSampleChooserCommand for the BD's sample chooser. */
    int command;
    /** The files it lists. */
    int rows;
    /** Whether the first file loads a pattern record, the BD sample, the parameters. */
    bool record;
    bool kit;
    bool parameters;
};

constexpr PreviewChooser kPreviewChoosers[] = {
    { "Load Patch", OptionLoadPatch, 1, true, true, true },
    { "Load Kit", OptionLoadKit, 2, false, true, true },
    { "Load Pattern", OptionLoadPattern, 1, true, false, false },
    { "Load / Preview Sample", kSampleChooserCommand, 4, false, true, false },
};

/** How long a wait for something the instrument does may take on a loaded machine. */
constexpr int kPatienceMs = 30000;

class SampleChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessSkinSettings() = SkinSettings {};
        for (const char* name : { "a", "b", "c", "d" })
            ASSERT_TRUE(WriteToneWav(File(std::string("Chosen/") + name + ".wav"), 0.05));
        ASSERT_TRUE(WriteToneWav(File("Before/x.wav"), 0.05));
        std::filesystem::create_directories(data.Path() + "Patterns");
        Start();
    }

    /** A fresh processor with an editor on it, no audio running. */
    void Start()
    {
        editor.reset();
        rig.reset();
        rig = std::make_unique<test::ProcessorRig>();
        Processor().releaseResources();
        Processor().SetSampleFolder(File("Chosen").getFullPathName());
        editor = OnScreen(std::make_unique<PluginEditor>(Processor()));
    }

    /** The files the patch and kit choosers offer: "Patterns/song" (pattern MarkedRecord(1), its
        kit's BD "Chosen/a.wav", BD tone kPreviewBdTone) and the kit "Patterns/kit" (the same kit
        and parameters). */
    void WritePreviewFiles()
    {
        KitPathSet kit;
        kit[PartBD] = PathOf("Chosen/a.wav");
        ParameterValues values {};
        std::copy_n(kInitialParameterValues.begin(), kNumParameters, values.begin());
        values[ParamBdTone] = kPreviewBdTone;
        ASSERT_TRUE(WritePatternTextFile(MarkedRecord(1), PathOf("Patterns/song.vtx").c_str()));
        for (const char* base : { "Patterns/song", "Patterns/kit" })
        {
            ASSERT_TRUE(WriteKitFile(PathOf(base) + ".pcm", kit));
            ASSERT_TRUE(WriteParameterTextFile(PathOf(base) + ".vtp", values));
        }
    }

    /** Opens `chooser` (the sample chooser on the BD). */
    void OpenChooser(const PreviewChooser& chooser)
    {
        if (chooser.command == kSampleChooserCommand)
            ASSERT_TRUE(editor->ChooseSample(PartBD));
        else
            editor->HandleOptionCommand(chooser.command);
        ASSERT_NE(editor->GetActiveChooser(), nullptr);
    }

    /** Whether `pattern` holds what the first file of `chooser` previews (its record, else its BD
        sample). */
    bool Previewed(const PreviewChooser& chooser, int pattern)
    {
        PatternCopy copy;
        if (!ReadPatternCopy(Processor(), pattern, copy))
            return false;
        return chooser.record ? SameSteps(copy.record, MarkedRecord(1)) : copy.kit[PartBD] == PathOf("Chosen/a.wav");
    }

    /** Clicks the open chooser's Open and destroys the editor after the chooser called back with
        the files but before the handler that callback posts has run. Each probe posts the next one
        behind the messages queued so far, so the first probe that finds the chooser called back
        runs before anything posted by that callback. False when the moment was missed. */
    bool DestroyEditorBetweenOpenAndItsHandler()
    {
        juce::Component* dialog = juce::Component::getCurrentlyModalComponent();
        juce::TextButton* open = dialog != nullptr ? FindButton(*dialog, "Open") : nullptr;
        if (open == nullptr)
            return false;
        open->triggerClick();
        auto outcome = std::make_shared<ProbeOutcome>(ProbeOutcome::Waiting);
        ProbeForOpenedChooser(outcome);
        if (!WaitFor([&outcome] { return *outcome != ProbeOutcome::Waiting; }))
            *outcome = ProbeOutcome::Missed; // stops the probes
        return *outcome == ProbeOutcome::Destroyed;
    }

    enum class ProbeOutcome
    {
        Waiting,
        Destroyed,
        Missed
    };

    void ProbeForOpenedChooser(const std::shared_ptr<ProbeOutcome>& outcome)
    {
        juce::MessageManager::callAsync([this, outcome] {
            if (*outcome != ProbeOutcome::Waiting)
                return;
            juce::FileChooser* chooser = editor != nullptr ? editor->GetActiveChooser() : nullptr;
            if (chooser == nullptr)
                *outcome = ProbeOutcome::Missed;
            else if (chooser->getResults().isEmpty())
                ProbeForOpenedChooser(outcome);
            else
            {
                editor.reset();
                *outcome = ProbeOutcome::Destroyed;
            }
        });
    }

    /** Highlights the open chooser's first file (waiting until `arrived` says its preview
        landed, no audio running) and cancels. */
    void PreviewFirstFileAndCancel(int rows, const std::function<bool()>& arrived)
    {
        juce::ListBox& list = List(Browser(rows));
        list.selectRow(0);
        ASSERT_TRUE(WaitFor(arrived)) << "the preview never landed";
        Click("Cancel");
    }

    /** Pumps messages until `condition` holds; false when it never did. */
    static bool WaitFor(const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < kPatienceMs; waited += 10)
        {
            if (condition())
                return true;
            PumpMessages(10);
        }
        return condition();
    }

    /** The peak of a BD hit of the current pattern, played by a note through the blocks once
        the levels have settled; no audio runs afterwards. */
    float BassDrumPeak()
    {
        juce::MidiBuffer note;
        test::AddNote(note, 0, kPartTriggerNote[PartBD], 127);
        // A first hit lets the player's level settle too.
        for (int hit = 0; hit < 2; ++hit)
        {
            rig->Forget();
            rig->Block(note);
            rig->Blocks(kHitBlocks);
        }
        float peak = 0.0f;
        for (const float sample : rig->Left())
            peak = std::max(peak, std::fabs(sample));
        Processor().releaseResources();
        return peak;
    }

    /** Blocks after a hit: 0.3 s at 44.1 kHz. */
    static constexpr int kHitBlocks = 26;

    /** An editor in a window of its own, as a host shows it: its choosers show with it. */
    static std::unique_ptr<PluginEditor> OnScreen(std::unique_ptr<PluginEditor> shown)
    {
        shown->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        shown->setVisible(true);
        return shown;
    }

    void TearDown() override
    {
        editor.reset();
        rig.reset();
        PumpMessages(20);
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }
    int Current() { return Engine().CurrentPattern; }
    juce::File File(const std::string& relative) { return juce::File(data.Path() + relative); }
    std::string PathOf(const std::string& relative) { return File(relative).getFullPathName().toStdString(); }
    /** The current pattern's BD kit path (no audio running). */
    std::string BassDrumPath() { return Engine().KitPaths[Current()][PartBD]; }

    /** The open chooser's file browser, once its folder has been listed. */
    juce::FileBrowserComponent& Browser(int rows = 4)
    {
        juce::Component* dialog = juce::Component::getCurrentlyModalComponent();
        EXPECT_NE(dialog, nullptr);
        auto* browser = dialog != nullptr ? FindChild<juce::FileBrowserComponent>(*dialog) : nullptr;
        EXPECT_NE(browser, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return Rows(List(*browser)) >= rows; }));
        List(*browser).updateContent();
        return *browser;
    }

    static juce::ListBox& List(juce::FileBrowserComponent& browser)
    {
        return dynamic_cast<juce::ListBox&>(*browser.getDisplayComponent());
    }

    static int Rows(juce::ListBox& list) { return list.getModel() != nullptr ? list.getModel()->getNumRows() : 0; }

    void Click(const juce::String& text)
    {
        juce::Component* dialog = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE(dialog, nullptr);
        juce::TextButton* button = FindButton(*dialog, text);
        ASSERT_NE(button, nullptr);
        button->triggerClick();
        PumpMessages(100);
    }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

TEST_F(SampleChooserTest, FourSamplesChosenForOpenHatLandInItsPartAndTheNext)
{
    ASSERT_TRUE(editor->ChooseSample(9));
    juce::ListBox& list = List(Browser());
    ASSERT_EQ(Rows(list), 4);
    list.selectRangeOfRows(0, 3);
    Click("Open");

    const int p = Current();
    EXPECT_EQ(Engine().KitPaths[p][9], PathOf("Chosen/a.wav"));
    EXPECT_EQ(Engine().KitPaths[p][10], PathOf("Chosen/b.wav"));
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(9)), MachineSampler * kMachineSelectScale);
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(SelectParameter(10)), MachineSampler * kMachineSelectScale);
    EXPECT_EQ(Engine().EditLane, 11);
    EXPECT_EQ(editor->GetActiveChooser(), nullptr);
    EXPECT_FALSE(IsSampleChooserOpen());
    EXPECT_EQ(Processor().SamplesFolder, File("Chosen"));
}

TEST_F(SampleChooserTest, PreviewsLoadTheHighlightedSampleAndCancelRestoresThePattern)
{
    const int p = Current();
    ASSERT_TRUE(Processor().LoadSampleForPart(0, p, File("Before/x.wav").getFullPathName()));
    Engine().PatternStore[p].steps[2].lanes[1] = 2;
    const PatternRecord record = Engine().PatternStore[p];
    Processor().SetParameterFromEditor(ParamBdTone, 0.4f, true);
    SetAutomation(Engine().Automation, ParamBdLevel, p, 5, 0.75f);

    ASSERT_TRUE(editor->ChooseSample(0));
    juce::ListBox& list = List(Browser());
    for (int row = 0; row < 3; ++row)
    {
        list.selectRow(row);
        PumpMessages(20);
        EXPECT_EQ(Engine().KitPaths[p][0], PathOf(std::string("Chosen/") + "abc"[row] + ".wav")) << row;
    }
    // Meanwhile the pattern was edited too: all of it goes back.
    Engine().PatternStore[p].steps[2].lanes[1] = 0;
    Processor().SetParameterFromEditor(ParamBdTone, 0.9f, true);
    ClearPatternAutomation(Engine().Automation, p);
    Click("Cancel");

    EXPECT_EQ(Engine().KitPaths[p][0], PathOf("Before/x.wav"));
    EXPECT_EQ(std::memcmp(&Engine().PatternStore[p], &record, sizeof record), 0);
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(Engine().GetParameter(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, p, 5), 0.75f);
    EXPECT_FALSE(IsSampleChooserOpen());
}

TEST_F(SampleChooserTest, CancellingLoadKitAfterTwoPreviewsRestoresThePattern)
{
    for (int k = 0; k < 2; ++k)
    {
        KitPathSet kit;
        kit.fill(PathOf(k == 0 ? "Chosen/a.wav" : "Chosen/b.wav"));
        ParameterValues values {};
        std::copy_n(kInitialParameterValues.begin(), kNumParameters, values.begin());
        values[ParamBdTone] = 0.1f * static_cast<float>(k + 1);
        const std::string base = PathOf("Patterns/kit" + std::to_string(k));
        ASSERT_TRUE(WriteKitFile(base + ".pcm", kit));
        ASSERT_TRUE(WriteParameterTextFile(base + ".vtp", values));
    }
    const int p = Current();
    ASSERT_TRUE(Processor().LoadSampleForPart(0, p, File("Before/x.wav").getFullPathName()));
    Processor().SetParameterFromEditor(ParamBdTone, 0.4f, true);
    SetAutomation(Engine().Automation, ParamBdLevel, p, 5, 0.75f);

    editor->HandleOptionCommand(OptionLoadKit);
    juce::ListBox& list = List(Browser(2));
    ASSERT_EQ(Rows(list), 2);
    for (int row = 0; row < 2; ++row)
    {
        list.selectRow(row);
        PumpMessages(20);
        EXPECT_EQ(Engine().KitPaths[p][0], PathOf(row == 0 ? "Chosen/a.wav" : "Chosen/b.wav"));
        EXPECT_NEAR(Processor().GetHostParameterValue(ParamBdTone), 0.1f * static_cast<float>(row + 1), 1e-6f);
    }
    Click("Cancel");
    EXPECT_EQ(Engine().KitPaths[p][0], PathOf("Before/x.wav"));
    EXPECT_EQ(Engine().KitPaths[p][5], std::string());
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.4f);
    EXPECT_FLOAT_EQ(GetAutomation(Engine().Automation, ParamBdLevel, p, 5), 0.75f);
    EXPECT_EQ(editor->GetActiveChooser(), nullptr);
}

TEST_F(SampleChooserTest, OneSampleChooserPerProcessUntilItEndsOrItsEditorCloses)
{
    test::ProcessorRig otherRig;
    otherRig->releaseResources();
    auto other = OnScreen(std::make_unique<PluginEditor>(*otherRig));

    ASSERT_TRUE(editor->ChooseSample(0));
    EXPECT_FALSE(other->ChooseSample(1));
    EXPECT_FALSE(editor->ChooseSample(2));
    Click("Cancel");
    ASSERT_TRUE(other->ChooseSample(1));
    EXPECT_FALSE(editor->ChooseSample(0));

    // Closing the editor that holds it frees it, and its chooser never calls back.
    other.reset();
    PumpMessages(50);
    EXPECT_FALSE(IsSampleChooserOpen());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE(editor->ChooseSample(0));
    Click("Cancel");
}

TEST_F(SampleChooserTest, ClosingTheEditorWhileChoosersAndMenusAreOpenIsSafe)
{
    editor->HandleOptionCommand(OptionLoadPatch);
    ASSERT_NE(editor->GetActiveChooser(), nullptr);
    editor->ShowOptionMenu();
    editor->ShowMachineMenu(4, 0);
    editor.reset();
    PumpMessages(100);
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(50);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);

    editor = OnScreen(std::make_unique<PluginEditor>(Processor()));
    ASSERT_TRUE(editor->ChooseSample(3));
    editor.reset();
    PumpMessages(50);
    EXPECT_FALSE(IsSampleChooserOpen());
}

TEST_F(SampleChooserTest, SamplesPutBackPlayAsBeforeThoughTheirFilesAreGone)
{
    // Every way a kit is put back from the pattern snapshot: a cancelled chooser whose preview
    // replaced the BD sample, and a pasted copy. The BD's file is deleted after it loaded.
    const struct
    {
        const char* what;
        std::function<void()> act;
        /** Whether the snapshot still holds the samples afterwards (a chooser lets go of them). */
        bool stillHeld;
    } cases[] = {
        { "Load / Preview Sample cancelled",
          [this] {
              ASSERT_TRUE(editor->ChooseSample(PartBD));
              PreviewFirstFileAndCancel(4, [this] { return BassDrumPath() == PathOf("Chosen/a.wav"); });
          },
          false },
        { "Load Kit cancelled",
          [this] {
              editor->HandleOptionCommand(OptionLoadKit);
              PreviewFirstFileAndCancel(2, [this] { return BassDrumPath() == PathOf("Chosen/a.wav"); });
          },
          false },
        { "Load Patch cancelled",
          [this] {
              editor->HandleOptionCommand(OptionLoadPatch);
              PreviewFirstFileAndCancel(1, [this] { return BassDrumPath() == PathOf("Chosen/a.wav"); });
          },
          false },
        { "Paste Pattern after Copy Pattern",
          [this] {
              editor->HandlePatternCommand(PatternMenuCopy);
              Processor().SelectPattern(20);
              editor->HandlePatternCommand(PatternMenuPaste);
          },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start();
        WritePreviewFiles();
        // Louder than the files the choosers offer, so a preview left in place would show.
        const juce::File loud = File("Before/loud.wav");
        ASSERT_TRUE(WriteToneWav(loud, 0.5, 44100.0, 0.9f));
        ASSERT_TRUE(Processor().LoadSampleForPart(PartBD, Current(), loud.getFullPathName()));
        Processor().SetPartMachineType(PartBD, MachineSampler);
        const float before = BassDrumPeak();
        ASSERT_GT(before, 0.02f);
        ASSERT_TRUE(loud.deleteFile());

        c.act();
        EXPECT_EQ(BassDrumPath(), loud.getFullPathName().toStdString());
        // Two hits of one sample differ by a few per cent with the state the voice meets them
        // in; the samples the choosers offer peak 45 % lower, a missing one not at all.
        EXPECT_NEAR(BassDrumPeak(), before, 0.1f * before);
        EXPECT_EQ(ProcessPatternSnapshot().kit.HoldsSamples(), c.stillHeld);
    }
}

TEST_F(SampleChooserTest, PreviewsKeepToThePatternTheChooserOpenedOnAndOnlyTheSelectedOneKeepsAnOpenedFile)
{
    // A pattern-select note makes another pattern current while the user browses. Cancel or
    // Open, the pattern the chooser opened on ends as it was; Open loads the file into the pattern
    // current then, alone.
    constexpr int kOpened = 0;
    constexpr int kSelected = 5;
    for (const PreviewChooser& c : kPreviewChoosers)
        for (const char* button : { "Cancel", "Open" })
        {
            SCOPED_TRACE(std::string(c.what) + ", " + button);
            Start();
            WritePreviewFiles();
            Engine().PatternStore[kOpened] = MarkedRecord(7);
            Engine().PatternStore[kSelected] = MarkedRecord(8);
            Engine().SetStoredPatternParameter(ParamBdTone, kOpened, 0.2f);
            Engine().SetStoredPatternParameter(ParamBdTone, kSelected, 0.6f);
            SetAutomation(Engine().Automation, ParamBdLevel, kOpened, 5, 0.75f);
            Processor().SelectPattern(kOpened);

            RenderingThread audio(Processor());
            OpenChooser(c);
            juce::ListBox& list = List(Browser(c.rows));
            // A pattern-select note arrives while the user browses.
            audio.PlayNote(kSelected);
            ASSERT_TRUE(WaitFor([this] {
                EngineDisplayView view;
                return Processor().ReadDisplayView(view) && view.CurrentPattern == kSelected;
            }));
            list.selectRow(0);
            ASSERT_TRUE(WaitFor([&] { return Previewed(c, kOpened) || Previewed(c, kSelected); }));
            EXPECT_TRUE(Previewed(c, kOpened)) << "the preview went to the pattern the chooser opened on";
            EXPECT_FALSE(Previewed(c, kSelected));
            Click(button);
            audio.Stop();

            Synth808& e = Engine();
            EXPECT_EQ(e.CurrentPattern, kSelected);
            EXPECT_EQ(editor->GetActiveChooser(), nullptr);
            EXPECT_FALSE(IsSampleChooserOpen());
            // The opened pattern is back as it was.
            EXPECT_TRUE(SameRecord(e.PatternStore[kOpened], MarkedRecord(7)));
            EXPECT_STREQ(e.KitPaths[kOpened][PartBD], "");
            EXPECT_FLOAT_EQ(e.GetStoredPatternParameter(ParamBdTone, kOpened), 0.2f);
            EXPECT_FLOAT_EQ(GetAutomation(e.Automation, ParamBdLevel, kOpened, 5), 0.75f);

            // The selected pattern holds the opened file; after Cancel it was never touched.
            const bool opened = std::strcmp(button, "Open") == 0;
            if (opened && c.record)
                EXPECT_TRUE(SameSteps(e.PatternStore[kSelected], MarkedRecord(1)));
            else
                EXPECT_TRUE(SameRecord(e.PatternStore[kSelected], MarkedRecord(8)));
            EXPECT_EQ(e.KitPaths[kSelected][PartBD], opened && c.kit ? PathOf("Chosen/a.wav") : std::string());
            const float selectedBdTone = opened && c.parameters ? kPreviewBdTone : 0.6f;
            EXPECT_FLOAT_EQ(e.GetStoredPatternParameter(ParamBdTone, kSelected), selectedBdTone);
            EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), selectedBdTone);
        }
}

TEST_F(SampleChooserTest, ClosingTheEditorWhileAChooserPreviewsLeavesThePatternAsCancelDoes)
{
    // The editor closes while the user browses, or after Open was clicked but before the handler
    // the chooser posted has run: the files were never taken, so the preview goes as on Cancel.
    for (const PreviewChooser& c : kPreviewChoosers)
        for (const bool afterOpen : { false, true })
        {
            SCOPED_TRACE(std::string(c.what) + (afterOpen ? ", after Open" : ", while browsing"));
            Start();
            WritePreviewFiles();
            const int p = Current();
            Engine().PatternStore[p] = MarkedRecord(7);
            SetAutomation(Engine().Automation, ParamBdLevel, p, 5, 0.75f);
            // Louder than the files the choosers offer, so a preview left in place would show.
            const juce::File loud = File("Before/loud.wav");
            ASSERT_TRUE(WriteToneWav(loud, 0.5, 44100.0, 0.9f));
            ASSERT_TRUE(Processor().LoadSampleForPart(PartBD, p, loud.getFullPathName()));
            Processor().SetPartMachineType(PartBD, MachineSampler);
            Processor().SetParameterFromEditor(ParamBdTone, 0.4f, true);
            const float before = BassDrumPeak();

            RenderingThread audio(Processor());
            OpenChooser(c);
            List(Browser(c.rows)).selectRow(0);
            ASSERT_TRUE(WaitFor([&] { return Previewed(c, p); })) << "the preview never landed";
            if (afterOpen)
                ASSERT_TRUE(DestroyEditorBetweenOpenAndItsHandler());
            else
                editor.reset();
            // The handler of a clicked Open finds the editor gone.
            PumpMessages(100);
            EXPECT_FALSE(IsSampleChooserOpen());
            EXPECT_EQ(Processor().ReadCurrentPattern(), p);
            audio.Stop();

            Synth808& e = Engine();
            EXPECT_TRUE(SameRecord(e.PatternStore[p], MarkedRecord(7)));
            EXPECT_EQ(BassDrumPath(), loud.getFullPathName().toStdString());
            EXPECT_FLOAT_EQ(e.GetStoredPatternParameter(ParamBdTone, p), 0.4f);
            EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.4f);
            EXPECT_FLOAT_EQ(GetAutomation(e.Automation, ParamBdLevel, p, 5), 0.75f);
            EXPECT_NEAR(BassDrumPeak(), before, 0.1f * before);
        }
}

TEST_F(SampleChooserTest, CancellingLoadPatternPutsBackTheRecordAloneAndKeepsWhatChangedMeanwhile)
{
    WritePreviewFiles();
    const int p = Current();
    Engine().PatternStore[p] = MarkedRecord(7);
    Processor().SetParameterFromEditor(ParamBdTone, 0.5f, true);
    AutomationTable clipboard {};
    clipboard.count = 1;
    clipboard.entries[0] = AutomationEntry { ParamSdTone, p, 3, 0.25f };
    Engine().AutomationClipboard = clipboard;

    RenderingThread audio(Processor());
    editor->HandleOptionCommand(OptionLoadPattern);
    juce::ListBox& list = List(Browser(1));
    list.selectRow(0);
    PatternCopy copy;
    ASSERT_TRUE(
        WaitFor([&] { return ReadPatternCopy(Processor(), p, copy) && SameSteps(copy.record, MarkedRecord(1)); }));
    // Meanwhile the host moves a parameter, which the blocks take into the pattern, and a sample
    // is loaded into the BD.
    Processor().GetHostParameter(ParamBdTone)->setValueNotifyingHost(0.77f);
    EngineDisplayView view;
    for (int waited = 0;
         waited < kPatienceMs && !(Processor().ReadDisplayView(view) && view.Value[ParamBdTone] == 0.77f); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FLOAT_EQ(view.Value[ParamBdTone], 0.77f);
    ASSERT_TRUE(Processor().LoadSampleForPart(PartBD, p, File("Chosen/b.wav").getFullPathName()));
    Click("Cancel");
    audio.Stop();

    EXPECT_TRUE(SameRecord(Engine().PatternStore[p], MarkedRecord(7)));
    EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(ParamBdTone), 0.77f);
    EXPECT_FLOAT_EQ(Engine().GetStoredPatternParameter(ParamBdTone, p), 0.77f);
    EXPECT_EQ(BassDrumPath(), PathOf("Chosen/b.wav"));
    EXPECT_EQ(std::memcmp(&Engine().AutomationClipboard, &clipboard, sizeof clipboard), 0)
        << "the automation clipboard is no business of Load Pattern";
}

} // namespace
