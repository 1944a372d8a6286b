// What the skinned editor's controls and menu items do by the engine's state, while blocks render
// on a std::thread of their own (BlocksOnAnotherThread). In each case the last moves come while the
// blocks are held between two of them: what came before has been posted and not applied, and every
// display view the editor could read shows the engine as it was before. Each move must act on the
// engine as the moves before left it.

#include "editor/EditorMenus.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/BlocksOnAnotherThread.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

// A namespace of its own: the test sources of a batch are compiled together, and their helpers
// share names.
namespace editor_intents
{

class EditorIntentsWhileRendering : public ::testing::Test
{
protected:
    /** The pattern the tests select. */
    static constexpr int kPattern = 3;

    void SetUp() override
    {
        ProcessSkinSettings() = SkinSettings {};
        processor = std::make_unique<PluginProcessor>();
    }

    void TearDown() override
    {
        blocks.reset();
        editor.reset();
        processor.reset();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    /** Opens the editor and starts the blocks; the views have caught up when it returns. */
    void Open()
    {
        editor = std::make_unique<PluginEditor>(*processor);
        blocks = std::make_unique<BlocksOnAnotherThread>(*processor);
        CatchUp();
    }

    /** Lets the blocks take what was posted, then asks for a view and lets a block publish it. */
    void CatchUp()
    {
        PumpMessages(20);
        blocks->WaitForBlocks(2);
        EngineDisplayView ignored;
        processor->ReadDisplayView(ignored);
        blocks->WaitForBlocks(2);
    }

    /** Moves a skin control to `value` with `modifiers` held: the editor hears of it at once. */
    void Move(const juce::String& name, double value, int modifiers = 0)
    {
        auto* control = dynamic_cast<juce::Slider*>(editor->GetSkinPanel()->findChildWithID(name));
        ASSERT_NE(control, nullptr) << name;
        if (control->getValue() == value)
            control->setValue(value == 0.0 ? 1.0 : 0.0, juce::dontSendNotification);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(modifiers);
        control->setValue(value, juce::sendNotificationSync);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    /** A press and release of a momentary control. */
    void Press(const juce::String& name, int modifiers = 0)
    {
        Move(name, 1.0, modifiers);
        Move(name, 0.0, modifiers);
    }

    /** Runs `moves` while the blocks are held, then lets them catch up and returns the view. */
    EngineDisplayView WhileHeld(const std::function<void()>& moves)
    {
        blocks->Hold();
        moves();
        blocks->Release();
        CatchUp();
        EngineDisplayView view;
        EXPECT_TRUE(processor->ReadDisplayView(view));
        return view;
    }

    TempDataFolder data;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    std::unique_ptr<BlocksOnAnotherThread> blocks;
};

} // namespace editor_intents

using editor_intents::EditorIntentsWhileRendering;

TEST_F(EditorIntentsWhileRendering, ShiftClearRightAfterClearSwitchedWriteModeOnClearsThePattern)
{
    PostKeyCommand(processor->bridge, StepKey(4));
    processor->bridge.Post(EngineCommand::SetEditState(Synth808::EditState::PatternWriteMode, 0));
    Open();

    const EngineDisplayView view = WhileHeld([&] {
        Press("CLEARBUTTON");
        Press("CLEARBUTTON", juce::ModifierKeys::shiftModifier);
    });
    EXPECT_EQ(view.PatternWriteMode, 1);
    EXPECT_EQ(view.Pattern.steps[4].lanes[0], 0);
}

TEST_F(EditorIntentsWhileRendering, ALaneSelectRightAfterAPatternIsSelectedKeepsThatPattern)
{
    Open();
    const EngineDisplayView view = WhileHeld([&] {
        processor->SelectPattern(kPattern);
        Press("BDSELECT");
    });
    EXPECT_EQ(view.CurrentPattern, kPattern);
    EXPECT_EQ(view.EditLane, 1);
}

TEST_F(EditorIntentsWhileRendering, OptionsChosenTwiceInARowEndWhereTheyBegan)
{
    Open();
    EngineDisplayView view = WhileHeld([&] {
        editor->HandleOptionCommand(OptionPitchMode);
        editor->HandleOptionCommand(OptionPitchMode);
        editor->HandleOptionCommand(OptionLatchPitch);
        editor->HandleOptionCommand(OptionImprovedModels);
        editor->HandleOptionCommand(OptionImprovedModels);
    });
    EXPECT_EQ(view.Options.UsePitchMode, 0);
    EXPECT_EQ(view.Options.UseLatchPitch, 0);
    EXPECT_EQ(view.Options.Improved909, 1);
    EXPECT_EQ(view.Options.Improved808, 1);
    EXPECT_EQ(view.Options.Improved606, 1);

    view = WhileHeld([&] {
        editor->HandleOptionCommand(OptionPatternParameters);
        editor->HandleOptionCommand(OptionPatternParameters);
    });
    EXPECT_EQ(view.Options.UsePatternParameters, 1);
}

TEST_F(EditorIntentsWhileRendering, AFileDroppedOnAPadRightAfterAPatternIsSelectedLoadsIntoThatPattern)
{
    const auto file = juce::File(data.Path()).getChildFile("drops/first.wav");
    ASSERT_TRUE(WriteToneWav(file, 0.05));
    Open();
    VTX2Display& panel = *editor->GetSkinPanel();
    const auto* pad = panel.findChildWithID("INSSELECT3");
    ASSERT_NE(pad, nullptr);

    const EngineDisplayView view = WhileHeld([&] {
        processor->SelectPattern(kPattern);
        const auto centre = pad->getBounds().getCentre();
        panel.filesDropped({ file.getFullPathName() }, centre.x, centre.y);
    });
    EXPECT_EQ(view.CurrentPattern, kPattern);
    EXPECT_STREQ(view.SampleName[PartLT], "first.wav");
}

TEST_F(EditorIntentsWhileRendering, AHostWriteNextToAClickOrAPatternSelectKeepsItsValue)
{
    // The host writes BD tone as hosts do (setValue, from a thread of its own) in the same block as
    // a click, which selects the playing pattern again, or as a pattern select.
    const auto hostWrite = [this] { processor->GetHostParameter(ParamBdTone)->setValue(0.33f); };
    const struct
    {
        const char* what;
        std::function<void()> moves;
        int pattern;
    } cases[] = {
        { "the host writes, then SD level is turned",
          [&] {
              hostWrite();
              Move("SDLEVEL", 0.6);
          },
          0 },
        { "SD level is turned, then the host writes",
          [&] {
              Move("SDLEVEL", 0.6);
              hostWrite();
          },
          0 },
        { "a pattern is selected, then the host writes",
          [&] {
              processor->SelectPattern(kPattern);
              hostWrite();
          },
          kPattern },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        processor->SetHostParameterValue(ParamBdTone, 0.5f);
        processor->bridge.Post(EngineCommand::SetStoredPatternParameter(ParamBdTone, kPattern, 0.25f));
        Open();

        const EngineDisplayView view = WhileHeld(c.moves);
        EXPECT_EQ(view.CurrentPattern, c.pattern);
        EXPECT_FLOAT_EQ(processor->GetHostParameterValue(ParamBdTone), 0.33f);
        EXPECT_FLOAT_EQ(view.Value[ParamBdTone], 0.33f) << "the playing pattern keeps the host's value";
        EXPECT_FLOAT_EQ(view.LiveTarget[ParamBdTone], 0.33f);
        if (c.pattern == 0)
            EXPECT_NEAR(processor->GetHostParameterValue(ParamSdLevel), 0.6f, 1e-6f);
    }
}
