#include "files/SkinFile.h"

#include "files/TextScanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vantrix
{
namespace
{

/** A knob strip's frames when its picture tells nothing, and kind 10's always. */
constexpr int kDefaultKnobFrames = 64;

/** Settings a kind gives every widget it builds; none for kind 9 and unknown kinds. */
std::optional<SkinWidget> WidgetOfKind(int kind, float scale, bool blendMode)
{
    SkinWidget widget;
    widget.kind = kind;
    const auto range = [&widget](double minimum, double maximum, double interval) {
        widget.hasRange = true;
        widget.minimum = minimum;
        widget.maximum = maximum;
        widget.interval = interval;
    };

    switch (kind)
    {
    case 0:
    case 10:
        widget.widgetClass = SkinWidgetClass::BitmapSlider;
        widget.frames = kind == 10 ? kDefaultKnobFrames : 0;
        range(0.0, 1.0, 0.001);
        widget.style = SkinSliderStyle::RotaryVerticalDrag;
        widget.panelListens = true;
        widget.doubleClickReturnsHalf = true;
        break;
    case 1:
        widget.widgetClass = SkinWidgetClass::MovieBitmap;
        widget.frames = 9;
        range(0.0, 1.0, 0.001);
        widget.panelListens = true;
        widget.scale = scale;
        break;
    case 2:
        widget.widgetClass = SkinWidgetClass::HorizontalSwitch;
        widget.frames = 2;
        range(0.0, 1.0, 1.0);
        widget.style = SkinSliderStyle::LinearHorizontal;
        widget.panelListens = true;
        widget.hasComponentId = false;
        break;
    case 3:
    case 11:
        widget.widgetClass = kind == 3 ? SkinWidgetClass::VerticalRocker : SkinWidgetClass::HorizontalRocker;
        widget.frames = 3;
        widget.startsAtRest = true;
        break;
    case 4:
    case 6:
    case 8:
        widget.widgetClass = SkinWidgetClass::IlluButton;
        widget.frames = kind == 4 ? 4 : (kind == 6 ? 2 : 6);
        range(0.0, 1.0, 1.0);
        widget.blend = kind == 4 && blendMode;
        break;
    case 5:
        widget.widgetClass = SkinWidgetClass::ScrollDigits;
        widget.frames = 10;
        range(0.0, 999.0, 1.0);
        widget.style = SkinSliderStyle::RotaryVerticalDrag;
        widget.digits = 3;
        widget.scale = scale;
        break;
    case 7:
        widget.widgetClass = SkinWidgetClass::BitmapButton;
        widget.frames = 2;
        range(0.0, 1.0, 1.0);
        widget.scale = scale;
        break;
    default: return std::nullopt;
    }
    return widget;
}

/** The settings some IDs add to those of their kind. */
void ApplySpecialId(SkinWidget& widget)
{
    const std::string_view id = widget.id;
    const bool knob = widget.kind == 0 || widget.kind == 10;
    if (knob && (id == "PRESCALE" || id == "PRESCALEDISP"))
    {
        widget.inverted = true;
        widget.frames = 4;
        widget.minimum = 0.0;
        widget.maximum = 3.0;
        widget.interval = 0.001;
        widget.style = SkinSliderStyle::LinearVertical;
    }
    else if (widget.kind == 0 && id == "TEMPOKNOB")
    {
        widget.minimum = 30.0;
        widget.maximum = 300.0;
        widget.interval = 1.0;
        widget.style = SkinSliderStyle::LinearVertical;
    }
    else if (widget.kind == 5 && (id == "STEPSDIGITS" || id == "STEPDISPLAY"))
    {
        widget.digits = 2;
        widget.minimum = 0.0;
        widget.maximum = 99.0;
        widget.interval = 0.25;
    }
    else if (widget.kind == 5 && id == "PATTERNDIGITS")
    {
        widget.minimum = 0.0;
        widget.maximum = 127.0;
        widget.interval = static_cast<double>(0.1f);
    }
}

/** A value times the scale in single precision, truncated and kept within +-limit. */
int Scaled(int64_t value, float scale, int lowest, int highest)
{
    const float product = static_cast<float>(value) * scale;
    if (!(product > static_cast<float>(lowest)))
        return lowest;
    if (!(product < static_cast<float>(highest)))
        return highest;
    return static_cast<int>(product);
}

/** The reader's position and the state the lines change as they go. */
class SkinReader
{
public:
    SkinReader(std::string_view text, float startScale)
        : scanner(text)
    {
        layout.scale = ClampSkinScale(startScale);
    }

    SkinLayout Read()
    {
        std::string_view token;
        while (scanner.ReadWord(token, std::numeric_limits<std::size_t>::max()))
        {
            if (token.front() == ';')
                SkipComment();
            else if (token == "NAME")
                ReadQuotedText(); // the name is not used
            else if (token == "OFFSET")
                ReadOffset();
            else if (token == "SKIN_SCALE")
                ReadScale();
            else if (token == "BLENDMODE")
                ReadBlendMode();
            else if (token == "BACKGROUND")
                ReadBackground();
            else
                ReadElement(token);
        }
        return std::move(layout);
    }

private:
    /** The rest of a comment line, up to a line feed or a carriage return. */
    void SkipComment()
    {
        for (int c = scanner.Peek(); c != TextScanner::kEnd && c != '\n' && c != '\r'; c = scanner.Peek())
            scanner.Get();
    }

    /** Skips white space and takes one character; a double quote opens a quoted text, which runs
        to the next double quote. None when the character was not a quote. */
    std::optional<std::string_view> ReadQuotedText()
    {
        scanner.SkipSpace();
        if (scanner.Get() != '"')
            return std::nullopt;
        return scanner.ReadUntil('"');
    }

    /** " , %d, %d ...": up to `count` numbers, each after a comma; the first comma may follow
        blanks, the others must follow their number directly. Returns how many were read. */
    int ReadNumbers(int (&numbers)[5], int count)
    {
        scanner.SkipSpace();
        for (int i = 0; i < count; ++i)
        {
            if (!scanner.Take(',') || !scanner.ReadInt(numbers[i]))
                return i;
        }
        return count;
    }

    void ReadOffset()
    {
        // "%d, %d": the first number needs no comma before it.
        if (!scanner.ReadInt(offsetX))
            return;
        if (scanner.Take(','))
            scanner.ReadInt(offsetY);
    }

    void ReadScale()
    {
        double value = 0.0;
        if (scanner.ReadDouble(value) && !std::isnan(value))
            layout.scale = ClampSkinScale(static_cast<float>(value));
    }

    void ReadBlendMode()
    {
        int value = 0;
        if (scanner.ReadInt(value))
            blendMode = value != 0;
    }

    void ReadBackground()
    {
        quotedText = ReadQuotedText().value_or(std::string_view {});
        int numbers[5] = {};
        const int read = ReadNumbers(numbers, 4);
        const int picture = LoadPicture(quotedText);
        layout.backgroundPicture = picture;
        currentPicture = picture;
        if (read == 4)
            layout.panelBounds = SkinRect { 0, 0, Scaled(numbers[2], layout.scale, 1, kMaxSkinCoordinate),
                                            Scaled(numbers[3], layout.scale, 1, kMaxSkinCoordinate) };
    }

    void ReadElement(std::string_view id)
    {
        if (const auto text = ReadQuotedText())
            quotedText = *text;
        int numbers[5] = {};
        if (ReadNumbers(numbers, 5) != 5)
            return;

        if (!quotedText.empty())
            currentPicture = LoadPicture(quotedText);

        const int64_t x = static_cast<int64_t>(numbers[0]) + offsetX;
        const int64_t y = static_cast<int64_t>(numbers[1]) + offsetY;
        const SkinRect bounds { Scaled(x, layout.scale, -kMaxSkinCoordinate, kMaxSkinCoordinate),
                                Scaled(y, layout.scale, -kMaxSkinCoordinate, kMaxSkinCoordinate),
                                Scaled(numbers[2], layout.scale, 0, kMaxSkinCoordinate),
                                Scaled(numbers[3], layout.scale, 0, kMaxSkinCoordinate) };
        if (id == kLcdLineElementId)
            layout.lcdLine = bounds;

        if (id.size() > kMaxSkinTextLength || layout.widgets.size() >= kMaxSkinElements)
            return;
        std::optional<SkinWidget> widget = WidgetOfKind(numbers[4], layout.scale, blendMode);
        if (!widget)
            return;
        widget->id = std::string(id);
        widget->bounds = bounds;
        widget->lineHeight = numbers[3];
        widget->pictureIndex = currentPicture;
        ApplySpecialId(*widget);
        layout.widgets.push_back(std::move(*widget));
    }

    /** Appends a picture to load and returns its index; -1 once the list is full. A text too long
        for a path is kept as an empty entry, which loads an empty picture. */
    int LoadPicture(std::string_view text)
    {
        if (layout.pictures.size() >= kMaxSkinPictures)
            return -1;
        layout.pictures.emplace_back(text.size() <= kMaxSkinTextLength ? text : std::string_view {});
        return static_cast<int>(layout.pictures.size()) - 1;
    }

    TextScanner scanner;
    SkinLayout layout;
    std::string_view quotedText;
    int offsetX = 0;
    int offsetY = 0;
    bool blendMode = false;
    int currentPicture = -1;
};

} // namespace

SkinLayout ParseSkinText(std::string_view text, float startScale)
{
    return SkinReader(text, startScale).Read();
}

int SkinKnobFrames(int pictureHeight, int lineHeight) noexcept
{
    if (lineHeight < 1 || pictureHeight <= 0)
        return kDefaultKnobFrames;
    return std::max(1, pictureHeight / lineHeight);
}

float ClampSkinScale(float scale) noexcept
{
    if (std::isnan(scale))
        return 1.0f;
    return std::clamp(scale, kMinSkinScale, kMaxSkinScale);
}

} // namespace vantrix
