// The editor inside a host: the test host opens the built plug-in's editor in a window of its own,
// a real pointer (the X server's test extension) drags a knob of the default skin, and the host
// hears what a host hears: the parameter's gesture begins, its value changes, the gesture ends.

#include "PluginLoading.h"
#include "files/SkinFile.h"
#include "tests/support/FakePointer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace juce
{
// The framework's own message pump step (its modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace vantrix::panel_test
{
void IgnoreXErrors();
}

namespace
{

using vantrix::test::PluginFormatCase;

/** Runs the host's message loop (and with it the plug-in's window events) for a while. */
void Pump(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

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

/** Where our default skin places a control. */
std::optional<juce::Rectangle<int>> SkinControlBounds(const std::string& id)
{
    std::ifstream file(VANTRIX_SKIN_FILE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const vantrix::SkinWidget& widget : vantrix::ParseSkinText(text, 1.0f).widgets)
        if (widget.id == id)
            return juce::Rectangle<int>(widget.bounds.x, widget.bounds.y, widget.bounds.width, widget.bounds.height);
    return std::nullopt;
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
        Pump(1500); // the plug-in's window maps and its skin shows

        // Press on the knob and drag up, as a hand would.
        const juce::Point<int> start = editor->localPointToGlobal(knob->getCentre());
        pointer.MoveTo(start.x, start.y);
        Pump(100);
        pointer.Button(true);
        Pump(100);
        for (int dy = 5; dy <= 60; dy += 5)
        {
            pointer.MoveTo(start.x, start.y - dy);
            Pump(30);
        }
        pointer.Button(false);
        Pump(300);
        pointer.MoveTo(0, 0);
        Pump(100);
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
