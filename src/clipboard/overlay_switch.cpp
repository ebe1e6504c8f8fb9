#include "clipboard/overlay_switch.h"

#include "common/status.h"

namespace ls {

OverlaySwitch::~OverlaySwitch() {
  if (clipMonitorStop_) clipMonitorStop_();
}

bool OverlaySwitch::GetOverlayEnabled() {
  std::lock_guard<std::mutex> lock(mu_);
  return overlayEnabled_;
}

void OverlaySwitch::SetOverlayEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mu_);
  if (on) {
    // Until the clipboard monitor exists, switching on would promise lookups
    // that never come; say so instead.
    throw UserError("剪贴板监视功能尚未提供");
  }
  overlayEnabled_ = false;
  if (clipMonitorStop_) {
    clipMonitorStop_();
    clipMonitorStop_ = nullptr;
  }
}

}  // namespace ls
