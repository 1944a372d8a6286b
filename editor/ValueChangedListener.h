#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrix
{

/** What a display component reports a click to: `ValueChanged` with the component's id, 1.0 for a
    press and 0.0 for a release or when the pointer leaves it. Message thread. */
class ValueChangedListener
{
public:
    virtual ~ValueChangedListener() = default;

    virtual void ValueChanged(int id, float value, const juce::MouseEvent& event);
};

inline void ValueChangedListener::ValueChanged(int, float, const juce::MouseEvent&) {}

} // namespace vantrix
