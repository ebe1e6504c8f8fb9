// The lookup overlay's switch.
#include "app/app.h"
#include "common/status.h"

namespace ls {

bool App::GetOverlayEnabled() {
  std::lock_guard<std::mutex> lock(mu);
  return overlayEnabled;
}

void App::SetOverlayEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mu);
  if (on) {
    // Until the clipboard monitor exists, switching on would promise lookups
    // that never come; say so instead.
    throw UserError("剪贴板监视功能尚未提供");
  }
  overlayEnabled = false;
  if (clipMonitorStop) {
    clipMonitorStop();
    clipMonitorStop = nullptr;
  }
}

}  // namespace ls
