/*
 * Builds the skin's two typefaces once, from font bytes embedded in the program's resources. It
 * then hands out fonts of any height and extra kerning from them, so every text the generator
 * draws uses the same two faces.
 */
#include "CoalStyle.h"

#include <VantrixResources.h>

namespace vantrix::skingen
{

CoalFonts::CoalFonts()
    : regular(juce::Typeface::createSystemTypefaceFor(VantrixResources::PTS55F_ttf,
                                                      static_cast<std::size_t>(VantrixResources::PTS55F_ttfSize)))
    , bold(juce::Typeface::createSystemTypefaceFor(VantrixResources::PTS75F_ttf,
                                                   static_cast<std::size_t>(VantrixResources::PTS75F_ttfSize)))
{}

juce::Font CoalFonts::Regular(float height, float extraKerning) const
{
    // Each call builds a new Font over the shared typeface. The embedded font bytes are read only
    // in the constructor.
    return juce::Font(regular).withHeight(height).withExtraKerningFactor(extraKerning);
}

juce::Font CoalFonts::Bold(float height, float extraKerning) const
{
    return juce::Font(bold).withHeight(height).withExtraKerningFactor(extraKerning);
}

} // namespace vantrix::skingen
