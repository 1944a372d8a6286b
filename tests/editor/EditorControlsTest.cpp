// The editor's controls on a real processor: each control, moved with the modifier keys a user
// holds, becomes a host parameter change (with gestures around a drag), a key command or a
// setting, and the LCD line echoes the last touched parameter.

#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/DrumNoteMap.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** What the host hears from the processor: parameter changes and gestures, in order. */
struct HostRecorder final : juce::AudioProcessorListener
{
    // Formats with the same "%.3f" pattern as Set below, so recorded and expected changes compare
    // as strings. Values closer than half a thousandth therefore match: 0.7502 and 0.75 both give
    // "set N 0.750".
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        char line[48];
        std::snprintf(line, sizeof line, "set %d %.3f", index, static_cast<double>(value));
        events.emplace_back(line);
    }
    // Ignored, so events holds only parameter values and gesture edges, which is what every check
    // compares.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    // The drag test expects this "begin N" first and the matching "end N" last, with only sets of
    // N between them.
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + std::to_string(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + std::to_string(index));
    }

    // Kept in arrival order. Tests clear it before the action they check, so earlier changes don't
    // count.
    std::vector<std::string> events;
};

// Builds the string the recorder writes for a change. For example, Set(3, 0.75f) gives "set 3
// 0.750", so a whole expected sequence can be written as a vector of these.
std::string Set(int index, float value)
{
    char line[48];
    std::snprintf(line, sizeof line, "set %d %.3f", index, static_cast<double>(value));
    return line;
}

class EditorControlsTest : public ::testing::Test
{
protected:
    // Each test starts with its own rig, editor and host listener. The table test reopens them
    // once per case.
    void SetUp() override { Open(); }

    void TearDown() override
    {
        // Move and the snap test set JUCE's static current modifiers. A Shift left over here would
        // reach the next test's editor.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        Close();
    }

    // allBuses goes to the rig; only the MIDI lamp test asks for it, to read each part's own
    // output channels.
    void Open(bool allBuses = false)
    {
        // The skin settings are process-wide, so they are reset before the editor is built to give
        // each editor the defaults.
        ProcessSkinSettings() = SkinSettings {};
        rig = std::make_unique<test::ProcessorRig>(44100.0, 512, allBuses);
        Processor().releaseResources(); // no audio: edits apply at once
        editor = std::make_unique<PluginEditor>(Processor());
        // Added after the editor exists, so whatever its constructor sends to the host goes
        // unrecorded.
        Processor().addListener(&host);
    }

    // Safe to call twice. The listener is removed only while a rig still holds the processor. The
    // editor goes before the rig because it was built on that processor.
    void Close()
    {
        if (rig != nullptr)
            Processor().removeListener(&host);
        editor.reset();
        loose.clear();
        rig.reset();
        host.events.clear();
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }
    // Looked up on every call, so it follows pattern changes. After the pattern rocker moves from
    // 5 to 4, this reads pattern 4.
    PatternRecord& Pattern() { return Engine().PatternStore[Engine().CurrentPattern]; }

    /** The control of that name: a skin widget, the "Menu" button, or (for names our skin does not
        have) a slider of that name that reports to the editor as a skin widget would. */
    juce::Slider& Control(const juce::String& name)
    {
        // Skin widgets are found by component ID, and only one that is a Slider counts.
        if (auto* widget = dynamic_cast<juce::Slider*>(editor->GetSkinPanel()->findChildWithID(name)))
            return *widget;
        // Next come the editor's own widgets, matched by name. The reference dynamic_cast throws
        // std::bad_cast if that widget isn't a Slider.
        for (const auto& own : editor->GetOwnWidgets())
            if (own->getName() == name)
                return dynamic_cast<juce::Slider&>(*own);
        loose.push_back(std::make_unique<juce::Slider>(name));
        loose.back()->addListener(editor.get());
        return *loose.back();
    }

    /** Moves a control to `value` with `modifiers` held, as the user's hand would: the editor
        hears of it at once. */
    void Move(const juce::String& name, double value, int modifiers = 0)
    {
        juce::Slider& control = Control(name);
        // JUCE notifies only when the value changes. So a control already at `value` first moves
        // silently away: to 1 if the target is 0, otherwise to 0. For example, a button at 0 asked
        // for 0 goes to 1 silently, then back to 0 with a notification.
        if (control.getValue() == value)
            control.setValue(value == 0.0 ? 1.0 : 0.0, juce::dontSendNotification);
        // The modifiers are set only for the synchronous callback, so the editor sees them while
        // it handles the move. They are cleared right after.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(modifiers);
        control.setValue(value, juce::sendNotificationSync);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    juce::String Lcd() { return editor->GetLcdLine().GetText(); }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
    std::vector<std::unique_ptr<juce::Slider>> loose;
    HostRecorder host;
};

// Masks for Move's modifiers argument. kRight stands for a held right mouse button.
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

} // namespace

TEST_F(EditorControlsTest, EachControlDoesWhatItsNameSays)
{
    // arrange runs on a fresh editor before the host log is cleared; check runs after the single
    // Move.
    struct Case
    {
        const char* what;
        const char* control;
        double value;
        int modifiers;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const auto nothing = [] {};
    // The pattern changes that a plain move undoes: queued 9 while 0 plays.
    const auto pendingChange = [this] { Engine().QueuedPattern = 9; };
    // Writing while the sequencer runs, at the start of step 2.
    const auto writingAtStep2 = [this] {
        Engine().PatternWriteMode = 1;
        Engine().Running = 1;
        Engine().CurrentStep = 2;
        Engine().StepPhase = 0.0;
        Engine().EditLane = 0;
    };
    // Reads one lane of one step in the current pattern as an int, so failures print numbers. The
    // cases expect 0 for empty, 1 from a step key and 2 from a recorded tap.
    const auto lane = [this](int lane, int step) { return static_cast<int>(Pattern().steps[step].lanes[lane]); };

    const std::vector<Case> cases = {
        { "a knob sets its parameter, notifying the host, and selects the current pattern again", "BDLEVEL", 0.75, 0,
          pendingChange,
          [this] {
              // Exactly one change, the knob's own. Without Ctrl the move also sets QueuedPattern
              // from the pending 9 back to the current pattern.
              EXPECT_EQ(host.events, (std::vector<std::string> { Set(ParamBdLevel, 0.75f) }));
              EXPECT_EQ(Engine().LastTouchedParameter, ParamBdLevel);
              EXPECT_FLOAT_EQ(Engine().Parameters[ParamBdLevel].target, 0.75f);
              EXPECT_EQ(Engine().QueuedPattern, Engine().CurrentPattern);
              EXPECT_EQ(Lcd(), Processor().GetParameterDisplayText(ParamBdLevel));
          } },
        { "with Ctrl the pending pattern change stays", "BDLEVEL", 0.25, kCtrl, pendingChange,
          [this] {
              EXPECT_EQ(host.events, (std::vector<std::string> { Set(ParamBdLevel, 0.25f) }));
              EXPECT_EQ(Engine().QueuedPattern, 9);
          } },
        { "an fx button sets its part's send", "FXBUTTON3", 1.0, 0, nothing,
          [this] {
              // Control names count from 1 and parts from 0. FXBUTTON3 gives FxParameter(2),
              // OUTPUTSELECT2 gives MuteParameter(1), and STEPBUTTON05 gives step 4.
              EXPECT_EQ(host.events, (std::vector<std::string> { Set(FxParameter(2), 1.0f) }));
              EXPECT_EQ(Engine().LastTouchedParameter, FxParameter(2));
          } },
        { "a mute button is bound to its part's mute", "OUTPUTSELECT2", 1.0, 0, nothing,
          [this] { EXPECT_EQ(host.events, (std::vector<std::string> { Set(MuteParameter(1), 1.0f) })); } },
        { "\"Menu\" mutes every part when any is unmuted", "Menu", 1.0, 0, nothing,
          [this] {
              // The Menu button mutes the parts in order, so the last part is the last touched
              // parameter.
              std::vector<std::string> all;
              for (int part = 0; part < kNumParts; ++part)
                  all.push_back(Set(MuteParameter(part), 1.0f));
              EXPECT_EQ(host.events, all);
              EXPECT_EQ(Engine().LastTouchedParameter, MuteParameter(kNumParts - 1));
          } },
        { "\"Menu\" unmutes them all when all are muted", "Menu", 1.0, 0,
          [this] {
              for (int part = 0; part < kNumParts; ++part)
                  Processor().SetHostParameterValue(MuteParameter(part), 1.0f);
          },
          [this] {
              // The arrange muted every part, so the press sends one unmute per part. That is
              // eleven changes, part 0 first, and part 10 ends unmuted.
              ASSERT_EQ(host.events.size(), 11u);
              EXPECT_EQ(host.events.front(), Set(MuteParameter(0), 0.0f));
              EXPECT_FLOAT_EQ(Processor().GetHostParameterValue(MuteParameter(10)), 0.0f);
          } },
        { "a step key edits the edit lane's step", "STEPBUTTON05", 1.0, 0,
          [this] {
              Engine().PatternWriteMode = 1;
              Engine().EditLane = 1;
          },
          [&] {
              // In write mode a step key sets the edit lane's step directly to 1 and tells the
              // host nothing.
              EXPECT_EQ(lane(1, 4), 1);
              EXPECT_TRUE(host.events.empty());
          } },
        { "a step key's release does nothing", "STEPBUTTON05", 0.0, 0,
          [this] {
              Engine().PatternWriteMode = 1;
              Engine().EditLane = 1;
          },
          [&] { EXPECT_EQ(lane(1, 4), 0); } },
        { "a lane select selects the lane", "BDSELECT", 1.0, 0, writingAtStep2,
          [&] {
              // Selecting a lane alone writes nothing at the current step 2.
              EXPECT_EQ(Engine().EditLane, 1);
              EXPECT_EQ(lane(1, 2), 0);
          } },
        { "with Shift a lane select also records a tap", "BDSELECT", 1.0, kShift, writingAtStep2,
          [&] {
              EXPECT_EQ(Engine().EditLane, 1);
              // With Shift the tap is written at step 2 with value 2, because writingAtStep2 puts
              // the sequencer at the very start of that step.
              EXPECT_EQ(lane(1, 2), 2);
          } },
        { "with the right button a lane select only records", "BDSELECT", 1.0, kRight,
          [&] {
              writingAtStep2();
              pendingChange();
          },
          [&] {
              // A right-button press records but keeps the pending pattern change at 9. Compare
              // the plain release below, which drops it.
              EXPECT_EQ(lane(1, 2), 2);
              EXPECT_EQ(Engine().QueuedPattern, 9);
          } },
        { "with Ctrl a lane select does nothing", "BDSELECT", 1.0, kCtrl, writingAtStep2,
          [&] {
              // With Ctrl nothing changes: the edit lane stays 0 and step 2 stays empty.
              EXPECT_EQ(Engine().EditLane, 0);
              EXPECT_EQ(lane(1, 2), 0);
          } },
        { "a lane select's release selects nothing", "BDSELECT", 0.0, 0,
          [&] {
              writingAtStep2();
              pendingChange();
          },
          [&] {
              EXPECT_EQ(Engine().EditLane, 0);
              // Even a release, which selects no lane, sets the queued pattern back to the current
              // one.
              EXPECT_EQ(Engine().QueuedPattern, Engine().CurrentPattern);
          } },
        { "a lane trigger records a tap", "SDTRIGGER", 1.0, 0, writingAtStep2,
          [&] {
              // A trigger both selects its lane (SD is lane 2) and records a tap at the current
              // step.
              EXPECT_EQ(Engine().EditLane, 2);
              EXPECT_EQ(lane(2, 2), 2);
          } },
        { "the clear button switches write mode", "CLEARBUTTON", 1.0, 0, [this] { Engine().PatternWriteMode = 1; },
          [this] { EXPECT_EQ(Engine().PatternWriteMode, 0); } },
        { "with Shift in write mode it clears the pattern", "CLEARBUTTON", 1.0, kShift,
          [this] {
              Engine().PatternWriteMode = 1;
              Pattern().steps[3].lanes[1] = 1;
          },
          [&] {
              // Shift in write mode empties the pattern and keeps write mode. The next case shows
              // that outside write mode Shift leaves both alone.
              EXPECT_EQ(lane(1, 3), 0);
              EXPECT_EQ(Engine().PatternWriteMode, 1);
          } },
        { "with Shift out of write mode it leaves the pattern", "CLEARBUTTON", 1.0, kShift,
          [this] {
              Engine().PatternWriteMode = 0;
              Pattern().steps[3].lanes[1] = 1;
          },
          [&] {
              EXPECT_EQ(lane(1, 3), 1);
              EXPECT_EQ(Engine().PatternWriteMode, 0);
          } },
        { "the steps rocker pushed up lengthens the pattern", "STEPSROCKER", 0.0, 0, [this] { Pattern().length = 10; },
          [this] {
              // Rocker values are 0 for up, 1 for rest and 2 for down. A push changes the value
              // once at once (10 to 11) and arms a repeat after kRockerRepeatDelayTicks.
              EXPECT_EQ(Pattern().length, 11);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatStepsPlus);
              EXPECT_EQ(editor->GetRockerRepeatCountdown(), PluginEditor::kRockerRepeatDelayTicks);
          } },
        { "pushed down it shortens it", "STEPSROCKER", 2.0, 0, [this] { Pattern().length = 10; },
          [this] {
              EXPECT_EQ(Pattern().length, 9);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatStepsMinus);
          } },
        { "the pattern rocker pushed down selects the previous pattern", "PATTERNROCKER", 2.0, 0,
          [this] { Processor().SelectPattern(5); },
          [this] {
              // Pattern 5 goes to 4 in both places, so the change is immediate rather than queued.
              EXPECT_EQ(Engine().CurrentPattern, 4);
              EXPECT_EQ(Engine().QueuedPattern, 4);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatPatternMinus);
          } },
        { "pushed up the next", "PATTERNROCKER", 0.0, 0, [this] { Processor().SelectPattern(5); },
          [this] {
              EXPECT_EQ(Engine().CurrentPattern, 6);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatPatternPlus);
          } },
        { "the tempo rocker pushed down slows by one", "TEMPOROCKER", 2.0, 0, [this] { Processor().SetTempo(120.0); },
          [this] {
              // Tempo moves by one either way. Only the 1 BPM floor limits it: 120 becomes 119, 1
              // stays 1, and 400 becomes 401.
              EXPECT_DOUBLE_EQ(Engine().Tempo, 119.0);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatTempoMinus);
          } },
        { "below 30 too", "TEMPOROCKER", 2.0, 0, [this] { Processor().SetTempo(10.0); },
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 9.0); } },
        { "but never below 1 beat per minute", "TEMPOROCKER", 2.0, 0, [this] { Processor().SetTempo(1.0); },
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 1.0); } },
        { "pushed up, beyond 300 too", "TEMPOROCKER", 0.0, 0, [this] { Processor().SetTempo(400.0); },
          [this] {
              EXPECT_DOUBLE_EQ(Engine().Tempo, 401.0);
              EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatTempoPlus);
          } },
        { "a rocker back at rest stops repeating", "TEMPOROCKER", 1.0, 0, nothing,
          [this] { EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatNothing); } },
        { "the tempo digits set the tempo", "TEMPODIGITS", 140.0, 0, nothing,
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 140.0); } },
        { "over their whole range", "TEMPODIGITS", 450.0, 0, nothing,
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 450.0); } },
        { "slow ones too", "TEMPODIGITS", 10.0, 0, nothing, [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 10.0); } },
        { "at 0 they give 1 beat per minute", "TEMPODIGITS", 0.0, 0, nothing,
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 1.0); } },
        { "the tempo knob sets the tempo", "TEMPOKNOB", 150.0, 0, nothing,
          [this] { EXPECT_DOUBLE_EQ(Engine().Tempo, 150.0); } },
        { "the sync switch", "SYNCSWITCH", 0.0, 0, nothing, [this] { EXPECT_EQ(Processor().SyncMode.load(), 0); } },
        { "the mode switch", "MODESWITCH", 1.0, 0, nothing, [this] { EXPECT_EQ(Processor().MidiMode.load(), 1); } },
        { "start plays from the first step", "STARTSTOPBUTTON", 1.0, 0, nothing,
          [this] {
              // Start selects step 0 with SampleInStep at -1 and marks play both as running and as
              // started from the panel.
              EXPECT_EQ(Processor().Playing.load(), 1);
              EXPECT_EQ(Processor().PanelPlay.load(), 1);
              EXPECT_EQ(Engine().Running, 1);
              EXPECT_EQ(Engine().CurrentStep, 0);
              EXPECT_EQ(Engine().SampleInStep, -1);
          } },
        { "a second press stops", "STARTSTOPBUTTON", 1.0, 0,
          [this] {
              Processor().SetPlaying(true);
              Processor().PanelPlay = 1;
          },
          [this] {
              // The second press clears all three flags that the first press set.
              EXPECT_EQ(Processor().Playing.load(), 0);
              EXPECT_EQ(Processor().PanelPlay.load(), 0);
              EXPECT_EQ(Engine().Running, 0);
          } },
        { "its release changes nothing", "STARTSTOPBUTTON", 0.0, 0, nothing,
          [this] {
              EXPECT_EQ(Processor().Playing.load(), 0);
              EXPECT_EQ(Engine().Running, 0);
          } },
        { "a step LED moves the play position on the page", "STEPLED07", 1.0, 0,
          [this] {
              Engine().PageOffset = 16;
              Engine().SampleInStep = 40;
          },
          [this] {
              // STEPLED07 is step 6 of the page, and with page offset 16 that is step 22. The
              // position within the step, 40 samples, is kept.
              EXPECT_EQ(Engine().CurrentStep, 22);
              EXPECT_EQ(Engine().SampleInStep, 40);
          } },
        { "the page switch turns the page", "EDITSTEPS", 1.0, 0, nothing,
          [this] { EXPECT_EQ(Engine().PageOffset, 16); } },
        { "the pattern digits select a pattern", "PATTERNDIGITS", 12.7, 0, nothing,
          [this] {
              // The digits truncate rather than round, so 12.7 becomes pattern 12. The knobs below
              // do the same: 0.5 of the 0–127 shuffle range gives 63.
              EXPECT_EQ(Engine().CurrentPattern, 12);
              EXPECT_EQ(Engine().QueuedPattern, 12);
          } },
        { "the steps digits set the length", "STEPSDIGITS", 7.0, 0, nothing,
          [this] { EXPECT_EQ(Pattern().length, 7); } },
        { "the shuffle knob sets the amount", "SHUFFLEAMOUNT", 0.5, 0, nothing,
          [this] { EXPECT_EQ(Pattern().shuffle, 63); } },
        { "the flam knob sets the amount", "FLAMAMOUNT", 1.0, 0, nothing, [this] { EXPECT_EQ(Pattern().flam, 127); } },
        { "the shuffle button switches shuffle", "SHUFFLEBUTTON", 1.0, 0, [this] { Pattern().shuffleEnabled = 0; },
          [this] { EXPECT_EQ(Pattern().shuffleEnabled, 1); } },
        { "the flam button switches flam editing", "FLAMBUTTON", 1.0, 0, [this] { Engine().FlamEditMode = 0; },
          [this] { EXPECT_EQ(Engine().FlamEditMode, 1); } },
        { "the speed knob runs from the fastest code down", "PRESCALE", 0.5, 0, nothing,
          [this] { EXPECT_EQ(Pattern().prescale, 2); } },
        { "at its top, code 0", "PRESCALE", 3.0, 0, nothing, [this] { EXPECT_EQ(Pattern().prescale, 0); } },
        { "any control echoes the last touched parameter", "STEPBUTTON01", 1.0, 0,
          [this] { Processor().SetParameterFromEditor(ParamSdTone, 0.4f, true); },
          [this] { EXPECT_EQ(Lcd(), Processor().GetParameterDisplayText(ParamSdTone)); } },
        { "while MIDI learn listens nothing is echoed", "BDLEVEL", 0.6, 0, [this] { Processor().MidiLearn = 1; },
          [this] {
              // Under MIDI learn the LCD doesn't show the value, but the touch is still recorded
              // for learning.
              EXPECT_NE(Lcd(), Processor().GetParameterDisplayText(ParamBdLevel));
              EXPECT_EQ(Engine().LastTouchedParameter, ParamBdLevel);
          } },
        { "with nothing touched yet nothing is echoed", "STEPBUTTON01", 1.0, 0, nothing,
          [this] { EXPECT_EQ(Lcd(), "Hello World"); } },
    };

    // Each case gets a fresh processor and editor, so no case inherits state. The host log is
    // cleared after arrange, so, for example, the eleven mutes of the unmute case's setup aren't
    // counted.
    for (const Case& c : cases)
    {
        // Failures name the case's description and its control.
        SCOPED_TRACE(std::string(c.what) + " (" + c.control + ")");
        Close();
        Open();
        c.arrange();
        host.events.clear();
        Move(c.control, c.value, c.modifiers);
        c.check();
    }
}

TEST_F(EditorControlsTest, DraggingABoundKnobWrapsItsChangesInTheHostsGesture)
{
    // The editor is put on the desktop so mouse events travel through a real peer to the knob.
    editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor->setVisible(true);
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);

    const auto drag = [&](const juce::String& name) {
        juce::Slider& knob = Control(name);
        const auto start = knob.getBounds().getCentre().toFloat();
        auto time = juce::Time::currentTimeMillis();
        // Each event is stamped 20 ms after the last, so the event times always increase.
        const auto send = [&](juce::Point<float> at, juce::ModifierKeys mods) {
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   time += 20);
        };
        const juce::ModifierKeys held(juce::ModifierKeys::leftButtonModifier);
        // A move with no button puts the pointer over the knob first. Then come a press, ten moves
        // up 4 px each to 40 px, and a release there.
        send(start, {});
        send(start, held);
        for (int dy = 4; dy <= 40; dy += 4)
            send(start.translated(0.0f, static_cast<float>(-dy)), held);
        send(start.translated(0.0f, -40.0f), {});
    };

    drag("BDLEVEL");
    // At least the gesture's begin, one set and its end.
    ASSERT_GE(host.events.size(), 3u);
    EXPECT_EQ(host.events.front(), "begin " + std::to_string(ParamBdLevel));
    EXPECT_EQ(host.events.back(), "end " + std::to_string(ParamBdLevel));
    // Every event between the two edges is a set of the same parameter, checked by prefix.
    for (std::size_t i = 1; i + 1 < host.events.size(); ++i)
        EXPECT_EQ(host.events[i].rfind("set " + std::to_string(ParamBdLevel) + " ", 0), 0u) << host.events[i];
    // Dragging upward raised the knob's value.
    EXPECT_GT(Processor().GetHostParameterValue(ParamBdLevel), 0.75f);

    // A control bound to no parameter opens no gesture.
    host.events.clear();
    // The shuffle knob changes the pattern's shuffle but is bound to no host parameter. So neither
    // a gesture nor a set reaches the host.
    drag("SHUFFLEAMOUNT");
    EXPECT_TRUE(host.events.empty());
    EXPECT_GT(Pattern().shuffle, 0);
}

TEST_F(EditorControlsTest, ShiftSnapsTheBdTuningKnobOnceToTheNextOf24Steps)
{
    juce::Slider& knob = Control("BDTUNING");
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(kShift);
    // Shift is held across the whole first part. The raw 0.51 goes out first.
    knob.setValue(0.51, juce::sendNotificationSync);
    // The unsnapped value first; the snapped one arrives as a change of its own.
    EXPECT_EQ(host.events, (std::vector<std::string> { Set(ParamBdTuning, 0.51f) }));
    // A display update before it lands shows the engine's value on the knob again, as a slow
    // machine's display timer does; it sends nothing.
    knob.setValue(0.51, juce::dontSendNotification);
    // Processing queued messages lets the deferred snap arrive.
    PumpMessages(50);
    ASSERT_EQ(host.events.size(), 2u);
    // The next of 24 steps above 0.51 is 13/24, because 0.51 × 24 = 12.24 and the next whole step
    // is 13. The silent setValue before the pump didn't stop it.
    EXPECT_EQ(host.events[1], Set(ParamBdTuning, 13.0f / 24.0f));
    EXPECT_EQ(Processor().GetHostParameterValue(ParamBdTuning), 13.0f / 24.0f);
    EXPECT_EQ(Engine().Parameters[ParamBdTuning].target, 13.0f / 24.0f);
    // The knob itself is moved to the snapped value.
    EXPECT_NEAR(knob.getValue(), 13.0 / 24.0, 0.0005);

    // It stays there: no further step up, however long Shift is held.
    PumpMessages(100);
    // After 100 more message rounds there are still only the two changes, so the snap happens
    // once.
    EXPECT_EQ(host.events.size(), 2u);

    // A value on a step stays on it; without Shift nothing snaps.
    host.events.clear();
    // 0.5 is exactly 12/24, so it is already on a step and nothing follows the single set.
    knob.setValue(0.5, juce::sendNotificationSync);
    PumpMessages(50);
    EXPECT_EQ(host.events, (std::vector<std::string> { Set(ParamBdTuning, 0.5f) }));
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    host.events.clear();
    // Without Shift, 0.61 stays as it is, although 0.61 × 24 = 14.64 would otherwise snap to
    // 15/24.
    knob.setValue(0.61, juce::sendNotificationSync);
    PumpMessages(50);
    EXPECT_EQ(host.events, (std::vector<std::string> { Set(ParamBdTuning, 0.61f) }));
}

TEST_F(EditorControlsTest, TheMidiLampSilencesTheKitPlayersWhileAudioRuns)
{
    Close();
    // Reopened with all buses and multi-out enabled below, so the BD sampler is heard on its own
    // channel.
    Open(true);
    const juce::File tone = juce::File(data.Path()).getChildFile("Samples/tone.wav");
    ASSERT_TRUE(WriteToneWav(tone, 1.0));
    Processor().SetOption(EngineOption::MultioutEnabled, true);
    Processor().SetPartMachineType(PartBD, MachineSampler);
    ASSERT_TRUE(Processor().LoadSampleForPart(PartBD, 0, tone.getFullPathName()));
    rig->WarmUp();

    juce::MidiBuffer note;
    test::AddNote(note, 0, kPartTriggerNote[PartBD], 127);
    rig->Block(note);
    rig->Blocks(2);
    // The channel is twice the part number plus one; a part number of 0 would read channel 2.
    const int bdChannel = 2 * (PartBD + 1);
    // Before the lamp is pressed, the one-second tone is clearly playing.
    ASSERT_GT(test::Peak(rig->Channel(bdChannel)), 1e-2);

    // Pressed while blocks run: the reset reaches the engine with the next block.
    Move("MIDILED", 1.0);
    // Earlier output is dropped, so the peak below measures only blocks rendered after the press.
    rig->Forget();
    rig->Blocks(4);
    // Four blocks after the press the BD channel is practically silent, although the tone is still
    // far from its end.
    EXPECT_LT(test::Peak(rig->Channel(bdChannel), 64), 1e-4);
}
