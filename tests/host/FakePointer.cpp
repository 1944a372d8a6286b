#include "FakePointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vantrix::host_test
{
namespace
{
::Display* Connection(void* display)
{
    return static_cast<::Display*>(display);
}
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
    XTestFakeButtonEvent(Connection(display), 1, down ? True : False, CurrentTime);
    XFlush(Connection(display));
}

} // namespace vantrix::host_test
