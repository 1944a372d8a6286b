#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantrix
{

/** A character display drawn from a glyph sheet: 16 x 16 pixel cells, cell (c mod 16, c / 16) for
    character code c, each drawn 8 pixels wide and 16 high, left to right and wrapping at the
    component's width. Every paint writes a start-up line with a memory figure that counts up by 8
    from 0 to 512, one step per paint. The editor keeps one and never shows it.

    Message thread only. */
class CFontDisplay
    : public juce::Component
    , public juce::ReferenceCountedObject
{
public:
    /** Characters the display holds; a paint walks the first kShownCharacters. */
    static constexpr int kCharacters = 1920;
    static constexpr int kShownCharacters = 512;

    CFontDisplay();

    /** The memory figure the next paint writes (before it counts on). */
    int GetCounter() const noexcept { return counter; }

    void paint(juce::Graphics& g) override;

private:
    int counter = 0;
    juce::Image glyphs;
    std::array<char, kCharacters> text {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CFontDisplay)
};

} // namespace vantrix
