#pragma once

#include "editor/CBitmapSlider.h"

namespace vantrix
{

/** A momentary pad whose frame is set from outside (skin kind 1, the part pads): pressing sends 1
    and releasing 0, each to the listeners at once; the frame shown is that of the movie position,
    not of the slider value. While files are dragged over it, the skin panel turns on its highlight, a red
    outline.

    Message thread only. */
class CMovieBitmap : public CBitmapSlider
{
public:
    CMovieBitmap(const juce::Image* picture, int frames);

    /** The value whose frame is shown, in the slider's range. */
    void SetMoviePosition(float position) noexcept { moviePosition = position; }
    float GetMoviePosition() const noexcept { return moviePosition; }

    void SetHighlight(bool on) noexcept { highlight = on; }
    bool IsHighlighted() const noexcept { return highlight; }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    bool highlight = false;
    float moviePosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CMovieBitmap)
};

} // namespace vantrix
