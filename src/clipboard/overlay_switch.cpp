/*
 * Ties one clipboard monitor thread to an on/off flag. The mutex is held through both start and
 * join, so concurrent switches take turns and a reader of the flag may wait for the thread to end.
 */
#include "clipboard/overlay_switch.h"

#include "common/status.h"

namespace ls {

OverlaySwitch::OverlaySwitch(LookupContext ctx, ClipboardSourceFactory openSource)
    : ctx_(std::move(ctx)), openSource_(std::move(openSource)) {
  if (!openSource_) openSource_ = [] { return openSystemClipboard(); };
}

OverlaySwitch::~OverlaySwitch() {
  std::lock_guard<std::mutex> lock(mu_);
  stopMonitor();
}

bool OverlaySwitch::GetOverlayEnabled() {
  std::lock_guard<std::mutex> lock(mu_);
  return overlayEnabled_;
}

void OverlaySwitch::SetOverlayEnabled(bool on) {
  std::lock_guard<std::mutex> lock(mu_);
  // The flag stays true when a monitor ends by itself, so starting another takes off, then on.
  if (on == overlayEnabled_) return;
  if (!on) {
    overlayEnabled_ = false;
    stopMonitor();
    return;
  }
  std::unique_ptr<ClipboardSource> source = openSource_();
  if (!source) throw UserError("无法读取剪贴板：没有找到可用的桌面剪贴板");
  if (const std::string line = source->notice(); !line.empty() && !noticeLogged_ && ctx_.env) {
    noticeLogged_ = true;
    if (const WorkEnv env = ctx_.env(); env.log) env.log(line);
  }
  // Set only once a source is open: after a throw the switch is still off and can be tried again.
  overlayEnabled_ = true;
  clipMonitorStop_ = std::make_shared<CancelToken>();
  monitor_ = std::thread([src = std::move(source), stop = clipMonitorStop_, ctx = ctx_] {
    clipboardMonitor(*src, *stop, ctx);
  });
}

void OverlaySwitch::stopMonitor() {
  if (clipMonitorStop_) {
    clipMonitorStop_->cancel();
    clipMonitorStop_.reset();
  }
  // A monitor that ended by itself is still joinable and must be joined before monitor_ is
  // reassigned or destroyed.
  if (monitor_.joinable()) monitor_.join();
}

}  // namespace ls
