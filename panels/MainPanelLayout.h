#pragma once

// The main panel's 177 widgets as data: one row per widget in construction order (which is also
// the order they lie on top of each other), with its class, what it does, where it sits, its text,
// tooltip, button colours and pictures. VTX2Editor builds every widget from these rows in one loop.

#include "resources/PanelPictureTable.h"

#include <array>
#include <cstdint>

namespace vantrix::main_panel
{

/** The class of a widget and the settings every member of the class gets. */
enum class WidgetClass
{
    /** CustomKnob: range 0..1, rotary, a hidden 80 x 20 text box, 64 x 64 unless the row says. */
    knob,
    /** CustomKnobDigits: rotary, interval 1, the row's range. */
    digits,
    /** CustomSlider lying (40 x 16) or standing (17 x 51): a two-position switch. */
    switchHorizontal,
    switchVertical,
    /** A plain vertical juce::Slider, range 0..3, interval 1 (the prescale switch). */
    plainSlider,
    /** CustomTextButton. */
    textButton,
    /** CustomMultiStateButton (the step keys and RUN). */
    multiStateButton,
    /** CustomToggleButton (the step lamps). */
    toggleButton,
    /** CustomBitmapButton (the mute buttons). */
    muteButton,
    /** CustomTextButtonWithRelease: a rocker half, acting on the press and repeating while held. */
    rockerButton,
    /** CustomBitmapDisplay: the rocker pictures of the length, pattern and tempo rockers. */
    display,
    /** A plain juce::TextButton (the hide button). */
    plainTextButton,
    /** A plain juce::ToggleButton (the MIDI lamp). */
    plainToggleButton
};

/** What a widget does; `index` in the row says for which part, lane, step or parameter. */
enum class Role
{
    none,
    /** Button roles. */
    laneSelect, // index: lane 0..12
    mute,       // index: part 0..10
    fxSend,     // index: part 0..10
    machine,    // index: part 0..10
    step,       // index: step key 0..15
    stepLight,  // index: step key 0..15
    patternDown,
    patternUp,
    tempoDown,
    tempoUp,
    lengthDown,
    lengthUp,
    hide,
    runStop,
    flamEdit,
    shuffleOn,
    write,
    patternMenu,
    patchMenu,
    midiLight,
    rockerDisplay, // index: which display (RockerDisplay)
    /** Slider roles. */
    parameter, // index: engine parameter
    tempo,
    syncMode,
    midiMode,
    page,
    prescale,
    pattern,
    length,
    shuffleAmount,
    flamAmount
};

/** The three rocker displays, and the rockers linked to each. */
enum RockerDisplay : int
{
    kLengthDisplay = 0,
    kPatternDisplay = 1,
    kTempoDisplay = 2,
    kNumRockerDisplays = 3
};

/** The button colours a row sets (`TextButton::buttonColourId`, `buttonOnColourId`). */
enum class Colours
{
    none,
    /** 0x00a45c94 / 0xff799078 */
    standard,
    /** 0x00a45c94 / 0xff81a9ba */
    firstMute,
    /** 0x00a45c94 / 0xff808080 */
    select,
    /** 0x00ff0000 / 0xff808080 */
    accentSelect,
    /** 0x00a45c94 only */
    plain,
    /** 0x22a45c94 only */
    hide
};

enum WidgetFlag : int
{
    /** The button acts on the press, not on the release. */
    kActsOnPress = 1 << 0,
    /** The switch shows and drags the other way round. */
    kInverted = 1 << 1
};

/** No picture. */
inline constexpr int kNoPicture = -1;

struct WidgetRow
{
    const char* name;
    WidgetClass widgetClass;
    Role role;
    int index;
    int x;
    int y;
    int width;
    int height;
    /** The button text; null keeps the class's own (the name). */
    const char* text = nullptr;
    /** Null for none. */
    const char* tooltip = nullptr;
    Colours colours = Colours::none;
    /** Where the widget's pictures start in kPictures: a knob's centre; a button's on picture,
        with its off picture after it; a display's three rocker pictures; a lamp's picture. */
    int picture = kNoPicture;
    int flags = 0;
    /** The digits' range. */
    int minimum = 0;
    int maximum = 1;
};

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

inline constexpr int kNumWidgets = 177;
extern const std::array<WidgetRow, kNumWidgets> kWidgets;

/** The pictures the editor holds, in the order it takes them (the switch pictures four times, one
    pair of them for no widget). */
inline constexpr int kNumPictures = 48;
extern const std::array<panelart::PanelPicture, kNumPictures> kPictures;

/** ARGB colours of the `Colours` sets: the button colour, and the on colour (0: not set). */
struct ColourPair
{
    std::uint32_t button;
    std::uint32_t on;
};
ColourPair ColoursOf(Colours colours);

} // namespace vantrix::main_panel
