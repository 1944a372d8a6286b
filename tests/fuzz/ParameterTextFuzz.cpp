// Fuzzes the parameter text reader with arbitrary file contents.
//
// Each input is read twice: as it is, and reshaped into entry lines whose names are real ones
// (the first byte of each input line picks a parameter name, the alias or a near miss; the rest of
// the line follows " = "), so the matching and value paths are reached without a dictionary.
// Beyond the sanitizers' memory checks it requires that whatever is read names real parameters
// with values in 0..1, never the master volume, and that what was read writes and reads back the
// same.

#include "files/ParameterTextFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace vantrix;

namespace
{

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "parameter text fuzz: %s\n", what);
        std::abort();
    }
}

/** The input as entry lines with real names. */
std::string Reshape(std::string_view input)
{
    std::string text;
    while (!input.empty())
    {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (line.empty())
            continue;
        const int pick = static_cast<unsigned char>(line.front()) % (kNumParameters + 3);
        std::string name = pick < kNumParameters        ? ParameterTextName(pick)
                           : pick == kNumParameters     ? std::string(kCBSelectAlias)
                           : pick == kNumParameters + 1 ? std::string("bd level")
                                                        : std::string();
        text += '"' + name + "\" = ";
        text.append(line.substr(1));
        text += '\n';
    }
    return text;
}

void Check(std::string_view text)
{
    const ParameterTextContents contents = ParseParameterText(text);

    Require(!contents.present[ParamMasterVolume], "master volume read");
    for (std::size_t i = 0; i < contents.values.size(); ++i)
        if (contents.present[i])
            Require(contents.values[i] >= 0.0f && contents.values[i] <= 1.0f, "value out of range");

    // Written with eight decimals and read back, every value present comes back within 1e-8.
    if (std::find(contents.present.begin(), contents.present.end(), true) == contents.present.end())
        return;
    ParameterValues values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = contents.present[i] ? contents.values[i] : 0.5f;
    const ParameterTextContents echo = ParseParameterText(MakeParameterText(values));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (static_cast<int>(i) == ParamMasterVolume)
            continue;
        Require(echo.present[i], "written parameter not read back");
        Require(std::fabs(echo.values[i] - values[i]) <= 1e-8f, "value changed on the way back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text);
    Check(Reshape(text));
    return 0;
}
