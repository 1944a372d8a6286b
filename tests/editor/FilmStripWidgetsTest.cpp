// The film-strip widgets, probed on flat-colour strips: each frame one colour, so the colour at a
// widget's centre tells which frame it drew.

#include "editor/CBitmapButton.h"
#include "editor/CBitmapRocker.h"
#include "editor/CIlluButton.h"
#include "editor/CMovieBitmap.h"
#include "editor/CScrollDigits.h"
#include "editor/SkinWidgetFactory.h"
#include "files/SkinFile.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

// Rendered at scale 1.0 with children, so snapshot pixels map one to one onto the widget's local
// coordinates.
juce::Image Snapshot(juce::Component& widget)
{
    return widget.createComponentSnapshot(widget.getLocalBounds(), true, 1.0f);
}

/** The frame a widget shows at a point (its centre by default). */
int ShownFrame(juce::Component& widget, int frames, std::optional<juce::Point<int>> at = std::nullopt)
{
    const juce::Point<int> point = at.value_or(widget.getLocalBounds().getCentre());
    // FrameOfPixel turns the flat colour back into the frame index, given the strip's frame count.
    return FrameOfPixel(Snapshot(widget).getPixelAt(point.x, point.y), frames);
}

/** The one widget a skin line builds, on `picture`. */
std::unique_ptr<CBitmapSlider> Build(const std::string& skinText, const juce::Image* picture)
{
    // Parsed at scale 1.0, so the line's coordinates are the widget's bounds unchanged.
    const SkinLayout layout = ParseSkinText(skinText, 1.0f);
    if (layout.widgets.size() != 1)
    {
        ADD_FAILURE() << "no single widget in: " << skinText;
        // Callers ASSERT on nullptr or dereference it, so a bad line fails the test right there.
        return nullptr;
    }
    // The picture may be null or empty; the missing-picture test relies on that.
    return CreateSkinWidget(layout.widgets.front(), picture);
}

juce::MouseEvent Mouse(juce::Component& widget, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    // A left-button event with the widget as both event component and originator, down position
    // and time equal to this event's, one click, not marked as dragged; handlers are then called
    // directly, with no message loop.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                            juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &widget,
                            &widget, now, position, now, 1, false);
}

/** Counts the value changes a slider reports, with the values in order. */
struct ValueRecorder : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider* slider) override
    {
        // Each call appends to values, so tests can check both the count and the order of changes.
        ++changes;
        last = slider->getValue();
        values.push_back(last);
    }
    int changes = 0;
    // -1 shows that no change was ever heard.
    double last = -1.0;
    std::vector<double> values;
};

// Compares red, green and blue within tolerance and ignores alpha, for blended pixels that round
// differently.
bool NearlyEqual(juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

} // namespace

TEST(FilmStripWidgets, TheValuePicksTheFrame)
{
    struct FrameCase
    {
        const char* line;
        int frames;
        double value;
        int lamp;
        int expected;
    };
    // Further traces: 0.999 × 63 = 62.937 gives 62; tempo 165 is halfway through 30..300, so 31; a
    // STEP with lamp 2 and value 1 gives 2 × 2 + 1 = 5.
    const FrameCase cases[] = {
        // A 64-frame knob: 0.5 is 31.5, truncated.
        { "KNOB \"\" , 0,0,10,10,0", 64, 0.0, 0, 0 },
        { "KNOB \"\" , 0,0,10,10,0", 64, 0.5, 0, 31 },
        { "KNOB \"\" , 0,0,10,10,0", 64, 0.999, 0, 62 },
        { "KNOB \"\" , 0,0,10,10,0", 64, 1.0, 0, 63 },
        { "KNOB \"\" , 0,0,10,10,10", 64, 0.25, 0, 15 },
        // The tempo knob over 30..300.
        { "TEMPOKNOB \"\" , 0,0,10,10,0", 64, 165.0, 0, 31 },
        { "TEMPOKNOB \"\" , 0,0,10,10,0", 64, 300.0, 0, 63 },
        // The scale selector reads its four frames backwards.
        { "PRESCALE \"\" , 0,0,10,10,0", 4, 0.0, 0, 3 },
        { "PRESCALE \"\" , 0,0,10,10,0", 4, 1.0, 0, 2 },
        { "PRESCALE \"\" , 0,0,10,10,0", 4, 3.0, 0, 0 },
        // Lamp buttons without blending: frame lamp x 2 + value.
        { "LAMP \"\" , 0,0,10,10,4", 4, 1.0, 1, 3 },
        { "LAMP \"\" , 0,0,10,10,4", 4, 0.0, 1, 2 },
        { "LAMP \"\" , 0,0,10,10,4", 4, 1.0, 0, 1 },
        { "LAMP \"\" , 0,0,10,10,4", 4, 1.0, 5, 3 }, // beyond the strip: its last frame
        { "STEP \"\" , 0,0,10,10,8", 6, 1.0, 2, 5 },
        { "STEP \"\" , 0,0,10,10,8", 6, 0.0, 1, 2 },
        { "LED \"\" , 0,0,10,10,6", 2, 1.0, 0, 1 },
        // Toggles.
        { "TOGGLE \"\" , 0,0,10,10,7", 2, 0.0, 0, 0 },
        { "TOGGLE \"\" , 0,0,10,10,7", 2, 1.0, 0, 1 },
    };
    for (const auto& c : cases)
    {
        // Names the failing case, since every case runs in the one loop.
        SCOPED_TRACE(std::string(c.line) + " value " + std::to_string(c.value) + " lamp " + std::to_string(c.lamp));
        // Each of the strip's frames is one flat colour, so the centre pixel identifies the frame.
        const juce::Image strip = FlatStrip(10, 10, c.frames);
        auto widget = Build(c.line, &strip);
        ASSERT_NE(widget, nullptr);
        // The value is set without notification; only the drawing is under test.
        widget->setValue(c.value, juce::dontSendNotification);
        // Only lamp buttons take a lamp; other widgets keep their value-only frame choice.
        if (auto* lampButton = dynamic_cast<CIlluButton*>(widget.get()))
            lampButton->SetLamp(c.lamp);
        EXPECT_EQ(ShownFrame(*widget, c.frames), c.expected);
    }
}

TEST(FilmStripWidgets, BlendedLampsFadeTheLitFrameOverTheUnlit)
{
    const juce::Image strip = FlatStrip(10, 10, 4);
    // "BLENDMODE 1" on the line before the widget line turns blending on for the lamp built after
    // it.
    auto widget = Build("BLENDMODE 1\nLANE \"\" , 0,0,10,10,4", &strip);
    auto& lamp = dynamic_cast<CIlluButton&>(*widget);
    ASSERT_TRUE(lamp.IsBlending());
    const auto centre = [&] { return Snapshot(lamp).getPixelAt(5, 5); };

    for (const double value : { 0.0, 1.0 })
    {
        SCOPED_TRACE(value);
        const int v = static_cast<int>(value);
        lamp.setValue(value, juce::dontSendNotification);
        lamp.SetBrightness(0.0f);
        // At brightness 0 the unlit frame shows: frame 0 for value 0, frame 1 for value 1.
        EXPECT_EQ(FrameOfPixel(centre(), 4), v);
        lamp.SetBrightness(1.0f);
        // At full brightness the lit frame shows, two frames on: 2 or 3.
        EXPECT_EQ(FrameOfPixel(centre(), 4), v + 2);
        lamp.SetBrightness(0.5f);
        // At half brightness the centre is the midway mix of the unlit and lit colours, within 2
        // per channel.
        EXPECT_TRUE(NearlyEqual(centre(), FrameColour(v).interpolatedWith(FrameColour(v + 2), 0.5f), 2))
            << centre().toDisplayString(true);
    }
}

TEST(FilmStripWidgets, LampBrightnessHalvesItsDistanceUntilSettled)
{
    // No picture is needed: brightness is followed without drawing.
    CIlluButton lamp(nullptr, 4);
    float expected = 0.0f;
    for (int call = 1; call <= 10; ++call)
    {
        lamp.SetLamp(1);
        // Each call halves the distance to 1: 0.5, 0.75, 0.875 … After ten calls it is 1 − 1/1024
        // ≈ 0.99902.
        expected += (1.0f - expected) * 0.5f;
        EXPECT_FLOAT_EQ(lamp.GetBrightness(), expected) << call;
    }
    // Within 0.001 of the lamp now: it stays.
    const float settled = lamp.GetBrightness();
    lamp.SetLamp(1);
    EXPECT_EQ(lamp.GetBrightness(), settled);
    EXPECT_EQ(lamp.GetLamp(), 1);
}

TEST(FilmStripWidgets, DigitsDrawTheLastDigitsWithLeadingZeros)
{
    struct DigitCase
    {
        double value;
        int digits;
        double interval;
        float scale;
        const char* shown;
    };
    const DigitCase cases[] = {
        { 1234.0, 3, 1.0, 1.0f, "234" }, { 7.0, 3, 1.0, 1.0f, "007" }, { 2.75, 2, 0.25, 1.0f, "02" },
        { 127.0, 3, 1.0, 2.0f, "127" },  { 0.0, 3, 1.0, 1.0f, "000" },
    };
    const juce::Image strip = FlatStrip(8, 10, 10);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        CScrollDigits digits(&strip);
        // The interval changes only the value's step; 2.75 with interval 0.25 still shows "02", so
        // no fraction is drawn.
        digits.setRange(0.0, 9999.0, c.interval);
        digits.SetDigits(c.digits);
        digits.SetScale(c.scale);
        // A digit cell is the strip's 8-pixel width times the scale: 16 pixels at scale 2.
        const int digitWidth = static_cast<int>(8 * c.scale);
        digits.setBounds(0, 0, c.digits * digitWidth, 10);
        digits.setValue(c.value, juce::dontSendNotification);
        const juce::Image shown = Snapshot(digits);
        for (int i = 0; i < c.digits; ++i)
            EXPECT_EQ(FrameOfPixel(shown.getPixelAt(i * digitWidth + digitWidth / 2, 5), 10), c.shown[i] - '0') << i;
    }
}

TEST(FilmStripWidgets, RockersSendTheirSideAndSpringBack)
{
    const juce::Image strip = FlatStrip(20, 20, 3);
    auto built = Build("ROCKER \"\" , 0,0,20,20,3", &strip);
    auto& rocker = dynamic_cast<CBitmapRocker&>(*built);
    ValueRecorder recorder;
    rocker.addListener(&recorder);

    // Built at rest, which the listener hears once.
    PumpMessages(50);
    // The rocker reports its rest value once after construction, asynchronously, hence the pumped
    // messages before this check.
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(recorder.last, 1.0);
    EXPECT_EQ(ShownFrame(rocker, 3), 1);

    // With a vertical rocker, the upper half sends 0, the lower half 2 and rest is 1, each shown
    // as that frame.
    rocker.mouseDown(Mouse(rocker, { 10.0f, 4.0f })); // upper half
    EXPECT_EQ(rocker.getValue(), 0.0);
    EXPECT_EQ(ShownFrame(rocker, 3), 0);
    rocker.mouseDrag(Mouse(rocker, { 10.0f, 15.0f })); // across the middle
    EXPECT_EQ(rocker.getValue(), 2.0);
    EXPECT_EQ(ShownFrame(rocker, 3), 2);
    // Releasing springs it back to rest, 1, wherever the mouse is.
    rocker.mouseUp(Mouse(rocker, { 10.0f, 15.0f }));
    EXPECT_EQ(rocker.getValue(), 1.0);

    rocker.mouseDown(Mouse(rocker, { 10.0f, 10.0f })); // the middle belongs to the lower half
    EXPECT_EQ(rocker.getValue(), 2.0);
    // x = 30 lies outside the 20-pixel widget; leaving with the button held also returns it to
    // rest.
    rocker.mouseExit(Mouse(rocker, { 30.0f, 10.0f })); // leaving with the button held
    EXPECT_EQ(rocker.getValue(), 1.0);
    PumpMessages(50);
    EXPECT_EQ(recorder.last, 1.0);

    // The final field 11 builds a horizontal rocker: the left half sends 2 and the right half 0.
    auto horizontal = Build("ROCKER \"\" , 0,0,20,20,11", &strip);
    horizontal->mouseDown(Mouse(*horizontal, { 4.0f, 10.0f }));
    EXPECT_EQ(horizontal->getValue(), 2.0);
    EXPECT_EQ(ShownFrame(*horizontal, 3), 2);
    horizontal->mouseDrag(Mouse(*horizontal, { 15.0f, 10.0f }));
    EXPECT_EQ(horizontal->getValue(), 0.0);
    // Dragged off it with the button held, it rests; dragged back on, it pushes again.
    horizontal->mouseDrag(Mouse(*horizontal, { 15.0f, 28.0f }));
    EXPECT_EQ(horizontal->getValue(), 1.0);
    EXPECT_EQ(ShownFrame(*horizontal, 3), 1);
    // Back inside on the left half (y = 19 < 20), so 2 again.
    horizontal->mouseDrag(Mouse(*horizontal, { 4.0f, 19.0f }));
    EXPECT_EQ(horizontal->getValue(), 2.0);
    rocker.removeListener(&recorder);
}

TEST(FilmStripWidgets, ButtonsAndPadsAnswerTheMouse)
{
    const juce::Image strip = FlatStrip(10, 10, 2);

    CBitmapButton toggle(&strip, 2);
    // A continuous 0..1 range, so the value can sit between the two frames.
    toggle.setRange(0.0, 1.0, 0.0);
    toggle.setBounds(0, 0, 10, 10);
    toggle.setValue(0.7, juce::dontSendNotification);
    toggle.mouseDown(Mouse(toggle, { 5.0f, 5.0f }));
    // A press above the middle goes to 0 and one below it goes to 1; 0.5 itself is not tried.
    EXPECT_EQ(toggle.getValue(), 0.0);
    toggle.setValue(0.3, juce::dontSendNotification);
    toggle.mouseDown(Mouse(toggle, { 5.0f, 5.0f }));
    EXPECT_EQ(toggle.getValue(), 1.0);
    toggle.mouseUp(Mouse(toggle, { 5.0f, 5.0f }));
    // Release leaves a toggle's value as the press set it.
    EXPECT_EQ(toggle.getValue(), 1.0);

    // One frame (the "Menu" button): always the first.
    CBitmapButton single(&strip, 1);
    single.setBounds(0, 0, 10, 10);
    single.setValue(1.0, juce::dontSendNotification);
    EXPECT_EQ(ShownFrame(single, 2), 0);

    // A momentary button: the press sets 1, a drag off the widget keeps it, and release anywhere
    // sets 0.
    auto built = Build("BUTTON \"\" , 0,0,10,10,6", &strip);
    built->mouseDown(Mouse(*built, { 5.0f, 5.0f }));
    EXPECT_EQ(built->getValue(), 1.0);
    built->mouseDrag(Mouse(*built, { 50.0f, 50.0f }));
    EXPECT_EQ(built->getValue(), 1.0);
    built->mouseUp(Mouse(*built, { 50.0f, 50.0f }));
    EXPECT_EQ(built->getValue(), 0.0);

    // A press and a release with no message loop between them (a quick click) both reach the
    // listener, in order, as does a toggle's press.
    for (const char* line : { "BUTTON \"\" , 0,0,10,10,6", "PAD \"\" , 0,0,10,10,1", "TOGGLE \"\" , 0,0,10,10,7" })
    {
        SCOPED_TRACE(line);
        auto widget = Build(line, &strip);
        ValueRecorder recorder;
        widget->addListener(&recorder);
        widget->mouseDown(Mouse(*widget, { 5.0f, 5.0f }));
        widget->mouseUp(Mouse(*widget, { 5.0f, 5.0f }));
        // Whichever built widget is a CBitmapButton hears only its press; the others hear the
        // press and then the release.
        const bool toggle = dynamic_cast<CBitmapButton*>(widget.get()) != nullptr;
        const std::vector<double> heard = toggle ? std::vector<double> { 1.0 } : std::vector<double> { 1.0, 0.0 };
        EXPECT_EQ(recorder.values, heard);
        widget->removeListener(&recorder);
    }
}

TEST(FilmStripWidgets, MachinePadsShowTheirMoviePositionAndHighlight)
{
    // Nine frames of 20 × 12, one per position 0..8.
    const juce::Image strip = FlatStrip(20, 12, 9);
    auto built = Build("INSSELECT1 \"\" , 0,0,20,12,1", &strip);
    auto& pad = dynamic_cast<CMovieBitmap&>(*built);
    pad.setRange(0.0, 8.0, 1.0); // as the skin panel sets it
    for (int machine : { 0, 1, 2, 3, 5, 7, 8 })
    {
        // The movie position chooses the frame directly, independent of the value.
        pad.SetMoviePosition(static_cast<float>(machine));
        EXPECT_EQ(ShownFrame(pad, 9), machine);
    }

    // Before highlighting, the top edge at (10, 1) is not pure red.
    EXPECT_NE(Snapshot(pad).getPixelAt(10, 1), juce::Colour(0xffff0000));
    pad.SetHighlight(true);
    EXPECT_EQ(Snapshot(pad).getPixelAt(10, 1), juce::Colour(0xffff0000));
    // With the highlight on, both the top edge and the left edge at (1, 6) are pure red.
    EXPECT_EQ(Snapshot(pad).getPixelAt(1, 6), juce::Colour(0xffff0000));
    EXPECT_EQ(ShownFrame(pad, 9), 8); // the inside still shows the frame

    // The pad acts as a momentary button: 1 while pressed, 0 after release.
    pad.mouseDown(Mouse(pad, { 5.0f, 5.0f }));
    EXPECT_EQ(pad.getValue(), 1.0);
    pad.mouseUp(Mouse(pad, { 5.0f, 5.0f }));
    EXPECT_EQ(pad.getValue(), 0.0);
}

TEST(FilmStripWidgets, MissingOrShortPicturesDrawNothingButTakeTheMouse)
{
    // Draws nothing when every snapshot pixel is fully transparent.
    const auto drawsNothing = [](juce::Component& widget) {
        const juce::Image shown = Snapshot(widget);
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt(x, y).getAlpha() != 0)
                    return false;
        return true;
    };

    const juce::Image empty;
    // Both a null picture and an empty image must be tolerated.
    for (const juce::Image* picture : { static_cast<const juce::Image*>(nullptr), &empty })
    {
        auto lamp = Build("LAMP \"\" , 0,0,10,10,4", picture);
        lamp->setValue(1.0, juce::dontSendNotification);
        EXPECT_TRUE(drawsNothing(*lamp));
        auto knob = Build("KNOB \"\" , 0,0,10,10,0", picture);
        // Without a picture a knob still counts 64 frames, so its value mapping does not change.
        EXPECT_EQ(knob->GetFrames(), 64);
        EXPECT_TRUE(drawsNothing(*knob));
        lamp->setValue(0.0, juce::dontSendNotification);
        // Drawing nothing does not stop mouse handling: a press still sets the lamp to 1.
        lamp->mouseDown(Mouse(*lamp, { 5.0f, 5.0f }));
        EXPECT_EQ(lamp->getValue(), 1.0);
    }

    // A 9-frame pad whose picture is shorter than nine rows has no frame to draw.
    const juce::Image shortStrip = FlatStrip(10, 1, 5);
    auto pad = Build("PAD \"\" , 0,0,10,10,1", &shortStrip);
    // Five one-pixel rows cannot give a nine-frame pad a frame, so nothing is drawn.
    EXPECT_TRUE(drawsNothing(*pad));

    // A knob strip shorter than its line's height is one frame.
    const juce::Image oneFrame = FlatStrip(10, 6, 1);
    auto knob = Build("KNOB \"\" , 0,0,10,10,0", &oneFrame);
    EXPECT_EQ(knob->GetFrames(), 1);
    knob->setValue(1.0, juce::dontSendNotification);
    // With one frame, even value 1 shows frame 0.
    EXPECT_EQ(ShownFrame(*knob, 1), 0);
}

TEST(FilmStripWidgets, KnobsReturnToTheMiddleWhereTheMiddleIsInRange)
{
    const juce::Image strip = FlatStrip(10, 10, 64);
    auto knob = Build("KNOB \"\" , 0,0,10,10,0", &strip);
    knob->setValue(0.9, juce::dontSendNotification);
    knob->mouseDoubleClick(Mouse(*knob, { 5.0f, 5.0f }));
    // A double-click sets 0.5, the middle of the knob's 0..1 range.
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.5);

    auto prescale = Build("PRESCALE \"\" , 0,0,10,10,0", &strip);
    prescale->setValue(2.0, juce::dontSendNotification);
    prescale->mouseDoubleClick(Mouse(*prescale, { 5.0f, 5.0f }));
    // The reset value is 0.5 even here: it lies inside the selector's range, so it is taken.
    EXPECT_DOUBLE_EQ(prescale->getValue(), 0.5);

    auto tempo = Build("TEMPOKNOB \"\" , 0,0,10,10,0", &strip);
    tempo->setValue(120.0, juce::dontSendNotification);
    tempo->mouseDoubleClick(Mouse(*tempo, { 5.0f, 5.0f }));
    // 0.5 lies outside the tempo range 30..300, so the double-click leaves 120 as it was.
    EXPECT_DOUBLE_EQ(tempo->getValue(), 120.0);
}
