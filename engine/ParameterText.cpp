#include "engine/ParameterText.h"

#include "engine/ParameterTable.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vantrix
{
namespace
{

/** Appends to a fixed, caller-owned buffer; everything past its end is dropped, and the text is
    kept NUL-terminated after every append. */
class TextBuilder
{
public:
    TextBuilder(char* buffer, std::size_t size) noexcept
        : out(buffer)
        , capacity(size)
    {
        if (out != nullptr && capacity > 0)
            out[0] = '\0';
    }

    void Append(const char* text) noexcept { Append(text, std::strlen(text)); }

    void Append(const char* text, std::size_t count) noexcept
    {
        if (out == nullptr || capacity == 0)
            return;
        const std::size_t room = capacity - 1 - length;
        const std::size_t n = count < room ? count : room;
        std::memcpy(out + length, text, n);
        length += n;
        out[length] = '\0';
    }

    void AppendChar(char c) noexcept { Append(&c, 1); }

    /** printf "%[+]<width>.<precision>f" of `x`, rounded exactly as printf does in the "C"
        locale (std::to_chars is specified that way and never consults the locale). */
    void AppendFixed(double x, int width, int precision, bool forceSign = false) noexcept
    {
        // The longest double in fixed notation has 309 integer digits.
        char digits[400];
        char* cursor = digits;
        if (forceSign && !std::signbit(x))
            *cursor++ = '+';
        const auto result = std::to_chars(cursor, digits + sizeof(digits), x, std::chars_format::fixed, precision);
        if (result.ec != std::errc {})
            return;
        const auto count = static_cast<std::size_t>(result.ptr - digits);
        for (auto pad = static_cast<std::size_t>(width); pad > count; --pad)
            AppendChar(' ');
        Append(digits, count);
    }

    /** printf "%d". */
    void AppendInt(int x) noexcept
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof(digits), x);
        Append(digits, static_cast<std::size_t>(result.ptr - digits));
    }

private:
    char* out;
    std::size_t capacity;
    std::size_t length = 0;
};

/** The integer part (toward zero) of `x`, clamped to lo..hi; NaN gives lo. Keeps the float to
    int conversion defined for any value a state or automation entry may hold. */
int TruncateClamped(double x, int lo, int hi) noexcept
{
    if (!(x >= static_cast<double>(lo)))
        return lo;
    if (x >= static_cast<double>(hi) + 1.0)
        return hi;
    const int truncated = static_cast<int>(x);
    return truncated < lo ? lo : (truncated > hi ? hi : truncated);
}

/** "x100": the value times 100 in single precision, printed as a double. */
double Percent(float value) noexcept
{
    return static_cast<double>(value * 100.0f);
}

void AppendPercent(TextBuilder& text, const char* label, float value) noexcept
{
    text.Append(label);
    text.AppendFixed(Percent(value), 3, 1);
    text.AppendChar('%');
}

/** The envelope time of a 0..1 value: 0.1 s at 0, 3.4 s at 1. */
double EnvelopeSeconds(float value) noexcept
{
    static constexpr double kShortestSeconds = 0.1;
    static constexpr double kLongestSeconds = 3.4;
    const double v = value;
    return kShortestSeconds * (1.0 - v) + kLongestSeconds * v;
}

/** "%5.1f ms" below one second, else "%5.1f s". */
void AppendTime(TextBuilder& text, double seconds) noexcept
{
    if (seconds < 1.0)
    {
        text.AppendFixed(seconds * 1000.0, 5, 1);
        text.Append(" ms");
    }
    else
    {
        text.AppendFixed(seconds, 5, 1);
        text.Append(" s");
    }
}

/** "Tune: <note><octave> (<semitones> sm)" for a tuning knob spanning +-12 semitones. */
void AppendTuning(TextBuilder& text, float value) noexcept
{
    static constexpr const char* kNoteNames[12] = { "C-", "C#", "D-", "D#", "E-", "F-",
                                                    "F#", "G-", "G#", "A-", "A#", "B-" };
    static constexpr float kSpanSemitones = 24.0f;
    static constexpr double kNudge = 0.001; // keeps exact semitones off the truncation edge
    static constexpr int kSemitonesPerOctave = 12;
    static constexpr int kCentreOctave = 3;
    // Far beyond any knob position; only keeps the int conversions defined.
    static constexpr int kSemitoneLimit = 1000000;

    const float semitones = (value - 0.5f) * kSpanSemitones;
    const double nudged = value < 0.5f ? semitones - kNudge : semitones + kNudge;

    int note = TruncateClamped(nudged, -kSemitoneLimit, kSemitoneLimit) % kSemitonesPerOctave;
    if (note < 0)
        note += kSemitonesPerOctave;
    if (note > kSemitonesPerOctave - 1)
        note = kSemitonesPerOctave - 1;
    const int octave =
        TruncateClamped(semitones, -kSemitoneLimit, kSemitoneLimit) / kSemitonesPerOctave + kCentreOctave;

    text.Append("Tune: ");
    text.Append(kNoteNames[note]);
    text.AppendInt(octave);
    text.Append(" (");
    text.AppendFixed(semitones, 4, 2, true);
    text.Append(" sm)");
}

/** "Volume: 50% (-0.02dB)": the dB figure is 0 dB at the knob's +6 dB point. */
void AppendVolume(TextBuilder& text, float value) noexcept
{
    static constexpr double kHeadroomDb = 6.0;
    text.Append("Volume: ");
    text.AppendFixed(Percent(value), 2, 0);
    text.AppendChar('%');
    if (value > 0.0f)
    {
        text.Append(" (");
        text.AppendFixed(20.0 * std::log10(static_cast<double>(value)) + kHeadroomDb, 0, 2, true);
        text.Append("dB)");
    }
    else
    {
        text.Append(" (-inf dB)");
    }
}

/** The filter cutoff in Hz: a cubic in the knob value on a log-frequency scale (about 38 Hz
    to 20 kHz). */
void AppendCutoff(TextBuilder& text, float value) noexcept
{
    static constexpr double kCubic = 3.55382348974682;
    static constexpr double kSquare = -5.10927176843211;
    static constexpr double kLinear = 7.84564704666656;
    static constexpr double kConstant = 3.63197300287164;
    const double v = value;
    const double hz = std::exp(kCubic * v * v * v + kSquare * v * v + kLinear * v + kConstant);
    text.Append("Cutoff: ");
    text.AppendFixed(hz, 5, 0);
    text.Append(" Hz");
}

/** "x100" truncated toward zero, as the host display texts show percentages. */
int WholePercent(float value) noexcept
{
    return TruncateClamped(value * 100.0f, -1000000000, 1000000000);
}

void AppendWholePercent(TextBuilder& text, const char* label, float value) noexcept
{
    text.Append(label);
    text.AppendInt(WholePercent(value));
    text.AppendChar('%');
}

/** One of `names` by the integer part of value x (count - 1); "N/A" past either end. */
template <std::size_t N>
void AppendByPosition(TextBuilder& text, const char* const (&names)[N], float value) noexcept
{
    const float position = value * static_cast<float>(N - 1);
    if (!(position > -1.0f && position < static_cast<float>(N)))
    {
        text.Append("N/A");
        return;
    }
    text.Append(names[static_cast<int>(position)]); // toward zero: just below 0 still reads the first
}

} // namespace

void FormatParameterText(int index, float value, float storedValue, char* buffer, std::size_t bufferSize) noexcept
{
    TextBuilder text(buffer, bufferSize);

    // Only the named parameters have texts of their own; the rest (and -1, nothing touched) read
    // as a percentage.
    if (index < 0 || index >= kNumNamedHostParameters)
    {
        AppendPercent(text, "", value);
        return;
    }

    switch (ParameterInfo(index).lcdText)
    {
    case LcdText::Percent: AppendPercent(text, "", value); return;
    case LcdText::Level: AppendPercent(text, "Level: ", value); return;
    case LcdText::Tone: AppendPercent(text, "Tone: ", value); return;
    case LcdText::Snappy: AppendPercent(text, "Snappy: ", value); return;
    case LcdText::Amount: AppendPercent(text, "Amount: ", value); return;
    case LcdText::Resonance: AppendPercent(text, "Reso: ", value); return;
    case LcdText::Distortion: AppendPercent(text, "Distort: ", value); return;
    case LcdText::Decay:
        text.Append("Decay: ");
        AppendTime(text, EnvelopeSeconds(value));
        return;
    case LcdText::Attack:
        text.Append("Attack: ");
        AppendTime(text, EnvelopeSeconds(value));
        return;
    case LcdText::Tuning: AppendTuning(text, value); return;
    case LcdText::Volume: AppendVolume(text, value); return;
    case LcdText::Cutoff: AppendCutoff(text, value); return;
    case LcdText::EnableSwitch:
        text.Append("Enable: ");
        text.Append(value > 0.5f ? "On" : "Off");
        return;
    case LcdText::FilterMode:
        // Twice the stored mode, truncated: 0 band-pass, 1 low-pass.
        text.Append(TruncateClamped(2.0f * storedValue, 0, 1) == 0 ? "PCF: BP" : "PCF: LP");
        return;
    case LcdText::MachineSelect:
    {
        // The select holds the machine code / 16; every sample machine (3, 5, 7, 8) reads "SPL".
        static constexpr const char* kMachineNames[4] = { "808", "909", "606", "SPL" };
        static constexpr float kSelectScale = 16.0f;
        text.Append(kMachineNames[TruncateClamped(kSelectScale * storedValue, 0, 3)]);
        return;
    }
    case LcdText::OnOff: text.Append(value > 0.5f ? "On" : "Off"); return;
    case LcdText::Mute: text.Append(value > 0.5f ? "Muted" : "Active"); return;
    case LcdText::LoTomConga: text.Append(value < 0.5f ? " LoConga " : " LoTom "); return;
    case LcdText::MidTomConga: text.Append(value < 0.5f ? " MidConga " : " MidTom "); return;
    case LcdText::HiTomConga: text.Append(value < 0.5f ? " HiConga " : " HiTom "); return;
    case LcdText::RimShotClaves: text.Append(value > 0.5f ? " RimShot " : " Claves "); return;
    case LcdText::ClapMaracas: text.Append(value > 0.5f ? "Clap" : " Maracas "); return;
    }
}

void FormatHostParameterText(int hostIndex, float value, char* buffer, std::size_t bufferSize) noexcept
{
    TextBuilder text(buffer, bufferSize);
    const HostText rule = hostIndex >= 0 && hostIndex < kNumParameters ? ParameterInfo(hostIndex).hostText
                                                                       : HostText::NamePercent;
    switch (rule)
    {
    case HostText::NamePercent:
    {
        char name[32];
        WriteHostParameterName(hostIndex, name, sizeof name);
        text.Append(name);
        AppendWholePercent(text, ": ", value);
        return;
    }
    case HostText::TuningSemitones:
    {
        static constexpr double kSpanSemitones = 24.0;
        AppendWholePercent(text, "Tuning: ", value);
        text.Append(", ");
        text.AppendFixed((value - 0.5) * kSpanSemitones, 0, 1, true);
        text.Append(" semitones");
        return;
    }
    case HostText::CutoffPercent: AppendWholePercent(text, "Cutoff: ", value); return;
    case HostText::ResonancePercent: AppendWholePercent(text, "Resonance: ", value); return;
    case HostText::EnvmodPercent: AppendWholePercent(text, "Envmod: ", value); return;
    case HostText::DecayPercent: AppendWholePercent(text, "Decay: ", value); return;
    case HostText::AccentPercent: AppendWholePercent(text, "Accent: ", value); return;
    case HostText::EditorPage:
    {
        static constexpr const char* kPages[] = { "Classic Edit", "Pattern Edit", "Audio Analyzer",
                                                  "Advanced Randomizer", "Preferences / Setup" };
        AppendByPosition(text, kPages, value);
        return;
    }
    case HostText::Waveform: text.Append(value > 0.0f ? "Waveform: Square" : "Waveform: Saw"); return;
    case HostText::ShaperType:
    {
        static constexpr const char* kShapes[] = { "Bypass", "Saturate", "Diode", "Clip", "Rectify", "Fold" };
        AppendByPosition(text, kShapes, value);
        return;
    }
    }
}

} // namespace vantrix
