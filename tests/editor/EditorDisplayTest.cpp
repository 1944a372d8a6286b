// The display timer: the LCD line's texts tick by tick, the value bubble's place, text and fade,
// a held rocker's repeats, the countdown to the version check, and the character display.

#include "editor/CFontDisplay.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/KeyCode.h"
#include "engine/ParameterIndex.h"
#include "engine/ParameterText.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

// Each test gets a fresh processor with audio released, and an editor whose display ticks the
// tests drive by hand.
class EditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skin settings are process-wide and are reset before each editor reads them.
        ProcessSkinSettings() = SkinSettings {};
        rig = std::make_unique<test::ProcessorRig>();
        Processor().releaseResources(); // no audio: edits apply at once
        // The constructor already runs one display tick; see the first test.
        editor = std::make_unique<PluginEditor>(Processor());
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        editor.reset();
        rig.reset();
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }

    // Calls the timer callback directly, so tests count ticks exactly with no message loop or real
    // time.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    juce::String Lcd() { return editor->GetLcdLine().GetText(); }

    /** Runs the display past the version text, to the live status. */
    void PastTheVersionText()
    {
        // No bound on the loop: it relies on the version text always ending in LcdStatus.
        while (editor->GetLcdMode() != PluginEditor::LcdStatus)
            editor->timerCallback();
    }

    CBitmapSlider& Widget(const juce::String& id)
    {
        // Skin widgets found by component ID, taken as the skin's bitmap sliders.
        return dynamic_cast<CBitmapSlider&>(*editor->GetSkinPanel()->findChildWithID(id));
    }

    /** Puts the editor on the desktop and the main mouse pointer over `point` of it. */
    void PointAt(juce::Point<int> point)
    {
        // The window is added once and reused by later calls.
        if (!editor->isOnDesktop())
        {
            editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
            editor->setVisible(true);
        }
        // A button-less move updates the main mouse source's component under the pointer, which
        // decides where the value bubble hangs.
        editor->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, point.toFloat(),
                                            juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation,
                                            juce::Time::currentTimeMillis());
    }

    // The text the bubble should show for `value`, made by the same formatter with `value` passed
    // for both of its value arguments.
    static juce::String ParameterText(int index, float value)
    {
        char text[kParameterTextCapacity];
        FormatParameterText(index, value, value, text, sizeof text);
        return text;
    }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

/** A listener of our own for the LCD line's clicks. */
struct ClickRecorder : ValueChangedListener
{
    // Stored as "id:value" with the value truncated to an int, for example "1001:1".
    void ValueChanged(int id, float value, const juce::MouseEvent&) override
    {
        clicks.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(value)));
    }
    std::vector<std::string> clicks;
};

// A single-click event with `component` as both event and original component, so handlers can be
// called directly without a window.
juce::MouseEvent MouseOn(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

} // namespace

TEST_F(EditorDisplayTest, TheVersionTextShowsFor80TicksThenTheLcdAsksForATouch)
{
    EXPECT_EQ(editor->GetTickCount(), 1); // the constructor's own tick
    EXPECT_EQ(Lcd(), "Hello World");
    EXPECT_EQ(editor->GetValueBubble().getText(), juce::String("Version: ") + kVersionText);
    EXPECT_TRUE(editor->GetValueBubble().getBounds().isEmpty());

    int versionTicks = 0;
    // Counts the ticks on which the LCD shows the version text until it asks for a touch, stopping
    // after 200 in case it never does.
    while (Lcd() != "Touch a parameter" && versionTicks < 200)
    {
        editor->timerCallback();
        if (Lcd() == kVersionText)
            ++versionTicks;
    }
    // 82 is the constructor's tick plus 81 calls: 80 showing the version and one asking for a
    // touch.
    EXPECT_EQ(versionTicks, 80);
    EXPECT_EQ(editor->GetTickCount(), 82);
}

TEST_F(EditorDisplayTest, TheStatusLineShowsTempoAndModes)
{
    // With a touched parameter the live status shows the status line rather than a request for a
    // touch.
    Engine().LastTouchedParameter = ParamBdLevel;
    PastTheVersionText();

    struct Case
    {
        double tempo;
        int midiMode;
        int syncMode;
        int midiOutput;
        const char* text;
    };
    // Tempo is truncated and right-aligned to three places, so 120.7 gives "120" and 99.9 gives "
    // 99". The "| M" appears only when MIDI output is on.
    const Case cases[] = {
        { 120.7, 0, 1, 1, "120 BPM | Pattern | Host Sync | M" },
        { 99.9, 1, 0, 0, " 99 BPM | Note | Midi Trigger" },
        { 300.0, 0, 0, 1, "300 BPM | Pattern | Midi Trigger | M" },
    };
    for (const Case& c : cases)
    {
        Engine().Tempo = c.tempo;
        Processor().SetMidiMode(c.midiMode);
        Processor().SetSyncMode(c.syncMode);
        Processor().MidiOutput = c.midiOutput;
        editor->timerCallback();
        EXPECT_EQ(Lcd(), c.text);
    }
}

TEST_F(EditorDisplayTest, MidiLearnNamesTheControllerWithABlinkingColon)
{
    PastTheVersionText();
    Processor().MidiLearn = 1;
    Engine().LastTouchedParameter = ParamBdLevel;
    // CC 7 is mapped to BD level, the learned parameter.
    Processor().MidiCCMap[7] = static_cast<int>(ParamBdLevel);

    for (int i = 0; i < 16; ++i)
    {
        // The colon shows when the tick count before the tick, taken mod 8, is 0 to 2. For
        // example, counts 8, 9 and 10 give a colon and 11 to 15 a space.
        const bool colon = editor->GetTickCount() % 8 <= 2;
        editor->timerCallback();
        EXPECT_EQ(Lcd(), colon ? "Midi Learn: CC # 7 -> BD level" : "Midi Learn  CC # 7 -> BD level");
    }

    // Once unmapped the controller reads N/A. Waiting for a count that is a multiple of 8 makes
    // sure the next tick shows the colon.
    Processor().MidiCCMap[7] = -1;
    while (editor->GetTickCount() % 8 != 0)
        editor->timerCallback();
    editor->timerCallback();
    EXPECT_EQ(Lcd(), "Midi Learn: N/A -> BD level");

    // Indices 200..299 name a key; anything above asks for a touch.
    char name[kParameterTextCapacity];
    // Index 205 falls in the key range, so the line names MIDI note 60 and the key's name.
    WriteHostParameterName(205, name, sizeof name);
    Engine().LastTouchedParameter = 205;
    Processor().LastMidiNote = 60;
    editor->timerCallback();
    EXPECT_EQ(Lcd(), "Midi Key 60 -> " + juce::String(name));
    Engine().LastTouchedParameter = 300;
    editor->timerCallback();
    EXPECT_EQ(Lcd(), "Touch a parameter");

    // Without learn a touched parameter gives the status line.
    Processor().MidiLearn = 0;
    Engine().LastTouchedParameter = ParamBdLevel;
    editor->timerCallback();
    EXPECT_TRUE(Lcd().contains("BPM"));
}

TEST_F(EditorDisplayTest, AHeldTextStaysItsTicksAndAShiftClickEndsItAndSwitchesAMode)
{
    PastTheVersionText();
    Engine().LastTouchedParameter = ParamBdLevel;
    // A text held for 50 ticks still shows after 49 and has given way to the status after 51.
    editor->SetLcdText("Held", 50);
    Ticks(49);
    EXPECT_EQ(Lcd(), "Held");
    Ticks(2);
    EXPECT_TRUE(Lcd().contains("BPM"));

    // Shift on the left half switches note mode, on the right half host sync; the next tick ends
    // the hold and the one after shows the new modes.
    CPatchDisplay& lcd = editor->GetLcdLine();
    ASSERT_GT(lcd.getWidth(), 0); // our skin places the line
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    editor->SetLcdText("Held", 50);
    // Shift on the left half switches MIDI mode to note mode (1). On the right half it switches
    // sync mode to MIDI trigger (0).
    lcd.mouseDown(MouseOn(lcd, { 2.0f, 2.0f }, shift));
    EXPECT_EQ(Processor().MidiMode.load(), 1);
    lcd.mouseDown(MouseOn(lcd, { static_cast<float>(lcd.getWidth() - 2), 2.0f }, shift));
    EXPECT_EQ(Processor().SyncMode.load(), 0);
    // The first tick ends the hold and the second shows the new modes.
    Ticks(2);
    EXPECT_TRUE(Lcd().contains("| Note | Midi Trigger"));

    // A plain click reports to the listener: press 1, release and leaving 0.
    ClickRecorder clicks;
    lcd.SetListener(&clicks);
    const juce::ModifierKeys plain(juce::ModifierKeys::leftButtonModifier);
    lcd.mouseDown(MouseOn(lcd, { 2.0f, 2.0f }, plain));
    lcd.mouseUp(MouseOn(lcd, { 2.0f, 2.0f }, plain));
    lcd.mouseExit(MouseOn(lcd, { 2.0f, 2.0f }, plain));
    // A plain press reports id 1001 with 1, and both release and exit report 0. The modes are
    // untouched.
    EXPECT_EQ(clicks.clicks, (std::vector<std::string> { "1001:1", "1001:0", "1001:0" }));
    EXPECT_EQ(Processor().MidiMode.load(), 1);
    // The editor is set back as listener before the local recorder goes out of scope.
    lcd.SetListener(editor.get());
}

TEST_F(EditorDisplayTest, TheLcdLineDrawsItsTextInTheTextColour)
{
    CPatchDisplay& lcd = editor->GetLcdLine();
    // Ten eights light many segments, so plenty of pixels take the text colour.
    editor->SetLcdText("8888888888", 50);
    const juce::Image shown = editor->createComponentSnapshot(lcd.getBounds(), true, 1.0f);
    int inTextColour = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const juce::Colour pixel = shown.getPixelAt(x, y);
            const juce::Colour text = lcd.GetColour();
            // A pixel counts when each of its channels is within 8 of the text colour.
            inTextColour += std::abs(pixel.getRed() - text.getRed()) < 8
                                    && std::abs(pixel.getGreen() - text.getGreen()) < 8
                                    && std::abs(pixel.getBlue() - text.getBlue()) < 8
                                ? 1
                                : 0;
        }
    EXPECT_GT(inTextColour, 20);
    EXPECT_EQ(lcd.GetColour(), juce::Colour(243, 170, 60)); // our skin's text colour
}

TEST_F(EditorDisplayTest, TheValueBubbleHangsUnderTheTouchedControlAndFades)
{
    CBitmapSlider& knob = Widget("BDLEVEL");
    // The pointer is over the knob, so the bubble anchors to it.
    PointAt(knob.getBounds().getCentre());
    knob.setValue(0.3, juce::sendNotificationSync);
    editor->timerCallback();

    const juce::Label& bubble = editor->GetValueBubble();
    const juce::String text = ParameterText(ParamBdLevel, 0.3f);
    EXPECT_EQ(bubble.getText(), text);
    // The width is the text's width rounded up, but at least 32. The bubble sits under the knob
    // and a quarter of its width to the left: a width of 40 starts 10 px left of the knob.
    const int width = std::max(32, static_cast<int>(std::ceil(bubble.getFont().getStringWidthFloat(text))));
    EXPECT_EQ(bubble.getBounds(), juce::Rectangle<int>(knob.getX() - width / 4, knob.getBottom(), width, 16));
    EXPECT_TRUE(bubble.isVisible());
    bool clicks = true;
    bool childClicks = true;
    // The bubble lets clicks through to the controls under it.
    bubble.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);

    // Opaque for 10 ticks, then fading by 0.05 a tick from 0.45, gone at 20.
    const float alphas[] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.45f, 0.4f };
    for (const float alpha : alphas)
    {
        editor->timerCallback();
        EXPECT_NEAR(bubble.getAlpha(), alpha, 0.003f);
    }
    // Ten more ticks take it to 0, twenty ticks after it appeared.
    Ticks(10);
    // Fully faded but still visible: it is hidden by its alpha only.
    EXPECT_EQ(bubble.getAlpha(), 0.0f);
    EXPECT_TRUE(bubble.isVisible());

    // The same value again shows nothing new; another value shows it again, opaque.
    Processor().SetParameterFromEditor(ParamBdLevel, 0.3f, true);
    // The value is unchanged, so nothing is shown again.
    editor->timerCallback();
    EXPECT_EQ(bubble.getAlpha(), 0.0f);
    knob.setValue(0.6, juce::sendNotificationSync);
    editor->timerCallback();
    EXPECT_EQ(bubble.getAlpha(), 1.0f);
    EXPECT_EQ(bubble.getText(), ParameterText(ParamBdLevel, 0.6f));

    // Over the panel itself (no name) the change is recorded but not shown, and moving onto a
    // control afterwards shows nothing until the value changes.
    Ticks(25);
    // A point where the panel itself, with no name, is under the pointer, as the assert confirms.
    PointAt({ 60, 300 });
    ASSERT_EQ(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), editor->GetSkinPanel());
    knob.setValue(0.9, juce::sendNotificationSync);
    editor->timerCallback();
    EXPECT_EQ(bubble.getAlpha(), 0.0f);
    PointAt(knob.getBounds().getCentre());
    editor->timerCallback();
    EXPECT_EQ(bubble.getAlpha(), 0.0f);
    // Moving onto the knob doesn't bring back the 0.9 change; the bubble keeps the last text it
    // showed.
    EXPECT_EQ(bubble.getText(), ParameterText(ParamBdLevel, 0.6f));
}

TEST_F(EditorDisplayTest, AControlOfAnotherWindowAnchorsNoBubble)
{
    // A component named like the knob, in a window of its own. A matching name alone anchors
    // nothing, so the bubble keeps its empty bounds and initial text.
    juce::Component stranger("BDLEVEL");
    stranger.setBounds(0, 0, 100, 100);
    stranger.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    stranger.setVisible(true);
    stranger.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, { 50.0f, 50.0f },
                                         juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    ASSERT_EQ(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &stranger);

    Widget("BDLEVEL").setValue(0.3, juce::sendNotificationSync);
    editor->timerCallback();
    EXPECT_TRUE(editor->GetValueBubble().getBounds().isEmpty());
    EXPECT_EQ(editor->GetValueBubble().getText(), juce::String("Version: ") + kVersionText);
}

TEST_F(EditorDisplayTest, ARockerHeldForOneSecondRepeatsTenTimes)
{
    const auto length = [&] { return static_cast<int>(Engine().PatternStore[Engine().CurrentPattern].length); };
    const int before = length();
    auto& rocker = Widget("STEPSROCKER");
    // Pushing up lengthens the pattern once at once and arms the repeat.
    rocker.setValue(0.0, juce::sendNotificationSync); // pushed up: longer
    EXPECT_EQ(length(), before + 1);
    EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatStepsPlus);

    std::vector<int> repeatedOn;
    for (int tick = 1; tick <= 20; ++tick)
    {
        const int was = length();
        editor->timerCallback();
        if (length() != was)
            repeatedOn.push_back(tick);
    }
    // The repeat waits ten ticks and then steps on every tick, so twenty ticks give ten repeats.
    EXPECT_EQ(repeatedOn, (std::vector<int> { 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }));

    // Back at rest the repeat stops; twenty more ticks leave the length alone.
    rocker.setValue(1.0, juce::sendNotificationSync); // released
    EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatNothing);
    const int released = length();
    Ticks(20);
    EXPECT_EQ(length(), released);
}

TEST_F(EditorDisplayTest, AHeldTempoRockerStepsPast300AndNeverBelowOneBeatPerMinute)
{
    struct Case
    {
        double from;
        double pushed; // 0 up, 2 down
        double after;  // the push and ten repeats
    };
    // The push plus ten repeats gives ±11: 295 goes up to 306, and 35 goes down to 24. From 5 the
    // tempo stops at the 1 BPM floor.
    for (const Case& c : { Case { 295.0, 0.0, 306.0 }, Case { 35.0, 2.0, 24.0 }, Case { 5.0, 2.0, 1.0 } })
    {
        SCOPED_TRACE(c.from);
        Processor().SetTempo(c.from);
        auto& rocker = Widget("TEMPOROCKER");
        rocker.setValue(c.pushed, juce::sendNotificationSync);
        Ticks(20);
        // Released before checking, so no repeat runs on.
        rocker.setValue(1.0, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ(Engine().Tempo, c.after);
    }
}

TEST_F(EditorDisplayTest, TheVersionCheckMayStartOnTheHundredAndFirstTickOncePerProcessor)
{
    Processor().CheckForUpdates = 1;
    // A new editor, built after the flag is set, starts its own tick count.
    editor = std::make_unique<PluginEditor>(Processor());
    Ticks(100);
    // The constructor's tick plus 100 calls leave the flag set; the next call clears it.
    EXPECT_EQ(Processor().CheckForUpdates, 1);
    editor->timerCallback();
    EXPECT_EQ(Processor().CheckForUpdates, 0);

    // A later editor of the same processor finds the flag cleared.
    editor = std::make_unique<PluginEditor>(Processor());
    Ticks(150);
    EXPECT_EQ(Processor().CheckForUpdates, 0);
}

TEST_F(EditorDisplayTest, EachTickFreesTheBulkChangesTheAudioThreadHasFinishedWith)
{
    struct Length
    {
        int8_t steps;
    };
    // After one block audio counts as running, so the posted change waits in the bridge.
    rig->Block(); // audio runs: the change waits for the next block
    // The bulk change owns its Length and a noexcept function that applies it to the engine on the
    // audio thread.
    Processor().bridge.PostBulk(std::make_unique<PreparedChange<Length>>(
        std::make_unique<Length>(Length { 7 }),
        [](const Length& length, Synth808& engine) noexcept { engine.PatternStore[0].length = length.steps; }));
    // The next block applies it. The change's memory stays in flight until the message thread
    // frees it.
    rig->Block();
    EXPECT_EQ(Engine().PatternStore[0].length, 7);
    EXPECT_EQ(Processor().bridge.BulkChangesInFlight(), 1u);
    // One editor tick frees the changes the audio thread is done with.
    editor->timerCallback();
    EXPECT_EQ(Processor().bridge.BulkChangesInFlight(), 0u);
}

TEST(CFontDisplay, EveryPaintWritesTheStartLineAndCountsTheMemoryUp)
{
    CFontDisplay display;
    EXPECT_EQ(display.getName(), "Display");
    display.setBounds(0, 0, 320, 240);
    juce::Image first = display.createComponentSnapshot(display.getLocalBounds(), true, 1.0f);
    // One paint moves the counter to 8.
    EXPECT_EQ(display.GetCounter(), 8);

    // "1" is the ninth character: its box lights somewhere; the blank before it stays black.
    const auto lit = [&](const juce::Image& image, int character) {
        // Character cells are 8 px wide from x = 4, checked on rows 4 to 19. Character 8 starts at
        // x = 68.
        const int x = 4 + 8 * character;
        for (int y = 4; y < 20; ++y)
            for (int dx = 0; dx < 8; ++dx)
                if (image.getPixelAt(x + dx, y).getBrightness() > 0.3f)
                    return true;
        return false;
    };
    EXPECT_TRUE(lit(first, 8));
    EXPECT_FALSE(lit(first, 7));
    // Far from the text the display is opaque black.
    EXPECT_EQ(first.getPixelAt(300, 200).getARGB(), 0xff000000u);

    for (int paint = 1; paint < 80; ++paint)
        display.createComponentSnapshot(display.getLocalBounds(), true, 1.0f);
    // A step is 8, as the first paint shows. Eighty paints would reach 640 unheld; instead the
    // count holds at 512 and ends one step above it.
    EXPECT_EQ(display.GetCounter(), 520); // held at 512 while painting, one step on after it
}
