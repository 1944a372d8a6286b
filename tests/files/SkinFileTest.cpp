/*
 * Tests the skin text parser by handing ParseSkinText a text and a starting scale and checking the
 * SkinLayout it returns: the picture list, each widget's id, bounds, picture entry, blending and
 * kind settings, the panel and LCD rectangles, and the final scale. The first test is
 * table-driven, with each SkinCase row checked by ExpectLayout. The others check the kind
 * settings, the knob frame count, the LCD line, the caps on text length and element counts, and
 * truncated or random input. Each call parses afresh, so no test depends on another.
 */
#include "files/SkinFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace vantrix;

namespace
{

/** What a case expects of one widget: its ID, scaled bounds, picture entry and lamp blending. */
struct ExpectedWidget
{
    std::string id;
    SkinRect bounds;
    // Index into the layout's picture list; the cases expect -1 when the widget has no picture.
    int pictureIndex;
    // Defaults to false so that most rows can leave it out; only the BLENDMODE case sets it.
    bool blend = false;
};

// One row of the token-rule table: a name for failure traces, the skin text, the editor's starting
// scale, and everything the parse should yield.
struct SkinCase
{
    const char* name;
    std::string text;
    float startScale;
    std::vector<std::string> pictures;
    std::vector<ExpectedWidget> widgets;
    // Stays nullopt unless a BACKGROUND line gives all four numbers.
    std::optional<SkinRect> panel;
    // The scale after the whole text is read: the start scale, or the last SKIN_SCALE after
    // clamping.
    float endScale;
};

// Parses the case once and compares it field by field. Widgets are compared in order, so a case
// must list them in the order their lines appear.
void ExpectLayout(const SkinCase& c)
{
    // Labels every failure below with the case name; the inner trace adds the widget id.
    SCOPED_TRACE(c.name);
    const SkinLayout layout = ParseSkinText(c.text, c.startScale);
    EXPECT_EQ(layout.pictures, c.pictures);
    // ASSERT returns from this function on a size mismatch, so the loop never indexes past either
    // vector.
    ASSERT_EQ(layout.widgets.size(), c.widgets.size());
    for (std::size_t i = 0; i < c.widgets.size(); ++i)
    {
        SCOPED_TRACE(c.widgets[i].id);
        EXPECT_EQ(layout.widgets[i].id, c.widgets[i].id);
        EXPECT_EQ(layout.widgets[i].bounds, c.widgets[i].bounds);
        EXPECT_EQ(layout.widgets[i].pictureIndex, c.widgets[i].pictureIndex);
        EXPECT_EQ(layout.widgets[i].blend, c.widgets[i].blend);
    }
    EXPECT_EQ(layout.panelBounds, c.panel);
    // The scale is a float, so the comparison allows a few units of rounding.
    EXPECT_FLOAT_EQ(layout.scale, c.endScale);
}

} // namespace

TEST(SkinFile, ReadsLinesByTheirTokenRules)
{
    // Worked example for the first row: the offset is added to the position, then scaled and
    // truncated, giving (10+5)*1.5 = 22.5 → 22 and (20+5)*1.5 = 37.5 → 37. Sizes take no offset,
    // so 40*1.5 = 60. The other rows use the same arithmetic: with the editor's 1.25, 10 → 12.5 →
    // 12. For the background, 1001*0.5 = 500.5 → 500 at 0,0. In the huge-number row a zero
    // background width is expected to come out as 1.
    const SkinCase cases[] = {
        { "offset then scale: each value scaled and truncated on its own",
          "OFFSET 5,5\nSKIN_SCALE 1.5\nKNOB1 \"k.png\" , 10,20,40,40,0\n",
          1.0f,
          { "k.png" },
          { { "KNOB1", { 22, 37, 60, 60 }, 0 } },
          std::nullopt,
          1.5f },
        { "a blank between a number and its comma builds nothing",
          "KNOB1 \"k.png\" , 10 ,20,40,40,0\n",
          1.0f,
          {},
          {},
          std::nullopt,
          1.0f },
        { "blanks after a comma and before the first comma are fine",
          "KNOB1 \"k.png\"   ,10,  20,\t40,40,   0\n",
          1.0f,
          { "k.png" },
          { { "KNOB1", { 10, 20, 40, 40 }, 0 } },
          std::nullopt,
          1.0f },
        { "a missing first comma builds nothing", "KNOB1 \"k.png\" 10,20,40,40,0\n", 1.0f, {}, {}, std::nullopt, 1.0f },
        { "four numbers build nothing", "KNOB1 \"k.png\" , 10,20,40,40\n", 1.0f, {}, {}, std::nullopt, 1.0f },
        { "kinds 9 and 12 build nothing but load their pictures",
          "A \"a.png\" , 0,0,10,10,9\nB \"b.png\" , 0,0,10,10,12\nC \"\" , 0,0,10,10,7\n",
          1.0f,
          { "a.png", "b.png" },
          { { "C", { 0, 0, 10, 10 }, 1 } },
          std::nullopt,
          1.0f },
        { "an empty quoted text shares the last picture",
          "A \"strip.png\" , 0,0,10,10,7\nB \"\" , 20,0,10,10,7\n",
          1.0f,
          { "strip.png" },
          { { "A", { 0, 0, 10, 10 }, 0 }, { "B", { 20, 0, 10, 10 }, 0 } },
          std::nullopt,
          1.0f },
        { "an empty quoted text after BACKGROUND uses the background",
          "BACKGROUND \"bg.png\" , 3,4,800,500\nA \"\" , 1,2,10,10,7\n",
          1.0f,
          { "bg.png" },
          { { "A", { 1, 2, 10, 10 }, 0 } },
          SkinRect { 0, 0, 800, 500 },
          1.0f },
        { "an empty quoted text before any picture has none",
          "A \"\" , 0,0,10,10,7\n",
          1.0f,
          {},
          { { "A", { 0, 0, 10, 10 }, -1 } },
          std::nullopt,
          1.0f },
        { "a missing quote loads the previous quoted text again",
          "A \"a.png\" , 0,0,10,10,7\nB x , 0,0,10,10,7\n",
          1.0f,
          { "a.png", "a.png" },
          { { "A", { 0, 0, 10, 10 }, 0 }, { "B", { 0, 0, 10, 10 }, 1 } },
          std::nullopt,
          1.0f },
        { "BACKGROUND clears the quoted text",
          "A \"a.png\" , 0,0,10,10,7\nBACKGROUND x , 0,0,50,60\nB y , 0,0,10,10,7\n",
          1.0f,
          { "a.png", "" },
          { { "A", { 0, 0, 10, 10 }, 0 }, { "B", { 0, 0, 10, 10 }, 1 } },
          SkinRect { 0, 0, 50, 60 },
          1.0f },
        { "BACKGROUND ignores the offset and scales its size",
          "OFFSET 100,100\nSKIN_SCALE 0.5\nBACKGROUND \"bg.png\" , 7,7,1001,601\n",
          1.0f,
          { "bg.png" },
          {},
          SkinRect { 0, 0, 500, 300 },
          0.5f },
        { "BACKGROUND with three numbers loads its picture but sizes nothing",
          "BACKGROUND \"bg.png\" , 0,0,800\n",
          1.0f,
          { "bg.png" },
          {},
          std::nullopt,
          1.0f },
        { "a later OFFSET replaces the earlier",
          "OFFSET 10,10\nOFFSET 1, 2\nA \"a.png\" , 0,0,5,5,7\n",
          1.0f,
          { "a.png" },
          { { "A", { 1, 2, 5, 5 }, 0 } },
          std::nullopt,
          1.0f },
        { "the editor's scale applies until a SKIN_SCALE line",
          "A \"a.png\" , 10,10,10,10,7\nSKIN_SCALE 2\nB \"\" , 10,10,10,10,7\n",
          1.25f,
          { "a.png" },
          { { "A", { 12, 12, 12, 12 }, 0 }, { "B", { 20, 20, 20, 20 }, 0 } },
          std::nullopt,
          2.0f },
        { "SKIN_SCALE is clamped to 0.25..4", "SKIN_SCALE 10\n", 1.0f, {}, {}, std::nullopt, 4.0f },
        { "a tiny SKIN_SCALE is clamped up", "SKIN_SCALE 0.01\n", 1.0f, {}, {}, std::nullopt, 0.25f },
        { "a scale that is not a number is ignored", "SKIN_SCALE nan\n", 1.5f, {}, {}, std::nullopt, 1.5f },
        { "comments end at a line feed or a carriage return",
          "; A \"a.png\" , 0,0,5,5,7\r B \"b.png\" , 0,0,5,5,7\n;C \"c.png\" , 0,0,5,5,7\n",
          1.0f,
          { "b.png" },
          { { "B", { 0, 0, 5, 5 }, 0 } },
          std::nullopt,
          1.0f },
        { "NAME is read and dropped, and does not become the quoted text",
          "A \"a.png\" , 0,0,5,5,7\nNAME \"My skin\"\nB x , 0,0,5,5,7\n",
          1.0f,
          { "a.png", "a.png" },
          { { "A", { 0, 0, 5, 5 }, 0 }, { "B", { 0, 0, 5, 5 }, 1 } },
          std::nullopt,
          1.0f },
        { "a settings line swallows the first character of the next line",
          "TextColorR = 200\nKNOB1 \"k.png\" , 10,20,40,40,0\nKNOB2 \"\" , 50,20,40,40,0\n",
          1.0f,
          { "k.png" },
          { { "NOB1", { 10, 20, 40, 40 }, 0 }, { "KNOB2", { 50, 20, 40, 40 }, 0 } },
          std::nullopt,
          1.0f },
        { "BLENDMODE reaches only the kind-4 lamp buttons after it",
          "A \"l.png\" , 0,0,8,8,4\nBLENDMODE 1\nB \"\" , 0,0,8,8,4\nC \"\" , 0,0,8,8,8\nBLENDMODE 0\nD \"\" , "
          "0,0,8,8,4\n",
          1.0f,
          { "l.png" },
          { { "A", { 0, 0, 8, 8 }, 0, false },
            { "B", { 0, 0, 8, 8 }, 0, true },
            { "C", { 0, 0, 8, 8 }, 0, false },
            { "D", { 0, 0, 8, 8 }, 0, false } },
          std::nullopt,
          1.0f },
        { "keywords are case-sensitive",
          "offset 5,5\nA \"a.png\" , 0,0,5,5,7\n",
          1.0f,
          { "a.png" },
          { { "A", { 0, 0, 5, 5 }, 0 } },
          std::nullopt,
          1.0f },
        { "a quoted text may hold blanks and run to the end",
          "A \"my strips/a b.png\" , 0,0,5,5,7\nB \"open",
          1.0f,
          { "my strips/a b.png" },
          { { "A", { 0, 0, 5, 5 }, 0 } },
          std::nullopt,
          1.0f },
        { "negative sizes become 0",
          "A \"a.png\" , -5,-6,-7,-8,7\n",
          1.0f,
          { "a.png" },
          { { "A", { -5, -6, 0, 0 }, 0 } },
          std::nullopt,
          1.0f },
        { "huge numbers saturate and are kept within the coordinate range",
          "OFFSET 2147483647,2147483647\nA \"a.png\" , 99999999999999,1,99999999999,-99999999999,7\n"
          "BACKGROUND \"b.png\" , 0,0,0,99999999\n",
          1.0f,
          { "a.png", "b.png" },
          { { "A", { kMaxSkinCoordinate, kMaxSkinCoordinate, kMaxSkinCoordinate, 0 }, 0 } },
          SkinRect { 0, 0, 1, kMaxSkinCoordinate },
          1.0f },
    };
    // A failed ASSERT inside ExpectLayout ends only that call, so later cases still run and
    // report.
    for (const auto& c : cases)
        ExpectLayout(c);
}

// Each line is preceded by SKIN_SCALE 2, so a widget's scale field shows whether its kind takes
// the skin scale (2.0) or keeps 1.0. Kinds 1, 5 and 7 are expected to take it.
TEST(SkinFile, KindsAndSpecialIdsGiveTheirWidgetSettings)
{
    // Fields in the order of the aggregate initializers below; each row must list its values in
    // exactly this order.
    struct KindCase
    {
        const char* line;
        SkinWidgetClass widgetClass;
        int frames;
        bool hasRange;
        double minimum, maximum, interval;
        SkinSliderStyle style;
        bool panelListens, hasComponentId, doubleClick, inverted, startsAtRest;
        int digits;
        float scale;
    };
    using C = SkinWidgetClass;
    using S = SkinSliderStyle;
    // The interval check is an exact EXPECT_EQ, so PATTERNDIGITS must yield 0.1f widened to
    // double, which is not the same value as the double literal 0.1.
    const double patternInterval = static_cast<double>(0.1f);
    // The same id with another kind gives different settings: TEMPOKNOB with kind 10 gets the
    // ordinary 64-frame knob, and PATTERNDIGITS with kind 7 gets a plain toggle. This shows the
    // special ids apply only together with their own kind.
    const KindCase cases[] = {
        { "KNOB \"\" , 0,0,8,8,0", C::BitmapSlider, 0, true, 0, 1, 0.001, S::RotaryVerticalDrag, true, true, true,
          false, false, 0, 1.0f },
        { "PAD \"\" , 0,0,8,8,1", C::MovieBitmap, 9, true, 0, 1, 0.001, S::FrameworkDefault, true, true, false, false,
          false, 0, 2.0f },
        { "SW \"\" , 0,0,8,8,2", C::HorizontalSwitch, 2, true, 0, 1, 1, S::LinearHorizontal, true, false, false, false,
          false, 0, 1.0f },
        { "ROCK \"\" , 0,0,8,8,3", C::VerticalRocker, 3, false, 0, 1, 0, S::FrameworkDefault, false, true, false, false,
          true, 0, 1.0f },
        { "LAMP \"\" , 0,0,8,8,4", C::IlluButton, 4, true, 0, 1, 1, S::FrameworkDefault, false, true, false, false,
          false, 0, 1.0f },
        { "NUM \"\" , 0,0,8,8,5", C::ScrollDigits, 10, true, 0, 999, 1, S::RotaryVerticalDrag, false, true, false,
          false, false, 3, 2.0f },
        { "BTN \"\" , 0,0,8,8,6", C::IlluButton, 2, true, 0, 1, 1, S::FrameworkDefault, false, true, false, false,
          false, 0, 1.0f },
        { "TOG \"\" , 0,0,8,8,7", C::BitmapButton, 2, true, 0, 1, 1, S::FrameworkDefault, false, true, false, false,
          false, 0, 2.0f },
        { "STEP \"\" , 0,0,8,8,8", C::IlluButton, 6, true, 0, 1, 1, S::FrameworkDefault, false, true, false, false,
          false, 0, 1.0f },
        { "K64 \"\" , 0,0,8,8,10", C::BitmapSlider, 64, true, 0, 1, 0.001, S::RotaryVerticalDrag, true, true, true,
          false, false, 0, 1.0f },
        { "HROCK \"\" , 0,0,8,8,11", C::HorizontalRocker, 3, false, 0, 1, 0, S::FrameworkDefault, false, true, false,
          false, true, 0, 1.0f },
        { "PRESCALE \"\" , 0,0,8,8,0", C::BitmapSlider, 4, true, 0, 3, 0.001, S::LinearVertical, true, true, true, true,
          false, 0, 1.0f },
        { "PRESCALEDISP \"\" , 0,0,8,8,10", C::BitmapSlider, 4, true, 0, 3, 0.001, S::LinearVertical, true, true, true,
          true, false, 0, 1.0f },
        { "TEMPOKNOB \"\" , 0,0,8,8,0", C::BitmapSlider, 0, true, 30, 300, 1, S::LinearVertical, true, true, true,
          false, false, 0, 1.0f },
        { "TEMPOKNOB \"\" , 0,0,8,8,10", C::BitmapSlider, 64, true, 0, 1, 0.001, S::RotaryVerticalDrag, true, true,
          true, false, false, 0, 1.0f },
        { "STEPSDIGITS \"\" , 0,0,8,8,5", C::ScrollDigits, 10, true, 0, 99, 0.25, S::RotaryVerticalDrag, false, true,
          false, false, false, 2, 2.0f },
        { "STEPDISPLAY \"\" , 0,0,8,8,5", C::ScrollDigits, 10, true, 0, 99, 0.25, S::RotaryVerticalDrag, false, true,
          false, false, false, 2, 2.0f },
        { "PATTERNDIGITS \"\" , 0,0,8,8,5", C::ScrollDigits, 10, true, 0, 127, patternInterval, S::RotaryVerticalDrag,
          false, true, false, false, false, 3, 2.0f },
        { "PATTERNDIGITS \"\" , 0,0,8,8,7", C::BitmapButton, 2, true, 0, 1, 1, S::FrameworkDefault, false, true, false,
          false, false, 0, 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const SkinLayout layout = ParseSkinText(std::string("SKIN_SCALE 2\n") + c.line, 1.0f);
        ASSERT_EQ(layout.widgets.size(), 1u);
        const SkinWidget& w = layout.widgets.front();
        EXPECT_EQ(w.widgetClass, c.widgetClass);
        EXPECT_EQ(w.frames, c.frames);
        EXPECT_EQ(w.hasRange, c.hasRange);
        // Rockers (kinds 3 and 11) expect no range, so the range values in their rows are never
        // compared.
        if (c.hasRange)
        {
            EXPECT_EQ(w.minimum, c.minimum);
            EXPECT_EQ(w.maximum, c.maximum);
            EXPECT_EQ(w.interval, c.interval);
        }
        EXPECT_EQ(w.style, c.style);
        EXPECT_EQ(w.panelListens, c.panelListens);
        EXPECT_EQ(w.hasComponentId, c.hasComponentId);
        EXPECT_EQ(w.doubleClickReturnsHalf, c.doubleClick);
        EXPECT_EQ(w.inverted, c.inverted);
        EXPECT_EQ(w.startsAtRest, c.startsAtRest);
        EXPECT_EQ(w.digits, c.digits);
        EXPECT_FLOAT_EQ(w.scale, c.scale);
        // Each line's height is 8, and under SKIN_SCALE 2 lineHeight is still expected to be 8, so
        // it holds the unscaled height.
        EXPECT_EQ(w.lineHeight, 8);
    }
}

// The first argument is the picture height and the second the line height. The frame count is
// their truncated quotient: 2560/40 = 64, 2816/44 = 64, 100/30 = 3. A picture shorter than one
// frame gives 1, and a zero picture height or a non-positive line height gives 64.
TEST(SkinFile, KnobFramesComeFromThePictureAndTheLineHeight)
{
    EXPECT_EQ(SkinKnobFrames(2560, 40), 64); // a 40 x 2560 strip of 40 x 40 frames
    EXPECT_EQ(SkinKnobFrames(2816, 44), 64);
    EXPECT_EQ(SkinKnobFrames(100, 30), 3);
    EXPECT_EQ(SkinKnobFrames(30, 40), 1); // a picture shorter than one frame
    EXPECT_EQ(SkinKnobFrames(0, 40), 64); // an empty picture
    EXPECT_EQ(SkinKnobFrames(2560, 0), 64);
    EXPECT_EQ(SkinKnobFrames(2560, -4), 64);
}

// No LCDLINE line means no lcdLine.
TEST(SkinFile, TheLcdLineTakesItsPlaceFromItsElement)
{
    EXPECT_FALSE(ParseSkinText("A \"a.png\" , 0,0,8,8,7\n", 1.0f).lcdLine.has_value());

    const SkinLayout layout = ParseSkinText("OFFSET 10,0\nLCDLINE \"\" , 300,20,400,20,9\n", 2.0f);
    // (300+10)*2 = 620, 20*2 = 40, 400*2 = 800 and 20*2 = 40, so LCDLINE uses the same
    // offset-then-scale rule as widgets. Kind 9 still builds no widget.
    EXPECT_EQ(layout.lcdLine, (SkinRect { 620, 40, 800, 40 }));
    EXPECT_TRUE(layout.widgets.empty());

    // With a kind that builds, it builds as well.
    EXPECT_EQ(ParseSkinText("LCDLINE \"a.png\" , 1,2,3,4,7\n", 1.0f).widgets.size(), 1u);
}

// An id one character too long drops its line's widget, yet the line's picture "a.png" is still
// loaded. A path that is too long leaves an empty picture entry, which B still points to at index
// 1. An id of exactly the limit is kept.
TEST(SkinFile, OverlongTextsAndTooManyElementsAreBounded)
{
    const std::string longId(kMaxSkinTextLength + 1, 'X');
    const std::string longPath(kMaxSkinTextLength + 1, 'p');
    const SkinLayout layout = ParseSkinText(longId + " \"a.png\" , 0,0,8,8,7\n" + "B \"" + longPath + "\" , 0,0,8,8,7\n"
                                                + std::string(kMaxSkinTextLength, 'C') + " \"\" , 0,0,8,8,7\n",
                                            1.0f);
    EXPECT_EQ(layout.pictures, (std::vector<std::string> { "a.png", "" }));
    ASSERT_EQ(layout.widgets.size(), 2u);
    EXPECT_EQ(layout.widgets[0].id, "B");
    EXPECT_EQ(layout.widgets[0].pictureIndex, 1);
    EXPECT_EQ(layout.widgets[1].id.size(), kMaxSkinTextLength);

    // Ten more lines than the element cap, each with its own picture, so both the widget cap and
    // the picture cap are reached.
    std::string many;
    for (std::size_t i = 0; i < kMaxSkinElements + 10; ++i)
        many += "W" + std::to_string(i) + " \"p" + std::to_string(i) + ".png\" , 0,0,1,1,7\n";
    const SkinLayout full = ParseSkinText(many, 1.0f);
    EXPECT_EQ(full.widgets.size(), kMaxSkinElements);
    EXPECT_EQ(full.pictures.size(), kMaxSkinPictures);
    EXPECT_EQ(full.widgets.back().pictureIndex, -1); // loaded beyond the picture list: none
}

// Checks only bounds, not exact results: the parser must cope with any prefix of a valid skin and
// with random bytes.
TEST(SkinFile, HostileTextLoadsWhatItCanAndNeverReadsOutside)
{
    const std::string good = "BACKGROUND \"bg.png\" , 0,0,600,400\nA \"a.png\" , 1,2,3,4,7\nB \"\" , 5,6,7,8,0\n";

    // Every truncation of a good skin reads without fault and yields a prefix of its widgets.
    for (std::size_t length = 0; length <= good.size(); ++length)
    {
        // Length runs from 0 to the full text, so every cut point is tried, including cuts inside
        // quotes and numbers.
        const SkinLayout layout = ParseSkinText(std::string_view(good).substr(0, length), 1.0f);
        EXPECT_LE(layout.widgets.size(), 2u);
        for (const SkinWidget& w : layout.widgets)
            EXPECT_TRUE(w.id == "A" || w.id == "B");
    }

    // Binary junk with zero bytes, quotes, commas and digits: whatever builds stays in bounds.
    std::mt19937 random(25);
    static constexpr char kTokens[] = "\0\"\n\r ,;-0123456789ABKNOFSETGDLMX_";
    // The explicit length keeps the leading zero byte. Built from the pointer alone, the string
    // would stop at that byte, be empty, and make the modulo below divide by zero.
    const std::string alphabet(kTokens, sizeof(kTokens) - 1);
    for (int round = 0; round < 200; ++round)
    {
        std::string junk;
        for (int i = 0; i < 512; ++i)
            junk += round % 2 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        const SkinLayout layout = ParseSkinText(junk, 1.0f);
        EXPECT_GE(layout.scale, kMinSkinScale);
        EXPECT_LE(layout.scale, kMaxSkinScale);
        for (const SkinWidget& w : layout.widgets)
        {
            EXPECT_LE(w.id.size(), kMaxSkinTextLength);
            // Only the upper bound is checked, since -1 (no picture) is a valid index.
            EXPECT_LT(w.pictureIndex, static_cast<int>(layout.pictures.size()));
            EXPECT_GE(w.bounds.width, 0);
            EXPECT_LE(w.bounds.width, kMaxSkinCoordinate);
            EXPECT_LE(std::abs(w.bounds.x), kMaxSkinCoordinate);
        }
    }
}
