#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantrix
{

/** The embedded PT Sans typefaces of the panel widgets, one of each per process.

    JUCE on Linux copies the whole font file into every typeface it makes from memory (a few
    hundred kilobytes each, plus FreeType's own tables), so a typeface per widget would cost tens
    of megabytes for each set of panel editors. Every widget holds one of these shared typefaces
    instead; each is made on first use and freed when JUCE shuts down.

    Message thread only. */
class PanelFonts
{
public:
    /** PT Sans Bold: the text of CustomTextButton. */
    static juce::Typeface::Ptr Bold();
    /** PT Sans Narrow: CustomMultiStateButton and CustomKnobDigits. */
    static juce::Typeface::Ptr Narrow();
    /** PT Sans Regular: the labels and check boxes drawn at size 16 (Verdana, which a Linux system
        does not have, draws no text there). */
    static juce::Typeface::Ptr Regular();
};

} // namespace vantrix
