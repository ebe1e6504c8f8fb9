/*
 * One mutex guards a flag that is set once and never reset.
 */
#include "common/cancel.h"

namespace ls {

void CancelToken::cancel() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    cancelled_ = true;
  }
  cv_.notify_all();
}

bool CancelToken::cancelled() const {
  std::lock_guard<std::mutex> lock(mu_);
  return cancelled_;
}

bool CancelToken::waitFor(std::chrono::milliseconds d) const {
  std::unique_lock<std::mutex> lock(mu_);
  // The predicate sends a spurious wake back to sleep.
  return cv_.wait_for(lock, d, [this] { return cancelled_; });
}

}  // namespace ls
