// The front-panel editors as built: their widgets (counts, classes, order, places, settings), their
// sizes, RD505Editor's offset over the shared widgets and RD6Editor's six moved knobs.

#include "FrontPanelTestSupport.h"
#include "panels/CustomMultiStateButton.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vantrix
{
namespace
{
using namespace panel_test;

// The three panel kinds that the per-panel tests loop over. Each kind is built fresh through
// MakePanel.
constexpr PanelKind kAllPanels[] = { PanelKind::rd9, PanelKind::rd6, PanelKind::rd505 };

/** The widget classes as a short word, to compare panels widget by widget. */
std::string ClassOf(const juce::Component& widget)
{
    if (dynamic_cast<const CustomMultiStateButton*>(&widget) != nullptr)
        return "key";
    if (dynamic_cast<const juce::Slider*>(&widget) != nullptr)
        return "knob";
    if (dynamic_cast<const juce::TextEditor*>(&widget) != nullptr)
        return "display";
    if (dynamic_cast<const juce::TextButton*>(&widget) != nullptr)
        return "text button";
    return "other";
}

TEST(FrontPanelLayout, CountsSizesAndChildrenInConstructionOrder)
{
    struct Expected
    {
        PanelKind kind;
        int widgets;
        int width;
        int height;
        int keys;
    };
    // RD505Editor has three widgets more than the other two panels, one key more, and twice the
    // width.
    const Expected expected[] = {
        { PanelKind::rd9, 95, 1000, 661, 50 },
        { PanelKind::rd6, 95, 1000, 661, 50 },
        { PanelKind::rd505, 98, 2000, 661, 51 },
    };
    for (const auto& e : expected)
    {
        const auto panel = MakePanel(e.kind);
        SCOPED_TRACE(NameOf(e.kind));
        EXPECT_EQ(panel->getNumChildComponents(), e.widgets);
        EXPECT_EQ(panel->getWidth(), e.width);
        EXPECT_EQ(panel->getHeight(), e.height);
        EXPECT_FALSE(panel->isVisible()) << "nothing shows a panel until its owner does";

        int keys = 0;
        const auto& widgets = panel->GetWidgets();
        // Asserts rather than expects, so the loop below never indexes past the end of GetWidgets
        // when a count is wrong.
        ASSERT_EQ(static_cast<int>(widgets.size()), e.widgets);
        for (int i = 0; i < e.widgets; ++i)
        {
            // Child index i must be the same object as GetWidgets()[i]. That only holds if each
            // widget was added as a child in the order it was stored.
            EXPECT_EQ(panel->getChildComponent(i), widgets[static_cast<size_t>(i)].get())
                << "z-order is construction order";
            EXPECT_TRUE(widgets[static_cast<size_t>(i)]->isVisible());
            keys += ClassOf(*widgets[static_cast<size_t>(i)]) == "key" ? 1 : 0;
        }
        EXPECT_EQ(keys, e.keys);
        // All three panels store knob_data first. The RD505 test relies on this when it pairs
        // widgets by index with RD9Editor's.
        EXPECT_EQ(widgets.front()->getName(), "knob_data");
    }
}

TEST(FrontPanelLayout, WidgetSettings)
{
    for (const auto kind : kAllPanels)
    {
        SCOPED_TRACE(NameOf(kind));
        const auto panel = MakePanel(kind);

        int withId = 0;
        int onPress = 0;
        int knobs = 0;
        for (const auto& widget : panel->GetWidgets())
        {
            const auto name = widget->getName();
            if (auto* knob = dynamic_cast<juce::Slider*>(widget.get()))
            {
                ++knobs;
                EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag) << name;
                EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox) << name;
                // Only knob_accent runs from 0 to 10. Every other knob runs from 0 to 1. An
                // interval of 0 means the value is continuous, with no snapping to steps.
                EXPECT_EQ(knob->getMaximum(), name == "knob_accent" ? 10.0 : 1.0) << name;
                EXPECT_EQ(knob->getMinimum(), 0.0) << name;
                EXPECT_EQ(knob->getInterval(), 0.0) << name;
                // A knob counts here only when its component ID equals its name. The next check
                // allows the one other case, an empty ID.
                withId += knob->getComponentID() == name ? 1 : 0;
                EXPECT_TRUE(knob->getComponentID().isEmpty() || knob->getComponentID() == name);
            }
            else if (auto* key = dynamic_cast<CustomMultiStateButton*>(widget.get()))
            {
                EXPECT_TRUE(key->getButtonText().isEmpty()) << name;
                EXPECT_EQ(key->getComponentID(), name);
                // Exactly one key starts toggled on: button_step04.
                EXPECT_EQ(key->getToggleState(), name == "button_step04") << name;
                onPress += key->getTriggeredOnMouseDown() ? 1 : 0;
            }
            else if (auto* display = dynamic_cast<juce::TextEditor*>(widget.get()))
            {
                EXPECT_EQ(name, "text_datadisplay");
                EXPECT_EQ(display->getText(), "123.0");
                EXPECT_TRUE(display->isReadOnly());
                EXPECT_FALSE(display->isMultiLine());
            }
            else if (auto* button = dynamic_cast<juce::TextButton*>(widget.get()))
            {
                EXPECT_EQ(button->getButtonText(), name == "button_close" ? "X" : "new button");
            }
        }
        // RD505Editor has one knob more than the others (38 against 37), matching its extra widget
        // count.
        EXPECT_EQ(knobs, kind == PanelKind::rd505 ? 38 : 37);
        // On RD505Editor, 38 knobs with 33 IDs leaves five without one. The other panels have 37
        // knobs, which leaves four.
        EXPECT_EQ(withId, 33)
            << "every knob but knob_data, knob_bd_depth, knob_bd_pitch, knob_phones_level (and knob level)";
        EXPECT_EQ(onPress, 30) << "the step keys, the part keys, hpf and fx_on act on the press";
        // knob_bd_depth is a child widget but has no ID. Because of that, the ID search finds
        // nothing even though the widget exists.
        EXPECT_EQ(panel->findChildWithID("knob_bd_depth"), nullptr);
        EXPECT_EQ(panel->FindWidget("button_hpf")->findColour(juce::ToggleButton::textColourId),
                  juce::Colour(0xffff0000));
    }
}

TEST(FrontPanelLayout, RD6DiffersFromRD9InSixKnobsOnly)
{
    RD9Editor rd9;
    RD6Editor rd6;
    // The six RD6Editor knobs whose bounds differ from RD9Editor's, each at the position it must
    // take. Every one is 56 by 56 at y 72.
    const std::map<juce::String, juce::Rectangle<int>> moved = {
        { "knob_accent", { 272, 72, 56, 56 } },   { "knob_bd_level", { 344, 72, 56, 56 } },
        { "knob_sd_level", { 424, 72, 56, 56 } }, { "knob_lt_level", { 496, 72, 56, 56 } },
        { "knob_hh_tune", { 648, 72, 56, 56 } },  { "knob_rd_level", { 568, 72, 56, 56 } },
    };
    ASSERT_EQ(rd9.GetWidgets().size(), rd6.GetWidgets().size());
    int differing = 0;
    for (std::size_t i = 0; i < rd9.GetWidgets().size(); ++i)
    {
        const auto& a = *rd9.GetWidgets()[i];
        const auto& b = *rd6.GetWidgets()[i];
        EXPECT_EQ(a.getName(), b.getName());
        EXPECT_EQ(a.getComponentID(), b.getComponentID());
        EXPECT_EQ(ClassOf(a), ClassOf(b));
        // Widgets with identical bounds are skipped. Any other widget must be listed in `moved`
        // and sit exactly where the map says.
        if (a.getBounds() == b.getBounds())
            continue;
        ++differing;
        ASSERT_EQ(moved.count(b.getName()), 1u) << b.getName() << " moved";
        EXPECT_EQ(b.getBounds(), moved.at(b.getName()));
    }
    // Exactly six widgets may differ. This fails if a listed knob stopped moving or an unlisted
    // widget moved.
    EXPECT_EQ(differing, 6);
}

TEST(FrontPanelLayout, RD505MovesTheSharedWidgetsExceptThoseOverItsPicture)
{
    RD9Editor rd9;
    RD505Editor rd505;
    // These 23 shared widgets are placed anew on RD505Editor. Every other shared widget keeps
    // RD9Editor's bounds shifted by one fixed offset.
    const std::set<juce::String> overPicture = {
        "knob_data",        "button_write",  "button_stop",   "button_start",  "knob_master_level", "button_tap",
        "text_datadisplay", "button_step01", "button_step02", "button_step03", "button_step04",     "button_step05",
        "button_step06",    "button_step07", "button_step08", "button_step09", "button_step10",     "button_step11",
        "button_step12",    "button_step13", "button_step14", "button_step15", "button_step16",
    };
    // The x of each of the eight step columns. Steps 1 to 8 use them in row y 408, and steps 9 to
    // 16 in row y 488.
    const int stepColumns[] = { 208, 288, 360, 440, 520, 592, 672, 752 };

    int placed = 0;
    for (std::size_t i = 0; i < rd9.GetWidgets().size(); ++i)
    {
        const auto& shared = *rd9.GetWidgets()[i];
        const auto& widget = *rd505.GetWidgets()[i];
        ASSERT_EQ(shared.getName(), widget.getName());
        if (overPicture.count(widget.getName()) == 0)
        {
            // Shifts the shared bounds 984 right and 8 up. For example, a widget at (100, 100) on
            // RD9Editor must be at (1084, 92).
            EXPECT_EQ(widget.getBounds(), shared.getBounds().translated(984, -8)) << widget.getName();
            continue;
        }
        ++placed;
        // The 2000-wide RD505Editor keeps these widgets within x 0 to 999. That is the left half,
        // where the picture is drawn.
        EXPECT_LT(widget.getRight(), 1000) << widget.getName() << " sits over the picture";
    }
    EXPECT_EQ(placed, 23);
    for (int step = 0; step < 16; ++step)
    {
        // Pads to two digits. Step 8 gives "button_step09", and step 9 gives "button_step10".
        const auto name = juce::String("button_step") + (step < 9 ? "0" : "") + juce::String(step + 1);
        EXPECT_EQ(rd505.FindWidget(name)->getBounds(),
                  juce::Rectangle<int>(stepColumns[step % 8], step < 8 ? 408 : 488, 36, 36))
            << name;
    }
    EXPECT_EQ(rd505.FindWidget("button_stop")->getBounds(), juce::Rectangle<int>(72, 480, 72, 40));
    EXPECT_EQ(rd505.FindWidget("knob_master_level")->getBounds(), juce::Rectangle<int>(848, 296, 72, 72));

    // Its own three, after the shared ones.
    const auto& widgets = rd505.GetWidgets();
    // RD505Editor's own widgets follow directly after the 95 shared ones, at indices 95, 96 and
    // 97.
    EXPECT_EQ(widgets[95]->getName(), "knob level");
    EXPECT_EQ(widgets[95]->getBounds(), juce::Rectangle<int>(848, 400, 72, 72));
    EXPECT_EQ(widgets[96]->getName(), "Ins Select");
    EXPECT_EQ(widgets[96]->getBounds(), juce::Rectangle<int>(184, 320, 48, 40));
    EXPECT_EQ(widgets[97]->getName(), "button_close");
    EXPECT_EQ(widgets[97]->getBounds(), juce::Rectangle<int>(0, 40, 24, 24));
    for (const char* own : { "knob level", "Ins Select", "button_close" })
        EXPECT_EQ(rd9.FindWidget(own), nullptr) << own;
}

TEST(FrontPanelLayout, ResizingMovesNothing)
{
    for (const auto kind : kAllPanels)
    {
        const auto panel = MakePanel(kind);
        std::vector<juce::Rectangle<int>> before;
        for (const auto& widget : panel->GetWidgets())
            before.push_back(widget->getBounds());
        // 300 by 200 is smaller than every panel. The widget bounds must stay the same, so
        // resizing does not lay anything out again.
        panel->setSize(300, 200);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(panel->GetWidgets()[i]->getBounds(), before[i]) << NameOf(kind);
    }
}

} // namespace
} // namespace vantrix
