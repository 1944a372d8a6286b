/*
 * Reads the renderer's command line into a RenderOptions, checking each value against a range or a
 * fixed set before storing it. Arguments are read left to right. `--help` and `--clear` are bare
 * flags, and every other option consumes the argument after it. Repeating an option overwrites the
 * earlier value, except `--param`, which appends. The first bad argument stops parsing with a
 * message in `error`. DefaultGroove and RenderUsage only supply the built-in lane texts and the
 * help text; parsing never merges the groove into `lanes`.
 */
#include "RenderOptions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantrix::render
{
namespace
{

/** Lane names on the command line, lanes 0..12. */
constexpr const char* kLaneNames[kNumEditLanes] = { "AC", "BD", "SD", "LT", "MT", "HT", "RS",
                                                    "CP", "CB", "CY", "OH", "CH", "FX" };

// The only codes `--machine` accepts, checked by IsMachineCode, so 4 and 6 are refused; this list
// must match the error text and RenderUsage.
constexpr int kMachineCodes[] = { 0, 1, 2, 3, 5, 7, 8 };

// The tempo and rate limits are inclusive, while `--seconds` must be above zero and at most
// kMaxSeconds.
constexpr double kMinTempo = 1.0;
constexpr double kMaxTempo = 999.0;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr double kMaxSeconds = 600.0;

/** Lane index of a name (case-insensitive), -1 when unknown. */
int LaneIndex(std::string_view name)
{
    // Only names exactly two characters long can match, and each character is uppercased before it
    // is compared. So "sd" and "Sd" both give lane 2, while "B" or "BDX" give -1.
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        if (name.size() == 2 && std::toupper(static_cast<unsigned char>(name[0])) == kLaneNames[lane][0]
            && std::toupper(static_cast<unsigned char>(name[1])) == kLaneNames[lane][1])
            return lane;
    return -1;
}

bool ParseNumber(const char* text, double& value)
{
    char* end = nullptr;
    // The whole text must be consumed and the result finite. "120" passes, "120bpm" fails because
    // end stops at 'b', "" fails because end == text, and "inf" or "nan" fail isfinite.
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

bool ParseInt(const char* text, int& value)
{
    double number = 0.0;
    // Parsing through ParseNumber lets "12.0" give 12 and "1e3" give 1000, while "12.5" fails the
    // floor test. The 1e9 bound keeps the cast within int range.
    if (!ParseNumber(text, number) || number != std::floor(number) || std::fabs(number) > 1e9)
        return false;
    value = static_cast<int>(number);
    return true;
}

/** Splits "NAME=VALUE". */
bool SplitAssignment(const char* text, std::string& name, std::string& value)
{
    // Splits at the first '=', so "BD=x=x" gives name "BD" and value "x=x", and "=5" gives an
    // empty name. Without an '=' both outputs are left untouched.
    const char* equals = std::strchr(text, '=');
    if (equals == nullptr)
        return false;
    name.assign(text, equals);
    value.assign(equals + 1);
    return true;
}

bool ValidLaneText(const std::string& text)
{
    // An empty text is refused, so a lane given on the command line is never empty. Each character
    // must be one of the six step characters listed in RenderUsage, and case matters, so "X" and
    // "x" are both accepted as distinct characters.
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxSteps))
        return false;
    for (char c : text)
        if (std::strchr(".-xXfF", c) == nullptr)
            return false;
    return true;
}

bool IsMachineCode(int code)
{
    for (int valid : kMachineCodes)
        if (code == valid)
            return true;
    return false;
}

} // namespace

std::array<std::string, kNumEditLanes> DefaultGroove()
{
    // Thirteen 16-character texts indexed like RenderOptions::lanes: the accent comes first and
    // the filter lane last, and the filter lane is left all rests.
    return { {
        "x...x...x...x...", // accent
        "X...x...X..x.x..", // BD
        "....X.......X..x", // SD
        "..........x.....", // LT
        "...........x....", // MT
        "............x...", // HT
        "..x.....x.......", // RS
        "....x.......x...", // CP
        ".......x........", // CB
        "X...............", // CY
        "..x...x...x...x.", // OH
        "x.x.x.x.x.x.x.xx", // CH
        "................", // filter lane
    } };
}

bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error)
{
    // On failure `options` keeps whatever earlier arguments already set.
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        // `--help` only sets the flag and parsing goes on, so a bad option after it still makes
        // the call return false.
        if (option == "--help" || option == "-h")
        {
            options.help = true;
            continue;
        }
        if (option == "--clear")
        {
            options.clear = true;
            continue;
        }
        // This check runs before the option name is known, so a trailing "--bogus" reports a
        // missing value rather than an unknown option.
        if (i + 1 >= argc)
        {
            error = "missing value after " + std::string(option);
            return false;
        }
        // The pre-increment consumes the value, so the next pass starts at the following option.
        const char* value = argv[++i];
        double number = 0.0;
        int integer = 0;
        std::string name, text;

        if (option == "--out")
        {
            options.outputPath = value;
            if (options.outputPath.empty())
            {
                error = "empty output path";
                return false;
            }
        }
        else if (option == "--tempo")
        {
            if (!ParseNumber(value, number) || number < kMinTempo || number > kMaxTempo)
            {
                error = "--tempo takes a number of beats per minute from 1 to 999";
                return false;
            }
            options.tempoBpm = number;
        }
        else if (option == "--rate")
        {
            if (!ParseInt(value, integer) || integer < kMinRate || integer > kMaxRate)
            {
                error = "--rate takes a sample rate in Hz from 8000 to 192000";
                return false;
            }
            options.sampleRate = integer;
        }
        else if (option == "--seconds")
        {
            if (!ParseNumber(value, number) || number <= 0.0 || number > kMaxSeconds)
            {
                error = "--seconds takes a length above 0 and up to 600";
                return false;
            }
            options.seconds = number;
        }
        else if (option == "--machine")
        {
            if (!SplitAssignment(value, name, text) || !ParseInt(text.c_str(), integer) || !IsMachineCode(integer))
            {
                error = "--machine takes PART=CODE with a code of 0, 1, 2, 3, 5, 7 or 8";
                return false;
            }
            // Only these two spellings mean every part; "All" reaches LaneIndex and fails as three
            // characters.
            if (name == "all" || name == "ALL")
            {
                options.machines.fill(integer);
                continue;
            }
            const int lane = LaneIndex(name);
            // The accent lane 0 is refused here. Part lanes start at 1, so BD (lane 1) is stored
            // in machines[0].
            if (lane < 1 || lane > kNumParts)
            {
                error = "unknown part '" + name + "' (BD SD LT MT HT RS CP CB CY OH CH or all)";
                return false;
            }
            options.machines[static_cast<std::size_t>(lane - 1)] = integer;
        }
        else if (option == "--steps")
        {
            if (!SplitAssignment(value, name, text))
            {
                error = "--steps takes LANE=STEPS";
                return false;
            }
            const int lane = LaneIndex(name);
            if (lane < 0)
            {
                error = "unknown lane '" + name + "' (AC, a part, or FX)";
                return false;
            }
            if (!ValidLaneText(text))
            {
                error = "steps are 1 to 32 of . - x X f F";
                return false;
            }
            // The whole lane text is replaced; lanes never named keep the empty string.
            options.lanes[static_cast<std::size_t>(lane)] = text;
        }
        else if (option == "--flam" || option == "--shuffle")
        {
            if (!ParseInt(value, integer) || integer < 0 || integer > 127)
            {
                error = std::string(option) + " takes an amount from 0 to 127";
                return false;
            }
            if (option == "--flam")
                options.flam = integer;
            else
            {
                options.shuffle = integer;
                // `shuffleOn` follows the last `--shuffle` given, so "--shuffle 40 --shuffle 0"
                // leaves it off.
                options.shuffleOn = integer > 0;
            }
        }
        else if (option == "--samples")
        {
            options.samplesFolder = value;
            if (options.samplesFolder.empty())
            {
                error = "empty samples folder";
                return false;
            }
        }
        else if (option == "--improved")
        {
            if (!ParseInt(value, integer) || integer < 0 || integer > 1)
            {
                error = "--improved takes 1 (sample layers where the improved models have them) or 0 (models)";
                return false;
            }
            options.improved = integer == 1;
        }
        else if (option == "--param")
        {
            // The index comes from the left of '=' and must be a whole number below
            // kNumParameters; the value may be any finite number. For example "3=0.5" appends (3,
            // 0.5f), and a repeated index is kept as a second entry.
            if (!SplitAssignment(value, name, text) || !ParseInt(name.c_str(), integer) || integer < 0
                || integer >= kNumParameters || !ParseNumber(text.c_str(), number))
            {
                error = "--param takes INDEX=VALUE with an index from 0 to 165";
                return false;
            }
            options.parameters.emplace_back(integer, static_cast<float>(number));
        }
        else if (option == "--speed")
        {
            if (!ParseInt(value, integer) || integer < 0 || integer > 3)
            {
                error = "--speed takes 0 (3/4), 1 (1.5x), 2 (normal) or 3 (double)";
                return false;
            }
            options.speed = integer;
        }
        else
        {
            error = "unknown option " + std::string(option);
            return false;
        }
    }
    return true;
}

const char* RenderUsage()
{
    // The ranges, codes and lane names in this text restate the checks in ParseRenderOptions, so
    // the two must be changed together.
    return "usage: vantrix_render [options]\n"
           "Renders one pattern with the Vantrix engine to a 16-bit stereo WAV file.\n"
           "  --out PATH           output file (default vantrix_render.wav)\n"
           "  --tempo BPM          1..999 (default 120)\n"
           "  --rate HZ            8000..192000 (default 44100)\n"
           "  --seconds S          length (default: two passes of the pattern and 1 s more)\n"
           "  --machine PART=CODE  machine of a part or of all: 0 808, 1 909, 2 606, 3 sampler,\n"
           "                       5 505, 7 707, 8 727 (default 808 everywhere)\n"
           "  --steps LANE=STEPS   a lane (AC, BD SD LT MT HT RS CP CB CY OH CH, FX), one character\n"
           "                       per step: . or - off, x on, X strong, f F the same with flam;\n"
           "                       the pattern is as long as its longest lane (16 by default)\n"
           "  --clear              start from an empty pattern instead of the built-in groove\n"
           "  --flam N             flam amount 0..127 (default 64)\n"
           "  --shuffle N          shuffle amount 0..127, on when above 0 (default 0)\n"
           "  --speed N            0 3/4, 1 1.5x, 2 normal, 3 double (default 2)\n"
           "  --improved N         1 improved 606/808/909 models (default), 0 the analog models\n"
           "  --samples DIR        loads the built-in recordings (the 909, 505, 707 and 727 banks,\n"
           "                       the layers) from DIR, as vantrix_soundgen --wav writes them;\n"
           "                       without it the sample players are empty\n"
           "  --param INDEX=VALUE  sets engine parameter 0..165 (for example 0=1 .. 4=1: toms,\n"
           "                       rim shot and clap instead of congas, claves and maracas)\n"
           "After writing, it prints the peak of each part's own bus (multi-output), or \"silent\".\n";
}

} // namespace vantrix::render
