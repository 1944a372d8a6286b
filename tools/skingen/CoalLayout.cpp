/*
 * Builds the Coal skin's fixed layout: widget rectangles tagged with their image strip and kind
 * number, background decorations, and text labels, all at hard-coded pixel positions on an 1100 by
 * 768 panel. LayoutBuilder fills one CoalLayout in three passes (header, voice section,
 * sequencer), and its Add, Label and Decorate helpers append to the layout's element, text and
 * decoration lists in call order. The strip table gives each strip's file name and frame size,
 * found through InfoOf. SelectorAngle is used both here, to place the scale names, and by the
 * background painter, to place the selector's tick dots, so the two agree.
 */
#include "CoalLayout.h"

#include <array>
#include <cmath>

namespace vantrix::skingen
{
namespace
{

// Panel size and grid. The voice section has thirteen lane columns of kColumnWidth pixels, the
// PCF filter's twice as wide.
constexpr int kWidth = 1100;
constexpr int kHeight = 768;
constexpr int kLeft = 25;
constexpr int kColumnWidth = 75;
// 25 + 14 * 75 = 1075: twelve voice columns plus the filter's double-width column, leaving a 25 px
// margin on the right.
constexpr int kRight = kLeft + 14 * kColumnWidth;

// Header: the titles of its groups.
constexpr int kHeaderTitleY = 10;

// Voice section rows (top edges).
constexpr int kVoiceTop = 86;
constexpr int kVoiceBottom = 556;
constexpr int kPartNameY = 94;
constexpr int kKnobRowY = 116;
// Knob rows start at 116, 182, 248 and 314; the last knob ends at 358 and its label at 371, above
// the switch's upper label at 378.
constexpr int kKnobRowPitch = 66;
constexpr int kSwitchY = 392;
constexpr int kPadY = 446;
constexpr int kMuteY = 480;
constexpr int kLaneY = 508;

// Sequencer section.
constexpr int kSequencerTop = 566;
constexpr int kSequencerBottom = 756;
constexpr int kGroupTitleY = 576;
constexpr int kStepLedY = 674;
constexpr int kStepKeyY = 688;
// Step key k starts at kFirstStepX + k * kStepPitch + (k / 4) * kStepGroupGap; the sixteenth key
// starts at 123 + 870 + 24 = 1017 and ends at 1061, inside kRight.
constexpr int kStepPitch = 58;
constexpr int kStepGroupGap = 8;
constexpr int kFirstStepX = 123;

// Text heights.
constexpr float kLabelHeight = 12.0f;

// InfoOf searches this list from the front, so the first entry for a strip wins, and a strip not
// listed gets the first entry's data.
const std::vector<StripInfo> kStrips = {
    { Strip::Knob, "knob.png", 44, 44, 64 },
    { Strip::KnobLarge, "knob-large.png", 52, 52, 64 },
    { Strip::Selector, "selector.png", 44, 44, 4 },
    { Strip::MachinePad, "machine.png", 60, 24, 9 },
    { Strip::Mute, "mute.png", 32, 18, 2 },
    { Strip::Fx, "fx.png", 32, 18, 2 },
    { Strip::Switch, "switch.png", 16, 30, 2 },
    { Strip::Lane, "lane.png", 56, 22, 4 },
    { Strip::StepLight, "step-light.png", 44, 44, 6 },
    { Strip::StepDark, "step-dark.png", 44, 44, 6 },
    { Strip::Led, "led.png", 10, 10, 2 },
    { Strip::Digits, "digits.png", 16, 26, 10 },
    { Strip::Rocker, "rocker.png", 18, 34, 3 },
    { Strip::StartKey, "start.png", 84, 44, 4 },
    { Strip::LampKey, "lamp-key.png", 44, 20, 4 },
    { Strip::OptionsButton, "options.png", 72, 20, 2 },
    { Strip::PatternButton, "pattern.png", 64, 20, 2 },
};

/** The kind number each strip's widgets get in the skin file. */
int KindOf(Strip strip)
{
    // Strips not handled fall through to 9; no strip maps to kind 2.
    switch (strip)
    {
    case Strip::Knob:
    case Strip::KnobLarge:
    case Strip::Selector: return 0;
    case Strip::MachinePad: return 1;
    case Strip::Rocker: return 3;
    case Strip::Lane:
    case Strip::StartKey:
    case Strip::LampKey: return 4;
    case Strip::Digits: return 5;
    case Strip::Led:
    case Strip::OptionsButton:
    case Strip::PatternButton: return 6;
    case Strip::Mute:
    case Strip::Fx:
    case Strip::Switch: return 7;
    case Strip::StepLight:
    case Strip::StepDark: return 8;
    }
    return 9;
}

/** One lane column of the voice section. */
struct Column
{
    const char* name;
    const char* code;
    /** Knob IDs and labels by row (level, tune, tone, decay); empty where the lane has none. */
    std::array<const char*, 4> knobs;
    // Written as {} these are null pointers, which VoiceColumn treats like empty strings and
    // replaces with kStandardLabels.
    std::array<const char*, 4> labels;
    /** The part's voice switch, with the labels of its up (main voice) and down (alternate)
        positions. */
    const char* switchId;
    const char* switchOn;
    const char* switchOff;
    /** Part number 1..11, 0 for accent and the filter. */
    int part;
};

constexpr const char* kStandardLabels[4] = { "LEVEL", "TUNE", "TONE", "DECAY" };

// The order here is the left-to-right order of the columns; part numbers become the suffixes of
// the machine, mute and FX IDs.
const Column kColumns[] = {
    { "ACCENT", "AC", { "ACLEVEL", "", "", "" }, {}, "", "", "", 0 },
    { "BASS DRUM", "BD", { "BDLEVEL", "BDTUNING", "BDTONE", "BDDECAY" }, {}, "", "", "", 1 },
    { "SNARE DRUM", "SD", { "SDLEVEL", "SDTUNING", "SDTONE", "SDSNAPPY" }, { "", "", "", "SNAPPY" }, "", "", "", 2 },
    { "LOW TOM", "LT", { "LTLEVEL", "LTTUNING", "", "LTDECAY" }, {}, "LTSWITCH", "TOM", "CONGA", 3 },
    { "MID TOM", "MT", { "MTLEVEL", "MTTUNING", "", "MTDECAY" }, {}, "MTSWITCH", "TOM", "CONGA", 4 },
    { "HI TOM", "HT", { "HTLEVEL", "HTTUNING", "", "HTDECAY" }, {}, "HTSWITCH", "TOM", "CONGA", 5 },
    { "RIM SHOT", "RS", { "RSLEVEL", "", "", "" }, {}, "RSSWITCH", "RIM", "CLAVES", 6 },
    { "HAND CLAP", "CP", { "CPLEVEL", "", "", "" }, {}, "CPSWITCH", "CLAP", "MARACAS", 7 },
    { "COWBELL", "CB", { "CBLEVEL", "CBTUNING", "", "" }, {}, "", "", "", 8 },
    { "CYMBAL", "CY", { "CYLEVEL", "CYTUNING", "CYTONE", "CYDECAY" }, {}, "", "", "", 9 },
    { "OPEN HAT", "OH", { "OHLEVEL", "OHTUNING", "", "OHDECAY" }, {}, "", "", "", 10 },
    { "CLOSED HAT", "CH", { "CHLEVEL", "CHTUNING", "", "CHDECAY" }, {}, "", "", "", 11 },
};

/** Builds the layout, one section at a time. */
class LayoutBuilder
{
public:
    // Moves the layout out, so each builder yields one layout; BuildCoalLayout uses a fresh
    // temporary each time.
    CoalLayout Build()
    {
        layout.width = kWidth;
        layout.height = kHeight;
        Header();
        Voices();
        Sequencer();
        return std::move(layout);
    }

private:
    // A width of 0 takes the strip's frame width; the number displays pass several frames' width.
    // Knobs, large knobs and selectors also get a seat shadow with the same bounds, painted under
    // them.
    void Add(const std::string& id, Strip strip, int x, int y, int width = 0)
    {
        const StripInfo& info = InfoOf(strip);
        layout.elements.push_back(
            { id, strip, { x, y, width > 0 ? width : info.frameWidth, info.frameHeight }, KindOf(strip) });
        if (strip == Strip::Knob || strip == Strip::KnobLarge || strip == Strip::Selector)
            Decorate(DecorationKind::Seat, layout.elements.back().bounds.toFloat());
    }

    // Every label gets the same 12 px height; only position, width, style and justification vary.
    void Label(const std::string& text, float x, float y, float width, TextStyle style = TextStyle::Label,
               juce::Justification justification = juce::Justification::centred)
    {
        layout.texts.push_back({ text, { x, y, width, kLabelHeight }, style, justification });
    }

    void Decorate(DecorationKind kind, juce::Rectangle<float> area) { layout.decorations.push_back({ kind, area }); }

    /** A knob centred on cx at top y, labelled under it. */
    void Knob(const std::string& id, const std::string& label, int cx, int y)
    {
        const StripInfo& knob = InfoOf(Strip::Knob);
        // Centres the 44 px knob on cx; the 72 px label is centred on cx too, 1 px below the knob.
        Add(id, Strip::Knob, cx - knob.frameWidth / 2, y);
        Label(label, static_cast<float>(cx - 36), static_cast<float>(y + knob.frameHeight + 1), 72.0f);
    }

    /** A two-position switch centred on cx at top y, with its on position named above and its off
        position below. */
    void Switch(const std::string& id, const std::string& on, const std::string& off, int cx, int y)
    {
        const StripInfo& info = InfoOf(Strip::Switch);
        Add(id, Strip::Switch, cx - info.frameWidth / 2, y);
        // The up position is named 14 px above the 30 px switch and the down position 2 px below
        // it.
        Label(on, static_cast<float>(cx - 36), static_cast<float>(y - 14), 72.0f, TextStyle::SmallLabel);
        Label(off, static_cast<float>(cx - 36), static_cast<float>(y + info.frameHeight + 2), 72.0f,
              TextStyle::SmallLabel);
    }

    /** A switch with its title at titleY and its two positions named to its right. */
    void TitledSwitch(const std::string& id, const std::string& title, const std::string& on, const std::string& off,
                      int x, int y, int titleY)
    {
        // The title starts 2 px left of the switch; the two position names sit to its right at 1
        // and 17 px down, beside the switch's upper and lower halves.
        Label(title, static_cast<float>(x - 2), static_cast<float>(titleY), 64.0f, TextStyle::SectionTitle,
              juce::Justification::centredLeft);
        Add(id, Strip::Switch, x, y);
        Label(on, static_cast<float>(x + 20), static_cast<float>(y + 1), 48.0f, TextStyle::SmallLabel,
              juce::Justification::centredLeft);
        Label(off, static_cast<float>(x + 20), static_cast<float>(y + 17), 48.0f, TextStyle::SmallLabel,
              juce::Justification::centredLeft);
    }

    /** A number display with its glass and a rocker to its right. */
    void DigitsWithRocker(const std::string& digitsId, const std::string& rockerId, int digits, int x, int y)
    {
        const StripInfo& digit = InfoOf(Strip::Digits);
        const int width = digits * digit.frameWidth;
        // For three digits: width 48, glass 56 by 34 from (x-4, y-4), and the 34 px rocker at
        // x+58, y-4, as tall as the glass.
        Decorate(DecorationKind::Recess,
                 juce::Rectangle<float>(static_cast<float>(x - 4), static_cast<float>(y - 4),
                                        static_cast<float>(width + 8), static_cast<float>(digit.frameHeight + 8)));
        Add(digitsId, Strip::Digits, x, y, width);
        Add(rockerId, Strip::Rocker, x + width + 10, y - 4);
    }

    void Header()
    {
        // Only the painted mark is added here, in the 64 px top-left corner; no widget is added
        // for it.
        Decorate(DecorationKind::MuteAllMark, { 0.0f, 0.0f, 64.0f, 64.0f });
        layout.texts.push_back(
            { "VANTRIX", { 76.0f, 12.0f, 220.0f, 34.0f }, TextStyle::Wordmark, juce::Justification::centredLeft });
        layout.texts.push_back(
            { "DRUM MACHINE", { 78.0f, 46.0f, 220.0f, 14.0f }, TextStyle::Tagline, juce::Justification::centredLeft });

        Decorate(DecorationKind::Recess, { 300.0f, 16.0f, 416.0f, 40.0f });
        // The text line sits inside the glass, 14 px in from its left edge and 10 px down from its
        // top.
        layout.lcdLine = { 314, 26, 390, 20 };

        Add("OPTIONMENU", Strip::OptionsButton, 730, 26);

        Label("MIDI", 814.0f, static_cast<float>(kHeaderTitleY), 40.0f, TextStyle::SectionTitle);
        // The 10 px LED at 829 is centred under the 40 px MIDI title starting at 814 (both centred
        // on 834).
        Add("MIDILED", Strip::Led, 829, 32);

        TitledSwitch("SYNCSWITCH", "SYNC", "HOST", "FREE", 870, 26, kHeaderTitleY);
        TitledSwitch("MODESWITCH", "MODE", "NOTE", "PATTERN", 946, 26, kHeaderTitleY);

        const StripInfo& large = InfoOf(Strip::KnobLarge);
        Add("VOLUMEKNOB", Strip::KnobLarge, 1021, 8);
        // The label starts 10 px left of the 52 px knob so its 72 px width is centred on the
        // knob's centre at 1047.
        Label("VOLUME", 1011.0f, static_cast<float>(8 + large.frameHeight + 2), 72.0f);
    }

    void Voices()
    {
        // The plate reaches 9 px beyond the outermost columns on each side.
        Decorate(DecorationKind::Plate,
                 juce::Rectangle<float>(static_cast<float>(kLeft - 9), static_cast<float>(kVoiceTop),
                                        static_cast<float>(kRight - kLeft + 18),
                                        static_cast<float>(kVoiceBottom - kVoiceTop)));

        int columnX = kLeft;
        for (const Column& column : kColumns)
        {
            VoiceColumn(column, columnX);
            columnX += kColumnWidth;
        }
        // After the twelve voice columns columnX is 25 + 12 * 75 = 925, where the filter column
        // starts.
        FilterColumn(columnX);

        // Row captions in the accent column, which has no machine, mute or FX of its own.
        Label("MACHINE", static_cast<float>(kLeft), static_cast<float>(kPadY + 6), kColumnWidth, TextStyle::SmallLabel);
        Label("MUTE  FX", static_cast<float>(kLeft), static_cast<float>(kMuteY + 3), kColumnWidth,
              TextStyle::SmallLabel);
    }

    void ColumnHead(const std::string& name, int x, int width)
    {
        layout.texts.push_back(
            { name,
              { static_cast<float>(x), static_cast<float>(kPartNameY), static_cast<float>(width), 14.0f },
              TextStyle::PartName,
              juce::Justification::centred });
        // Every column but the first gets a divider on its left edge, inset 6 px from the plate's
        // top and bottom.
        if (x > kLeft)
            Decorate(DecorationKind::Divider, { static_cast<float>(x), static_cast<float>(kVoiceTop + 6), 1.0f,
                                                static_cast<float>(kVoiceBottom - kVoiceTop - 12) });
    }

    void LaneKey(const std::string& lane, const std::string& code, int cx)
    {
        const StripInfo& key = InfoOf(Strip::Lane);
        // The widget ID is the lane code plus SELECT, so BDSELECT for the bass drum and PCFSELECT
        // for the filter.
        Add(lane + "SELECT", Strip::Lane, cx - key.frameWidth / 2, kLaneY);
        Label(code, static_cast<float>(cx - 30), static_cast<float>(kLaneY + key.frameHeight + 2), 60.0f,
              TextStyle::SmallLabel);
    }

    void VoiceColumn(const Column& column, int x)
    {
        const int cx = x + kColumnWidth / 2;
        ColumnHead(column.name, x, kColumnWidth);
        for (int row = 0; row < 4; ++row)
        {
            const std::string id = column.knobs[static_cast<std::size_t>(row)];
            // A skipped row leaves a gap, so each knob stays on its row's height across all
            // columns.
            if (id.empty())
                continue;
            const char* own = column.labels[static_cast<std::size_t>(row)];
            Knob(id, own != nullptr && own[0] != '\0' ? own : kStandardLabels[row], cx,
                 kKnobRowY + row * kKnobRowPitch);
        }
        // An empty switchId means the part has no voice switch and nothing is added at kSwitchY.
        if (column.switchId[0] != '\0')
            Switch(column.switchId, column.switchOn, column.switchOff, cx, kSwitchY);

        // Accent has part 0, so it gets no machine pad, mute or FX button, which leaves its cells
        // free for the row captions.
        if (column.part > 0)
        {
            const std::string n = std::to_string(column.part);
            const StripInfo& pad = InfoOf(Strip::MachinePad);
            Add("INSSELECT" + n, Strip::MachinePad, cx - pad.frameWidth / 2, kPadY);
            const StripInfo& toggle = InfoOf(Strip::Mute);
            // The mute sits left of the centre and the FX button right of it, 4 px apart; for the
            // bass drum column (cx 137) they span 103 to 135 and 139 to 171.
            Add("OUTPUTSELECT" + n, Strip::Mute, cx - toggle.frameWidth - 2, kMuteY);
            Add("FXBUTTON" + n, Strip::Fx, cx + 2, kMuteY);
        }
        LaneKey(column.code, column.code, cx);
    }

    void FilterColumn(int x)
    {
        const int width = 2 * kColumnWidth;
        ColumnHead("PCF FILTER", x, width);
        // Knob columns at one quarter and three quarters of the double width; starting at 925 they
        // are centred on 962 and 1037, and the lane key on 1000.
        const int left = x + kColumnWidth / 2;
        const int right = x + kColumnWidth + kColumnWidth / 2;
        const std::array<std::array<const char*, 4>, 3> rows = { {
            { "PCFAMOUNT", "AMOUNT", "PCFCUTOFF", "CUTOFF" },
            { "PCFRESO", "RESO", "PCFMANGLE", "MANGLE" },
            { "PCFATTACK", "ATTACK", "PCFDECAY", "DECAY" },
        } };
        for (std::size_t row = 0; row < rows.size(); ++row)
        {
            const int y = kKnobRowY + static_cast<int>(row) * kKnobRowPitch;
            Knob(rows[row][0], rows[row][1], left, y);
            Knob(rows[row][2], rows[row][3], right, y);
        }
        Switch("PCFSWITCH", "ON", "OFF", left, kSwitchY);
        Switch("PCFMODE", "SQUARE", "SAW", right, kSwitchY);
        LaneKey("PCF", "PCF", x + kColumnWidth);
    }

    void GroupTitle(const std::string& title, int x, int width)
    {
        Label(title, static_cast<float>(x), static_cast<float>(kGroupTitleY), static_cast<float>(width),
              TextStyle::SectionTitle, juce::Justification::centredLeft);
    }

    void Sequencer()
    {
        Decorate(DecorationKind::Plate,
                 juce::Rectangle<float>(static_cast<float>(kLeft - 9), static_cast<float>(kSequencerTop),
                                        static_cast<float>(kRight - kLeft + 18),
                                        static_cast<float>(kSequencerBottom - kSequencerTop)));
        const int controlsY = 604;

        GroupTitle("TEMPO", 33, 120);
        // Added directly rather than through Knob, so this large knob gets a seat but no label
        // under it.
        Add("TEMPOKNOB", Strip::KnobLarge, 33, 594);
        DigitsWithRocker("TEMPODIGITS", "TEMPOROCKER", 3, 97, controlsY);

        GroupTitle("PATTERN", 233, 120);
        DigitsWithRocker("PATTERNDIGITS", "PATTERNROCKER", 3, 237, controlsY);
        Add("PATTERNMENU", Strip::PatternButton, 319, controlsY + 3);

        GroupTitle("STEPS", 407, 80);
        DigitsWithRocker("STEPSDIGITS", "STEPSROCKER", 2, 411, controlsY);

        GroupTitle("SCALE", 497, 80);
        const StripInfo& selector = InfoOf(Strip::Selector);
        const int selectorX = 513;
        const int selectorY = 602;
        Add("PRESCALE", Strip::Selector, selectorX, selectorY);
        Decorate(DecorationKind::SelectorTicks,
                 { static_cast<float>(selectorX), static_cast<float>(selectorY),
                   static_cast<float>(selector.frameWidth), static_cast<float>(selector.frameHeight) });
        // Positions by frame: the frame is the pattern's scale code (0: 3/4 speed ... 3: double).
        const char* scaleNames[4] = { "8T", "16T", "16", "32" };
        const float cx = static_cast<float>(selectorX + selector.frameWidth / 2);
        const float cy = static_cast<float>(selectorY + selector.frameHeight / 2);
        for (int frame = 0; frame < 4; ++frame)
        {
            const float angle = SelectorAngle(frame);
            const float radius = 31.0f;
            // Names sit on a 31 px circle, outside the tick dots at 0.47 of the 44 px width (about
            // 21 px), each in a 28 by 12 px box centred on its point.
            Label(scaleNames[frame], cx + radius * std::sin(angle) - 14.0f, cy - radius * std::cos(angle) - 6.0f, 28.0f,
                  TextStyle::SmallLabel);
        }

        GroupTitle("SHUFFLE", 603, 110);
        Knob("SHUFFLEAMOUNT", "AMOUNT", 625, 596);
        Add("SHUFFLEBUTTON", Strip::LampKey, 655, 608);
        // The caption is the key's width and starts 2 px below the 20 px key.
        Label("ON", 655.0f, 630.0f, 44.0f, TextStyle::SmallLabel);

        GroupTitle("FLAM", 723, 110);
        Knob("FLAMAMOUNT", "AMOUNT", 745, 596);
        Add("FLAMBUTTON", Strip::LampKey, 775, 608);
        Label("EDIT", 775.0f, 630.0f, 44.0f, TextStyle::SmallLabel);

        // Its title shares the group title row with the other sequencer groups.
        TitledSwitch("EDITSTEPS", "PAGE", "17-32", "1-16", 851, 602, kGroupTitleY);

        GroupTitle("WRITE", 931, 140);
        Add("CLEARBUTTON", Strip::LampKey, 933, 608);
        Label("SHIFT: CLEAR", 981.0f, 612.0f, 90.0f, TextStyle::SmallLabel, juce::Justification::centredLeft);

        // The 84 px key spans 27 to 111, left of the first step key at 123.
        Add("STARTSTOPBUTTON", Strip::StartKey, 27, kStepKeyY);

        const StripInfo& step = InfoOf(Strip::StepLight);
        const StripInfo& led = InfoOf(Strip::Led);
        for (int k = 0; k < 16; ++k)
        {
            const int group = k / 4;
            const int x = kFirstStepX + k * kStepPitch + group * kStepGroupGap;
            // Zero-padded so the IDs run STEPLED01 to STEPLED16 and STEPBUTTON01 to STEPBUTTON16.
            const std::string n = (k < 9 ? "0" : "") + std::to_string(k + 1);
            Add("STEPLED" + n, Strip::Led, x + (step.frameWidth - led.frameWidth) / 2, kStepLedY);
            // Groups alternate light and dark keys: steps 1 to 4 and 9 to 12 light, 5 to 8 and 13
            // to 16 dark.
            Add("STEPBUTTON" + n, group % 2 == 0 ? Strip::StepLight : Strip::StepDark, x, kStepKeyY);
            Label(std::to_string(k + 1), static_cast<float>(x), static_cast<float>(kStepKeyY + step.frameHeight + 3),
                  static_cast<float>(step.frameWidth), TextStyle::StepNumber);
            // One bracket per group, from the first key's left edge to the fourth key's right
            // edge: 4 * 58 - 14 = 218 px, at 749, just under the step numbers.
            if (k % 4 == 0)
                Decorate(DecorationKind::StepBracket,
                         { static_cast<float>(x), static_cast<float>(kStepKeyY + step.frameHeight + 17),
                           static_cast<float>(4 * kStepPitch - (kStepPitch - step.frameWidth)), 4.0f });
        }
    }

    CoalLayout layout;
};

} // namespace

const std::vector<StripInfo>& AllStrips()
{
    return kStrips;
}

const StripInfo& InfoOf(Strip strip)
{
    for (const StripInfo& info : kStrips)
        if (info.strip == strip)
            return info;
    // Returns the first entry when the strip is not in the table, so callers always get a valid
    // reference.
    return kStrips.front();
}

CoalLayout BuildCoalLayout()
{
    return LayoutBuilder().Build();
}

float SelectorAngle(int frame)
{
    // Dragging up raises the value, which lowers the frame (the strip is read inverted), so the
    // pointer turns clockwise as the frame falls: frame 3 at the left, frame 0 at the right.
    constexpr float kFirstDegrees = -72.0f;
    constexpr float kStepDegrees = 48.0f;
    // Frames 3, 2, 1 and 0 land at -72, -24, 24 and 72 degrees from straight up.
    return juce::degreesToRadians(kFirstDegrees + kStepDegrees * static_cast<float>(3 - frame));
}

} // namespace vantrix::skingen
