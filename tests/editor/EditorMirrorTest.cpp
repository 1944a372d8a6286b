// The skin panel mirrors the instrument: what the refresh shows of a real processor and engine,
// read through the display view, probed on the painted widgets of the default skin.

#include "editor/CIlluButton.h"
#include "editor/CMovieBitmap.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/AutomationTable.h"
#include "engine/ParameterIndex.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** A processor driven as a host drives it, with an editor open on it. No audio runs between the
    blocks a test asks for, so the test may set the engine's fields directly. */
class EditorMirrorTest : public ::testing::Test
{
protected:
    // Skin settings are reset before the editor is built, so each test starts on the default skin
    // whatever an earlier test loaded. The processor is built after the data folder member has
    // pointed VANTRIX_DATA_DIR at its temporary folder.
    void SetUp() override
    {
        ProcessSkinSettings() = SkinSettings {};
        rig = std::make_unique<test::ProcessorRig>();
        editor = std::make_unique<PluginEditor>(**rig);
        // Audio stopped: edits and views apply and fill on the spot.
        (*rig)->releaseResources();
    }

    // The editor was built on the processor, so it is destroyed first. Both are gone before the
    // data folder member is destroyed and deletes its files.
    void TearDown() override
    {
        editor.reset();
        rig.reset();
    }

    Synth808& Engine() { return rig->Engine(); }
    VTX2Display& Panel() { return *editor->GetSkinPanel(); }
    // Fills the panel from the engine directly rather than through the editor's timer, so one call
    // is one refresh. The blink flips and lamp flashes halve once per call.
    void Refresh() { Panel().RefreshFromEngine(); }

    // Looks the widget up by its skin id on every call. A missing id, or one naming a widget that
    // is no CBitmapSlider, throws, so the test fails with the id named instead of dereferencing
    // null.
    CBitmapSlider& Widget(const juce::String& id)
    {
        auto* widget = dynamic_cast<CBitmapSlider*>(Panel().findChildWithID(id));
        if (widget == nullptr)
            throw std::runtime_error("no widget " + id.toStdString());
        return *widget;
    }
    // The reference cast throws std::bad_cast when the widget exists but is not a lamp. This is
    // why the small-skin test reads its knob-shaped start/stop control through Widget instead.
    CIlluButton& Lamp(const juce::String& id) { return dynamic_cast<CIlluButton&>(Widget(id)); }

    /** The sum of the brightness of every pixel a widget paints. */
    static double TotalBrightness(juce::Component& widget)
    {
        // The snapshot includes the widget's children at scale 1. Each pixel adds between 0 and 1
        // to the sum, and the flash test compares sums with a margin of 1.0.
        const juce::Image shown = widget.createComponentSnapshot(widget.getLocalBounds(), true, 1.0f);
        double sum = 0.0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                sum += shown.getPixelAt(x, y).getBrightness();
        return sum;
    }

    // Pads the 1-based key number to two digits: 5 gives "STEPBUTTON05" and 16 gives
    // "STEPBUTTON16".
    static juce::String StepButton(int number) { return "STEPBUTTON" + juce::String(number).paddedLeft('0', 2); }
    static juce::String StepLed(int number) { return "STEPLED" + juce::String(number).paddedLeft('0', 2); }

    /** The lamps of the 16 step keys as a text of digits. */
    std::string StepLamps()
    {
        std::string lamps;
        for (int n = 1; n <= 16; ++n)
            lamps += static_cast<char>('0' + Lamp(StepButton(n)).GetLamp());
        return lamps;
    }

    // Declared before the rig and the editor, so it is constructed first and destroyed last. The
    // processor therefore sees the temporary folder, and the folder outlives everything that reads
    // from it.
    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

} // namespace

TEST_F(EditorMirrorTest, ThePatternSelectDisplayMarksTheCurrentOrTheQueuedPattern)
{
    Synth808& e = Engine();
    e.PatternWriteMode = 0;
    e.PageOffset = 0;
    // Current and queued pattern are equal, so nothing is pending and the steady display applies.
    // Pattern 3 is key 4, the fourth digit.
    e.CurrentPattern = 3;
    e.QueuedPattern = 3;
    for (int step = 0; step < 8; ++step)
    {
        e.CurrentStep = step;
        Refresh();
        // The current pattern's key is lit on steps 0, 1, 4 and 5 and dark on 2, 3, 6 and 7: two
        // steps on, two off.
        const char lamp = step % 4 < 2 ? '2' : '0';
        EXPECT_EQ(StepLamps(), std::string("000") + lamp + "000000000000") << "step " << step;
    }

    // A change pending: the queued pattern's key blinks on even steps, the current one is dark.
    e.QueuedPattern = 5;
    for (int step = 0; step < 8; ++step)
    {
        e.CurrentStep = step;
        Refresh();
        // With a change pending only key 6 (pattern 5) shows, lit on steps 0, 2, 4 and 6. Key 4
        // stays dark on every step.
        const char lamp = step % 2 == 0 ? '2' : '0';
        EXPECT_EQ(StepLamps(), std::string("00000") + lamp + "0000000000") << "step " << step;
    }
    // What the key shows: the second lamp level (frame 2 x 2 + 0), released.
    e.CurrentStep = 0;
    Refresh();
    EXPECT_EQ(MatchingFrame(Widget(StepButton(6))), 4);
    // The dark current key shows frame 0, the first of its strip.
    EXPECT_EQ(MatchingFrame(Widget(StepButton(4))), 0);
}

TEST_F(EditorMirrorTest, PatternsOutsideThePageMarkNoKey)
{
    Synth808& e = Engine();
    e.PatternWriteMode = 0;
    // On the first page pattern 20 falls past key 16, so no key is lit.
    e.CurrentPattern = 20;
    e.QueuedPattern = 20;
    e.CurrentStep = 0;
    e.PageOffset = 0;
    Refresh();
    EXPECT_EQ(StepLamps(), "0000000000000000");
    // With PageOffset 16 the page holds patterns 16 to 31, and pattern 20 is key 5, the fifth
    // digit.
    e.PageOffset = 16;
    Refresh();
    EXPECT_EQ(StepLamps(), "0000200000000000");
}

TEST_F(EditorMirrorTest, WriteModeShowsTheEditLaneOfThePageOrItsFlams)
{
    Synth808& e = Engine();
    e.PatternWriteMode = 1;
    e.EditLane = 1; // BD
    // PageOffset 16 puts steps 16 to 31 on keys 1 to 16, so step 16 is key 1 and step 0 lies on
    // the other page.
    e.PageOffset = 16;
    PatternRecord& pattern = e.PatternStore[e.CurrentPattern];
    pattern.steps[16].lanes[1] = 2 | 4; // strong, with a flam
    pattern.steps[17].lanes[1] = 1;
    pattern.steps[18].lanes[2] = 2; // another lane
    pattern.steps[0].lanes[1] = 1;  // the other page
    Refresh();
    // Key 1 shows level 2 for the value 2 | 4, the flam bit not changing the level. Key 2 shows
    // level 1 for the value 1, and step 18 is in lane 2, so it does not show.
    EXPECT_EQ(StepLamps(), "2100000000000000");
    // A released key's frame is its level × 2: level 2 is frame 4 and level 1 is frame 2.
    EXPECT_EQ(MatchingFrame(Widget(StepButton(1))), 4);
    EXPECT_EQ(MatchingFrame(Widget(StepButton(2))), 2);

    e.FlamEditMode = 1;
    Refresh();
    // In flam edit mode only the step carrying the flam bit 4 lights, at level 1. Step 17, without
    // that bit, goes dark.
    EXPECT_EQ(StepLamps(), "1000000000000000");
}

TEST_F(EditorMirrorTest, ALaneThatFiresFlashesAndFades)
{
    // BD on the first step, the accent lane being edited; one block plays the step.
    (*rig)->SetSyncMode(0);
    (*rig)->SetPlaying(true);
    Synth808& e = Engine();
    e.EditLane = 0;
    e.PatternStore[e.CurrentPattern].steps[0].lanes[1] = 1;
    // One block plays step 0 and fires BD. Releasing resources right after stops audio, so nothing
    // advances the engine while the refreshes run.
    rig->Block();
    (*rig)->releaseResources();

    CIlluButton& bd = Lamp("BDSELECT");
    CIlluButton& sd = Lamp("SDSELECT");
    // Each refresh halves the flash: 0.5, 0.25, 0.125, 0.0625. BD's lamp level stays 0 because it
    // is not the edit lane, and SD never fired.
    const float brightnesses[] = { 0.5f, 0.25f, 0.125f, 0.0625f };
    for (const float expected : brightnesses)
    {
        Refresh();
        EXPECT_FLOAT_EQ(bd.GetBrightness(), expected);
        EXPECT_EQ(bd.GetLamp(), 0);
        EXPECT_FLOAT_EQ(sd.GetBrightness(), 0.0f);
    }
    EXPECT_EQ(Lamp("ACSELECT").GetLamp(), 1); // the edit lane is lit

    // The flash is drawn: the key lighter than an unlit lane's, darker than the edit lane's.
    bd.SetBrightness(0.5f);
    CIlluButton& accent = Lamp("ACSELECT");
    for (int i = 0; i < 20; ++i)
        Refresh(); // the edit lane's brightness settles at 1
    // The twenty refreshes also halved BD's flash to almost nothing, so it is set back to 0.5 just
    // before the snapshot.
    bd.SetBrightness(0.5f);
    const double flash = TotalBrightness(bd);
    EXPECT_GT(flash, TotalBrightness(sd) + 1.0);
    EXPECT_LT(flash, TotalBrightness(accent) - 1.0);
}

TEST_F(EditorMirrorTest, TheStepLedFollowsThePlayPositionAndBlinks)
{
    Synth808& e = Engine();
    e.PageOffset = 0;
    e.CurrentStep = 3;
    // The position is 3 − 100/5512.5 ≈ 2.98 steps, so LED 3 is the one expected to light.
    e.SampleInStep = -100; // a shuffled step still waiting: 2.98 steps in
    // The expected LED depends on this step length, so the test stops here if the rig's step
    // length differs.
    ASSERT_DOUBLE_EQ(e.SamplesPerStep, 5512.5);
    for (int refresh = 0; refresh < 4; ++refresh)
    {
        // The blink is read before the refresh: LED 3 is lit on a refresh that starts from a
        // nonzero blink. Every other LED stays off either way.
        const bool lights = Panel().GetBlink() != 0;
        Refresh();
        for (int n = 1; n <= 16; ++n)
            EXPECT_EQ(Widget(StepLed(n)).getValue(), n == 3 && lights ? 1.0 : 0.0) << n;
        // A lit LED shows frame 1 and a dark one frame 0.
        EXPECT_EQ(MatchingFrame(Widget(StepLed(3))), lights ? 1 : 0);
    }

    // Every refresh flips the blink, whoever asks for it.
    const int blink = Panel().GetBlink();
    Refresh();
    EXPECT_EQ(Panel().GetBlink(), 1 - blink);
}

TEST_F(EditorMirrorTest, KnobsShowTheStoredValueOrWhatTheAutomationPlays)
{
    Synth808& e = Engine();
    // With pattern parameters in use, the current pattern's stored value wins over the parameter's
    // target while that pattern has no automation for it.
    ASSERT_EQ(e.UsePatternParameters, 1);
    const int pattern = e.CurrentPattern;
    e.PatternParameters[pattern][ParamBdLevel] = 0.2f;
    e.Parameters[ParamBdLevel].target = 0.8f;
    Refresh();
    EXPECT_FLOAT_EQ(static_cast<float>(Widget("BDLEVEL").getValue()), 0.2f);
    EXPECT_EQ(MatchingFrame(Widget("BDLEVEL")), 12); // 0.2 of 63 frames

    // Once the current pattern has automation for BD level, the knob shows the target 0.8 rather
    // than the stored 0.2.
    SetAutomation(e.Automation, ParamBdLevel, pattern, 5, 0.8f);
    Refresh();
    EXPECT_FLOAT_EQ(static_cast<float>(Widget("BDLEVEL").getValue()), 0.8f);
    // 0.8 × 63 = 50.4 shows as frame 50. Together with 0.2 × 63 = 12.6 showing as 12 above, this
    // means the fraction is dropped, not rounded.
    EXPECT_EQ(MatchingFrame(Widget("BDLEVEL")), 50);

    // Automation of another pattern does not count.
    SetAutomation(e.Automation, ParamSdLevel, pattern + 1, 0, 0.9f);
    // SD level has automation only in the next pattern, so its knob keeps the stored 0.3 against
    // the target 0.9.
    e.PatternParameters[pattern][ParamSdLevel] = 0.3f;
    e.Parameters[ParamSdLevel].target = 0.9f;
    Refresh();
    EXPECT_FLOAT_EQ(static_cast<float>(Widget("SDLEVEL").getValue()), 0.3f);
}

TEST_F(EditorMirrorTest, MachinePadsShowEachPartsMachine)
{
    Synth808& e = Engine();
    const int codes[kNumParts] = { 0, 1, 2, 3, 5, 7, 8, 0, 1, 3, 8 };
    for (int part = 0; part < kNumParts; ++part)
        e.PatternParameters[e.CurrentPattern][SelectParameter(part)] = static_cast<float>(codes[part]) / 16.0f;
    Refresh();
    for (int part = 0; part < kNumParts; ++part)
    {
        auto& pad = dynamic_cast<CMovieBitmap&>(Widget("INSSELECT" + juce::String(part + 1)));
        EXPECT_FLOAT_EQ(pad.GetMoviePosition(), static_cast<float>(codes[part])) << part;
        EXPECT_EQ(pad.getMaximum(), 8.0);
        EXPECT_EQ(MatchingFrame(pad), codes[part]) << part;
    }
}

TEST_F(EditorMirrorTest, TransportModesAndThePatternRecordReachTheirControls)
{
    Synth808& e = Engine();
    e.Running = 1;
    e.Tempo = 133.4;
    e.PageOffset = 16;
    e.PatternWriteMode = 1;
    e.FlamEditMode = 1;
    PatternRecord& pattern = e.PatternStore[e.CurrentPattern];
    pattern.length = 12;
    pattern.shuffle = 64;
    pattern.shuffleEnabled = 1;
    pattern.flam = 32;
    pattern.prescale = 1;
    e.PatternParameters[e.CurrentPattern][FxParameter(1)] = 0.0f;
    e.PatternParameters[e.CurrentPattern][FxParameter(2)] = 1.0f;
    e.PatternParameters[e.CurrentPattern][MuteParameter(3)] = 0.0f;
    e.PatternParameters[e.CurrentPattern][MuteParameter(4)] = 1.0f;
    (*rig)->SetMidiMode(1);
    (*rig)->SetSyncMode(0);
    Refresh();

    EXPECT_EQ(Lamp("STARTSTOPBUTTON").GetLamp(), 1);
    EXPECT_EQ(Widget("SYNCSWITCH").getValue(), 0.0);
    EXPECT_EQ(Widget("MODESWITCH").getValue(), 1.0);
    EXPECT_EQ(Widget("MIDILED").getValue(), 0.0);
    // 133.4 shows as 133 on the knob and on the digits alike.
    EXPECT_EQ(Widget("TEMPOKNOB").getValue(), 133.0); // the knob's whole beats per minute
    EXPECT_EQ(Widget("TEMPODIGITS").getValue(), 133.0);
    EXPECT_EQ(Widget("PATTERNDIGITS").getValue(), e.CurrentPattern);
    // PageOffset 16 shows as 1 on EDITSTEPS, in frame 1.
    EXPECT_EQ(Widget("EDITSTEPS").getValue(), 1.0);
    EXPECT_EQ(Widget("STEPSDIGITS").getValue(), 12.0);
    // Shuffle and flam amounts appear as amount / 127, so 64 gives about 0.504.
    EXPECT_NEAR(Widget("SHUFFLEAMOUNT").getValue(), 64.0 / 127.0, 0.001);
    EXPECT_EQ(Lamp("SHUFFLEBUTTON").GetLamp(), 1);
    EXPECT_EQ(Lamp("FLAMBUTTON").GetLamp(), 1);
    EXPECT_NEAR(Widget("FLAMAMOUNT").getValue(), 32.0 / 127.0, 0.001);
    // Prescale 1 appears as 2.0 on the prescale control, shown in frame 1.
    EXPECT_NEAR(Widget("PRESCALE").getValue(), 2.0, 0.001);
    EXPECT_EQ(Lamp("CLEARBUTTON").GetLamp(), 1);
    // The button number is the part index plus one: FxParameter(2) set shows on FXBUTTON3, and
    // FxParameter(1) clear on FXBUTTON2. Mutes map the same way onto OUTPUTSELECT.
    EXPECT_EQ(Widget("FXBUTTON3").getValue(), 1.0);
    EXPECT_EQ(Widget("FXBUTTON2").getValue(), 0.0);
    EXPECT_EQ(Widget("OUTPUTSELECT5").getValue(), 1.0);
    EXPECT_EQ(Widget("OUTPUTSELECT4").getValue(), 0.0);
    EXPECT_EQ(MatchingFrame(Widget("PRESCALE")), 1);
    EXPECT_EQ(MatchingFrame(Widget("EDITSTEPS")), 1);
}

TEST_F(EditorMirrorTest, ASkinLackingControlsRefreshesTheOnesItHas)
{
    // The fixture's editor goes first so a new one can be built on the skin written below. The
    // settings are reset again before that rebuild.
    editor.reset();
    ProcessSkinSettings() = SkinSettings {};
    // An 8 × 512 clear strip, holding 64 frames of 8 × 8 pixels.
    juce::Image strip(juce::Image::ARGB, 8, 8 * 64, true);
    data.WritePicture("mine/strip.png", strip);
    data.WritePicture("mine/bg.png", juce::Image(juce::Image::RGB, 100, 100, true));
    data.Write("Few.skn", "BACKGROUND \"mine/bg.png\" , 0,0,100,100\n"
                          "TEMPOKNOB \"mine/strip.png\" , 0,0,8,8,0\n"
                          "STARTSTOPBUTTON \"mine/strip.png\" , 10,0,8,8,0\n" // a knob, not a lamp
                          "STEPBUTTON04 \"mine/strip.png\" , 20,0,8,8,8\n");
    data.Write("Gui.ini", "Skin = \"Few.skn\"\n");
    editor = std::make_unique<PluginEditor>(**rig);
    // Three widgets for the three controls; the background line does not count as one.
    ASSERT_EQ(Panel().GetWidgets().size(), 3u);

    Synth808& e = Engine();
    e.Running = 1;
    e.Tempo = 99.0;
    e.PatternWriteMode = 0;
    e.CurrentPattern = 3;
    e.QueuedPattern = 3;
    e.CurrentStep = 0;
    Refresh();
    EXPECT_EQ(Widget("TEMPOKNOB").getValue(), 99.0);
    // Key 4 is at level 2 for pattern 3, as on the default skin at step 0.
    EXPECT_EQ(Lamp("STEPBUTTON04").GetLamp(), 2);
    // Running is 1, yet the start/stop control, a knob in this skin, keeps the value 0.
    EXPECT_EQ(Widget("STARTSTOPBUTTON").getValue(), 0.0); // left alone
}

TEST_F(EditorMirrorTest, WhileNothingChangesOnlyThePlayPositionLedRepaints)
{
    Synth808& e = Engine();
    e.Running = 0;
    // Let the lamps settle.
    for (int i = 0; i < 30; ++i)
        editor->timerCallback();

    // Installed only after the 30 ticks, once the lamp flashes have halved down to nothing.
    RepaintRecorder repaints(*editor);
    for (int tick = 0; tick < 20; ++tick)
    {
        editor->timerCallback();
        for (const auto& [component, count] : repaints.Requests())
            EXPECT_EQ(component, Panel().findChildWithID("STEPLED01")) << component->getName();
        // Each tick flips the blink, so the play-position LED, STEPLED01 here, asks for exactly
        // one repaint and no other component asks for any.
        EXPECT_EQ(repaints.Total(), 1) << "tick " << tick;
        repaints.Clear();
    }
}

TEST_F(EditorMirrorTest, FilesDroppedOnAPadLoadIntoThatPartAsASampler)
{
    const juce::File wav = juce::File(data.Path()).getChildFile("Samples/drop.wav");
    ASSERT_TRUE(WriteToneWav(wav, 0.1));

    auto& pad = dynamic_cast<CMovieBitmap&>(Widget("INSSELECT3"));
    // The centre in the panel's coordinates, which are what the drag and drop callbacks receive.
    const juce::Point<int> inside = pad.getBounds().getCentre();
    const juce::StringArray files(wav.getFullPathName());

    Panel().fileDragMove(files, inside.x, inside.y);
    EXPECT_TRUE(pad.IsHighlighted());
    EXPECT_FALSE(dynamic_cast<CMovieBitmap&>(Widget("INSSELECT4")).IsHighlighted());
    // The pad's left and top edges are inside, the right and bottom ones not.
    Panel().fileDragMove(files, pad.getRight(), pad.getY());
    // getRight is x + width, one pixel past the pad.
    EXPECT_FALSE(pad.IsHighlighted());
    Panel().fileDragMove(files, pad.getX(), pad.getY());
    EXPECT_TRUE(pad.IsHighlighted());

    Panel().filesDropped(files, inside.x, inside.y);
    EXPECT_FALSE(pad.IsHighlighted());
    // 0.1875 is 3/16, the same code / 16 encoding the machine pads use.
    EXPECT_FLOAT_EQ((*rig)->GetHostParameterValue(SelectParameter(2)), 0.1875f);
    Synth808& e = Engine();
    // The pad of part index 2 selects lane 3, one past the part, since lane 0 is the accent.
    EXPECT_EQ(e.EditLane, 3);
    EXPECT_EQ(std::string(e.KitPaths[e.CurrentPattern][2]), wav.getFullPathName().toStdString());

    // Outside every pad nothing happens.
    Panel().filesDropped(files, 1, 1);
    // A drop outside every pad neither loads a sample nor selects a lane.
    EXPECT_EQ(e.EditLane, 3);
}

TEST_F(EditorMirrorTest, AFileDroppedOnAPadThatDoesNotLoadChangesNothingAndSaysSo)
{
    const juce::File kept = juce::File(data.Path()).getChildFile("Samples/kept.wav");
    ASSERT_TRUE(WriteToneWav(kept, 0.1));
    const juce::File unreadable = juce::File(data.Path()).getChildFile("Samples/noise.wav");
    ASSERT_TRUE(unreadable.replaceWithText("not a sound file"));
    const struct
    {
        const char* what;
        juce::File file;
    } drops[] = {
        { "a file that is not a sample", unreadable },
        { "a file that is gone", juce::File(data.Path()).getChildFile("Samples/gone.wav") },
    };
    Synth808& e = Engine();
    const int p = e.CurrentPattern;
    ASSERT_TRUE((*rig)->LoadSampleForPart(PartLT, p, kept.getFullPathName()));
    (*rig)->SetPartMachineType(PartLT, Machine606);
    const float machine = (*rig)->GetHostParameterValue(SelectParameter(PartLT));
    const int lane = e.EditLane;
    const juce::Point<int> inside = Widget("INSSELECT3").getBounds().getCentre();
    for (const auto& drop : drops)
    {
        SCOPED_TRACE(drop.what);
        Panel().filesDropped(juce::StringArray(drop.file.getFullPathName()), inside.x, inside.y);
        EXPECT_EQ((*rig)->GetHostParameterValue(SelectParameter(PartLT)), machine);
        EXPECT_EQ(std::string(e.KitPaths[p][PartLT]), kept.getFullPathName().toStdString());
        EXPECT_EQ(e.EditLane, lane);
        // Each failed drop names the file on the LCD line, whether it is unreadable or never
        // existed.
        EXPECT_EQ(editor->GetLcdLine().GetText(), "Could not load " + drop.file.getFileName());
    }
}
