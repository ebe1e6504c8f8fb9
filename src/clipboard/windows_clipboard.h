#pragma once
// The Windows clipboard, watched through the clipboard format listener of a
// message-only window: one read per change of content, never a blind poll
// (the game allows a tool one clipboard read per key press).

#include <functional>
#include <memory>
#include <string>

#include "clipboard/clipboard_source.h"

namespace ls {

#ifdef _WIN32
// Starts a thread that owns the listening window; nullptr when the window
// or its listener cannot be made. The source ends its waits when the window
// is gone. `onQuietSlice`, when given, runs each time a wait has looked at
// the stop signal with no change come in (about every 100 ms): tests count
// these to let time pass without timing anything themselves.
std::unique_ptr<ClipboardSource> openWindowsClipboard(std::function<void()> onQuietSlice = {});
#endif

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, size_t count);

}  // namespace ls
