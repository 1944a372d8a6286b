#pragma once

// The pointer of the X server, moved and pressed through its test extension as a user's hand
// would: the events reach whichever window lies under it, the plug-in's own included.

#include "XConnection.h"

namespace vantrix::host_test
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

private:
    XConnection connection;
};

} // namespace vantrix::host_test
