#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix
{

/*  The skin file (".skn"): the skinned editor's look as data.

    A skin names a background picture and lists the widgets of the skin panel, each with an ID, a
    film-strip picture, a rectangle and a kind. This reader turns the file's text into that list;
    it decodes no picture and builds no widget (the editor does both from what it returns).

    The reader follows tokens, not lines:

      ; comment                       a token starting with ";" skips the rest of the line (up to
                                      a line feed or a carriage return)
      NAME "text"                     the skin's name
      OFFSET x,y                      added to the x and y of every element after it (not to the
                                      background); a later OFFSET replaces the earlier one
      SKIN_SCALE s                    the scale of what follows; it is also the editor's scale
                                      after the skin, so it outlives the file
      BLENDMODE n                     lamp blending for the kind-4 elements after it when n != 0
      BACKGROUND "picture" , x,y,w,h  the background picture; the panel becomes w x h, scaled
      ID "picture" , x,y,w,h,kind     one element (any other token)

    Keywords are matched exactly. After a keyword or an ID, white space is skipped and one
    character is taken: a double quote opens a quoted text that runs to the next double quote (or
    the end of the text), anything else is dropped. A comma must follow its number directly;
    blanks may follow a comma, and may stand before the first comma. An element line that does not
    give exactly five numbers builds nothing, and reading goes on from where the numbers stopped.
    That makes a settings line such as "TextColorR = 200" harmless but greedy: "TextColorR" and
    "200" are read as IDs, and the quote position of "200" is the first character of the next line,
    which is taken and lost with it.

    Pictures: a non-empty quoted text loads a picture, appended to the picture list, which becomes
    the current picture; an empty quoted text ("") keeps the current picture, so several elements
    share one strip. A BACKGROUND clears the quoted text first; an element without a quote keeps
    the previous quoted text and loads it again. Elements that do not build (kind 9, kinds above
    11) still load their picture.

    Bounds: x and y plus the offset, then x, y, w and h each times the scale in single precision,
    truncated toward zero. Coordinates are kept within +-kMaxSkinCoordinate and sizes within
    0..kMaxSkinCoordinate, so huge numbers give a large rectangle instead of an overflow; the
    panel is at least 1 x 1. The scale is clamped to kMinSkinScale..kMaxSkinScale.

    Limits: a token or a quoted text is at most kMaxSkinTextLength characters. A longer ID builds
    nothing (its numbers are still read); a longer picture text loads an empty picture. At most
    kMaxSkinElements widgets and kMaxSkinPictures pictures are taken; later ones are dropped.

    "LCDLINE" is an element of ours: its rectangle, whatever its kind, is where the editor places
    its LCD line. Our skin gives it kind 9, so readers that do not know it build nothing for it.

    Thread: any (pure functions of their arguments). */

/** The longest token or quoted text the reader takes, in bytes. */
static constexpr std::size_t kMaxSkinTextLength = 255;

/** At most this many widgets and pictures per skin; our own skin uses fewer than 200 of each. */
static constexpr std::size_t kMaxSkinElements = 2048;
static constexpr std::size_t kMaxSkinPictures = 1024;

/** Bounds on what a skin may ask for. */
static constexpr float kMinSkinScale = 0.25f;
static constexpr float kMaxSkinScale = 4.0f;
static constexpr int kMaxSkinCoordinate = 16384;

/** A skin file larger than this is not read at all (our own is a few kilobytes). */
static constexpr std::size_t kMaxSkinFileBytes = 1024 * 1024;

/** The ID of the element that places the LCD line. */
inline constexpr std::string_view kLcdLineElementId = "LCDLINE";

/** The panel's size until a skin gives it one, and when no skin can be read. */
static constexpr int kDefaultSkinPanelSize = 600;

/** The framework widget a kind builds. */
enum class SkinWidgetClass
{
    /** Kinds 0 and 10: a film-strip knob. */
    BitmapSlider,
    /** Kind 1: a momentary pad whose frame is set from outside. */
    MovieBitmap,
    /** Kind 2: a two-position switch; it gets no component ID. */
    HorizontalSwitch,
    /** Kind 3: a three-position spring-back rocker, pressed by its upper or lower half. */
    VerticalRocker,
    /** Kinds 4, 6 and 8: a momentary button with a lamp. */
    IlluButton,
    /** Kind 5: a number drawn digit by digit. */
    ScrollDigits,
    /** Kind 7: a toggle. */
    BitmapButton,
    /** Kind 11: a rocker pressed by its left or right half. */
    HorizontalRocker
};

/** The framework slider style a widget gets; FrameworkDefault leaves the slider's own. */
enum class SkinSliderStyle
{
    FrameworkDefault,
    RotaryVerticalDrag,
    LinearVertical,
    LinearHorizontal
};

/** A rectangle in panel pixels. */
struct SkinRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SkinRect&) const = default;
};

/** One widget to build, with everything its kind and its ID give it. */
struct SkinWidget
{
    /** The element ID: the widget's name, and its component ID when hasComponentId. */
    std::string id;
    /** The kind number of the line (0..8, 10 or 11). */
    int kind = 0;
    SkinWidgetClass widgetClass = SkinWidgetClass::BitmapSlider;
    /** The scaled rectangle. */
    SkinRect bounds;
    /** The h of the line before scaling: a kind-0 knob's frame height in its strip. */
    int lineHeight = 0;
    /** Index of the widget's picture in SkinLayout::pictures, or -1 when there is none yet (an
        element with an empty quoted text before any picture). */
    int pictureIndex = -1;
    /** Frames of the strip. 0 for a kind-0 knob without a special ID: its frames come from its
        picture (SkinKnobFrames). */
    int frames = 0;
    /** The slider range, when the kind sets one (otherwise the framework's default stands). */
    bool hasRange = false;
    double minimum = 0.0;
    double maximum = 1.0;
    double interval = 0.0;
    SkinSliderStyle style = SkinSliderStyle::FrameworkDefault;
    /** False for kind 2 only: the widget cannot be found by ID. */
    bool hasComponentId = true;
    /** The skin panel listens to the widget besides the editor (kinds 0, 1, 2 and 10). */
    bool panelListens = false;
    /** A double-click or an Alt-click sets 0.5 when it lies within the range (knobs). */
    bool doubleClickReturnsHalf = false;
    /** Frames read from the last to the first ("PRESCALE", "PRESCALEDISP"). */
    bool inverted = false;
    /** Lamp blending of a kind-4 lamp button (BLENDMODE != 0 at its line). */
    bool blend = false;
    /** Rockers start at rest through SetRockerValue (1). */
    bool startsAtRest = false;
    /** Digits of a number display. */
    int digits = 0;
    /** The skin scale a widget keeps for its own drawing (movie pads, digits, toggles); 1 for the
        others. */
    float scale = 1.0f;

    bool operator==(const SkinWidget&) const = default;
};

/** What a skin file gives the editor. */
struct SkinLayout
{
    /** The quoted texts of the pictures to load, in load order: the editor's picture list. An
        entry may be empty or a path that does not exist; it then loads an empty picture. */
    std::vector<std::string> pictures;
    /** The background's entry in `pictures`, or -1 when the skin has no BACKGROUND line. */
    int backgroundPicture = -1;
    /** The panel's size, from the last BACKGROUND line with four numbers; none otherwise. */
    std::optional<SkinRect> panelBounds;
    /** The widgets in file order (later ones lie on top). */
    std::vector<SkinWidget> widgets;
    /** Where the LCD line goes, from the last "LCDLINE" element; none when the skin has none. */
    std::optional<SkinRect> lcdLine;
    /** The skin scale after the file: the scale it started with unless a SKIN_SCALE line changed
        it. */
    float scale = 1.0f;
};

/** Reads a skin's text, starting at the editor's current scale (clamped like a SKIN_SCALE line).
    Never reads outside `text`, whatever it holds. */
SkinLayout ParseSkinText(std::string_view text, float startScale);

/** Frames of a kind-0 knob strip: the picture's height over the line's h when both are positive,
    else 64; at least 1. */
int SkinKnobFrames(int pictureHeight, int lineHeight) noexcept;

/** A skin scale kept within kMinSkinScale..kMaxSkinScale; NaN gives 1. */
float ClampSkinScale(float scale) noexcept;

} // namespace vantrix
