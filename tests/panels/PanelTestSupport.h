#pragma once

// Helpers of the panel widget tests: painted snapshots and pixel probes, a parent that counts the
// repaints its children ask for, a window on the (Xvfb) desktop that takes mouse events as the
// windowing system would deliver them, and pictures of one solid colour.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace vantrix::panel_test
{

/** What the component paints, at `scale` pixels per component pixel, on a transparent start. */
inline juce::Image Snapshot(juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

inline juce::Colour Pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

/** A picture of one colour. */
inline juce::Image SolidPicture(int width, int height, std::uint32_t argb)
{
    juce::Image image(juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear(image.getBounds(), juce::Colour(static_cast<juce::uint32>(argb)));
    return image;
}

/** Expects the pixel's ARGB within `tolerance` per channel. */
inline ::testing::AssertionResult ColourNear(juce::Colour actual, std::uint32_t expectedArgb, int tolerance = 1)
{
    const juce::Colour expected(static_cast<juce::uint32>(expectedArgb));
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.getAlpha(), expected.getAlpha()) && near(actual.getRed(), expected.getRed())
        && near(actual.getGreen(), expected.getGreen()) && near(actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.toDisplayString(true) << " expected "
                                         << expected.toDisplayString(true);
}

/** True when both images have the same size and pixels. */
inline bool SameImage(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

/** One line of text drawn on a transparent image of `size`, to compare with what a widget paints. */
inline juce::Image TextImage(juce::Rectangle<int> size, const juce::String& text, juce::Rectangle<float> area,
                             const juce::Font& font, std::uint32_t argb, juce::Justification justification)
{
    juce::Image image(juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(static_cast<juce::uint32>(argb)));
    g.setFont(font);
    g.drawText(text, area, justification, true);
    return image;
}

/** A parent that counts every repaint its children request. */
class RepaintCounter
{
public:
    explicit RepaintCounter(juce::Component& child, int width = 400, int height = 400)
    {
        parent.setBounds(0, 0, width, height);
        parent.setVisible(true);
        // The parent owns its cached image; we keep a pointer to read its count.
        counter = new Counter;
        parent.setCachedComponentImage(counter);
        parent.addAndMakeVisible(child);
        counter->invalidations = 0;
    }

    ~RepaintCounter() { parent.removeAllChildren(); }

    /** Repaints requested since the last call. */
    int Take()
    {
        const auto count = counter->invalidations;
        counter->invalidations = 0;
        return count;
    }

private:
    struct Counter : juce::CachedComponentImage
    {
        int invalidations = 0;
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++invalidations;
            return true;
        }
        bool invalidate(const juce::Rectangle<int>&) override
        {
            ++invalidations;
            return true;
        }
        void releaseResources() override {}
    };

    juce::Component parent;
    Counter* counter = nullptr;
};

/** A window on the desktop holding one widget, fed mouse events through its peer exactly as the
    windowing system's events arrive. */
class DesktopWindow
{
public:
    DesktopWindow(juce::Component& child, juce::Rectangle<int> childBounds, int width = 200, int height = 200)
    {
        window.setBounds(40, 40, width, height);
        window.addAndMakeVisible(child);
        child.setBounds(childBounds);
        window.addToDesktop(0);
        window.setVisible(true);
    }

    ~DesktopWindow()
    {
        window.removeFromDesktop();
        window.removeAllChildren();
    }

    /** Moves the mouse to `position` (window pixels) with the buttons of `mods` held. The system
        pointer moves there too: JUCE asks the windowing system where the mouse is when it decides
        whether a component is under it. */
    void Mouse(juce::Point<float> position, juce::ModifierKeys mods = {})
    {
        juce::Desktop::setMousePosition(window.localPointToGlobal(position).roundToInt());
        time += 20;
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, time);
    }

    void Press(juce::Point<float> position) { Mouse(position, juce::ModifierKeys::leftButtonModifier); }
    void Release(juce::Point<float> position) { Mouse(position); }

private:
    juce::Component window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace vantrix::panel_test
