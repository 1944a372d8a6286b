/*
 * Fakes a user's pointer on the X server through its test extension: Available checks the
 * connection has a display with the extension, and MoveTo and Button send motion and left-button
 * events.
 */
#include "FakePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantrix::host_test
{

bool FakePointer::Available() const
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    ::Display* display = connection.As<::Display>();
    return display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
}

void FakePointer::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(connection.As<::Display>(), -1, x, y, CurrentTime);
    // Flushing sends the event at once, so it reaches the window while the test pumps messages.
    XFlush(connection.As<::Display>());
}

void FakePointer::Button(bool down)
{
    XTestFakeButtonEvent(connection.As<::Display>(), 1, down ? True : False, CurrentTime);
    XFlush(connection.As<::Display>());
}

} // namespace vantrix::host_test
