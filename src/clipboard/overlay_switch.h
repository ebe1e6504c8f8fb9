#pragma once
// The lookup overlay's switch: whether clipboard lookup is on, and the one
// clipboard monitor that runs while it is.

#include <memory>
#include <mutex>
#include <thread>

#include "clipboard/clipboard_monitor.h"
#include "clipboard/clipboard_source.h"
#include "common/cancel.h"

namespace ls {

class OverlaySwitch {
 public:
  // `openSource` makes the clipboard for each run of the monitor; the
  // desktop's own clipboard when empty.
  OverlaySwitch(LookupContext ctx, ClipboardSourceFactory openSource);
  ~OverlaySwitch();
  OverlaySwitch(const OverlaySwitch&) = delete;
  OverlaySwitch& operator=(const OverlaySwitch&) = delete;

  bool GetOverlayEnabled();
  // Switching on starts the monitor (once, however often it is asked);
  // switching off stops it and returns when it has ended. Throws UserError
  // when no clipboard can be reached.
  void SetOverlayEnabled(bool on);

 private:
  void stopMonitor();  // callers hold mu_

  LookupContext ctx_;
  ClipboardSourceFactory openSource_;
  std::mutex mu_;
  bool overlayEnabled_ = false;
  CancelTokenPtr clipMonitorStop_;
  std::thread monitor_;
  bool noticeLogged_ = false;
};

}  // namespace ls
