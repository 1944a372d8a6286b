/*
 * Builds a front panel from its layout tables and paints it. The constructor turns each shared
 * row, then each of the panel's extra rows, into a widget at its bounds, and records the row
 * beside the widget, so the dispatch code can find a widget's control from its index through
 * RowOf. Knobs and buttons get this editor as their listener. The level knob is kept so that the
 * instrument-select step keys can move it. Painting lays the panel colour, the subclass's picture
 * and then the user's picture, in that order.
 */
#include "panels/FrontPanelEditor.h"

#include "panels/CustomMultiStateButton.h"
#include "panels/PanelTrace.h"
#include "panels/UserPanelPicture.h"

#include <cstring>

namespace vantrix
{

// Names of their own: the main panel's sources, compiled in one unit with these in a unity build,
// have a WidgetClass, a WidgetRow and a CreateWidget of theirs.
namespace
{
using FrontWidgetClass = front_panel::WidgetClass;
using FrontWidgetRow = front_panel::WidgetRow;

constexpr juce::uint32 kPanelArgb = 0xff323e44;
/** The toggle text colour of the filter mode key. */
constexpr juce::uint32 kRedTextArgb = 0xffff0000;

/** The hidden text box of the wide knobs. */
constexpr int kWideKnobTextBoxWidth = 80;
constexpr int kWideKnobTextBoxHeight = 20;
// Only rows flagged kRangeToTen run to this maximum; in the shared table that is knob_accent
// alone.
constexpr double kAccentKnobMaximum = 10.0;

const char* const kDataDisplayPlaceholder = "123.0";
const char* const kCloseButtonText = "X";

juce::Rectangle<int> BoundsOf(const FrontWidgetRow& row)
{
    return { row.x, row.y, row.width, row.height };
}

/** The bounds of a shared widget on a panel of `layout`. */
juce::Rectangle<int> SharedBounds(const FrontWidgetRow& row, const front_panel::PanelLayout& layout)
{
    // The first entry in the panel's list whose name matches wins, and its bounds are used as they
    // stand. Any other shared row keeps its own bounds moved by the shared offset: for example,
    // knob_data at (200, 368) with an offset of (10, 20) lands at (210, 388).
    for (const auto& placed : layout.placedElsewhere)
        if (std::strcmp(placed.name, row.name) == 0)
            return { placed.x, placed.y, placed.width, placed.height };
    return BoundsOf(row).translated(layout.sharedOffsetX, layout.sharedOffsetY);
}

// Both knob classes become sliders and both button classes become text buttons; a class outside
// the switch yields null.
std::unique_ptr<juce::Component> CreateFrontPanelWidget(const FrontWidgetRow& row)
{
    switch (row.widgetClass)
    {
    case FrontWidgetClass::knob:
    case FrontWidgetClass::wideKnob: return std::make_unique<juce::Slider>(row.name);
    case FrontWidgetClass::key: return std::make_unique<CustomMultiStateButton>(row.name);
    case FrontWidgetClass::dataDisplay: return std::make_unique<juce::TextEditor>(row.name);
    case FrontWidgetClass::textButton:
    case FrontWidgetClass::closeButton: return std::make_unique<juce::TextButton>(row.name);
    }
    return nullptr;
}

void SetUpKnob(juce::Slider& knob, const FrontWidgetRow& row)
{
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // The knobs are continuous (interval 0). For example, the data knob at 0.4 becomes 0.4 times
    // 300, or 120 BPM, in tempo mode.
    knob.setRange(0.0, (row.flags & front_panel::kRangeToTen) != 0 ? kAccentKnobMaximum : 1.0, 0.0);
    if (row.widgetClass == FrontWidgetClass::wideKnob)
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, kWideKnobTextBoxWidth, kWideKnobTextBoxHeight);
    else
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
}

void SetUpDataDisplay(juce::TextEditor& display)
{
    display.setMultiLine(false);
    display.setReturnKeyStartsNewLine(false);
    display.setReadOnly(true);
    display.setScrollbarsShown(false);
    display.setCaretVisible(false);
    display.setPopupMenuEnabled(true);
    display.setText(kDataDisplayPlaceholder, true);
}

} // namespace

FrontPanelEditor::FrontPanelEditor(const front_panel::PanelLayout& layout)
{
    // The shared rows come first, so their widget indexes are the same on every panel and the
    // extra rows follow them.
    rows.reserve(front_panel::kSharedWidgets.size() + layout.extraWidgets.size());
    for (const auto& row : front_panel::kSharedWidgets)
        AddWidget(row, SharedBounds(row, layout));
    for (const auto& row : layout.extraWidgets)
        AddWidget(row, BoundsOf(row));

    gfxImage = AddImage(UserPanelPicture::Load());
    setSize(layout.width, layout.height);

    const auto& widgets = GetWidgets();
    for (std::size_t i = 0; i < widgets.size(); ++i)
    {
        // rows[i] belongs to widgets[i] because each AddWidget call appends one widget and one
        // row.
        if ((rows[i]->flags & front_panel::kSetsComponentId) != 0)
            widgets[i]->setComponentID(widgets[i]->getName());
        // Keys flagged kActsOnPress (the part keys, the step keys and the two filter keys) fire on
        // mouse down instead of on release.
        if ((rows[i]->flags & front_panel::kActsOnPress) != 0)
            if (auto* key = dynamic_cast<juce::Button*>(widgets[i].get()))
                key->setTriggeredOnMouseDown(true);
    }
    modes = {};
}

FrontPanelEditor::~FrontPanelEditor()
{
    // The processor is cleared first, so any listener call made while the widgets are torn down
    // returns at its null check.
    SetProcessor(nullptr);
    DeleteWidgets();
}

void FrontPanelEditor::AddWidget(const FrontWidgetRow& row, juce::Rectangle<int> bounds)
{
    auto& added = PanelEditorBase::AddWidget(CreateFrontPanelWidget(row));
    auto* widget = &added;

    if (auto* knob = dynamic_cast<juce::Slider*>(widget))
    {
        SetUpKnob(*knob, row);
        knob->addListener(this);
        // Only RD505Editor's extra row has this control, so on the other panels the pointer stays
        // null.
        if (row.control == front_panel::Control::levelKnob)
            levelKnob = knob;
    }
    else if (auto* display = dynamic_cast<juce::TextEditor*>(widget))
    {
        SetUpDataDisplay(*display);
    }
    else if (auto* button = dynamic_cast<juce::Button*>(widget))
    {
        // Keys show no text, so the panel picture is their face; text buttons keep their row name
        // as text.
        if (row.widgetClass == FrontWidgetClass::key)
            button->setButtonText({});
        else if (row.widgetClass == FrontWidgetClass::closeButton)
            button->setButtonText(kCloseButtonText);
        if ((row.flags & front_panel::kRedText) != 0)
            button->setColour(juce::ToggleButton::textColourId, juce::Colour(kRedTextArgb));
        // The state is set without notification, so nothing reaches the engine during
        // construction; in the shared table only step key 4 starts on.
        if ((row.flags & front_panel::kStartsOn) != 0)
            button->setToggleState(true, juce::dontSendNotification);
        button->addListener(this);
    }
    widget->setBounds(bounds);
    // rows holds pointers into the layout's tables, so those tables must outlive the editor.
    rows.push_back(&row);
}

const FrontWidgetRow* FrontPanelEditor::RowOf(const juce::Component* widget) const
{
    const int index = IndexOf(widget);
    return index < 0 ? nullptr : rows[static_cast<std::size_t>(index)];
}

juce::Image FrontPanelEditor::AddImage(juce::Image picture)
{
    PanelTrace("Adding image size=%d,%d", picture.getWidth(), picture.getHeight());
    // Copies of a juce::Image share pixel data, so the stored picture and the returned one are the
    // same image.
    images.push_back(picture);
    return picture;
}

//==============================================================================
void FrontPanelEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kPanelArgb));
    PaintBackground(g);
    // Drawn with the colour the background left set, at half its pixel size: a 2000 x 1322
    // picture covers a 1000 x 661 panel.
    if (gfxImage.isValid())
        g.drawImage(gfxImage, 0, 0, gfxImage.getWidth() / 2, gfxImage.getHeight() / 2, 0, 0, gfxImage.getWidth(),
                    gfxImage.getHeight());
}

} // namespace vantrix
