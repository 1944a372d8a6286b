/*
 * Builds the main panel from the layout table and paints its background. The constructor adds one
 * widget per layout row, recording each row beside its widget so that later passes can index both
 * together. TakePictures then hands out the shared pictures by each row's first picture index. A
 * last pass sets keys that fire on press, rocker repeats and displays, and inverted switches.
 * During a file drag the machine buttons show where a drop would land, and PartUnder finds that
 * part.
 */
#include "panels/VTX2Editor.h"

#include "panels/CustomBitmapButton.h"
#include "panels/CustomBitmapDisplay.h"
#include "panels/CustomKnob.h"
#include "panels/CustomKnobDigits.h"
#include "panels/CustomMultiStateButton.h"
#include "panels/CustomSlider.h"
#include "panels/CustomTextButton.h"
#include "panels/CustomTextButtonWithRelease.h"
#include "panels/CustomToggleButton.h"
#include "panels/PanelFonts.h"
#include "panels/PanelPictures.h"
#include "panels/PanelTrace.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{

namespace
{
using main_panel::Role;
using main_panel::WidgetClass;
using main_panel::WidgetRow;

/** The sliders' hidden text box. */
constexpr int kTextBoxWidth = 80;
constexpr int kTextBoxHeight = 20;
constexpr juce::uint32 kTextBoxOutlineArgb = 0x008e989b;
// The plain slider's range of 0..3 in whole steps gives it four positions.
constexpr double kPrescaleMaximum = 3.0;

/** The rockers repeat after 400 ms held, then every 50 ms. */
constexpr int kRockerFirstRepeatMs = 400;
constexpr int kRockerRepeatMs = 50;

/** The display slots of the rocker pictures: down, up, at rest. */
constexpr int kRockerSlots = 3;

// Each layout class maps to one component type. Both switch classes share CustomSlider and differ
// only in the style SetUpSlider sets.
std::unique_ptr<juce::Component> CreateWidget(const WidgetRow& row)
{
    switch (row.widgetClass)
    {
    case WidgetClass::knob: return std::make_unique<CustomKnob>(row.name);
    case WidgetClass::digits: return std::make_unique<CustomKnobDigits>(row.name);
    case WidgetClass::switchHorizontal:
    case WidgetClass::switchVertical: return std::make_unique<CustomSlider>(row.name);
    case WidgetClass::plainSlider: return std::make_unique<juce::Slider>(row.name);
    case WidgetClass::textButton: return std::make_unique<CustomTextButton>(row.name);
    case WidgetClass::multiStateButton: return std::make_unique<CustomMultiStateButton>(row.name);
    case WidgetClass::toggleButton: return std::make_unique<CustomToggleButton>(row.name);
    case WidgetClass::muteButton: return std::make_unique<CustomBitmapButton>(row.name);
    case WidgetClass::rockerButton: return std::make_unique<CustomTextButtonWithRelease>(row.name);
    case WidgetClass::display: return std::make_unique<CustomBitmapDisplay>(row.name);
    case WidgetClass::plainTextButton: return std::make_unique<juce::TextButton>(row.name);
    case WidgetClass::plainToggleButton: return std::make_unique<juce::ToggleButton>(row.name);
    }
    return nullptr;
}

// Knobs run 0..1 without snapping (interval 0), digits take whole numbers in the row's own
// minimum..maximum, and switches have just the positions 0 and 1.
void SetUpSlider(juce::Slider& slider, const WidgetRow& row)
{
    switch (row.widgetClass)
    {
    case WidgetClass::knob:
        slider.setRange(0.0, 1.0, 0.0);
        slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        break;
    case WidgetClass::digits:
        slider.setRange(row.minimum, row.maximum, 1.0);
        slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        break;
    case WidgetClass::switchHorizontal:
        slider.setRange(0.0, 1.0, 1.0);
        slider.setSliderStyle(juce::Slider::LinearHorizontal);
        break;
    case WidgetClass::switchVertical:
        slider.setRange(0.0, 1.0, 1.0);
        slider.setSliderStyle(juce::Slider::LinearVertical);
        break;
    case WidgetClass::plainSlider:
        slider.setRange(0.0, kPrescaleMaximum, 1.0);
        slider.setSliderStyle(juce::Slider::LinearVertical);
        break;
    // No sliders.
    case WidgetClass::textButton:
    case WidgetClass::multiStateButton:
    case WidgetClass::toggleButton:
    case WidgetClass::muteButton:
    case WidgetClass::rockerButton:
    case WidgetClass::display:
    case WidgetClass::plainTextButton:
    case WidgetClass::plainToggleButton: break;
    }
    // Every slider hides its text box; knobs and digits also get the outline colour.
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, kTextBoxWidth, kTextBoxHeight);
    if (row.widgetClass == WidgetClass::knob || row.widgetClass == WidgetClass::digits)
        slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(kTextBoxOutlineArgb));
}

// A row with no colours keeps the look-and-feel colours, and an on colour of 0 leaves the default
// on colour in place.
void SetUpButtonColours(juce::Button& button, const WidgetRow& row)
{
    if (row.colours == main_panel::Colours::none)
        return;
    const auto colours = main_panel::ColoursOf(row.colours);
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(colours.button));
    if (colours.on != 0)
        button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(colours.on));
}

} // namespace

VTX2Editor::VTX2Editor()
    : lookAndFeel(std::make_unique<OtherLookAndFeel>())
{
    // rows grows in step with the widgets, gaining one entry per AddWidget call.
    rows.reserve(main_panel::kWidgets.size());
    for (const auto& row : main_panel::kWidgets)
        AddWidget(row);

    // The background is decoded when it is first painted: a panel that is never shown (as the
    // editor window's is not) never pays for its 2560 x 1440 pixels.
    backgroundDrawable = std::make_unique<juce::DrawableImage>();
    // Pictures go out only once every widget and row exists, because TakePictures walks the two
    // together by index.
    TakePictures();

    const auto& widgets = GetWidgets();
    for (std::size_t i = 0; i < widgets.size(); ++i)
    {
        const auto& row = *rows[i];
        // Keys flagged kActsOnPress fire on mouse-down instead of on release.
        if ((row.flags & main_panel::kActsOnPress) != 0)
            if (auto* button = dynamic_cast<juce::Button*>(widgets[i].get()))
                button->setTriggeredOnMouseDown(true);
        if (auto* rocker = dynamic_cast<CustomTextButtonWithRelease*>(widgets[i].get()))
        {
            // With a minimum delay of -1 the repeat stays at 50 ms and never speeds up. The
            // display is looked up here, after all rows are added, so a rocker may come before its
            // display in the layout.
            rocker->setRepeatSpeed(kRockerFirstRepeatMs, kRockerRepeatMs, -1);
            rocker->SetDisplay(displays[static_cast<std::size_t>(row.index)]);
        }
        if ((row.flags & main_panel::kInverted) != 0)
            if (auto* toggle = dynamic_cast<CustomSlider*>(widgets[i].get()))
                toggle->SetInverted();
    }

    panelTypeface = PanelFonts::Narrow();
    setSize(main_panel::kWidth, main_panel::kHeight);
}

VTX2Editor::~VTX2Editor()
{
    // Dropping the processor first makes every handler, each of which returns early without one,
    // do nothing while the panel is torn down.
    SetProcessor(nullptr);
    // The widgets go before the pictures they show.
    DeleteWidgets();
    backgroundDrawable.reset();
    lookAndFeel.reset();
    ownedImages.clear();
}

void VTX2Editor::AddWidget(const WidgetRow& row)
{
    // The base takes the unique_ptr and so owns the widget; the returned reference is used for the
    // rest of the setup.
    auto& widget = PanelEditorBase::AddWidget(CreateWidget(row));
    if (row.tooltip != nullptr)
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(&widget))
            client->setTooltip(row.tooltip);

    // Buttons and sliders get this editor as their listener, so their clicks and value changes
    // reach buttonClicked and the slider callbacks.
    if (auto* button = dynamic_cast<juce::Button*>(&widget))
    {
        if (row.text != nullptr)
            button->setButtonText(row.text);
        button->addListener(this);
        SetUpButtonColours(*button, row);
        // A rocker display is stored at its row index. A failed cast stores null, which
        // SetRockerDisplay skips.
        if (row.role == Role::rockerDisplay)
            displays[static_cast<std::size_t>(row.index)] = dynamic_cast<CustomBitmapDisplay*>(button);
    }
    else if (auto* slider = dynamic_cast<juce::Slider*>(&widget))
    {
        SetUpSlider(*slider, row);
        slider->addListener(this);
    }
    widget.setBounds(row.x, row.y, row.width, row.height);
    // Pushed once per widget, so rows lines up with the widget list by index.
    rows.push_back(&row);
}

void VTX2Editor::TakePictures()
{
    ownedImages.reserve(main_panel::kPictures.size());
    for (const auto picture : main_panel::kPictures)
        ownedImages.push_back(PanelPictures::Get(picture));

    const auto picture = [this](int index) -> const juce::Image& {
        return ownedImages[static_cast<std::size_t>(index)];
    };
    const auto& widgets = GetWidgets();
    for (std::size_t i = 0; i < widgets.size(); ++i)
    {
        // A row's picture field is its first index into ownedImages; widgets that need several
        // pictures use the indices that follow it.
        const int first = rows[i]->picture;
        if (first == main_panel::kNoPicture)
            continue;
        auto* widget = widgets[i].get();
        if (auto* knob = dynamic_cast<CustomKnob*>(widget))
            knob->SetCentreImage(picture(first));
        else if (auto* button = dynamic_cast<CustomTextButton*>(widget))
        {
            // Slot 0 is the off picture, which follows the on picture.
            button->SetImage(0, picture(first + 1));
            // For a text button whose first index is 10, slot 1 (on) gets picture 10 and slot 0
            // (off) gets picture 11.
            button->SetImage(1, picture(first));
        }
        else if (auto* display = dynamic_cast<CustomBitmapDisplay*>(widget))
        {
            // A rocker display takes three pictures in a row: a first index of 20 fills slots 0, 1
            // and 2 with pictures 20, 21 and 22.
            for (int slot = 0; slot < kRockerSlots; ++slot)
                display->SetImage(slot, picture(first + slot));
        }
        else if (auto* lamp = dynamic_cast<CustomToggleButton*>(widget))
            lamp->SetImage(0, picture(first));
    }
}

const WidgetRow* VTX2Editor::RowOf(const juce::Component* widget) const
{
    const int index = IndexOf(widget);
    // IndexOf gives a negative index for a component that is not one of the widgets.
    return index < 0 ? nullptr : rows[static_cast<std::size_t>(index)];
}

//==============================================================================
void VTX2Editor::paint(juce::Graphics& g)
{
    // Black is filled first, so the panel has a backdrop even when no background is drawn.
    g.fillAll(juce::Colours::black);
    g.setColour(juce::Colours::black);
    if (backgroundDrawable == nullptr)
        return;
    // The picture is taken only once per editor; later paints reuse the drawable's image.
    if (!backgroundTaken)
    {
        backgroundDrawable->setImage(PanelPictures::Get(panelart::PanelPicture::mainPanelBackground));
        backgroundTaken = true;
    }
    backgroundDrawable->drawWithin(
        g, { 0.0f, 0.0f, static_cast<float>(main_panel::kWidth), static_cast<float>(main_panel::kHeight) },
        juce::RectanglePlacement::stretchToFit, 1.0f);
}

void VTX2Editor::mouseEnter(const juce::MouseEvent&) {}

// The empty override stops wheel events over the panel from reaching its parent, which the
// framework's default would pass them to.
void VTX2Editor::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

//==============================================================================
bool VTX2Editor::isInterestedInFileDrag(const juce::StringArray&)
{
    return true;
}

void VTX2Editor::fileDragEnter(const juce::StringArray&, int, int) {}

void VTX2Editor::fileDragExit(const juce::StringArray&) {}

void VTX2Editor::fileDragMove(const juce::StringArray&, int x, int y)
{
    if (processor == nullptr)
        return;
    PanelTrace("fileDragMove x,y = %d,%d", x, y);
    // Every machine button turns red and stays so; the one under the pointer is lit.
    for (int part = 0; part < kNumParts; ++part)
        if (auto* button = Find<juce::Button>(Role::machine, part))
        {
            // Only the button whose bounds contain the pointer is lit; every other machine button
            // is switched off on each move.
            button->setToggleState(button->getBounds().contains(x, y), juce::dontSendNotification);
            button->setColour(juce::TextButton::buttonColourId, juce::Colours::red);
        }
}

// Parts are tried in order and the first machine button containing the point wins. The result is
// -1 when no button contains it.
int VTX2Editor::PartUnder(int x, int y) const
{
    for (int part = 0; part < kNumParts; ++part)
        if (auto* button = Find<juce::Button>(Role::machine, part))
            if (button->getBounds().contains(x, y))
                return part;
    return -1;
}

juce::Component* VTX2Editor::WidgetFor(Role role, int index) const
{
    const auto& widgets = GetWidgets();
    // A linear search that returns the first widget whose row has the matching role and index.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (rows[i]->role == role && rows[i]->index == index)
            return widgets[i].get();
    return nullptr;
}

} // namespace vantrix
