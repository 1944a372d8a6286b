#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace vantrix::skingen
{

/*  The layout of our default skin, "Coal-Medium": one table that both the background painter and
    the skin file writer read, so every control sits on the picture that labels it.

    The panel reads like a drum machine: a header with the mute-all corner, the name, the LCD line,
    the option menu, MIDI and master controls; the voice section with one column per lane (accent, the eleven parts,
    the PCF filter), each headed by its name, with its knobs in rows of one function (level, tune,
    tone, decay), its switch, machine display, mute, FX and lane key; and the sequencer with tempo,
    pattern, steps, scale, shuffle, flam, page and write controls above start/stop and the sixteen
    step keys. */

/** The film strips of the skin; each is one picture file. */
enum class Strip
{
    Knob,
    KnobLarge,
    Selector,
    MachinePad,
    Mute,
    Fx,
    Switch,
    Lane,
    StepLight,
    StepDark,
    Led,
    Digits,
    Rocker,
    StartKey,
    LampKey,
    OptionsButton,
    PatternButton
};

/** A strip's picture: its file (in the skin's folder) and its frames. */
struct StripInfo
{
    Strip strip;
    const char* fileName;
    int frameWidth;
    int frameHeight;
    int frames;
};

/** Every strip, in the order the skin file loads them. */
const std::vector<StripInfo>& AllStrips();
const StripInfo& InfoOf(Strip strip);

/** One widget of the skin file. */
struct Element
{
    std::string id;
    Strip strip;
    juce::Rectangle<int> bounds;
    int kind;
};

/** How a text on the background looks. */
enum class TextStyle
{
    Wordmark,
    Tagline,
    SectionTitle,
    PartName,
    Label,
    SmallLabel,
    StepNumber
};

struct Text
{
    std::string text;
    juce::Rectangle<float> area;
    TextStyle style;
    juce::Justification justification = juce::Justification::centred;
};

/** What the background draws besides texts. */
enum class DecorationKind
{
    /** A raised section plate. */
    Plate,
    /** A sunken glass window (LCD, digits). */
    Recess,
    /** A thin line between columns. */
    Divider,
    /** The mark of the corner button that mutes (or unmutes) every part. */
    MuteAllMark,
    /** A bracket over four step keys. */
    StepBracket,
    /** Tick marks of the four scale positions around a selector. */
    SelectorTicks,
    /** A soft shadow under a control. */
    Seat
};

struct Decoration
{
    DecorationKind kind;
    juce::Rectangle<float> area;
};

struct CoalLayout
{
    int width = 0;
    int height = 0;
    std::vector<Element> elements;
    std::vector<Text> texts;
    std::vector<Decoration> decorations;
    /** Where the LCD line's text goes. */
    juce::Rectangle<int> lcdLine;
};

/** The skin's layout. */
CoalLayout BuildCoalLayout();

/** The angles (radians, clockwise from 12 o'clock) a selector points at for its frames 0..3. */
float SelectorAngle(int frame);

} // namespace vantrix::skingen
