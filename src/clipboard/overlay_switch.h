#pragma once
// The lookup overlay's switch: whether clipboard lookup is on, and the stop
// signal of the clipboard monitor while it runs.

#include <functional>
#include <mutex>

namespace ls {

class OverlaySwitch {
 public:
  ~OverlaySwitch();
  bool GetOverlayEnabled();
  void SetOverlayEnabled(bool on);

 private:
  std::mutex mu_;
  bool overlayEnabled_ = false;
  std::function<void()> clipMonitorStop_;
};

}  // namespace ls
