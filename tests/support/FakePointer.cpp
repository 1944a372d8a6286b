#include "tests/support/FakePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantrix::test
{
namespace
{
::Display* Connection(void* display)
{
    return static_cast<::Display*>(display);
}

constexpr unsigned int kLeftButton = 1;
} // namespace

FakePointer::FakePointer()
    : display(XOpenDisplay(nullptr))
{}

FakePointer::~FakePointer()
{
    if (display != nullptr)
        XCloseDisplay(Connection(display));
}

bool FakePointer::Available() const
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return display != nullptr && XTestQueryExtension(Connection(display), &event, &error, &major, &minor) != 0;
}

void FakePointer::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(Connection(display), -1, x, y, CurrentTime);
    XFlush(Connection(display));
}

void FakePointer::Button(bool down)
{
    XTestFakeButtonEvent(Connection(display), kLeftButton, down ? True : False, CurrentTime);
    XFlush(Connection(display));
}

void FakePointer::Tap()
{
    XTestFakeButtonEvent(Connection(display), kLeftButton, True, CurrentTime);
    XTestFakeButtonEvent(Connection(display), kLeftButton, False, CurrentTime);
    XSync(Connection(display), False);
}

bool FakePointer::IsOver(unsigned long window) const
{
    // Down the stack of windows under the pointer, from the root: the window is among them when it
    // is the topmost there (or holds the topmost, as a window manager's frame holds its client).
    ::Display* connection = Connection(display);
    ::Window level = DefaultRootWindow(connection);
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
        if (XQueryPointer(connection, level, &root, &child, &rootX, &rootY, &x, &y, &buttons) == False)
            return false;
        level = child;
    }
    return false;
}

} // namespace vantrix::test
