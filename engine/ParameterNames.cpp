/*
 * Holds a constant table of engine display names, one C string per parameter in index order, and
 * serves it through ParameterDisplayName. Unnamed indices hold an empty string rather than null,
 * so every in-range lookup returns a usable string. The only work done at run time is a range test
 * before the array read.
 */
#include "engine/ParameterNames.h"

#include "engine/EngineTypes.h"

#include <array>

namespace vantrix
{
namespace
{

// One entry per engine parameter in index order; "" where an index has no name.
constexpr std::array<const char*, kNumParameters> kParameterNames = {
    // 0..4: instrument switches of the dual-voice parts
    "LT/LC switch",
    "MT/MC switch",
    "HT/HC switch",
    "RS/CL switch",
    "CP/MA switch",
    // 5
    "Accent level",
    // 6..11
    "BD level",
    "BD tone",
    "BD decay",
    "SD level",
    "SD tone",
    "SD snappy",
    // 12..17
    "LT/LC level",
    "LT/LC tuning",
    "MT/MC level",
    "MT/MC tuning",
    "HT/HC level",
    "HT/HC tuning",
    // 18..21
    "RS/CL level",
    "HC/MA level",
    "CB level",
    "CB tuning",
    // 22..27
    "CY level",
    "CY tone",
    "CY decay",
    "OH level",
    "OH decay",
    "CH level",
    // 28..32
    "PCF Amount",
    "PCF Switch",
    "PCF Attack",
    "PCF Decay",
    "PCF Mode",
    // 33
    "Master Volume",
    // 34..37
    "PCF Cutoff",
    "PCF Resonance",
    "PCF Mangle",
    "PCF Drive",
    // 38..40
    "CY tuning",
    "BD tuning",
    "SD tuning",
    // 41..44
    "LT/LC decay",
    "MT/MC decay",
    "HT/HC decay",
    "CH decay",
    // 45..46
    "CR tuning",
    "RD tuning",
    // 47..57: machine selects
    "BD select",
    "SD select",
    "LT select",
    "MT select",
    "HT select",
    "RS select",
    "CP select",
    "CB/CR select",
    "CY select",
    "OH select",
    "CH select",
    // 58
    "",
    // 59..69
    "BD fx",
    "SD fx",
    "LT fx",
    "MT fx",
    "HT fx",
    "RS fx",
    "CP fx",
    "CB/CR fx",
    "CY fx",
    "OH fx",
    "CH fx",
    // 70..80
    "BD mute",
    "SD mute",
    "LT mute",
    "MT mute",
    "HT mute",
    "RS mute",
    "CP mute",
    "CB/CR mute",
    "CY mute",
    "OH mute",
    "CH mute",
    // 81..82
    "OH tuning",
    "CH tuning",
    // 83..94
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 95..96
    "RS tuning",
    "CP tuning",
    // 97..107
    "BD offset",
    "SD offset",
    "LT offset",
    "MT offset",
    "HT offset",
    "RS offset",
    "CP offset",
    "CB offset",
    "CY offset",
    "OH offset",
    "CH offset",
    // 108..118
    "BD length",
    "SD length",
    "LT length",
    "HT length",
    "HC length",
    "RS length",
    "CP length",
    "CB length",
    "CY length",
    "OH length",
    "CH length",
    // 119..129
    "BD attack",
    "SD attack",
    "LT attack",
    "MT attack",
    "HT attack",
    "RS attack",
    "CP attack",
    "CB attack",
    "CY attack",
    "OH attack",
    "CH attack",
    // 130
    "",
    // 131..141
    "BD pan",
    "SD pan",
    "LT pan",
    "MT pan",
    "HT pan",
    "RS pan",
    "CP pan",
    "CB pan",
    "CY pan",
    "OH pan",
    "CH pan",
    // 142..143
    "Master Tune",
    "Master Decay",
    // 144..154
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 155..165
    "BD decay 1",
    "SD decay 2",
    "LT decay 3",
    "MT decay 4",
    "HT decay 5",
    "RS decay 6",
    "CP decay 7",
    "CB decay 8",
    "CY decay 9",
    "OH decay 10",
    "CH decay 11",
};

// A missing or extra entry would shift every later name; the list must end exactly at 165.
static_assert(kParameterNames[165] != nullptr, "parameter name table is short");

} // namespace

// Runs in constant time with no allocation: a range test, then a direct read of the table entry at
// that index.
const char* ParameterDisplayName(int index) noexcept
{
    // Negative indices and those at or past kNumParameters, e.g. -1 or 166, return an empty
    // literal instead of reading outside the array.
    if (index < 0 || index >= kNumParameters)
        return "";
    // The cast to std::size_t happens only after the range test, so a negative index never becomes
    // a huge unsigned position; entries such as 58 or 83 give "" from the table itself.
    return kParameterNames[static_cast<std::size_t>(index)];
}

} // namespace vantrix
