// The embedded fonts: one shared typeface per font, and the licence the fonts travel with.

#include "panels/PanelFonts.h"

#include "VantrixResources.h"

#include <gtest/gtest.h>

namespace vantrix
{
namespace
{

TEST(PanelFonts, WidgetsShareOneTypefacePerFont)
{
    const auto bold = PanelFonts::Bold();
    const auto narrow = PanelFonts::Narrow();
    const auto regular = PanelFonts::Regular();
    // ASSERT rather than EXPECT, so a null typeface ends the test before the name and style checks
    // below dereference it.
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(regular, nullptr);
    // A second call must hand back the very same typeface object as the first, so the widgets
    // share one per font.
    EXPECT_EQ(PanelFonts::Bold().get(), bold.get());
    EXPECT_EQ(PanelFonts::Narrow().get(), narrow.get());
    EXPECT_EQ(bold->getName(), "PT Sans");
    EXPECT_EQ(bold->getStyle(), "Bold");
    EXPECT_EQ(narrow->getName(), "PT Sans Narrow");
    EXPECT_EQ(regular->getStyle(), "Regular");
}

TEST(PanelFonts, LicenceIsEmbeddedWithTheFonts)
{
    // The embedded licence is read with its size, so the length comes from the resource and not
    // from a terminator.
    const auto licence =
        juce::String::fromUTF8(VantrixResources::PTSansLicence_txt, VantrixResources::PTSansLicence_txtSize);
    EXPECT_TRUE(licence.contains("ParaType Ltd"));
    EXPECT_TRUE(licence.contains("ParaType-Free-Font-License"));
}

} // namespace
} // namespace vantrix
