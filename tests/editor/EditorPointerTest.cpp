// The editor in a window of its own under the X server's real pointer, as a user's hand meets it:
// a quick click (press and release with nothing between them, as a touchpad tap gives) on each
// kind of control that acts on a press does what a held click does, and a rocker held while the
// pointer leaves it stops pushing.
//
// Other tests' windows come and go on the same display: before it presses, a test raises its
// window and waits until the X server has the pointer over it and the editor has the control
// under the mouse.

#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "engine/ParameterIndex.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/support/FakePointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** How long one attempt waits for the pointer to be over the window before it raises the window
    and moves the pointer again. */
constexpr int kAttemptMs = 1000;
constexpr int kAttempts = 20;

/** Counts the presses and releases that reach a control and keeps where the last drag was. */
struct MouseSpy final : juce::MouseListener
{
    explicit MouseSpy(juce::Component& watched)
        : component(watched)
    {
        component.addMouseListener(this, false);
    }
    ~MouseSpy() override { component.removeMouseListener(this); }

    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseUp(const juce::MouseEvent&) override { ++releases; }
    void mouseDrag(const juce::MouseEvent& event) override { lastDrag = event.getPosition(); }

    juce::Component& component;
    int presses = 0;
    int releases = 0;
    std::optional<juce::Point<int>> lastDrag;
};

/** The texts of a menu's items, separators left out. */
std::vector<juce::String> ItemTexts(const juce::PopupMenu& menu)
{
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (!it.getItem().isSeparator)
            texts.push_back(it.getItem().text);
    return texts;
}

/** The texts of the items of the popup menu open on the desktop now, as its items tell them to
    assistive software; empty when no menu is open. */
std::vector<juce::String> OpenMenuTexts()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        juce::Component* window = desktop.getComponent(i);
        if (window == nullptr || window->getName() != "menu" || !window->isVisible())
            continue;
        std::vector<juce::String> texts;
        for (juce::Component* item : window->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                texts.push_back(handler->getTitle());
        return texts;
    }
    return {};
}

class EditorPointerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!pointer.Available())
            GTEST_SKIP() << "no X server with the test extension";
        Open();
    }

    void TearDown() override
    {
        if (pointer.Available())
            pointer.Button(false);
        Close();
    }

    void Open()
    {
        ProcessSkinSettings() = SkinSettings {};
        rig = std::make_unique<test::ProcessorRig>(44100.0, 512, false);
        Processor().releaseResources(); // no audio: edits apply at once
        editor = std::make_unique<PluginEditor>(Processor());
        editor->addToDesktop(0);
        editor->setTopLeftPosition(0, 0);
        editor->setVisible(true);
    }

    void Close()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        PumpUntil([] { return OpenMenuTexts().empty(); });
        editor.reset();
        rig.reset();
    }

    PluginProcessor& Processor() { return **rig; }
    Synth808& Engine() { return rig->Engine(); }
    PatternRecord& Pattern() { return Engine().PatternStore[Engine().CurrentPattern]; }

    /** The skin's control of that name, or null. */
    juce::Component* Control(const juce::String& name) { return editor->GetSkinPanel()->findChildWithID(name); }

    /** Puts the pointer on `control` at `local` (the control's own pixels): true once the X server
        has the pointer over this editor's window and the editor has the control under the mouse.
        Each attempt raises the window and moves the pointer there anew. */
    bool PointAt(juce::Component& control, juce::Point<int> local)
    {
        auto* peer = editor->getPeer();
        if (peer == nullptr)
            return false;
        const auto window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
        const juce::Point<int> target = control.localPointToGlobal(local);
        for (int attempt = 0; attempt < kAttempts; ++attempt)
        {
            peer->toFront(false);
            pointer.MoveTo(target.x + 1, target.y);
            pointer.MoveTo(target.x, target.y);
            const auto ready = [&] {
                return pointer.IsOver(window)
                       && juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == &control;
            };
            if (PumpUntil(ready, std::chrono::milliseconds(kAttemptMs)))
                return true;
        }
        return false;
    }

    test::FakePointer pointer;
    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

} // namespace

TEST_F(EditorPointerTest, AQuickClickOnAControlThatActsOnAPressDoesWhatAHeldClickDoes)
{
    struct Case
    {
        const char* what;
        const char* control;
        std::function<void()> arrange;
        /** What the press does, once it has done it. */
        std::function<bool()> done;
    };
    const auto nothing = [] {};
    // A menu counts as shown once it has opened with the items expected, even if another program
    // on the display takes the focus and closes it again.
    std::vector<juce::String> menu;
    bool menuShown = false;
    float fxSend = 0.0f;
    const auto expectMenu = [&](std::function<juce::PopupMenu()> build) {
        return [&, build] { menu = ItemTexts(build()); };
    };
    const auto menuOpened = [&] {
        menuShown = menuShown || (!menu.empty() && OpenMenuTexts() == menu);
        return menuShown;
    };

    const std::vector<Case> cases = {
        { "the option menu button opens the option menu", "OPTIONMENU",
          expectMenu([this] { return editor->BuildOptionMenu(); }), menuOpened },
        { "the pattern menu button opens the pattern menu", "PATTERNMENU",
          expectMenu([this] { return editor->BuildPatternMenu(); }), menuOpened },
        { "a part pad opens its part's machine menu", "INSSELECT3",
          expectMenu([this] { return editor->BuildMachineMenu(PartLT); }), menuOpened },
        { "a step key sets its step in the edit lane", "STEPBUTTON05",
          [this] {
              Engine().PatternWriteMode = 1;
              Engine().EditLane = 1;
          },
          [this] { return Pattern().steps[4].lanes[1] == 1; } },
        { "start/stop starts the sequencer", "STARTSTOPBUTTON", nothing,
          [this] { return Processor().Playing.load() == 1; } },
        { "a lane select selects its lane", "BDSELECT", [this] { Engine().EditLane = 0; },
          [this] { return Engine().EditLane == 1; } },
        { "the shuffle lamp switches shuffle on", "SHUFFLEBUTTON", [this] { Pattern().shuffleEnabled = 0; },
          [this] { return Pattern().shuffleEnabled == 1; } },
        { "the clear lamp switches write mode on", "CLEARBUTTON", [this] { Engine().PatternWriteMode = 0; },
          [this] { return Engine().PatternWriteMode == 1; } },
        { "an fx toggle switches its part's send over", "FXBUTTON2",
          [&] { fxSend = Processor().GetHostParameterValue(FxParameter(PartSD)); },
          [&] { return Processor().GetHostParameterValue(FxParameter(PartSD)) == 1.0f - fxSend; } },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + " (" + c.control + ")");
        Close();
        Open();
        menu.clear();
        menuShown = false;
        c.arrange();

        ASSERT_NE(Control(c.control), nullptr);
        juce::Component& control = *Control(c.control);
        MouseSpy spy(control);
        ASSERT_TRUE(PointAt(control, control.getLocalBounds().getCentre())) << "the pointer never got there";
        pointer.Tap();
        ASSERT_TRUE(PumpUntil([&] { return spy.releases > 0; })) << "the tap never reached the control";
        EXPECT_EQ(spy.presses, 1);
        EXPECT_TRUE(PumpUntil(c.done)) << "the press did nothing";
    }
}

TEST_F(EditorPointerTest, ARockerHeldWhileThePointerLeavesItStopsPushing)
{
    Processor().SetTempo(120.0);
    ASSERT_NE(Control("TEMPOROCKER"), nullptr);
    juce::Component& rocker = *Control("TEMPOROCKER");
    MouseSpy spy(rocker);
    const juce::Point<int> upperHalf(rocker.getWidth() / 2, rocker.getHeight() / 4);
    const auto tempo = [this] { return Engine().Tempo; };
    const auto draggedTo = [&](bool inside) {
        return [&, inside] { return spy.lastDrag && rocker.getLocalBounds().contains(*spy.lastDrag) == inside; };
    };

    // Pushed up and held: one step at once, then one on every display tick.
    ASSERT_TRUE(PointAt(rocker, upperHalf)) << "the pointer never got there";
    pointer.Button(true);
    ASSERT_TRUE(PumpUntil([&] { return tempo() >= 123.0; }));

    // The pointer leaves it with the button still held: it is back at rest and pushes no more,
    // however long the display timer runs.
    const juce::Point<int> away = rocker.localPointToGlobal(upperHalf).translated(100, 0);
    pointer.MoveTo(away.x, away.y);
    ASSERT_TRUE(PumpUntil(draggedTo(false)));
    const double left = tempo();
    const int tick = editor->GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return editor->GetTickCount() > tick + 2 * PluginEditor::kRockerRepeatDelayTicks; }));
    EXPECT_EQ(tempo(), left);
    EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatNothing);
    EXPECT_EQ(dynamic_cast<juce::Slider&>(rocker).getValue(), 1.0);

    // Back on it with the button held, it pushes the side under the pointer again, as a fresh push.
    const juce::Point<int> back = rocker.localPointToGlobal(upperHalf);
    pointer.MoveTo(back.x, back.y);
    ASSERT_TRUE(PumpUntil(draggedTo(true)));
    EXPECT_EQ(tempo(), left + 1.0);
    EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatTempoPlus);
    EXPECT_GT(editor->GetRockerRepeatCountdown(), 0); // it waits before it repeats

    pointer.Button(false);
    ASSERT_TRUE(PumpUntil([&] { return spy.releases > 0; }));
    EXPECT_EQ(editor->GetRockerRepeatMode(), PluginEditor::RepeatNothing);
}
