// A bare X server (Xvfb with no window manager) lacks atoms such as WM_PROTOCOLS and WM_STATE
// until some client makes them, and JUCE reads and writes window properties by atoms it looks up
// without creating them. Inside a JUCE application an error handler of JUCE's own ignores the
// errors this gives; a test program is no JUCE application, so Xlib's default handler would end
// the process at the first one. The tests install the same kind of handler.

#include <X11/Xlib.h>

namespace vantrix::panel_test
{

namespace
{
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void IgnoreXErrors()
{
    XSetErrorHandler(IgnoreError);
}

} // namespace vantrix::panel_test
