/*
 * Makes each embedded typeface once and keeps it in a slot of a singleton that JUCE deletes at
 * shutdown. Bold, Narrow and Regular differ only in the slot and the resource bytes they pass to
 * Shared.
 */
#include "panels/PanelFonts.h"

#include "VantrixResources.h"

namespace vantrix
{

namespace
{
/** Holds the typefaces until JUCE shuts down, like JUCE's own typeface cache. */
class SharedTypefaces final : private juce::DeletedAtShutdown
{
public:
    // Clears the singleton pointer on deletion, so a later getInstance makes a new holder instead
    // of reaching a deleted one.
    ~SharedTypefaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr bold;
    juce::Typeface::Ptr narrow;
    juce::Typeface::Ptr regular;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(SharedTypefaces)
};

JUCE_IMPLEMENT_SINGLETON(SharedTypefaces)

juce::Typeface::Ptr Shared(juce::Typeface::Ptr SharedTypefaces::*slot, const char* data, int size)
{
    auto& typeface = SharedTypefaces::getInstance()->*slot;
    // An empty slot is filled from the resource bytes; every later call hands out the same
    // typeface.
    if (typeface == nullptr)
        typeface = juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
    return typeface;
}
} // namespace

juce::Typeface::Ptr PanelFonts::Bold()
{
    return Shared(&SharedTypefaces::bold, VantrixResources::PTS75F_ttf, VantrixResources::PTS75F_ttfSize);
}

juce::Typeface::Ptr PanelFonts::Narrow()
{
    return Shared(&SharedTypefaces::narrow, VantrixResources::PTN57F_ttf, VantrixResources::PTN57F_ttfSize);
}

juce::Typeface::Ptr PanelFonts::Regular()
{
    return Shared(&SharedTypefaces::regular, VantrixResources::PTS55F_ttf, VantrixResources::PTS55F_ttfSize);
}

} // namespace vantrix
