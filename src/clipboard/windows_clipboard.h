#pragma once
// The Windows clipboard, read through the system's own functions, found by
// name at run time. Windows tells no tool about a change it can wait on
// without a window of its own, so it is looked at every 500 ms.

#include <memory>
#include <string>

#include "clipboard/clipboard_source.h"

namespace ls {

#ifdef _WIN32
// nullptr when user32.dll or kernel32.dll lacks one of the functions.
std::unique_ptr<ClipboardSource> openWindowsClipboard();
#endif

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, size_t count);

}  // namespace ls
