#pragma once

// The widgets of the three front-panel editors (RD9Editor, RD6Editor, RD505Editor) as data: one row
// per widget in construction order, what class it is, what it does and where it sits. The editors
// build every widget from these rows in one loop (FrontPanelEditor), so the panels differ only in
// the rows below that move or add widgets.

#include <array>
#include <span>

namespace vantrix::front_panel
{

/** The class of a widget and the settings it gets with it. */
enum class WidgetClass
{
    /** A rotary `juce::Slider`, range 0..1, no text box. */
    knob,
    /** A rotary `juce::Slider` as `knob`, with a hidden 80 x 20 text box. */
    wideKnob,
    /** A `CustomMultiStateButton` with an empty text. */
    key,
    /** The read-only data display (`juce::TextEditor`) with its placeholder text. */
    dataDisplay,
    /** A `juce::TextButton` whose text is its name. */
    textButton,
    /** A `juce::TextButton` with the text "X". */
    closeButton
};

/** What a widget does when it is clicked or moved. Keys named as part keys (see PartKey) are told
    apart by their name; every other widget by its row. */
enum class Control
{
    none,
    // Knobs
    dataKnob,
    bdTuneKnob,
    hhTuneKnob,
    hhLevelKnob,
    levelKnob,
    // Keys
    partKey,
    stepEditMode,
    patternMode,
    write,
    stop,
    start,
    dataMode,
    length,
    flamEdit,
    muteMode,
    soloMode,
    fxSendMode,
    filterMode,
    filterOn,
    tapMode,
    followPage,
    stepKey,
    pageLeft,
    pageRight,
    instrumentSelect,
    close
};

/** Flags of a row. */
enum WidgetFlag : int
{
    /** The component ID is set to the name (the keys set their own). */
    kSetsComponentId = 1 << 0,
    /** The key acts on the press, not on the release. */
    kActsOnPress = 1 << 1,
    /** The knob's range is 0..10 instead of 0..1. */
    kRangeToTen = 1 << 2,
    /** The key starts toggled on. */
    kStartsOn = 1 << 3,
    /** The key's toggle text colour is red (nothing draws it). */
    kRedText = 1 << 4
};

struct WidgetRow
{
    const char* name;
    WidgetClass widgetClass;
    Control control;
    int x;
    int y;
    int width;
    int height;
    int flags = 0;
    /** The step of a step key, 0..15. */
    int step = 0;
};

/** A widget (by name) that one panel places elsewhere. */
struct PlacedElsewhere
{
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

/** A part key: the part (mute, solo, FX send; -1 for none) and the lane (select, lane tap) it
    addresses. The name PCFSELECT belongs to no widget of these panels and is matched all the same. */
struct PartKey
{
    const char* name;
    int part;
    int lane;
};

inline constexpr int kSharedWidgetCount = 95;

/** The widgets all three panels have, in construction order, at their RD9Editor bounds. */
extern const std::array<WidgetRow, kSharedWidgetCount> kSharedWidgets;

/** The six knobs RD6Editor places elsewhere. */
extern const std::array<PlacedElsewhere, 6> kRD6MovedKnobs;

/** RD505Editor moves every shared widget by this offset, except the 23 that sit over its picture. */
inline constexpr int kRD505OffsetX = 984;
inline constexpr int kRD505OffsetY = -8;
extern const std::array<PlacedElsewhere, 23> kRD505PlacedWidgets;

/** The three widgets only RD505Editor has, after the shared ones. */
extern const std::array<WidgetRow, 3> kRD505ExtraWidgets;

extern const std::array<PartKey, 13> kPartKeys;

/** The key command each step key sends on RD505Editor while instrument select is on. */
extern const std::array<int, 16> kInstrumentSelectKeyCodes;

/** How one panel lays out the rows: its size, the offset of the shared widgets, the shared
    widgets it places elsewhere (their bounds replace the offset ones) and its own widgets. */
struct PanelLayout
{
    int width;
    int height;
    int sharedOffsetX = 0;
    int sharedOffsetY = 0;
    std::span<const PlacedElsewhere> placedElsewhere {};
    std::span<const WidgetRow> extraWidgets {};
};

} // namespace vantrix::front_panel
