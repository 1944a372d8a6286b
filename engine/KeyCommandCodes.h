#pragma once

// Key codes that matter outside the key command handler itself.

namespace vantrix
{

/** The clipboard keys: copy and paste of the pattern being edited, and of its edit lane. */
inline constexpr int kKeyCopyPattern = 42;
inline constexpr int kKeyPastePattern = 43;
inline constexpr int kKeyCopyPart = 49;
inline constexpr int kKeyPastePart = 50;

/** True for the keys that read or write the process-wide pattern and part clipboards. Every
    instance in the process shares those clipboards, so these keys must be served on the message
    thread, never on an engine's audio thread (two instances' audio threads would race on them). */
constexpr bool IsClipboardKey(int code) noexcept
{
    return code == kKeyCopyPattern || code == kKeyPastePattern || code == kKeyCopyPart || code == kKeyPastePart;
}

} // namespace vantrix
