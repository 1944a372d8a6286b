/*
 * Turns a control number into its name and back; NumberOf accepts a name only when Name would
 * rebuild exactly that name.
 */
#include "editor/SkinControlNames.h"

#include <cstring>

namespace vantrix::skin_controls
{

juce::String NumberedControl::Name(int number) const
{
    return juce::String(prefix) + (twoDigits ? juce::String(number).paddedLeft('0', 2) : juce::String(number));
}

int NumberedControl::NumberOf(const juce::String& name) const
{
    if (!name.startsWith(prefix))
        return 0;
    const juce::String digits = name.substring(static_cast<int>(std::strlen(prefix)));
    if (digits.isEmpty() || !digits.containsOnly("0123456789") || digits.length() > 2)
        return 0;
    const int number = digits.getIntValue();
    // Rebuilding the name refuses a wrong padding, e.g. "STEPLED1" rebuilds as "STEPLED01" and
    // gives 0.
    return number >= 1 && number <= count && Name(number) == name ? number : 0;
}

} // namespace vantrix::skin_controls
