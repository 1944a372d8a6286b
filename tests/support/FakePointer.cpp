#include "tests/support/FakePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantrix::test
{
namespace
{
constexpr unsigned int kLeftButton = 1;
} // namespace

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
    XFlush(connection.As<::Display>());
}

void FakePointer::Button(bool down)
{
    XTestFakeButtonEvent(connection.As<::Display>(), kLeftButton, down ? True : False, CurrentTime);
    XFlush(connection.As<::Display>());
}

void FakePointer::Tap()
{
    XTestFakeButtonEvent(connection.As<::Display>(), kLeftButton, True, CurrentTime);
    XTestFakeButtonEvent(connection.As<::Display>(), kLeftButton, False, CurrentTime);
    XSync(connection.As<::Display>(), False);
}

bool FakePointer::IsOver(unsigned long window) const
{
    // Down the stack of windows under the pointer, from the root: the window is among them when it
    // is the topmost there (or holds the topmost, as a window manager's frame holds its client).
    ::Display* display = connection.As<::Display>();
    ::Window level = DefaultRootWindow(display);
    while (level != None)
    {
        if (level == window)
            return true;
        ::Window root = None;
        ::Window child = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(display, level, &root, &child, &rootX, &rootY, &x, &y, &buttons) == False)
            return false;
        level = child;
    }
    return false;
}

} // namespace vantrix::test
