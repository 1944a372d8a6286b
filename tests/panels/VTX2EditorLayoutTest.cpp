// The main panel as built: its children and how they lie on top of each other, the classes, texts,
// tooltips and settings its rows give the widgets, its pictures, and what it paints.

#include "PanelTestSupport.h"
#include "panels/CustomBitmapButton.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomKnob.h"
#include "panels/CustomKnobDigits.h"
#include "panels/CustomMultiStateButton.h"
#include "panels/CustomSlider.h"
#include "panels/CustomTextButton.h"
#include "panels/CustomTextButtonWithRelease.h"
#include "panels/CustomToggleButton.h"
#include "panels/VTX2Editor.h"
#include "resources/PanelPictureTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <typeinfo>

namespace vantrix
{
namespace
{
using namespace panel_test;

// Gives how many entries of GetWidgets() pass `which`, one predicate call each. The tooltip window
// is a child but not in that list, so it is never counted.
int CountWidgets(const VTX2Editor& panel, const std::function<bool(juce::Component&)>& which)
{
    int count = 0;
    for (const auto& widget : panel.GetWidgets())
        count += which(*widget) ? 1 : 0;
    return count;
}

TEST(VTX2EditorLayout, TheWidgetsLieInConstructionOrderUnderTheTooltipWindow)
{
    VTX2Editor panel;
    // The panel starts at 1280 by 720 and hidden. The 177 widgets plus the tooltip window make the
    // 178 children.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 1280, 720));
    EXPECT_FALSE(panel.isVisible());
    ASSERT_EQ(panel.GetWidgets().size(), 177u);
    ASSERT_EQ(panel.getNumChildComponents(), 178);
    // Child index i must be widget i. The order of GetWidgets() is therefore the order the
    // children were added, and the tooltip window at index 177 came last.
    for (int i = 0; i < 177; ++i)
        EXPECT_EQ(panel.getChildComponent(i), panel.GetWidgets()[static_cast<std::size_t>(i)].get()) << i;
    auto* tooltips = dynamic_cast<juce::TooltipWindow*>(panel.getChildComponent(177));
    ASSERT_NE(tooltips, nullptr);
    EXPECT_FALSE(tooltips->isVisible());

    // getComponentAt finds nothing in a hidden component, so the panel must be visible before the
    // hit tests below.
    panel.setVisible(true);

    // Each part's TUNING knob covers the right of its LEVEL knob, each PAN knob its TUNING2 knob.
    EXPECT_EQ(panel.getComponentAt(170, 170)->getName(), "BDTUNING");
    // The search runs from the last child backwards, so where two widgets overlap, the one built
    // later wins. At x 130 only the LEVEL knob is under the point.
    EXPECT_EQ(panel.getComponentAt(130, 170)->getName(), "BDLEVEL");
    EXPECT_EQ(panel.getComponentAt(1100, 340)->getName(), "CHPAN");
    // The first and last widgets fix both ends of the construction order.
    EXPECT_EQ(panel.GetWidgets()[0]->getName(), "PATTERNWRITE");
    EXPECT_EQ(panel.GetWidgets()[176]->getName(), "CBDECAY");
}

TEST(VTX2EditorLayout, ClassesTextsAndSettings)
{
    VTX2Editor panel;
    struct ClassCount
    {
        std::type_index type;
        int count;
    };
    // typeid gives the exact class, so a derived widget never counts toward its base. The counts
    // add up to 177 (68+3+10+1+40+17+16+11+6+3+1+1), so every widget falls in exactly one row.
    const ClassCount classes[] = {
        { typeid(CustomKnob), 68 },
        { typeid(CustomKnobDigits), 3 },
        { typeid(CustomSlider), 10 },
        { typeid(juce::Slider), 1 },
        { typeid(CustomTextButton), 40 },
        { typeid(CustomMultiStateButton), 17 },
        { typeid(CustomToggleButton), 16 },
        { typeid(CustomBitmapButton), 11 },
        { typeid(CustomTextButtonWithRelease), 6 },
        { typeid(CustomBitmapDisplay), 3 },
        { typeid(juce::TextButton), 1 },
        { typeid(juce::ToggleButton), 1 },
    };
    for (const auto& c : classes)
        EXPECT_EQ(CountWidgets(panel, [&c](juce::Component& w) { return std::type_index(typeid(w)) == c.type; }),
                  c.count)
            << c.type.name();

    // Acting on the press: RUN, the step keys, the lane selects, mutes, FX buttons, the first
    // machine button and the rockers.
    EXPECT_EQ(CountWidgets(panel,
                           [](juce::Component& w) {
                               // Widgets that are not buttons, such as sliders, fail the cast and
                               // count as no.
                               auto* button = dynamic_cast<juce::Button*>(&w);
                               return button != nullptr && button->getTriggeredOnMouseDown();
                           }),
              59);
    // Of the machine buttons, only the first triggers on mouse down; the second keeps the default.
    EXPECT_TRUE(dynamic_cast<juce::Button*>(panel.FindWidget("INSSELECT1"))->getTriggeredOnMouseDown());
    EXPECT_FALSE(dynamic_cast<juce::Button*>(panel.FindWidget("INSSELECT2"))->getTriggeredOnMouseDown());

    // The widget classes name their IDs themselves; the framework's widgets have none.
    for (const char* name : { "BDTUNING", "STEPBUTTON15", "INSSELECT11", "TEMPODIGITS", "SYNCMODE", "CHMUTE",
                              "STEPLIGHT0", "PATTERNINC", "SHIUFFLEAMOUNT" })
    {
        // findChildWithID looks through the direct children by component ID. The ID must then
        // match the name for these widgets.
        auto* found = panel.findChildWithID(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->getName(), name);
    }
    // These widgets have no component ID, yet FindWidget still finds them by name.
    for (const char* name : { "PRESCALE", "MIDILIGHT", "new button" })
    {
        EXPECT_EQ(panel.findChildWithID(name), nullptr) << name;
        ASSERT_NE(panel.FindWidget(name), nullptr) << name;
    }
    // The three displays and the write button share one name; the length display comes first.
    EXPECT_EQ(panel.findChildWithID("PATTERNWRITE"), panel.GetWidgets()[0].get());

    struct Placed
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* text;
    };
    // A null text checks only the bounds. An empty string requires the button to carry no text.
    const Placed placed[] = {
        { "STEPBUTTON7", { 573, 653, 54, 54 }, "8" },  { "STEPBUTTON8", { 637, 653, 54, 54 }, "9" },
        { "STEPLIGHT9", { 716, 628, 24, 24 }, "" },    { "VOLUMEKNOB", { 31, 445, 80, 81 }, nullptr },
        { "RSTUNING", { 583, 315, 64, 64 }, nullptr }, { "CBSELECT", { 794, 373, 70, 30 }, "CR / CB" },
        { "ACSELECT", { 35, 373, 60, 30 }, "ACC" },    { "INSSELECT4", { 408, 100, 37, 24 }, "808" },
        { "TEMPODEC", { 496, 497, 18, 18 }, "-" },     { "PCFSWITCH", { 1181, 337, 17, 51 }, nullptr },
        { "new button", { 1236, 4, 23, 24 }, "X" },    { "FLAMEDIT", { 1068, 480, 70, 30 }, "" },
        { "RUNSTOP", { 37, 639, 68, 64 }, "RUN" },
    };
    for (const auto& p : placed)
    {
        auto* widget = panel.FindWidget(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->getBounds(), p.bounds) << p.name;
        // The cast is only reached for rows with text, which are all buttons.
        if (p.text != nullptr)
            EXPECT_EQ(dynamic_cast<juce::Button*>(widget)->getButtonText(), p.text) << p.name;
    }

    // Ranges and styles.
    const auto* tempo = dynamic_cast<juce::Slider*>(panel.FindWidget("TEMPODIGITS"));
    // The tempo display's range runs from 1 to 500.
    EXPECT_EQ(tempo->getMinimum(), 1.0);
    EXPECT_EQ(tempo->getMaximum(), 500.0);
    const auto* prescale = dynamic_cast<juce::Slider*>(panel.FindWidget("PRESCALE"));
    // PRESCALE is a vertical slider whose top value is 3; EDITSTEPS below is horizontal.
    EXPECT_EQ(prescale->getMaximum(), 3.0);
    EXPECT_EQ(prescale->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ(dynamic_cast<juce::Slider*>(panel.FindWidget("EDITSTEPS"))->getSliderStyle(),
              juce::Slider::LinearHorizontal);
    // Colours.
    const auto colour = [&panel](const char* name, int id) { return panel.FindWidget(name)->findColour(id).getARGB(); };
    // getARGB packs alpha into the top byte. The alpha of 0x00 in ACSELECT's value makes that
    // button colour fully transparent.
    EXPECT_EQ(colour("BDMUTE", juce::TextButton::buttonOnColourId), 0xff81a9baU);
    EXPECT_EQ(colour("SDMUTE", juce::TextButton::buttonOnColourId), 0xff799078U);
    EXPECT_EQ(colour("ACSELECT", juce::TextButton::buttonColourId), 0x00ff0000U);
    EXPECT_EQ(colour("new button", juce::TextButton::buttonColourId), 0x22a45c94U);
    // No on colour is set here, so the look and feel decides it.
    EXPECT_FALSE(panel.FindWidget("INSSELECT1")->isColourSpecified(juce::TextButton::buttonOnColourId));
    EXPECT_EQ(colour("BDLEVEL", juce::Slider::textBoxOutlineColourId), 0x008e989bU);

    // A resize moves nothing.
    panel.setSize(300, 200);
    // The panel lays nothing out on resize. After shrinking to 300 by 200, PCFSELECT keeps its
    // place and now lies outside the panel.
    EXPECT_EQ(panel.FindWidget("PCFSELECT")->getBounds(), juce::Rectangle<int>(1173, 568, 71, 30));
}

TEST(VTX2EditorLayout, Tooltips)
{
    VTX2Editor panel;
    const auto tip = [&panel](const char* name) {
        // The cast assumes the named widget takes a tooltip; every name asked for here does.
        return dynamic_cast<juce::SettableTooltipClient*>(panel.FindWidget(name))->getTooltip();
    };
    const auto count = [&panel](const juce::String& text) {
        return CountWidgets(panel, [&text](juce::Component& w) {
            auto* client = dynamic_cast<juce::SettableTooltipClient*>(&w);
            // Widgets that take no tooltip are left out of every count, including the count for
            // the empty text.
            return client != nullptr && client->getTooltip() == text;
        });
    };
    EXPECT_EQ(count("Accent Level"), 63);
    EXPECT_EQ(count("WRITE"), 42);
    // 50 widgets carry an empty tooltip.
    EXPECT_EQ(count(""), 3 + 6 + 16 + 1 + 16 + 1 + 5 + 1 + 1);
    // The expected text keeps its trailing space.
    EXPECT_EQ(tip("SYNCMODE"), "Sync Mode\n- Host automatically starts and stops with the host\n- MIDI The sequencer "
                               "will start when triggered by a Midi note ");
    EXPECT_EQ(tip("BDTUNING"), "BD Tuning");
    EXPECT_EQ(tip("PCFSWITCH"), "Acc1");
    EXPECT_EQ(tip("PATCHMENU"), "MENU");
    EXPECT_EQ(tip("CHTUNING"), "Accent Level");
    EXPECT_EQ(tip("SDSELECT"), "WRITE");
}

TEST(VTX2EditorLayout, FortyEightPicturesSharedBetweenPanels)
{
    // A second panel is built so its pictures can be compared with the first panel's.
    VTX2Editor first;
    VTX2Editor second;
    const auto& pictures = first.GetPictures();
    // GetPictures() holds one image for each entry of main_panel::kPictures, in the same order.
    ASSERT_EQ(pictures.size(), 48u);
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        const auto& info = panelart::PictureInfo(main_panel::kPictures[i]);
        // The constructor taking only width and height puts each picture's origin at 0,0.
        EXPECT_EQ(pictures[i].getBounds(), juce::Rectangle<int>(info.width, info.height)) << i;
        // One decoded copy per process while the cache holds it.
        EXPECT_EQ(pictures[i].getPixelData(), second.GetPictures()[i].getPixelData()) << i;
    }
    // The switch pair four times over: the write button's, the flam button's, one for no widget,
    // the shuffle button's.
    for (const int i : { 38, 40, 42 })
        EXPECT_EQ(main_panel::kPictures[static_cast<std::size_t>(i)], main_panel::kPictures[34]);
}

TEST(VTX2EditorLayout, PaintsTheBackgroundAndThePictures)
{
    VTX2Editor panel;
    // Snapshot returns a copy of what the panel painted at that moment.
    const auto image = Snapshot(panel);
    using namespace panelart::colours;
    // The background at half its pixel size: its face and top strip.
    EXPECT_TRUE(ColourNear(Pixel(image, 4, 715), panelFace, 2));
    // The point 640,10 lies in the top strip; 4,715 lies on the face.
    EXPECT_TRUE(ColourNear(Pixel(image, 640, 10), panelStrip, 2));
    // BDSELECT's lamp window, off.
    EXPECT_TRUE(ColourNear(Pixel(image, 128 + 59, 373 + 7), keyLampOff, 2));
    // A step lamp shows nothing while off: the background shows through.
    const auto lampCentre = panel.FindWidget("STEPLIGHT0")->getBounds().getCentre();
    // With the lamp off, its centre shows the background, not the lamp colour.
    EXPECT_FALSE(ColourNear(Pixel(image, lampCentre.x, lampCentre.y), stepLamp, 2));
    // dontSendNotification changes only the state and calls no listeners, yet the lamp must
    // repaint from it. A fresh snapshot is taken, since the earlier image is a copy.
    dynamic_cast<juce::Button*>(panel.FindWidget("STEPLIGHT0"))->setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(ColourNear(Pixel(Snapshot(panel), lampCentre.x, lampCentre.y), stepLamp, 2));
}

} // namespace
} // namespace vantrix
