// What the panels' keys and knobs do by the engine's state, while blocks render on a std::thread of
// their own (BlocksOnAnotherThread). In each case the user's last clicks come while the blocks are
// held between two of them: the clicks before have been posted and not applied, and every display
// view the panel could read shows the engine as it was before them. A key that decided by such a
// view would decide by the past; each one here must act on the engine as the earlier clicks left it.

#include "PanelActions.h"
#include "engine/EngineDisplayView.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/BlocksOnAnotherThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vantrix::panel_intents
{
// A namespace of its own: the test sources of a batch are compiled together, and their helpers
// share names.
using namespace panel_test;
using vantrix::testing::BlocksOnAnotherThread;

/** The main panel, or a front panel of one of the three kinds. */
struct Panel
{
    bool main = false;
    PanelKind front = PanelKind::rd9;
};

constexpr Panel kMainPanel { true };
const std::vector<Panel> kFrontPanels { { false, PanelKind::rd9 },
                                        { false, PanelKind::rd6 },
                                        { false, PanelKind::rd505 } };

const char* NameOf(Panel panel)
{
    return panel.main ? "VTX2Editor" : panel_test::NameOf(panel.front);
}

std::unique_ptr<PanelEditorBase> Make(Panel panel)
{
    if (panel.main)
        return std::make_unique<VTX2Editor>();
    return MakePanel(panel.front);
}

struct Observed
{
    EngineDisplayView view;
    PluginProcessor* processor = nullptr;

    float Host(int index) const { return processor->GetHostParameterValue(index); }
    int Lane(int step, int lane) const { return view.Pattern.steps[step].lanes[lane]; }
};

struct IntentCase
{
    const char* what;
    std::vector<Panel> panels;
    /** Before the blocks start. */
    std::function<void(PluginProcessor&)> prepare;
    /** Played while the blocks run; the views catch up with them before the hold. */
    std::vector<PanelAction> before;
    /** Posted at the start of the hold, as another editor or the host would. */
    std::function<void(PluginProcessor&)> posted;
    /** Played during the hold (a wait lets the asynchronous notifications of the clicks arrive). */
    std::vector<PanelAction> held;
    std::function<void(const Observed&)> expect;
};

constexpr int kPattern = 3;
constexpr float kTolerance = 1e-6f;

void Nothing(PluginProcessor&) {}

/** Parameter `index` at `value` in the host and in pattern 0's stored set. */
void HostAndStored(PluginProcessor& p, int index, float value)
{
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(index, 0, value));
    p.SetHostParameterValue(index, value);
}

/** Pattern 3's stored "BD tuning" is 0.25; pattern 0's and the host's 0.9. */
void Pattern3TuningStored(PluginProcessor& p)
{
    HostAndStored(p, ParamBdTuning, 0.9f);
    p.bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdTuning, kPattern, 0.25f));
}

void SelectPattern3(PluginProcessor& p)
{
    p.SelectPattern(kPattern);
}

/** Step 5 of the accent lane written, write mode off. */
void StepWrittenWriteModeOff(PluginProcessor& p)
{
    PostKeyCommand(p.bridge, StepKey(4));
    p.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
}

/** Shift with the write key right after the write key switched write mode on. */
IntentCase ShiftWriteRightAfterWrite(std::vector<Panel> panels, const char* writeKey)
{
    return { "Shift+write right after the write key switched write mode on clears the pattern",
             std::move(panels),
             StepWrittenWriteModeOff,
             {},
             nullptr,
             { Click(writeKey), Shift(writeKey) },
             [](const Observed& o) {
                 EXPECT_EQ(o.view.PatternWriteMode, 1);
                 EXPECT_EQ(o.Lane(4, 0), 0);
             } };
}

/** SD level 0.8, the SD lane selected by instrument select's step 10 (after `mode`); then, in one
    block, the level knob turned to 0.5 and step 10 pressed again. */
IntentCase LevelTurnedThenStepKey(const char* what, std::vector<PanelAction> mode)
{
    std::vector<PanelAction> before = std::move(mode);
    for (const PanelAction& action : { Click("Ins Select"), Click("button_step10"), Wait() })
        before.push_back(action);
    return { what,
             { { false, PanelKind::rd505 } },
             [](PluginProcessor& p) { HostAndStored(p, ParamSdLevel, 0.8f); },
             std::move(before),
             nullptr,
             { SetValue("knob level", 0.5), Click("button_step10"), Wait() },
             [](const Observed& o) {
                 EXPECT_EQ(o.view.EditLane, 2);
                 EXPECT_NEAR(o.Host(ParamSdLevel), 0.5f, kTolerance);
                 EXPECT_NEAR(o.view.Value[ParamSdLevel], 0.5f, kTolerance) << "the pattern's stored level";
             } };
}

std::vector<IntentCase> Cases()
{
    return {
        { "a part key right after a pattern is selected selects that pattern again",
          kFrontPanels,
          Pattern3TuningStored,
          {},
          SelectPattern3,
          { Click("button_sel_bd") },
          [](const Observed& o) {
              EXPECT_EQ(o.view.CurrentPattern, kPattern);
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
        { "instrument select: the level knob follows step 9 to the BD level, after step 10 took the SD level",
          { { false, PanelKind::rd505 } },
          [](PluginProcessor& p) {
              HostAndStored(p, ParamSdLevel, 0.8f);
              HostAndStored(p, ParamBdLevel, 0.3f);
          },
          // In mute mode, where the keys do not select the current pattern again (which would
          // put the stored levels back over whatever the knob wrote).
          { Click("button_mute"), Click("Ins Select"), Click("button_step10"), Wait() },
          nullptr,
          { Click("button_step09"), Wait() },
          [](const Observed& o) {
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_NEAR(o.Host(ParamSdLevel), 0.8f, kTolerance);
              EXPECT_NEAR(o.Host(ParamBdLevel), 0.3f, kTolerance);
              EXPECT_NEAR(o.view.Value[ParamSdLevel], 0.8f, kTolerance);
          } },
        // The level knob turned and a step key of instrument select in one block: the key's knob
        // follow shows the turned level, so its echo writes that back.
        LevelTurnedThenStepKey("in no mode (the key selects the pattern again)", {}),
        LevelTurnedThenStepKey("in mute mode", { Click("button_mute") }),
        { "instrument select: a step key right after a pattern select takes that pattern's BD level",
          { { false, PanelKind::rd505 } },
          [](PluginProcessor& p) {
              HostAndStored(p, ParamBdLevel, 0.9f);
              p.bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdLevel, kPattern, 0.25f));
          },
          { Click("Ins Select"), Wait() },
          SelectPattern3,
          { Click("button_step09"), Wait() },
          [](const Observed& o) {
              EXPECT_EQ(o.view.CurrentPattern, kPattern);
              EXPECT_EQ(o.view.EditLane, 1);
              EXPECT_NEAR(o.Host(ParamBdLevel), 0.25f, kTolerance);
              EXPECT_NEAR(o.view.Value[ParamBdLevel], 0.25f, kTolerance) << "pattern 3's stored level";
          } },
        { "the scroll key twice turns page following on and off again",
          kFrontPanels,
          Nothing,
          {},
          nullptr,
          { Click("button_scroll"), Click("button_scroll") },
          [](const Observed& o) { EXPECT_EQ(o.view.FollowPage, 0); } },
        ShiftWriteRightAfterWrite(kFrontPanels, "button_write"),
        ShiftWriteRightAfterWrite({ kMainPanel }, "WRITE"),
        { "a step key right after WRITE switched write mode off selects its pattern with its stored values",
          { kMainPanel },
          Pattern3TuningStored,
          {},
          nullptr,
          { Click("WRITE"), Click("STEPBUTTON3") },
          [](const Observed& o) {
              EXPECT_EQ(o.view.PatternWriteMode, 0);
              EXPECT_EQ(o.view.CurrentPattern, kPattern);
              EXPECT_NEAR(o.Host(ParamBdTuning), 0.25f, kTolerance);
          } },
    };
}

/** Plays `action` on whichever panel it is. */
void PlayOn(PanelOnScreen& screen, PanelEditorBase& panel, const PanelAction& action)
{
    if (auto* main = dynamic_cast<VTX2Editor*>(&panel))
        Play(screen, *main, action);
    else
        Play(screen, panel, action);
}

/** Lets the asynchronous notifications arrive and the blocks take what they posted, then asks for
    a view and lets a block publish it: the newest view then shows everything done before. */
void CatchUp(PluginProcessor& processor, BlocksOnAnotherThread& blocks)
{
    vantrix::testing::PumpMessages(20);
    blocks.WaitForBlocks(2);
    EngineDisplayView ignored;
    processor.ReadDisplayView(ignored);
    blocks.WaitForBlocks(2);
}

TEST(PanelIntentsWhileRendering, KeysAndKnobsActOnTheEngineAsTheClicksBeforeLeftIt)
{
    vantrix::testing::TempDataFolder data;
    for (const IntentCase& c : Cases())
    {
        for (const Panel which : c.panels)
        {
            SCOPED_TRACE(std::string(NameOf(which)) + ": " + c.what);
            PluginProcessor processor;
            c.prepare(processor);
            const auto panel = Make(which);
            panel->SetProcessor(&processor);
            PanelOnScreen screen(*panel);
            BlocksOnAnotherThread blocks(processor);

            for (const PanelAction& action : c.before)
                PlayOn(screen, *panel, action);
            CatchUp(processor, blocks);

            blocks.Hold();
            if (c.posted)
                c.posted(processor);
            for (const PanelAction& action : c.held)
                PlayOn(screen, *panel, action);
            blocks.Release();
            CatchUp(processor, blocks);

            Observed observed;
            observed.processor = &processor;
            ASSERT_TRUE(processor.ReadDisplayView(observed.view));
            c.expect(observed);
            panel->SetProcessor(nullptr);
        }
    }
}

TEST(PanelIntentsWhileRendering, AFileDroppedRightAfterAPatternIsSelectedLoadsIntoThatPattern)
{
    vantrix::testing::TempDataFolder data;
    const auto file = juce::File(data.Path()).getChildFile("drops/first.wav");
    ASSERT_TRUE(vantrix::testing::WriteToneWav(file, 0.05));
    PluginProcessor processor;
    VTX2Editor panel;
    panel.SetProcessor(&processor);
    BlocksOnAnotherThread blocks(processor);
    CatchUp(processor, blocks);

    blocks.Hold();
    processor.SelectPattern(kPattern);
    const auto pad = panel.FindWidget("INSSELECT10")->getBounds().getCentre();
    panel.filesDropped({ file.getFullPathName() }, pad.x, pad.y);
    blocks.Release();
    CatchUp(processor, blocks);

    EngineDisplayView view;
    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_EQ(view.CurrentPattern, kPattern);
    EXPECT_STREQ(view.SampleName[PartOH], "first.wav");
    panel.SetProcessor(nullptr);
}

} // namespace vantrix::panel_intents
