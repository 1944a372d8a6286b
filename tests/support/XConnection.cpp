/*
 * Opens the $DISPLAY connection on construction, and closes it on destruction only if opening
 * succeeded.
 */
#include "tests/support/XConnection.h"

#include <X11/Xlib.h>

namespace vantrix::test
{

XConnection::XConnection()
    : display(XOpenDisplay(nullptr))
{}

XConnection::~XConnection()
{
    if (display != nullptr)
        XCloseDisplay(static_cast<::Display*>(display));
}

} // namespace vantrix::test
