// The editor inside a host: the test host opens the built plug-in's editor in a window of its own,
// a real pointer (the X server's test extension) drags a knob of the default skin, and the host
// hears what a host hears: the parameter's gesture begins, its value changes, the gesture ends.
// Every step waits for what shows that the one before it has happened (the skin on the screen, the
// gesture's begin, its end), not for a time: the plug-in's window maps, paints and takes the
// pointer's events in its own time, through the host's message loop.

#include "PluginLoading.h"
#include "ScreenPixels.h"
#include "files/SkinFile.h"
#include "tests/support/FakePointer.h"
#include "tests/support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrix::panel_test
{
void IgnoreXErrors();
}

namespace
{

using vantrix::test::PluginFormatCase;
using vantrix::testing::PumpUntil;

/** What the host hears of one parameter, in order. */
class ParameterLog final : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged(int, float value) override
    {
        const std::scoped_lock lock(mutex);
        events.push_back("value");
        last = value;
    }
    void parameterGestureChanged(int, bool starting) override
    {
        const std::scoped_lock lock(mutex);
        events.push_back(starting ? "begin" : "end");
    }

    std::vector<std::string> Events()
    {
        const std::scoped_lock lock(mutex);
        return events;
    }
    float Last()
    {
        const std::scoped_lock lock(mutex);
        return last;
    }

private:
    std::mutex mutex;
    std::vector<std::string> events;
    float last = -1.0f;
};

vantrix::SkinLayout DefaultSkin()
{
    std::ifstream file(VANTRIX_SKIN_FILE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return vantrix::ParseSkinText(text, 1.0f);
}

juce::Rectangle<int> Bounds(const vantrix::SkinRect& r)
{
    return { r.x, r.y, r.width, r.height };
}

/** Where our default skin places a control. */
std::optional<juce::Rectangle<int>> SkinControlBounds(const std::string& id)
{
    for (const vantrix::SkinWidget& widget : DefaultSkin().widgets)
        if (widget.id == id)
            return Bounds(widget.bounds);
    return std::nullopt;
}

/** A point of the editor and the colour the default skin's background has there. */
struct BackgroundPoint
{
    juce::Point<int> at;
    std::uint32_t rgb;
};

/** Points of the default skin's panel that no widget covers, spread over the panel. */
std::vector<BackgroundPoint> UncoveredBackground()
{
    const vantrix::SkinLayout skin = DefaultSkin();
    if (skin.backgroundPicture < 0 || !skin.panelBounds.has_value())
        return {};
    const juce::Image background = juce::ImageFileFormat::loadFrom(
        juce::File(VANTRIX_SKIN_FILE).getSiblingFile(skin.pictures[static_cast<std::size_t>(skin.backgroundPicture)]));
    const juce::Rectangle<int> panel = Bounds(*skin.panelBounds).getIntersection(background.getBounds());
    // A grid of this many points a side; those under a widget are left out.
    constexpr int kGrid = 8;
    std::vector<BackgroundPoint> points;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column)
        {
            const juce::Point<int> at(panel.getX() + panel.getWidth() * (2 * column + 1) / (2 * kGrid),
                                      panel.getY() + panel.getHeight() * (2 * row + 1) / (2 * kGrid));
            bool covered = false;
            for (const vantrix::SkinWidget& widget : skin.widgets)
                covered = covered || Bounds(widget.bounds).expanded(2).contains(at);
            if (!covered)
                points.push_back({ at, background.getPixelAt(at.x, at.y).getARGB() & 0xffffffu });
        }
    return points;
}

/** True when the screen shows the skin's background at most of `points` of the editor: the
    plug-in's window is mapped where the host put it and has painted. */
bool ScreenShowsTheSkin(const vantrix::host_test::ScreenPixels& screen, const juce::Component& editor,
                        const std::vector<BackgroundPoint>& points)
{
    std::size_t shown = 0;
    for (const BackgroundPoint& point : points)
    {
        const juce::Point<int> onScreen = editor.localPointToGlobal(point.at);
        shown += screen.At(onScreen.x, onScreen.y) == point.rgb ? 1u : 0u;
    }
    return 2 * shown > points.size();
}

class EditorHostTest : public ::testing::TestWithParam<PluginFormatCase>
{};

} // namespace

TEST_P(EditorHostTest, AKnobDraggedInTheEditorReachesTheHostAsAParameterChangeWithItsGesture)
{
    vantrix::panel_test::IgnoreXErrors();
    vantrix::test::FakePointer pointer;
    if (!pointer.Available())
        GTEST_SKIP() << "no X server with the test extension";

    auto loaded = vantrix::test::LoadPlugin(GetParam());
    auto& instance = loaded.instance;
    ASSERT_NE(instance, nullptr) << GetParam().path;

    juce::AudioProcessorParameter* level = nullptr;
    for (auto* parameter : instance->getParameters())
        if (parameter->getName(64) == "BD level")
            level = parameter;
    ASSERT_NE(level, nullptr);
    const float before = level->getValue();
    ParameterLog log;
    level->addListener(&log);

    const auto knob = SkinControlBounds("BDLEVEL");
    ASSERT_TRUE(knob.has_value());
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        ASSERT_GE(editor->getWidth(), knob->getRight());
        editor->addToDesktop(0);
        editor->setTopLeftPosition(20, 20);
        editor->setVisible(true);
        const std::vector<BackgroundPoint> background = UncoveredBackground();
        ASSERT_GE(background.size(), 8u) << "the default skin leaves too little background to see";
        const vantrix::host_test::ScreenPixels screen;
        ASSERT_TRUE(PumpUntil([&] { return ScreenShowsTheSkin(screen, *editor, background); }))
            << "the plug-in's editor never showed its skin on the screen";

        // Press on the knob and drag up, as a hand would. The X server hands the press, the moves
        // and the release to the plug-in's window in this order.
        const juce::Point<int> start = editor->localPointToGlobal(knob->getCentre());
        pointer.MoveTo(start.x, start.y);
        pointer.Button(true);
        ASSERT_TRUE(PumpUntil([&] { return !log.Events().empty(); })) << "the host heard nothing of the press";
        for (int dy = 5; dy <= 60; dy += 5)
            pointer.MoveTo(start.x, start.y - dy);
        pointer.Button(false);
        ASSERT_TRUE(PumpUntil([&] { return log.Events().back() == "end"; })) << "the drag's gesture never ended";
        pointer.MoveTo(0, 0);
    }
    level->removeListener(&log);

    const std::vector<std::string> events = log.Events();
    ASSERT_GE(events.size(), 3u) << "the host heard nothing of the drag";
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
    for (std::size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i], "value") << i;
    EXPECT_GT(log.Last(), before);
    EXPECT_EQ(level->getValue(), log.Last());
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());
