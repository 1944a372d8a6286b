#include "editor/CBitmapRocker.h"

#include "editor/FilmStrip.h"

namespace vantrix
{
namespace
{

/** Rows of a rocker strip: one per position. */
constexpr int kRockerRows = 3;

constexpr double kRest = 1.0;

} // namespace

CBitmapRocker::CBitmapRocker(const juce::Image* stripPicture, bool isHorizontal)
    : CBitmapSlider(stripPicture, kRockerRows, isHorizontal)
{
    if (HasPicture())
    {
        rowWidth = Picture().getWidth();
        rowHeight = Picture().getHeight() / kRockerRows;
    }
}

void CBitmapRocker::SetRockerValue(double value, juce::NotificationType notification)
{
    previousRockerValue = rockerValue;
    rockerValue = value;
    if (value != previousRockerValue)
        repaint();
    setValue(value, notification);
}

double CBitmapRocker::ValueAt(juce::Point<int> position) const noexcept
{
    if (IsHorizontalRocker())
        return position.x < getWidth() / 2 ? 2.0 : 0.0;
    return position.y < getHeight() / 2 ? 0.0 : 2.0;
}

void CBitmapRocker::mouseExit(const juce::MouseEvent&)
{
    SetRockerValue(kRest, kMouseNotification);
}

void CBitmapRocker::mouseDown(const juce::MouseEvent& event)
{
    SetRockerValue(ValueAt(event.getPosition()), kMouseNotification);
}

void CBitmapRocker::mouseDrag(const juce::MouseEvent& event)
{
    // A drag keeps reaching the rocker after the pointer has left it (the framework sends no exit
    // while a button is held): off the rocker it is at rest, back on it the side under the pointer
    // is pushed again.
    const juce::Point<int> position = event.getPosition();
    SetRockerValue(getLocalBounds().contains(position) ? ValueAt(position) : kRest, kMouseNotification);
}

void CBitmapRocker::mouseUp(const juce::MouseEvent&)
{
    SetRockerValue(kRest, kMouseNotification);
}

void CBitmapRocker::paint(juce::Graphics& g)
{
    double row = rockerValue;
    if (remap && (row == 0.0 || row == kRest))
        row = kRest - row;
    const int index = juce::jmin(FrameNumber(row), kRockerRows - 1);
    DrawPictureRows(g, Picture(), index * rowHeight, rowWidth, rowHeight, getLocalBounds());
}

} // namespace vantrix
