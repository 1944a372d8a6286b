#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A three-position spring-back rocker (skin kinds 3 and 11). Its value is 1 at rest; a vertical
    rocker pressed in its upper half sends 0 and in its lower half 2, a horizontal one 2 for its
    left half and 0 for its right. Dragging across the middle switches sides; releasing it, or
    dragging off it with the button held, returns it to 1, and dragging back onto it pushes the
    side under the pointer again. Every change the mouse makes reaches the listeners at once.

    Its strip has three rows. With remapping on (the default), rest (1) shows row 0 and row 0's
    value shows row 1; the skin turns remapping off, so a skin rocker shows the row of its value.

    Message thread only. */
class CBitmapRocker : public CBitmapSlider
{
public:
    CBitmapRocker(const juce::Image* picture, bool horizontal);

    /** Moves the rocker to 0, 1 or 2: repaints when the position changes, and sets the slider's
        value in every case, telling the listeners of a change as `notification` says (the mouse
        tells them at once). */
    void SetRockerValue(double value, juce::NotificationType notification = juce::sendNotificationAsync);
    double GetRockerValue() const noexcept { return rockerValue; }

    void SetRemap(bool on) noexcept { remap = on; }

    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    /** The side a pointer position presses. */
    double ValueAt(juce::Point<int> position) const noexcept;

    int rowWidth = 0;
    int rowHeight = 0;
    double rockerValue = 1.0;
    double previousRockerValue = -1.0;
    bool remap = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CBitmapRocker)
};

} // namespace vantrix
