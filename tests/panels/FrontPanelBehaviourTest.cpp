// What the front-panel editors' keys and knobs do to a real processor, as one table of cases, each
// played through real widgets (mouse clicks on the desktop, knob values with notification) on a
// fresh processor and panel, and run on all three panels. Then the RD505Editor's own widgets, a
// panel without a processor, and the drag that moves a panel.

#include "PanelActions.h"
#include "engine/EngineDisplayView.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace vantrix
{
namespace
{
using namespace panel_test;

/** What a case sees after its actions, and before them. */
struct Observed
{
    // The display view read after the case's actions.
    EngineDisplayView view;
    // The display view read after prepare but before any action, for cases that compare against
    // it.
    EngineDisplayView before;
    // Each host parameter's value before the actions, indexed by parameter.
    std::array<float, kNumParameters> hostBefore {};
    // Points at objects owned by RunCases; valid only while expect runs.
    PluginProcessor* processor = nullptr;
    FrontPanelEditor* panel = nullptr;

    // Reads the processor's current value, not a stored copy.
    float Host(int index) const { return processor->GetHostParameterValue(index); }
    const FrontPanelEditor::Modes& Modes() const { return panel->GetModes(); }
    // Steps are 0-based here: button_step05 edits step index 4.
    int Lane(int step, int lane) const { return view.Pattern.steps[step].lanes[lane]; }
    /** True when no host parameter changed. */
    bool HostUnchanged() const
    {
        // An exact float comparison, so any change at all counts.
        for (int i = 0; i < kNumParameters; ++i)
            if (Host(i) != hostBefore[static_cast<size_t>(i)])
                return false;
        return true;
    }
};

// prepare runs on a fresh processor before the panel exists. The actions are then played in order
// on the panel on screen, and expect checks the Observed result.
struct BehaviourCase
{
    const char* what;
    std::function<void(PluginProcessor&)> prepare;
    std::vector<PanelAction> actions;
    std::function<void(const Observed&)> expect;
};

void Nothing(PluginProcessor&) {}

/** Pattern 5 is current; its stored "BD tuning" is 0.25, while the host's is 0.9. */
void StoredTuningDiffers(PluginProcessor& p)
{
    // Pattern 5 stores BD tuning 0.25 while the host holds 0.9. A case that applies the current
    // pattern again shows 0.25; one that does not keeps 0.9.
    p.SelectPattern(5);
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdTuning, 5, 0.25f));
    p.SetHostParameterValue(ParamBdTuning, 0.9f);
}

/** Parameter `index` at `value` in the host and in pattern 0 (current), so that the keys, which
    apply the current pattern's parameters again, keep it. */
void StoredAndHostValue(PluginProcessor& p, int index, float value)
{
    // Stored in pattern 0 and set in the host alike, so applying pattern 0 again leaves the value
    // as it is.
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(index, 0, value));
    p.SetHostParameterValue(index, value);
}

void Playing(PluginProcessor& p)
{
    p.SetPlaying(true);
}

void AtStep5(PluginProcessor& p)
{
    // The clock stands at step 5, sample 100 within that step.
    p.bridge.Post(EngineCommand::SetTransportPosition(5, 100));
}

/** Step 5 of the accent lane set in write mode. */
void StepWritten(PluginProcessor& p)
{
    // Posts the key of step index 4. The Shift+write cases read it back from lane 0 of their view
    // from before the actions.
    PostKeyCommand(p.bridge, StepKey(4));
}

constexpr float kTolerance = 1e-6f;

/** The cases every panel plays alike. */
std::vector<BehaviourCase> SharedCases()
{
    return {
        { "a lane key selects its lane, then the current pattern again with its stored parameters",
          StoredTuningDiffers,
          { Click("button_sel_bd") },
          [](const Observed& o) {
              // Lane 1 is edited, pattern 5 stays current, and its stored 0.25 has replaced the
              // host's 0.9.
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_EQ(o.view.CurrentPattern, 5);
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
        { "with Shift a lane key taps its lane (a strong hit while running) and does nothing else",
          [](PluginProcessor& p) {
              StoredTuningDiffers(p);
              Playing(p);
          },
          { Shift("button_sel_bd") },
          [](const Observed& o) {
              EXPECT_EQ(o.view.EditLane, 1);
              // With the sequencer running, the tap writes 2 at step 0 of lane 1.
              EXPECT_EQ(o.Lane(0, 1), 2);
              // The host keeps 0.9, so the stored parameters were not applied again.
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.9f, kTolerance);
          } },
        { "with Ctrl too", Playing, { Ctrl("button_sel_sd") }, [](const Observed& o) { EXPECT_EQ(o.Lane(0, 2), 2); } },
        { "in tap mode lane keys tap",
          Playing,
          { Click("button_tap"), Click("button_sel_sd") },
          [](const Observed& o) {
              // The tap key turns tap mode on.
              EXPECT_EQ(o.Modes().tap, 1);
              EXPECT_EQ(o.Lane(0, 2), 2);
          } },
        { "without a mode the ride key selects lane 9",
          Nothing,
          { Click("button_sel_rd") },
          [](const Observed& o) { EXPECT_EQ(o.view.EditLane, 9); } },
        { "without a mode the crash key selects lane 8",
          Nothing,
          { Click("button_sel_cr") },
          [](const Observed& o) { EXPECT_EQ(o.view.EditLane, 8); } },
        { "in FX send mode the ride key toggles the panel mute of part 7, the crash key of part 8",
          Nothing,
          { Click("button_fx_send"), Click("button_sel_rd"), Click("button_sel_cr") },
          [](const Observed& o) {
              // Parts 7 and 8 are muted, no other part is, and the edit lane stays 0.
              for (int part = 0; part < kNumParts; ++part)
                  EXPECT_EQ(o.view.PanelMute[part], part == 7 || part == 8 ? 1 : 0) << part;
              EXPECT_EQ(o.view.EditLane, 0);
          } },
        { "in FX send mode the accent key does nothing",
          Nothing,
          { Click("button_fx_send"), Click("button_sel_ac") },
          [](const Observed& o) {
              // The accent key changes neither the edit lane nor any part's mute.
              EXPECT_EQ(o.view.EditLane, 0);
              for (int part = 0; part < kNumParts; ++part)
                  EXPECT_EQ(o.view.PanelMute[part], 0);
          } },
        { "in mute mode two clicks leave the solo gate as it was and the solo at its previous value",
          Nothing,
          { Click("button_mute"), Click("button_sel_sd"), Click("button_sel_sd") },
          [](const Observed& o) {
              // After two clicks the solo gate of part 1 is back at 0, while its solo holds 1.
              EXPECT_EQ(o.view.SoloGate[1], 0);
              EXPECT_EQ(o.view.Solo[1], 1);
              EXPECT_EQ(o.view.EditLane, 0);
          } },
        { "in solo mode a part key solos its part",
          Nothing,
          { Click("button_solo"), Click("button_sel_sd") },
          [](const Observed& o) {
              for (int part = 0; part < kNumParts; ++part)
              {
                  // Only part 1 is soloed, and every other part is gated.
                  EXPECT_EQ(o.view.Solo[part], part == 1 ? 1 : 0) << part;
                  EXPECT_EQ(o.view.SoloGate[part], part == 1 ? 0 : 1) << part;
              }
          } },
        { "in solo mode a second click ends the solo",
          Nothing,
          { Click("button_solo"), Click("button_sel_sd"), Click("button_sel_sd") },
          [](const Observed& o) {
              for (int part = 0; part < kNumParts; ++part)
              {
                  // After the second click no part is soloed or gated.
                  EXPECT_EQ(o.view.Solo[part], 0) << part;
                  EXPECT_EQ(o.view.SoloGate[part], 0) << part;
              }
          } },
        { "FX send mode wins over mute mode",
          Nothing,
          { Click("button_fx_send"), Click("button_mute"), Click("button_sel_bd") },
          [](const Observed& o) {
              // The click went to FX send: part 0's panel mute is set and its solo gate untouched.
              EXPECT_EQ(o.view.PanelMute[0], 1);
              EXPECT_EQ(o.view.SoloGate[0], 0);
          } },
        { "mute mode on ends solo mode",
          Nothing,
          { Click("button_solo"), Click("button_mute") },
          [](const Observed& o) {
              // Mute mode on turns solo mode off.
              EXPECT_EQ(o.Modes().mute, 1);
              EXPECT_EQ(o.Modes().solo, 0);
          } },
        { "solo mode on ends mute mode, off leaves it ended",
          Nothing,
          { Click("button_mute"), Click("button_solo"), Click("button_solo") },
          [](const Observed& o) {
              // Solo on ends mute; solo off again does not restore it.
              EXPECT_EQ(o.Modes().mute, 0);
              EXPECT_EQ(o.Modes().solo, 0);
          } },
        { "the data knob at 0.4 sets 120 beats per minute",
          Nothing,
          { SetValue("knob_data", 0.4) },
          [](const Observed& o) { EXPECT_NEAR(o.view.Tempo, 120.0, 1e-4); } },
        { "the data knob at 0 sets 1 beat per minute, never 0",
          Nothing,
          { SetValue("knob_data", 0.5), SetValue("knob_data", 0.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 1.0); } },
        { "the data knob at 0.05 sets 15 beats per minute",
          Nothing,
          { SetValue("knob_data", 0.05) },
          [](const Observed& o) { EXPECT_NEAR(o.view.Tempo, 15.0, 1e-4); } },
        { "the data knob at 0.1 sets 30 beats per minute",
          Nothing,
          { SetValue("knob_data", 0.1) },
          [](const Observed& o) { EXPECT_NEAR(o.view.Tempo, 30.0, 1e-4); } },
        { "the data knob at 1 sets 300 beats per minute",
          Nothing,
          { SetValue("knob_data", 1.0) },
          [](const Observed& o) { EXPECT_EQ(o.view.Tempo, 300.0); } },
        { "in data mode 1 the data knob sets the shuffle and switches it on",
          Nothing,
          { Click("button_datamode"), SetValue("knob_data", 0.4) },
          [](const Observed& o) {
              // One data mode click gives mode 1. The knob at 0.4 sets shuffle 50 and switches
              // shuffle on.
              EXPECT_EQ(o.Modes().data, 1);
              EXPECT_EQ(o.view.Pattern.shuffle, 50);
              EXPECT_EQ(o.view.Pattern.shuffleEnabled, 1);
              // Without the mode, 0.4 would have set 120 beats per minute; here the tempo keeps
              // its earlier value.
              EXPECT_EQ(o.view.Tempo, o.before.Tempo);
          } },
        { "in data mode 2 the data knob does nothing",
          Nothing,
          { Click("button_datamode"), Click("button_datamode"), SetValue("knob_data", 0.4) },
          [](const Observed& o) {
              // In mode 2 the knob changes neither tempo, shuffle, shuffle switch nor flam.
              EXPECT_EQ(o.view.Tempo, o.before.Tempo);
              EXPECT_EQ(o.view.Pattern.shuffle, o.before.Pattern.shuffle);
              EXPECT_EQ(o.view.Pattern.shuffleEnabled, o.before.Pattern.shuffleEnabled);
              EXPECT_EQ(o.view.Pattern.flam, o.before.Pattern.flam);
          } },
        { "in data mode 3 the data knob sets the flam",
          Nothing,
          { Click("button_datamode"), Click("button_datamode"), Click("button_datamode"), SetValue("knob_data", 0.4) },
          [](const Observed& o) { EXPECT_EQ(o.view.Pattern.flam, 50); } },
        { "four presses of the data mode key come back to the tempo",
          Nothing,
          { Click("button_datamode"), Click("button_datamode"), Click("button_datamode"), Click("button_datamode"),
            SetValue("knob_data", 0.5) },
          [](const Observed& o) { EXPECT_NEAR(o.view.Tempo, 150.0, 1e-4); } },
        { "page right twice stays on the second page",
          Nothing,
          { Click("button_scroll_right"), Click("button_scroll_right") },
          [](const Observed& o) { EXPECT_EQ(o.view.PageOffset, 16); } },
        { "page left from the first page stays there",
          Nothing,
          { Click("button_scroll_left") },
          [](const Observed& o) { EXPECT_EQ(o.view.PageOffset, 0); } },
        { "page right, then left",
          Nothing,
          { Click("button_scroll_right"), Click("button_scroll_left") },
          [](const Observed& o) { EXPECT_EQ(o.view.PageOffset, 0); } },
        { "start selects the current pattern again, then plays",
          StoredTuningDiffers,
          { Click("button_start") },
          [](const Observed& o) {
              // Start sets both the host's playing flag and the sequencer's running flag. The host
              // BD tuning shows pattern 5's stored 0.25.
              EXPECT_EQ(o.view.Host.Playing, 1);
              EXPECT_EQ(o.view.Running, 1);
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
        { "a second start stops",
          Nothing,
          { Click("button_start"), Click("button_start") },
          [](const Observed& o) {
              // The second start clears both flags.
              EXPECT_EQ(o.view.Host.Playing, 0);
              EXPECT_EQ(o.view.Running, 0);
          } },
        { "stop stops a running sequencer and puts its clock back to step 0",
          [](PluginProcessor& p) {
              Playing(p);
              AtStep5(p);
          },
          { Click("button_stop") },
          [](const Observed& o) {
              // Stopping a running clock resets the step, the sample within the step and the
              // phase.
              EXPECT_EQ(o.view.Host.Playing, 0);
              EXPECT_EQ(o.view.Running, 0);
              EXPECT_EQ(o.view.CurrentStep, 0);
              EXPECT_EQ(o.view.SampleInStep, 0);
              EXPECT_EQ(o.view.StepPhase, 0.0);
          } },
        { "stop leaves a stopped clock where it is",
          AtStep5,
          { Click("button_stop") },
          [](const Observed& o) {
              // The clock was not running, so AtStep5's step 5 and sample 100 stay.
              EXPECT_EQ(o.view.CurrentStep, 5);
              EXPECT_EQ(o.view.SampleInStep, 100);
          } },
        { "the pattern key ends the write mode",
          Nothing,
          { Click("button_pattern") },
          [](const Observed& o) { EXPECT_EQ(o.view.PatternWriteMode, 0); } },
        { "the step key starts it",
          Nothing,
          { Click("button_pattern"), Click("button_step") },
          [](const Observed& o) { EXPECT_EQ(o.view.PatternWriteMode, 1); } },
        { "the write key toggles the write mode",
          Nothing,
          { Click("button_write") },
          [](const Observed& o) { EXPECT_EQ(o.view.PatternWriteMode, 0); } },
        { "Shift+write clears the pattern in write mode",
          StepWritten,
          { Shift("button_write") },
          [](const Observed& o) {
              // The view from before shows step index 4 written on lane 0; after Shift+write it is
              // cleared and write mode stays on.
              EXPECT_EQ(o.before.Pattern.steps[4].lanes[0], 1);
              EXPECT_EQ(o.Lane(4, 0), 0);
              EXPECT_EQ(o.view.PatternWriteMode, 1);
          } },
        { "Shift+write does nothing out of write mode",
          [](PluginProcessor& p) {
              StepWritten(p);
              // Write mode is turned off after the step was written.
              p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
          },
          { Shift("button_write") },
          [](const Observed& o) {
              // Out of write mode the written step stays.
              EXPECT_EQ(o.Lane(4, 0), 1);
              EXPECT_EQ(o.view.PatternWriteMode, 0);
          } },
        { "the length key: length edit mode as its toggle, page following off",
          [](PluginProcessor& p) { p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::FollowPage, 1)); },
          { Click("button_length") },
          [](const Observed& o) {
              // Length edit mode follows the key's toggle, and page following, turned on in
              // prepare, goes off.
              EXPECT_EQ(o.Modes().length, 1);
              EXPECT_EQ(o.view.LengthEditMode, 1);
              EXPECT_EQ(o.view.FollowPage, 0);
          } },
        { "the length key again",
          Nothing,
          { Click("button_length"), Click("button_length") },
          [](const Observed& o) {
              // A second click toggles length edit mode off again.
              EXPECT_EQ(o.Modes().length, 0);
              EXPECT_EQ(o.view.LengthEditMode, 0);
          } },
        { "the scroll key turns page following on",
          Nothing,
          { Click("button_scroll") },
          [](const Observed& o) { EXPECT_EQ(o.view.FollowPage, 1); } },
        { "and off",
          Nothing,
          { Click("button_scroll"), Click("button_scroll") },
          [](const Observed& o) { EXPECT_EQ(o.view.FollowPage, 0); } },
        { "the trigger key toggles flam editing",
          Nothing,
          { Click("button_trigger") },
          [](const Observed& o) { EXPECT_EQ(o.view.FlamEditMode, 1); } },
        // Each click without a mode applies the pattern's stored parameters first; no audio runs
        // here to store a host change in the pattern, so each key is played on its own.
        { "hpf sets the filter's mode to its toggle",
          Nothing,
          { Click("button_hpf") },
          [](const Observed& o) { EXPECT_EQ(o.Host(ParamPcfMode), 1.0f); } },
        { "fx on sets the filter's switch to its toggle",
          Nothing,
          { Click("button_fx_on") },
          [](const Observed& o) { EXPECT_EQ(o.Host(ParamPcfSwitch), 1.0f); } },
        { "hpf again",
          Nothing,
          { Click("button_hpf"), Click("button_hpf") },
          [](const Observed& o) { EXPECT_EQ(o.Host(ParamPcfMode), 0.0f); } },
        { "the BD tuning, hi-hat tuning and hi-hat level knobs",
          Nothing,
          { SetValue("knob_bd_tune", 0.3), SetValue("knob_hh_tune", 0.6), SetValue("knob_hh_level", 0.7) },
          [](const Observed& o) {
              // The hi-hat knobs set the OH tuning and OH level parameters.
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.3f, kTolerance);
              EXPECT_NEAR(o.Host(ParamOhTuning), 0.6f, kTolerance);
              EXPECT_NEAR(o.Host(ParamOhLevel), 0.7f, kTolerance);
          } },
        { "the other knobs do nothing",
          Nothing,
          { SetValue("knob_accent", 5.0), SetValue("knob_bd_level", 0.3), SetValue("knob_master_level", 0.2),
            SetValue("knob_cutoff", 0.8) },
          [](const Observed& o) { EXPECT_TRUE(o.HostUnchanged()); } },
        { "a step key edits its step of the edit lane",
          Nothing,
          { Click("button_step05") },
          [](const Observed& o) { EXPECT_EQ(o.Lane(4, 0), 1); } },
        { "on the second page",
          Nothing,
          { Click("button_scroll_right"), Click("button_step05") },
          [](const Observed& o) { EXPECT_EQ(o.Lane(20, 0), 1); } },
    };
}

/** RD505Editor's own widgets. */
std::vector<BehaviourCase> RD505Cases()
{
    // These cases use widgets only RD505Editor has: "Ins Select", "knob level" and "button_close".
    return {
        { "with instrument select, step 9 selects the BD lane and the level knob follows BD level",
          [](PluginProcessor& p) { StoredAndHostValue(p, ParamBdLevel, 0.3f); },
          { Click("Ins Select"), Click("button_step09"), Wait() },
          [](const Observed& o) {
              // With instrument select on, step 9 selects lane 1. After the Wait the level knob
              // shows BD level 0.3. Step index 8 is not written.
              EXPECT_TRUE(o.Modes().instrumentSelect);
              EXPECT_EQ(o.view.EditLane, 1);
              // The widget is looked up by name and cast to a slider; the expectation needs it to
              // exist on this panel.
              auto* level = dynamic_cast<juce::Slider*>(o.panel->FindWidget("knob level"));
              EXPECT_NEAR(level->getValue(), 0.3, kTolerance);
              EXPECT_NEAR(o.Host(ParamBdLevel), 0.3f, kTolerance);
              EXPECT_EQ(o.Lane(8, 0), 0) << "no step key";
          } },
        { "step 10 selects the SD lane; the level knob then sets the SD level",
          [](PluginProcessor& p) { StoredAndHostValue(p, ParamSdLevel, 0.2f); },
          { Click("Ins Select"), Click("button_step10"), Wait(), SetValue("knob level", 0.7) },
          [](const Observed& o) {
              // Lane 2 is edited. The level knob then sets the SD level to 0.7, and the BD level
              // keeps its value from before the actions.
              EXPECT_EQ(o.view.EditLane, 2);
              EXPECT_NEAR(o.Host(ParamSdLevel), 0.7f, kTolerance);
              EXPECT_EQ(o.Host(ParamBdLevel), o.hostBefore[ParamBdLevel]);
          } },
        { "with instrument select, step 11 selects lane 3 as step 1 does, step 3 stays a step key",
          Nothing,
          { Click("Ins Select"), Click("button_step11"), Click("button_step03") },
          [](const Observed& o) {
              // Step 11 selects lane 3. Step 3 still writes, at index 2 of that lane.
              EXPECT_EQ(o.view.EditLane, 3);
              EXPECT_EQ(o.Lane(2, 3), 1);
          } },
        { "with instrument select, step 16 selects the OH lane",
          Nothing,
          { Click("Ins Select"), Click("button_step16") },
          [](const Observed& o) { EXPECT_EQ(o.view.EditLane, 10); } },
        { "instrument select off again: step 9 is a step key",
          Nothing,
          { Click("Ins Select"), Click("Ins Select"), Click("button_step09") },
          [](const Observed& o) {
              // A second "Ins Select" click turns the mode off, so step 9 writes index 8 on lane
              // 0.
              EXPECT_FALSE(o.Modes().instrumentSelect);
              EXPECT_EQ(o.Lane(8, 0), 1);
          } },
        { "the level knob sets the accent level on the accent lane",
          Nothing,
          { SetValue("knob level", 0.6) },
          [](const Observed& o) { EXPECT_NEAR(o.Host(ParamAccentLevel), 0.6f, kTolerance); } },
        { "the level knob does nothing on the filter lane",
          [](PluginProcessor& p) { p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, 12)); },
          { SetValue("knob level", 0.6) },
          [](const Observed& o) { EXPECT_TRUE(o.HostUnchanged()); } },
        { "the close key hides the panel",
          Nothing,
          { Click("button_close") },
          [](const Observed& o) { EXPECT_FALSE(o.panel->isVisible()); } },
    };
}

// Each case gets a new processor, prepared before the panel is made and connected. The views from
// before and after bracket the actions, and expect then sees both.
void RunCases(PanelKind kind, const std::vector<BehaviourCase>& cases)
{
    for (const auto& c : cases)
    {
        // Labels any failure with the panel kind and the case's description.
        SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
        PluginProcessor processor;
        c.prepare(processor);
        const auto panel = MakePanel(kind);
        panel->SetProcessor(&processor);

        Observed observed;
        observed.processor = &processor;
        observed.panel = panel.get();
        // An ASSERT failure returns from RunCases, so the remaining cases are skipped.
        ASSERT_TRUE(processor.ReadDisplayView(observed.before));
        for (int i = 0; i < kNumParameters; ++i)
            observed.hostBefore[static_cast<size_t>(i)] = processor.GetHostParameterValue(i);
        {
            // The inner block ends the screen's lifetime before the final view is read.
            PanelOnScreen screen(*panel);
            for (const auto& action : c.actions)
                Play(screen, *panel, action);
        }
        ASSERT_TRUE(processor.ReadDisplayView(observed.view));
        c.expect(observed);
    }
}

// Each parameterised test gets its own temporary data folder for the processor.
class FrontPanelBehaviour : public ::testing::TestWithParam<PanelKind>
{
protected:
    vantrix::testing::TempDataFolder data;
};

TEST_P(FrontPanelBehaviour, KeysAndKnobs)
{
    // Every shared case runs on each of the three panels.
    RunCases(GetParam(), SharedCases());
}

// The three panel kinds, each named after NameOf in the test's name.
INSTANTIATE_TEST_SUITE_P(Panels, FrontPanelBehaviour,
                         ::testing::Values(PanelKind::rd9, PanelKind::rd6, PanelKind::rd505),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST(FrontPanelBehaviourRD505, ItsOwnWidgets)
{
    // No fixture here, so the data folder is a local that lives for the whole test.
    vantrix::testing::TempDataFolder data;
    RunCases(PanelKind::rd505, RD505Cases());
}

TEST(FrontPanelTrace, PrintsEveryClickAndKnobMove)
{
    vantrix::testing::TempDataFolder data;
    PluginProcessor processor;
    RD9Editor panel;
    panel.SetProcessor(&processor);
    // Capture begins after SetProcessor, so only the click and the knob move are expected.
    PrintedLines printed;
    PanelOnScreen screen(panel);
    screen.Click("button_mute");
    // Synchronous notification makes the listener print before the comparison.
    dynamic_cast<juce::Slider*>(panel.FindWidget("knob_bd_tune"))->setValue(0.25, juce::sendNotificationSync);
    // The mute click leaves its toggle at 1; the knob value is printed with six decimals.
    EXPECT_EQ(printed.Lines(), juce::StringArray({ "buttonClicked name:button_mute toggleState:1",
                                                   "sliderValueChanged name:knob_bd_tune value:0.250000" }));
}

TEST(FrontPanelWithoutProcessor, KeysAndKnobsDoNothing)
{
    for (const auto kind : { PanelKind::rd9, PanelKind::rd6, PanelKind::rd505 })
    {
        // No SetProcessor call follows, so the panel has no processor.
        const auto panel = MakePanel(kind);
        PrintedLines printed;
        {
            PanelOnScreen screen(*panel);
            for (const char* key : { "button_mute", "button_solo", "button_fx_send", "button_tap", "button_datamode",
                                     "button_length", "button_sel_bd", "button_start", "button_step05" })
                screen.Click(key);
            // RD505Editor also has its own keys, which must do nothing too.
            if (kind == PanelKind::rd505)
            {
                screen.Click("Ins Select");
                screen.Click("button_close");
            }
        }
        // The knobs are moved with synchronous notification once the screen is gone.
        for (const char* knob : { "knob_data", "knob_bd_tune", "knob_hh_level" })
            dynamic_cast<juce::Slider*>(panel->FindWidget(knob))->setValue(0.5, juce::sendNotificationSync);

        const auto& modes = panel->GetModes();
        // All six mode counters sum to 0, so no key switched any mode on.
        EXPECT_EQ(modes.mute + modes.solo + modes.fxSend + modes.tap + modes.data + modes.length, 0) << NameOf(kind);
        EXPECT_FALSE(modes.instrumentSelect);
        // On failure the message lists every line that was printed.
        EXPECT_TRUE(printed.Lines().isEmpty()) << printed.Lines().joinIntoString("\n");
    }
}

TEST(FrontPanelDrag, TheEditorFollowsTheMouse)
{
    for (const auto kind : { PanelKind::rd9, PanelKind::rd6, PanelKind::rd505 })
    {
        SCOPED_TRACE(NameOf(kind));
        const auto panel = MakePanel(kind);
        PanelOnScreen screen(*panel);
        PrintedLines printed;

        // A point of the panel itself, below every widget.
        const juce::Point<float> press(950.0f, 600.0f);
        auto& window = screen.Window();
        // The mouse first moves over the point, then the same point with the left button down
        // begins the drag.
        window.Mouse(press);
        window.Mouse(press, juce::ModifierKeys::leftButtonModifier);
        // A drag by (10, 5) from the press moves the panel to (10, 5).
        window.Mouse(press + juce::Point<float>(10.0f, 5.0f), juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ(panel->getPosition(), juce::Point<int>(10, 5));
        // The offset is measured from the first press, not from the previous drag point.
        window.Mouse(press + juce::Point<float>(25.0f, -3.0f), juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ(panel->getPosition(), juce::Point<int>(25, -3));
        // The mouse without the button modifier ends the drag.
        window.Mouse(press + juce::Point<float>(25.0f, -3.0f));
        // The drag must not change the panel's width: 2000 for RD505Editor, 1000 for the others.
        EXPECT_EQ(panel->getWidth(), kind == PanelKind::rd505 ? 2000 : 1000);

        // Each line gives the distance from the press, the panel having moved under the mouse.
        EXPECT_EQ(printed.StartingWith("mouseDrag"),
                  juce::StringArray({ "mouseDrag bounds=10,5", "mouseDrag bounds=25,-3" }));
    }
}

} // namespace
} // namespace vantrix
