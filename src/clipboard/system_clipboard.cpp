/*
 * Chooses the platform's opener at compile time and hands its result, null included, straight
 * back.
 */
#include "clipboard/clipboard_source.h"
#include "clipboard/windows_clipboard.h"
#include "clipboard/x11_clipboard.h"

namespace ls {

std::unique_ptr<ClipboardSource> openSystemClipboard() {
#ifdef _WIN32
  return openWindowsClipboard();
#else
  return openX11Clipboard();
#endif
}

}  // namespace ls
