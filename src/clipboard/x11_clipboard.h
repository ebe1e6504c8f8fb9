#pragma once
// The X display's CLIPBOARD selection, watched through XFixes selection
// events on a connection of its own: one read per change of owner, never a
// blind poll (the game allows a tool one clipboard read per key press).

#include <memory>

#include "clipboard/clipboard_source.h"

namespace ls {

// Connects to $DISPLAY; nullptr when there is no display or no XFixes.
std::unique_ptr<ClipboardSource> openX11Clipboard();

}  // namespace ls
