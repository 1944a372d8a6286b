#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** A framework slider that draws itself from a film strip: the value picks one of the strip's
    frames, which is drawn stretched onto the whole widget. The base of the skin panel's widgets;
    as itself it is the skin's knob (kinds 0 and 10).

    The picture is held by the editor's picture list, which outlives every widget; the pointer may
    be null (no picture loaded yet) and the picture may be empty: either way nothing is drawn, and
    the widget still takes the mouse. The framework slider's own mouse handling stays (vertical
    drag for knobs, double-click and wheel), as do its listener calls.

    Message thread only. */
class CBitmapSlider : public juce::Slider
{
public:
    /** A slider named "Knob" (the skin names it after its element) without a text box, on a strip
        of `frames` frames. `horizontal` chooses the mouse axis of a horizontal rocker. */
    CBitmapSlider(const juce::Image* picture, int frames, bool horizontal);

    /** Frames of the strip; a change takes effect at the next paint (for every style but the
        horizontal ones, which keep the frame size of their construction). */
    void SetFrames(int frameCount) noexcept { frames = frameCount; }
    int GetFrames() const noexcept { return frames; }

    /** Reads the strip from its last frame to its first. */
    void SetInverted(bool on) noexcept { inverted = on; }
    bool IsInverted() const noexcept { return inverted; }

    /** The skin scale the widget keeps for its own drawing (the digits use it). */
    void SetScale(float skinScale) noexcept { scale = skinScale; }
    float GetScale() const noexcept { return scale; }

    bool IsHorizontalRocker() const noexcept { return horizontal; }

    /** The strip's picture, or null when the widget has none. */
    const juce::Image* GetPicture() const noexcept { return picture; }

    /** The frame a value shows with the current range, frame count and order. */
    int FrameForValue(double value) const noexcept;

    void paint(juce::Graphics& g) override;

protected:
    /** How the widgets' own mouse handling reports a value: at once, from inside the mouse event,
        so that every press and every release reaches the listeners, in order. The framework's
        asynchronous notification reports only the value the slider holds when the message loop
        next runs: a press and a release that arrive together (a quick click, a touchpad tap) would
        report no change at all, and a display refresh in between would be reported as the user's
        value. */
    static constexpr juce::NotificationType kMouseNotification = juce::sendNotificationSync;

    /** The picture, or an empty one when there is none. */
    const juce::Image& Picture() const noexcept;
    bool HasPicture() const noexcept { return picture != nullptr; }

    /** Frame size from the picture and the frame count: the picture's width, and its height over
        the frames (integer division). Zero without a picture. */
    void MeasureFrames() noexcept;

    /** Draws one frame of the strip with the measured frame size onto the whole widget. */
    void DrawFrame(juce::Graphics& g, int frame) const;

    const juce::Image* picture;
    int frames;
    bool horizontal;
    bool inverted = false;
    int frameWidth = 0;
    int frameHeight = 0;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CBitmapSlider)
};

} // namespace vantrix
