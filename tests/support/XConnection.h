#pragma once

// A test's own connection to the X server of $DISPLAY, for what a user's hand and eyes do there
// (FakePointer, ScreenPixels). The X headers stay in the .cpp files (their macros clash with the
// test framework's names).

namespace vantrix::test
{

class XConnection
{
public:
    /** Opens the display of $DISPLAY. */
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    /** The connection as Xlib's `Display`, or nullptr when no display could be opened. */
    template <typename XDisplay>
    XDisplay* As() const
    {
        return static_cast<XDisplay*>(display);
    }

private:
    void* display;
};

} // namespace vantrix::test
