#pragma once
// The X display's CLIPBOARD selection, watched through XFixes selection
// events on a connection of its own: one read per change of owner, never a
// blind poll (the game allows a tool one clipboard read per key press).

#include <memory>

#include "clipboard/clipboard_source.h"

namespace ls {

// Connects to `display` ($DISPLAY when null); nullptr when there is no
// display or it lacks XFixes. The source ends its waits when the display
// goes away.
std::unique_ptr<ClipboardSource> openX11Clipboard(const char* display = nullptr);

}  // namespace ls
