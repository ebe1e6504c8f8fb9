#pragma once
// Where the clipboard monitor reads the clipboard: a small seam so that the
// loop runs the same over X11 and Windows change notification, a timed poll
// (GTK without an X display) and a scripted clipboard in tests.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/cancel.h"

namespace ls {

class ClipboardSource {
 public:
  virtual ~ClipboardSource() = default;
  // Waits until the clipboard may hold new text; false once `stop` is
  // raised (a source notices it within 500 ms) or the clipboard is gone.
  virtual bool waitForChange(const CancelToken& stop) = 0;
  // The clipboard's text as UTF-8; "" when it holds none or cannot be read.
  virtual std::string readClipboardText() = 0;
  // A line for the log when the monitor starts on this source; "" for none.
  virtual std::string notice() const { return ""; }
};

// A clipboard that tells nobody about changes: looked at every 500 ms. Only
// GTK's clipboard on a desktop without X is read this way; X11 and Windows
// say when their clipboard changes.
class PollingClipboard : public ClipboardSource {
 public:
  static constexpr std::chrono::milliseconds kInterval{500};
  bool waitForChange(const CancelToken& stop) override { return !stop.waitFor(kInterval); }
};

// Makes the source for one run of the monitor; nullptr when no clipboard
// can be reached.
using ClipboardSourceFactory = std::function<std::unique_ptr<ClipboardSource>()>;

// The desktop's own clipboard: the X display's CLIPBOARD selection when one
// is reachable (X11, and Wayland through XWayland), the Windows clipboard's
// listener on Windows; nullptr otherwise.
std::unique_ptr<ClipboardSource> openSystemClipboard();

}  // namespace ls
