// What the main panel's widgets do to a real processor, as one table of cases, each played through
// real widgets (mouse clicks on the desktop with Shift or Ctrl held, slider values with
// notification) on a fresh processor and panel. Then dropped files, what UpdateFromEngine shows in
// each mode, the flash of fired lanes, knob values that outlast the next block, the menus, the
// lines printed, and a panel without a processor.

#include "PanelActions.h"
#include "editor/PluginEditor.h"
#include "engine/EngineDisplayView.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomMultiStateButton.h"
#include "panels/CustomTextButton.h"
#include "panels/VTX2Editor.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vantrix
{
namespace
{
using namespace panel_test;

// The state one ButtonsAndSliders case is judged on. The display view is read only after the panel
// has left the screen, and the processor and panel pointers let a case also check host parameters
// and widgets.
struct Observed
{
    EngineDisplayView view;
    PluginProcessor* processor = nullptr;
    VTX2Editor* panel = nullptr;

    // Reads the processor's host parameter, so a case sees what a host would read rather than only
    // the engine's view.
    float Host(int index) const { return processor->GetHostParameterValue(index); }
    // The value stored for pattern step `step` in lane `lane`. The cases expect 0 where nothing
    // was written and 2 after two step-key clicks or one live tap.
    int Lane(int step, int lane) const { return view.Pattern.steps[step].lanes[lane]; }
    /** The parts whose parameter `first(part)` is above 0, as bits. */
    int PartsOn(int (*first)(int)) const
    {
        // Bit `part` is set when that part's parameter is above 0. For example, with only CP muted
        // this gives 1 << PartCP, as the first mute case expects.
        int bits = 0;
        for (int part = 0; part < kNumParts; ++part)
            bits |= Host(first(part)) > 0.0f ? 1 << part : 0;
        return bits;
    }
};

// One row of the ButtonsAndSliders table. `prepare` runs on the fresh processor before the panel
// is built, `actions` are played through the panel on screen, and `expect` reads the result.
struct BehaviourCase
{
    // The SCOPED_TRACE label, so a failed expectation names its case.
    const char* what;
    std::function<void(PluginProcessor&)> prepare;
    std::vector<PanelAction> actions;
    std::function<void(const Observed&)> expect;
};

// The low kNumParts bits all set, meaning every part at once. The Shift-mute and Shift-FX cases
// compare against it.
constexpr int kAllParts = (1 << kNumParts) - 1;
constexpr int kBd = 1 << PartBD;
// Host parameters travel as floats through the processor, so they are compared within this margin
// rather than exactly.
constexpr float kTolerance = 1e-6f;

// A prepare step that leaves the freshly built processor as it is.
void Nothing(PluginProcessor&) {}

// A fresh processor starts in write mode: the WRITE case expects 0 after a single click. This
// posts the edit-state change that turns write mode off, so step keys select patterns instead of
// writing steps.
void WriteModeOff(PluginProcessor& p)
{
    p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
}

// Writes 1.0 or 0.0 to each part's parameter from `bits`. For example, kBd | (1 << PartSD) sets BD
// and SD to 1 and every other part to 0.
void SetParts(PluginProcessor& p, int (*first)(int), int bits)
{
    for (int part = 0; part < kNumParts; ++part)
        p.SetHostParameterValue(first(part), (bits & (1 << part)) != 0 ? 1.0f : 0.0f);
}

/** Pattern `pattern` current, its stored "BD tuning" 0.25 while the host's is 0.9. */
void AtPatternWithStoredTuning(PluginProcessor& p, int pattern)
{
    p.SelectPattern(pattern);
    // Both `pattern` and pattern 0 store 0.25. The host value is then set apart at 0.9, so only
    // applying the stored parameters can bring 0.25 back.
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdTuning, pattern, 0.25f));
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdTuning, 0, 0.25f));
    p.SetHostParameterValue(ParamBdTuning, 0.9f);
}

std::vector<BehaviourCase> Cases()
{
    // Bit arithmetic of the mute rows. Shift on BD with none muted gives kAllParts & ~kBd. Shift
    // on a playing BD while all others are muted gives 0. Shift on a muted BD while BD and SD are
    // muted leaves every part but BD muted. Ctrl on BD with SD muted toggles BD alone, giving kBd
    // plus SD's bit. The FX rows map FXBUTTON1 to BD and FXBUTTON3 to LT; Shift-FX turns every
    // send off when the pressed part sends, and on otherwise.
    return {
        { "a lane key selects its lane",
          [](PluginProcessor& p) { p.SetPlaying(true); },
          { Click("BDSELECT") },
          [](const Observed& o) {
              // A plain click only moves EditLane to BD's lane 1. Step 0 of that lane stays empty
              // even while playing.
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_EQ(o.Lane(0, 1), 0) << "no tap";
          } },
        { "Ctrl on a lane key taps the lane into the running pattern",
          [](PluginProcessor& p) { p.SetPlaying(true); },
          { Ctrl("BDSELECT") },
          [](const Observed& o) {
              // With Ctrl held, the same key also writes 2 into lane 1 at step 0, where the tap
              // lands on a transport that has just started.
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_EQ(o.Lane(0, 1), 2);
          } },
        { "Shift on the filter select taps the filter lane",
          [](PluginProcessor& p) { p.SetPlaying(true); },
          { Shift("PCFSELECT") },
          [](const Observed& o) {
              // Shift taps the same way Ctrl does; PCFSELECT's lane is 12.
              EXPECT_EQ(o.view.EditLane, 12);
              EXPECT_EQ(o.Lane(0, 12), 2);
          } },
        { "a mute button toggles its part",
          Nothing,
          { Click("CPMUTE") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(MuteParameter), 1 << PartCP); } },
        { "Shift-mute with none muted mutes every other part",
          Nothing,
          { Shift("BDMUTE") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(MuteParameter), kAllParts & ~kBd); } },
        { "Shift-mute on a playing part while others are muted unmutes all",
          [](PluginProcessor& p) { SetParts(p, MuteParameter, kAllParts & ~kBd); },
          { Shift("BDMUTE") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(MuteParameter), 0); } },
        { "Shift-mute on a muted part while others are muted leaves it alone playing",
          [](PluginProcessor& p) { SetParts(p, MuteParameter, kBd | (1 << PartSD)); },
          { Shift("BDMUTE") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(MuteParameter), kAllParts & ~kBd); } },
        { "Ctrl-mute toggles its part only",
          [](PluginProcessor& p) { SetParts(p, MuteParameter, 1 << PartSD); },
          { Ctrl("BDMUTE") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(MuteParameter), kBd | (1 << PartSD)); } },
        { "an FX button toggles its part",
          [](PluginProcessor& p) { SetParts(p, FxParameter, 0); },
          { Click("FXBUTTON3") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(FxParameter), 1 << PartLT); } },
        { "Shift-FX on a sending part turns every send off",
          [](PluginProcessor& p) { SetParts(p, FxParameter, kBd); },
          { Shift("FXBUTTON1") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(FxParameter), 0); } },
        { "Shift-FX on a part that does not send turns every send on",
          [](PluginProcessor& p) { SetParts(p, FxParameter, 1 << PartSD); },
          { Shift("FXBUTTON1") },
          [](const Observed& o) { EXPECT_EQ(o.PartsOn(FxParameter), kAllParts); } },
        { "a step key writes the edit lane's step",
          Nothing,
          { Click("STEPBUTTON4"), Click("STEPBUTTON4") },
          [](const Observed& o) { EXPECT_EQ(o.Lane(4, 0), 2); } },
        { "with write mode off a step key selects a pattern with its stored parameters",
          [](PluginProcessor& p) {
              // Write mode goes off first, so the STEPBUTTON2 click selects pattern 2 rather than
              // writing a step.
              WriteModeOff(p);
              AtPatternWithStoredTuning(p, 2);
              // Pattern 0 is made current again after the storing, so the click is a real change
              // of pattern.
              p.SelectPattern(0);
          },
          { Click("STEPBUTTON2") },
          [](const Observed& o) {
              EXPECT_EQ(o.view.CurrentPattern, 2);
              // Reading 0.25 rather than the host's 0.9 shows the stored tuning was applied when
              // pattern 2 was selected.
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
        { "WRITE toggles write mode",
          Nothing,
          { Click("WRITE") },
          [](const Observed& o) { EXPECT_EQ(o.view.PatternWriteMode, 0); } },
        { "Shift+WRITE clears the pattern in write mode",
          [](PluginProcessor& p) { PostKeyCommand(p.bridge, 3); },
          { Shift("WRITE") },
          [](const Observed& o) {
              // The key command posted in prepare leaves lane 0's step 3 at 1, and the next case
              // sees it survive. Shift+WRITE in write mode clears the step to 0, and write mode
              // stays on.
              EXPECT_EQ(o.Lane(3, 0), 0);
              EXPECT_EQ(o.view.PatternWriteMode, 1);
          } },
        { "Shift+WRITE with write mode off does nothing",
          [](PluginProcessor& p) {
              PostKeyCommand(p.bridge, 3);
              WriteModeOff(p);
          },
          { Shift("WRITE") },
          [](const Observed& o) {
              // With write mode off, Shift+WRITE neither clears the step nor turns write mode back
              // on.
              EXPECT_EQ(o.Lane(3, 0), 1);
              EXPECT_EQ(o.view.PatternWriteMode, 0);
          } },
        { "PATTERNINC at 127 stays there and applies the stored parameters",
          [](PluginProcessor& p) { AtPatternWithStoredTuning(p, 127); },
          { Click("PATTERNINC") },
          [](const Observed& o) {
              // At the last pattern, 127, the increment clamps both the current and the queued
              // pattern. It still applies the pattern's stored parameters: 0.25, not the host's
              // 0.9.
              EXPECT_EQ(o.view.CurrentPattern, 127);
              EXPECT_EQ(o.view.QueuedPattern, 127);
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
        { "PATTERNDEC at 0 stays there",
          Nothing,
          { Click("PATTERNDEC") },
          [](const Observed& o) { EXPECT_EQ(o.view.CurrentPattern, 0); } },
        { "the tempo rockers step the tempo",
          Nothing,
          { Click("TEMPOINC"), Click("TEMPOINC"), Click("TEMPODEC") },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 121.0); } },
        { "TEMPOINC steps beyond 300",
          [](PluginProcessor& p) { p.SetTempo(400.0); },
          { Click("TEMPOINC") },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 401.0); } },
        { "TEMPODEC steps below 30",
          [](PluginProcessor& p) { p.SetTempo(10.0); },
          { Click("TEMPODEC") },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 9.0); } },
        { "TEMPODEC never goes below 1 beat per minute",
          [](PluginProcessor& p) { p.SetTempo(1.0); },
          { Click("TEMPODEC") },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 1.0); } },
        { "TEMPODIGITS over their whole range",
          Nothing,
          { SetValue("TEMPODIGITS", 450.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 450.0); } },
        { "the length rockers step the length",
          Nothing,
          { Click("LENGTHDEC"), Click("LENGTHDEC") },
          [](const Observed& o) { EXPECT_EQ(o.view.Pattern.length, 14); } },
        { "FLAMEDIT, SHUFFLEENABLE and RUN",
          Nothing,
          { Click("FLAMEDIT"), Click("SHUFFLEENABLE"), Click("RUNSTOP") },
          [](const Observed& o) {
              // Each of the three starts at 0, and one click turns it to 1.
              EXPECT_EQ(o.view.FlamEditMode, 1);
              EXPECT_EQ(o.view.Pattern.shuffleEnabled, 1);
              EXPECT_EQ(o.view.Running, 1);
          } },
        { "the hide button hides the panel",
          Nothing,
          { Click("new button") },
          [](const Observed& o) { EXPECT_FALSE(o.panel->isVisible()); } },
        { "PRESCALE 3 sends prescale 0",
          Nothing,
          { SetValue("PRESCALE", 3.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Pattern.prescale, 0); } },
        { "PRESCALE 0 sends prescale 3",
          Nothing,
          { SetValue("PRESCALE", 3.0), SetValue("PRESCALE", 0.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Pattern.prescale, 3); } },
        { "the digits set tempo, pattern and length",
          Nothing,
          { SetValue("TEMPODIGITS", 140.0), SetValue("PATTERNLENGTH", 12.0), SetValue("PATTERNDIGITS", 9.0) },
          [](const Observed& o) {
              EXPECT_EQ(o.view.Tempo, 140.0);
              // PATTERNDIGITS counts from one, so 9 selects pattern 8. PATTERNLENGTH 12 was sent
              // before that switch, so it changed pattern 0; after the switch the view shows
              // pattern 8's own length.
              EXPECT_EQ(o.view.CurrentPattern, 8);
              EXPECT_EQ(o.view.Pattern.length, 16) << "pattern 8's own length";
          } },
        { "PATTERNLENGTH sets the length",
          Nothing,
          { SetValue("PATTERNLENGTH", 12.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Pattern.length, 12); } },
        { "shuffle and flam amounts",
          Nothing,
          { SetValue("SHIUFFLEAMOUNT", 0.5), SetValue("FLAMAMOUNT", 1.0) },
          [](const Observed& o) {
              // Both amounts are scaled to 0..127. A value of 0.5 gives 63 (63.5 kept as 63), and
              // 1.0 gives 127.
              EXPECT_EQ(o.view.Pattern.shuffle, 63);
              EXPECT_EQ(o.view.Pattern.flam, 127);
          } },
        { "the page, sync and MIDI switches",
          Nothing,
          { SetValue("EDITSTEPS", 1.0), SetValue("SYNCMODE", 1.0), SetValue("SYNCMODE", 0.0),
            SetValue("MIDIMODE", 1.0) },
          [](const Observed& o) {
              // EDITSTEPS 1 selects the second page, offset 16. SYNCMODE goes to 1 and back, so a
              // final 0 is sent whatever its starting value: a JUCE slider sends no notification
              // when set to the value it already holds.
              EXPECT_EQ(o.view.PageOffset, 16);
              EXPECT_EQ(o.view.Host.SyncMode, 0);
              EXPECT_EQ(o.view.Host.MidiMode, 1);
          } },
        { "knobs set their parameter, RSTUNING the rim shot's attack",
          Nothing,
          { SetValue("BDTUNING", 0.3), SetValue("PCFSWITCH", 1.0), SetValue("RSTUNING", 0.7) },
          [](const Observed& o) {
              // A knob writes both the host parameter and the engine's live target.
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.3f, kTolerance);
              EXPECT_NEAR(o.view.LiveTarget[ParamBdTuning], 0.3f, kTolerance);
              EXPECT_NEAR(o.Host(ParamPcfSwitch), 1.0f, kTolerance);
              // RSTUNING drives the rim shot's attack, not a tuning parameter, and that attack
              // becomes the last touched parameter.
              EXPECT_NEAR(o.view.LiveTarget[ParamRsAttack], 0.7f, kTolerance);
              EXPECT_EQ(o.view.LastTouchedParameter, ParamRsAttack);
          } },
        { "the menu buttons without an editor window do nothing; INSSELECT1 refreshes the panel",
          Nothing,
          { Click("PATCHMENU"), Click("PATTERNMENU"), Click("INSSELECT2"), Click("INSSELECT1") },
          [](const Observed& o) {
              // Without a PluginEditor window the two menu buttons open nothing. Clicking
              // INSSELECT1 then refreshes the panel, which writes step texts with two digits:
              // "01", where the panel as built shows "1".
              EXPECT_EQ(dynamic_cast<juce::Button*>(o.panel->FindWidget("STEPBUTTON0"))->getButtonText(), "01");
          } },
    };
}

// Every case gets its own processor and panel. `prepare` runs before the panel is built, so the
// panel starts from the prepared state.
TEST(VTX2EditorBehaviour, ButtonsAndSliders)
{
    // One data folder is held for the whole loop and shared by every case's processor.
    vantrix::testing::TempDataFolder data;
    for (const auto& c : Cases())
    {
        SCOPED_TRACE(c.what);
        PluginProcessor processor;
        c.prepare(processor);
        VTX2Editor panel;
        panel.SetProcessor(&processor);
        {
            // The screen is torn down at the end of this block, so the view is read with the panel
            // off the desktop.
            PanelOnScreen screen(panel);
            for (const auto& action : c.actions)
                Play(screen, panel, action);
        }
        Observed observed;
        observed.processor = &processor;
        observed.panel = &panel;
        // Fails the case outright if the processor gives no view, since every expectation reads
        // it.
        ASSERT_TRUE(processor.ReadDisplayView(observed.view));
        c.expect(observed);
    }
}

TEST(VTX2EditorBehaviour, ThreeFilesDroppedOnTheTenthMachineButton)
{
    vantrix::testing::TempDataFolder data;
    // Tone files are written into the test's own data folder before the drag begins.
    const auto folder = juce::File(data.Path()).getChildFile("drops");
    juce::StringArray files;
    for (const char* name : { "first.wav", "second.wav", "third.wav" })
    {
        ASSERT_TRUE(vantrix::testing::WriteToneWav(folder.getChildFile(name), 0.05));
        files.add(folder.getChildFile(name).getFullPathName());
    }
    PluginProcessor processor;
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    const auto centre = panel.FindWidget("INSSELECT10")->getBounds().getCentre();
    // While the drag hovers over the button's centre, only INSSELECT10 is toggled as the target,
    // and INSSELECT1's colour is expected to be red.
    panel.fileDragMove(files, centre.x, centre.y);
    EXPECT_TRUE(dynamic_cast<juce::Button*>(panel.FindWidget("INSSELECT10"))->getToggleState());
    EXPECT_FALSE(dynamic_cast<juce::Button*>(panel.FindWidget("INSSELECT9"))->getToggleState());
    EXPECT_EQ(panel.FindWidget("INSSELECT1")->findColour(juce::TextButton::buttonColourId), juce::Colours::red);

    // The first file lands on OH and the second on CH, each select reading 0.1875, while CY's
    // select stays at 0.0. The edit lane moves to 10.
    panel.filesDropped(files, centre.x, centre.y);
    EngineDisplayView view;
    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_EQ(view.EditLane, 10);
    EXPECT_STREQ(view.SampleName[PartOH], "first.wav");
    EXPECT_STREQ(view.SampleName[PartCH], "second.wav");
    EXPECT_EQ(processor.GetHostParameterValue(ParamOhSelect), 0.1875f);
    EXPECT_EQ(processor.GetHostParameterValue(ParamChSelect), 0.1875f);
    EXPECT_EQ(processor.GetHostParameterValue(ParamCySelect), 0.0f);

    // Outside every machine button nothing loads.
    panel.filesDropped(files, 5, 5);
    ASSERT_TRUE(processor.ReadDisplayView(view));
    // A drop at (5, 5) is outside every machine button, so it changes neither the edit lane nor
    // BD's sample name.
    EXPECT_EQ(view.EditLane, 10);
    EXPECT_EQ(view.SampleName[PartBD][0], '\0');
}

TEST(VTX2EditorBehaviour, DroppedFilesThatDoNotLoadLeaveTheirPartsAndTheWindowSaysSo)
{
    vantrix::testing::TempDataFolder data;
    const auto folder = juce::File(data.Path()).getChildFile("drops");
    // noise.wav holds text, so it exists but cannot load as sound. gone.wav is never created.
    ASSERT_TRUE(folder.getChildFile("noise.wav").create());
    ASSERT_TRUE(folder.getChildFile("noise.wav").replaceWithText("not a sound file"));
    ASSERT_TRUE(vantrix::testing::WriteToneWav(folder.getChildFile("good.wav"), 0.05));
    PluginProcessor processor;
    // The editor window exists so the panel's load failures have an LCD line to write to.
    std::unique_ptr<juce::AudioProcessorEditor> window(processor.createEditorIfNeeded());
    auto& lcd = dynamic_cast<PluginEditor&>(*window).GetLcdLine();
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    // Select values taken before the drop, to show that a failed load leaves them unchanged.
    const float bdMachine = processor.GetHostParameterValue(ParamBdSelect);
    const float ltMachine = processor.GetHostParameterValue(ParamLtSelect);
    const auto bd = panel.FindWidget("INSSELECT1")->getBounds().getCentre();

    // The first file onto BD does not load, the second onto SD does; the third, gone, onto LT.
    panel.filesDropped({ folder.getChildFile("noise.wav").getFullPathName(),
                         folder.getChildFile("good.wav").getFullPathName(),
                         folder.getChildFile("gone.wav").getFullPathName() },
                       bd.x, bd.y);
    EngineDisplayView view;
    ASSERT_TRUE(processor.ReadDisplayView(view));
    // BD keeps its machine and LT keeps its own. SD takes good.wav, and the edit lane becomes SD's
    // lane 2.
    EXPECT_EQ(processor.GetHostParameterValue(ParamBdSelect), bdMachine);
    EXPECT_EQ(view.SampleName[PartBD][0], '\0');
    EXPECT_EQ(processor.GetHostParameterValue(ParamSdSelect), 0.1875f);
    EXPECT_STREQ(view.SampleName[PartSD], "good.wav");
    EXPECT_EQ(processor.GetHostParameterValue(ParamLtSelect), ltMachine);
    EXPECT_EQ(view.EditLane, 2) << "the lane of the part that loaded";
    // The LCD reports gone.wav, the last file that failed in this drop.
    EXPECT_EQ(lcd.GetText(), juce::String("Could not load gone.wav"));

    // Nothing loads: the edit lane stays too.
    panel.filesDropped({ folder.getChildFile("noise.wav").getFullPathName() }, bd.x, bd.y);
    ASSERT_TRUE(processor.ReadDisplayView(view));
    // With no file loading, BD's select stays and the edit lane keeps the 2 set by the earlier
    // drop.
    EXPECT_EQ(processor.GetHostParameterValue(ParamBdSelect), bdMachine);
    EXPECT_EQ(view.EditLane, 2);
    // The LCD text is replaced by the newest failure.
    EXPECT_EQ(lcd.GetText(), juce::String("Could not load noise.wav"));
    // The panel is detached and the processor is told of the editor's deletion, both before the
    // unique_ptr destroys the window at the end of the scope.
    panel.SetProcessor(nullptr);
    processor.editorBeingDeleted(window.get());
}

// These helpers cast the named widget to the type it must have. The cast is used without a check,
// so each name must belong to a widget of that type.
int StateOf(VTX2Editor& panel, const juce::String& name)
{
    return dynamic_cast<CustomMultiStateButton*>(panel.FindWidget(name))->GetState();
}
bool Toggled(VTX2Editor& panel, const juce::String& name)
{
    // Toggled looks its widget up through MainPanelWidget; the other helpers use FindWidget.
    return dynamic_cast<juce::Button*>(MainPanelWidget(panel, name))->getToggleState();
}
juce::String TextOf(VTX2Editor& panel, const juce::String& name)
{
    return dynamic_cast<juce::Button*>(panel.FindWidget(name))->getButtonText();
}
double ValueOf(VTX2Editor& panel, const juce::String& name)
{
    return dynamic_cast<juce::Slider*>(panel.FindWidget(name))->getValue();
}

// One refresh case: `prepare` posts to the engine, then the test runs a single UpdateFromEngine
// and `expect` reads the widgets.
struct RefreshCase
{
    const char* what;
    std::function<void(PluginProcessor&)> prepare;
    std::function<void(VTX2Editor&)> expect;
};

TEST(VTX2EditorBehaviour, UpdateFromEngineShowsEachMode)
{
    vantrix::testing::TempDataFolder data;
    const RefreshCase cases[] = {
        { "write mode: the edit lane's steps, its select lit, the labels",
          [](PluginProcessor& p) {
              // Edit lane 2 is SD's, so SDSELECT lights and BDSELECT does not.
              p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, 2));
              // Step 1 is written once and shows state 1. Step 5 is written twice and shows state
              // 2.
              PostKeyCommand(p.bridge, StepKey(1));
              PostKeyCommand(p.bridge, StepKey(5));
              PostKeyCommand(p.bridge, StepKey(5));
              // Machine type 1 labels SD's button "909", the sampler labels LT's "PCM", and BD
              // keeps "808".
              p.SetPartMachineType(PartSD, 1);
              p.SetPartMachineType(PartLT, MachineSampler);
              p.bridge.Post(EngineCommand::SetParameter(FxParameter(PartCB), 1.0f));
              p.bridge.Post(EngineCommand::SetParameter(MuteParameter(PartCY), 1.0f));
              p.bridge.Post(EngineCommand::SetParameter(ParamBdTuning, 0.4f));
          },
          [](VTX2Editor& panel) {
              EXPECT_EQ(StateOf(panel, "STEPBUTTON0"), 0);
              EXPECT_EQ(StateOf(panel, "STEPBUTTON1"), 1);
              EXPECT_EQ(StateOf(panel, "STEPBUTTON5"), 2);
              EXPECT_TRUE(Toggled(panel, "SDSELECT"));
              EXPECT_FALSE(Toggled(panel, "BDSELECT"));
              EXPECT_TRUE(Toggled(panel, "WRITE"));
              EXPECT_EQ(TextOf(panel, "INSSELECT1"), "808");
              EXPECT_EQ(TextOf(panel, "INSSELECT2"), "909");
              EXPECT_EQ(TextOf(panel, "INSSELECT3"), "PCM");
              EXPECT_TRUE(Toggled(panel, "FXBUTTON8"));
              EXPECT_TRUE(Toggled(panel, "CYMUTE"));
              EXPECT_FALSE(Toggled(panel, "CBMUTE"));
              EXPECT_EQ(TextOf(panel, "STEPBUTTON0"), "01");
              EXPECT_EQ(TextOf(panel, "STEPBUTTON15"), "16");
              EXPECT_NEAR(ValueOf(panel, "BDTUNING"), 0.4, kTolerance);
              // The refresh shows the fresh defaults: length 16, pattern 0 displayed as 1, tempo
              // 120, and RUNSTOP state 0 while stopped.
              EXPECT_EQ(ValueOf(panel, "PATTERNLENGTH"), 16.0);
              EXPECT_EQ(ValueOf(panel, "PATTERNDIGITS"), 1.0);
              EXPECT_EQ(ValueOf(panel, "TEMPODIGITS"), 120.0);
              EXPECT_EQ(StateOf(panel, "RUNSTOP"), 0);
          } },
        { "flam edit: flam flags as strong, the second page's texts",
          [](PluginProcessor& p) {
              p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PageOffset, 16));
              PostKeyCommand(p.bridge, StepKey(3));
              // Step key 3 is written before flam edit is turned on and step key 2 after it, so
              // only the second step carries a flam flag.
              PostKeyCommand(p.bridge, KeyToggleFlamEdit);
              PostKeyCommand(p.bridge, StepKey(2));
          },
          [](VTX2Editor& panel) {
              // In flam edit a flagged step shows state 2, and an unflagged one shows 0 even
              // though it was written.
              EXPECT_EQ(StateOf(panel, "STEPBUTTON2"), 2);
              EXPECT_EQ(StateOf(panel, "STEPBUTTON3"), 0) << "a step without its flam flag";
              EXPECT_TRUE(Toggled(panel, "FLAMEDIT"));
              EXPECT_EQ(ValueOf(panel, "EDITSTEPS"), 1.0);
              // On the page at offset 16 the step texts run from 17 to 32.
              EXPECT_EQ(TextOf(panel, "STEPBUTTON0"), "17");
              EXPECT_EQ(TextOf(panel, "STEPBUTTON15"), "32");
          } },
        { "pattern select on the second page: the queued pattern's key blinks",
          [](PluginProcessor& p) {
              // With write mode off, step keys act as pattern keys. Pattern 20 on the page at
              // offset 16 is key 4 (20 − 16).
              WriteModeOff(p);
              p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PageOffset, 16));
              p.SelectPattern(20);
          },
          [](VTX2Editor& panel) {
              EXPECT_EQ(StateOf(panel, "STEPBUTTON4"), 2) << "step 0: the first of a beat";
              EXPECT_EQ(StateOf(panel, "STEPBUTTON3"), 0);
              EXPECT_FALSE(Toggled(panel, "WRITE"));
              for (const char* select : { "ACSELECT", "BDSELECT", "PCFSELECT" })
                  EXPECT_FALSE(Toggled(panel, select)) << select;
              // 21 is pattern 20 displayed counting from one.
              EXPECT_EQ(ValueOf(panel, "PATTERNDIGITS"), 21.0);
          } },
        { "shuffle, flam amount, prescale and the playing key",
          [](PluginProcessor& p) {
              PostKeyCommand(p.bridge, KeyToggleShuffle);
              PostKeyCommand(p.bridge, KeySetShuffle, 127);
              PostKeyCommand(p.bridge, KeySetFlam, 0);
              PostKeyCommand(p.bridge, KeySetPrescale, 1);
              p.SetPlaying(true);
          },
          [](VTX2Editor& panel) {
              EXPECT_TRUE(Toggled(panel, "SHUFFLEENABLE"));
              // Shuffle 127 shows as full scale, 1.0.
              EXPECT_EQ(ValueOf(panel, "SHIUFFLEAMOUNT"), 1.0);
              EXPECT_EQ(ValueOf(panel, "FLAMAMOUNT"), 0.0);
              // Prescale 1 shows as PRESCALE 2: the slider runs opposite to the engine value,
              // showing 3 minus it.
              EXPECT_EQ(ValueOf(panel, "PRESCALE"), 2.0);
              EXPECT_EQ(StateOf(panel, "RUNSTOP"), 2);
              // The playing step's lamp flashes on the first refresh, off on the second.
              EXPECT_TRUE(Toggled(panel, "STEPLIGHT0"));
          } },
    };
    // Each case gets exactly one refresh, so blinking lamps are seen in their first phase.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PluginProcessor processor;
        c.prepare(processor);
        VTX2Editor panel;
        panel.SetProcessor(&processor);
        panel.UpdateFromEngine();
        c.expect(panel);
    }
}

TEST(VTX2EditorBehaviour, LampsBlinkAndShowTheLengthWhileItIsDragged)
{
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    // The transport is placed at step 3, sample 0.
    processor.bridge.Post(EngineCommand::SetTransportPosition(3, 0));
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    panel.UpdateFromEngine();
    // The playing step's lamp alternates: lit on this refresh, off on the next.
    EXPECT_TRUE(Toggled(panel, "STEPLIGHT3"));
    panel.UpdateFromEngine();
    EXPECT_FALSE(Toggled(panel, "STEPLIGHT3"));
    // A shuffled step still waiting (a negative sample in step) lights the step before it.
    processor.bridge.Post(EngineCommand::SetTransportPosition(3, -100));
    panel.UpdateFromEngine();
    // Sample −100 at step 3 lights lamp 2 and leaves lamp 3 dark.
    EXPECT_TRUE(Toggled(panel, "STEPLIGHT2"));
    EXPECT_FALSE(Toggled(panel, "STEPLIGHT3"));
    // One more refresh takes the lamp through its other phase before the drag checks begin.
    panel.UpdateFromEngine();

    auto* length = dynamic_cast<juce::Slider*>(panel.FindWidget("PATTERNLENGTH"));
    // While the length slider is dragged, the lamps show the length instead of the playing step.
    // Length 5 lights lamps 0 to 4 and leaves the rest dark.
    panel.sliderDragStarted(length);
    PostKeyCommand(processor.bridge, KeySetLength, 5);
    panel.UpdateFromEngine();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Toggled(panel, "STEPLIGHT" + juce::String(i)), i < 5) << i;
    // Once the drag ends, the refresh goes back to the transport lamps, and lamp 0 is off.
    panel.sliderDragEnded(length);
    panel.UpdateFromEngine();
    EXPECT_FALSE(Toggled(panel, "STEPLIGHT0"));
}

TEST(VTX2EditorBehaviour, FiredLanesLightTheirSelects)
{
    vantrix::testing::TempDataFolder data;
    test::ProcessorRig rig;
    rig->SetSyncMode(0);
    rig->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 1));
    // Step 0 of SD's lane (PartSD + 1) is written in write mode. Write mode is then left and the
    // transport started, so the processed blocks fire SD at step 0.
    rig->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, PartSD + 1));
    PostKeyCommand(rig->bridge, StepKey(0));
    rig->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
    rig->SetPlaying(true);
    VTX2Editor panel;
    panel.SetProcessor(&*rig);
    // Two blocks run before the refresh reads the view.
    rig.Block();
    rig.Block();

    panel.UpdateFromEngine();
    auto* sd = dynamic_cast<CustomTextButton*>(panel.FindWidget("SDSELECT"));
    auto* bd = dynamic_cast<CustomTextButton*>(panel.FindWidget("BDSELECT"));
    // A lane that fired lights its select with glow 1.0; BD did not fire and stays at 0.
    EXPECT_EQ(sd->glow, 1.0f);
    EXPECT_EQ(bd->glow, 0.0f);
    // The flash shows: SD's lamp window lit over its unlit picture, BD's unlit.
    const auto image = Snapshot(panel);
    // The lamp point (59, 7) inside each key is half of the (118, 14) probed in the picture test.
    // SD's pixel must be more than 20 off the unlit lamp colour in some channel, and BD's within 2
    // in every channel.
    EXPECT_FALSE(ColourNear(Pixel(image, 223 + 59, 373 + 7), panelart::colours::keyLampOff, 20));
    EXPECT_TRUE(ColourNear(Pixel(image, 128 + 59, 373 + 7), panelart::colours::keyLampOff, 2));
    // Detaches the panel before the rig's processor goes away.
    panel.SetProcessor(nullptr);
}

TEST(VTX2EditorBehaviour, AKnobsValueOutlastsTheNextBlock)
{
    vantrix::testing::TempDataFolder data;
    test::ProcessorRig rig;
    VTX2Editor panel;
    panel.SetProcessor(&*rig);
    // Synchronous notification runs the panel's slider callback before the blocks are processed.
    dynamic_cast<juce::Slider*>(panel.FindWidget("CHDECAY"))->setValue(0.2, juce::sendNotificationSync);
    // After two more blocks, the live target must still hold 0.2 and the last touched parameter
    // must still be CHDECAY.
    rig.Blocks(2);
    EngineDisplayView view;
    ASSERT_TRUE(rig->ReadDisplayView(view));
    EXPECT_NEAR(view.LiveTarget[ParamChDecay], 0.2f, kTolerance);
    EXPECT_EQ(view.LastTouchedParameter, ParamChDecay);
    panel.SetProcessor(nullptr);
}

TEST(VTX2EditorBehaviour, TheMenusOpenOnTheEditorWindow)
{
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    // The window is created so the menus have an editor to open on.
    std::unique_ptr<juce::AudioProcessorEditor> window(processor.createEditorIfNeeded());
    ASSERT_NE(dynamic_cast<PluginEditor*>(window.get()), nullptr);
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    PanelOnScreen screen(panel);
    for (const char* button : { "PATCHMENU", "PATTERNMENU", "INSSELECT5" })
    {
        // After each click, dismissAllActiveMenus returns true only if a menu was open, which
        // proves the click opened one. Pumping again lets the dismissal finish before the next
        // button.
        screen.Click(button);
        vantrix::testing::PumpMessages(50);
        EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << button;
        vantrix::testing::PumpMessages(50);
    }
    panel.SetProcessor(nullptr);
    processor.editorBeingDeleted(window.get());
}

TEST(VTX2EditorTrace, PrintsEveryClickSliderMoveAndDrop)
{
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    // Collects the lines the panel prints from here on.
    PrintedLines printed;
    {
        PanelOnScreen screen(panel);
        screen.Click("CHMUTE");
    }
    auto* knob = dynamic_cast<juce::Slider*>(panel.FindWidget("BDTONE"));
    // A synchronous setValue prints the change. The drag start and end are called directly and
    // print with the same value.
    knob->setValue(0.25, juce::sendNotificationSync);
    panel.sliderDragStarted(knob);
    panel.sliderDragEnded(knob);
    panel.fileDragMove({ "a.wav" }, 3, 4);
    panel.filesDropped({ "a.wav" }, 3, 4);
    // The expected lines, exactly and in call order: one per click, slider change, drag start,
    // drag end, drag move and drop.
    EXPECT_EQ(printed.Lines(), juce::StringArray({ "VTX2Editor::buttonClicked:CHMUTE value=2 state=0",
                                                   "VTX2Editor::sliderValueChanged:BDTONE value:0.250000",
                                                   "VTX2Editor::sliderDragStarted:BDTONE value:0.250000",
                                                   "VTX2Editor::sliderDragEnded:BDTONE value:0.250000",
                                                   "fileDragMove x,y = 3,4", "filesDropped: a.wav" }));
}

TEST(VTX2EditorWithoutProcessor, EveryCallbackDoesNothing)
{
    // The panel is never given a processor, so every callback below must return without effect.
    VTX2Editor panel;
    PrintedLines printed;
    {
        PanelOnScreen screen(panel);
        // Covers a lane key, mute, FX, step, pattern and tempo rockers, run, write, the patch
        // menu, a machine button and the hide button.
        for (const char* button : { "BDSELECT", "BDMUTE", "FXBUTTON1", "STEPBUTTON0", "PATTERNINC", "TEMPOINC",
                                    "RUNSTOP", "WRITE", "PATCHMENU", "INSSELECT1", "new button" })
            screen.Click(*MainPanelWidget(panel, button));
    }
    for (const char* slider : { "TEMPODIGITS", "PRESCALE", "BDLEVEL", "PATTERNDIGITS" })
        dynamic_cast<juce::Slider*>(panel.FindWidget(slider))->setValue(1.0, juce::sendNotificationSync);
    panel.fileDragMove({ "a.wav" }, 130, 110);
    panel.filesDropped({ "a.wav" }, 130, 110);
    panel.UpdateFromEngine();
    // The mute and FX helpers are called directly, bypassing the buttons.
    panel.ToggleMute(0, true);
    panel.ToggleFxSend(0, true);

    EXPECT_TRUE(panel.isVisible()) << "the hide button did nothing";
    // "1" is the text as built; a refresh would have made it "01".
    EXPECT_EQ(TextOf(panel, "STEPBUTTON0"), "1") << "no refresh";
    EXPECT_FALSE(Toggled(panel, "INSSELECT1"));
    EXPECT_TRUE(printed.Lines().isEmpty()) << printed.Lines().joinIntoString("\n");
}

TEST(VTX2EditorInTheEditorWindow, BuiltWithEveryWindowAndNeverShown)
{
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    // Two windows are built in turn from the same processor, each destroyed before the next.
    for (int window = 0; window < 2; ++window)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
        const auto& panel = dynamic_cast<PluginEditor&>(*editor).GetMainPanel();
        // Each window builds the full main panel of 177 widgets but leaves it without a parent,
        // hidden, off the desktop and with no processor.
        EXPECT_EQ(panel.GetWidgets().size(), 177u);
        EXPECT_EQ(panel.getParentComponent(), nullptr);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(panel.isOnDesktop());
        EXPECT_EQ(panel.GetProcessor(), nullptr);
        // The processor is told of the deletion before the unique_ptr destroys the editor at the
        // end of the iteration.
        processor.editorBeingDeleted(editor.get());
    }
}

} // namespace
} // namespace vantrix
