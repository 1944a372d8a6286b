#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace vantrix
{

/** The panel picture a user may put in their documents folder ("Kestrune/Vantrix/gfx/rd-9.png"),
    which the front-panel editors draw over their panels at half its pixel size.

    The file is outside input: it is read only when it is a regular file of at most kMaxFileBytes,
    and decoded only when its header states a PNG or JPEG of at most kMaxSide pixels on each side,
    with the skins' decoder, which survives broken files (see DecodeSkinPicture). A missing,
    larger or broken file gives an invalid picture, which draws nothing.

    The decoded picture is shared through the framework's image cache, keyed by the file's path,
    size and modification time: the three front-panel editors of a window, and every window opened
    while the cache holds it, use one decoded copy, and a changed file is decoded again. A file that
    was refused is not read again until it changes.

    Message thread only. */
class UserPanelPicture
{
public:
    /** The largest file read, in bytes. */
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    /** The largest side taken, in pixels: twice the panels' own 2000 x 1322. */
    static constexpr int kMaxSide = 4096;

    /** The file: the user's documents folder + "Kestrune/Vantrix/gfx/rd-9.png". */
    static juce::File Location();

    /** The picture, or an invalid picture. */
    static juce::Image Load();
};

} // namespace vantrix
