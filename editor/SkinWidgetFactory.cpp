/*
 * Turns a parsed skin element into a widget in two stages. CreateOfClass picks the concrete widget
 * type and applies its per-class settings. CreateSkinWidget then applies what all classes share:
 * name, optional component ID, bounds, slider style, range, frames, inversion, scale and
 * double-click value. Every type is held as a CBitmapSlider, so the caller gets one owning pointer
 * whatever the class.
 */
#include "editor/SkinWidgetFactory.h"

#include "editor/CBitmapButton.h"
#include "editor/CBitmapRocker.h"
#include "editor/CHorizontalSwitch.h"
#include "editor/CIlluButton.h"
#include "editor/CMovieBitmap.h"
#include "editor/CScrollDigits.h"

namespace vantrix
{
namespace
{

/** The value a knob returns to on a double-click or an Alt-click. */
constexpr double kKnobReturnValue = 0.5;

// FrameworkDefault falls back to LinearHorizontal here, though CreateSkinWidget skips the call for
// that style.
juce::Slider::SliderStyle FrameworkStyle(SkinSliderStyle style)
{
    switch (style)
    {
    case SkinSliderStyle::RotaryVerticalDrag: return juce::Slider::RotaryVerticalDrag;
    case SkinSliderStyle::LinearVertical: return juce::Slider::LinearVertical;
    case SkinSliderStyle::LinearHorizontal: return juce::Slider::LinearHorizontal;
    case SkinSliderStyle::FrameworkDefault: break;
    }
    return juce::Slider::LinearHorizontal;
}

std::unique_ptr<CBitmapSlider> CreateOfClass(const SkinWidget& element, const juce::Image* picture)
{
    switch (element.widgetClass)
    {
    case SkinWidgetClass::BitmapSlider:
    {
        // An explicit frame count wins; otherwise it is derived from the picture's height and the
        // element's line height, with a missing picture counting as height 0.
        const int frames = element.frames > 0
                               ? element.frames
                               : SkinKnobFrames(picture != nullptr ? picture->getHeight() : 0, element.lineHeight);
        return std::make_unique<CBitmapSlider>(picture, frames, false);
    }
    case SkinWidgetClass::MovieBitmap: return std::make_unique<CMovieBitmap>(picture, element.frames);
    case SkinWidgetClass::HorizontalSwitch: return std::make_unique<CHorizontalSwitch>(picture, element.frames);
    case SkinWidgetClass::VerticalRocker:
    case SkinWidgetClass::HorizontalRocker:
    {
        auto rocker =
            std::make_unique<CBitmapRocker>(picture, element.widgetClass == SkinWidgetClass::HorizontalRocker);
        rocker->SetRemap(false);
        return rocker;
    }
    case SkinWidgetClass::IlluButton:
    {
        auto button = std::make_unique<CIlluButton>(picture, element.frames);
        button->SetBlend(element.blend);
        return button;
    }
    case SkinWidgetClass::ScrollDigits:
    {
        auto digits = std::make_unique<CScrollDigits>(picture);
        digits->SetDigits(element.digits);
        return digits;
    }
    case SkinWidgetClass::BitmapButton: return std::make_unique<CBitmapButton>(picture, element.frames);
    }
    // A class the switch does not handle yields null, and CreateSkinWidget then returns null too.
    return nullptr;
}

} // namespace

std::unique_ptr<CBitmapSlider> CreateSkinWidget(const SkinWidget& element, const juce::Image* picture)
{
    std::unique_ptr<CBitmapSlider> widget = CreateOfClass(element, picture);
    if (widget == nullptr)
        return nullptr;

    widget->setName(element.id);
    if (element.hasComponentId)
        widget->setComponentID(element.id);
    widget->setBounds(element.bounds.x, element.bounds.y, element.bounds.width, element.bounds.height);
    if (element.style != SkinSliderStyle::FrameworkDefault)
        widget->setSliderStyle(FrameworkStyle(element.style));
    if (element.hasRange)
        widget->setRange(element.minimum, element.maximum, element.interval);
    // Frames are set again for every class, so a BitmapSlider keeps its derived count only when
    // the element states none.
    if (element.frames > 0)
        widget->SetFrames(element.frames);
    widget->SetInverted(element.inverted);
    widget->SetScale(element.scale);
    if (element.doubleClickReturnsHalf)
        widget->setDoubleClickReturnValue(true, kKnobReturnValue);
    // Only rockers whose element asks to start at rest get value 1; their listeners hear it
    // asynchronously, after this function returns.
    if (auto* rocker = dynamic_cast<CBitmapRocker*>(widget.get()); rocker != nullptr && element.startsAtRest)
        rocker->SetRockerValue(1.0, juce::sendNotificationAsync);
    return widget;
}

} // namespace vantrix
