#pragma once

// The pointer of the X server, moved and pressed through its test extension as a user's hand
// would: the events reach whichever window lies under it, the plug-in's own included.

#include "tests/support/XConnection.h"

namespace vantrix::test
{

class FakePointer
{
public:
    /** A display was opened and it offers the test extension. */
    bool Available() const;

    /** Moves the pointer to a screen position. */
    void MoveTo(int x, int y);

    /** Presses or releases the left button where the pointer is. */
    void Button(bool down);

    /** Presses and releases the left button where the pointer is, with nothing between them (a
        touchpad tap), and returns once the server has handled both: their events are on their way
        to the window under the pointer before its program reads either. */
    void Tap();

    /** Whether the pointer lies over the X window `window` (a window id, as a JUCE peer's native
        handle gives it) and no other window covers it there. */
    bool IsOver(unsigned long window) const;

private:
    XConnection connection;
};

} // namespace vantrix::test
