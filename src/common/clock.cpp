#include "common/clock.h"

#include <ctime>

namespace ls {
namespace {

std::string formatTime(std::chrono::system_clock::time_point t, bool utc, const char* fmt) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm {};
  if (utc) gmtime_r(&tt, &tm);
  else localtime_r(&tt, &tm);
  char buf[32];
  size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

}  // namespace

std::string localDate(std::chrono::system_clock::time_point t) { return formatTime(t, false, "%Y-%m-%d"); }
std::string localStamp(std::chrono::system_clock::time_point t) { return formatTime(t, false, "%Y%m%d-%H%M%S"); }
std::string utcTimestamp(std::chrono::system_clock::time_point t) { return formatTime(t, true, "%Y-%m-%dT%H:%M:%S"); }

TickClock::time_point ManualTickClock::now() const {
  std::lock_guard<std::mutex> lock(mu_);
  return t_;
}

void ManualTickClock::onStep(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(mu_);
  listener_ = std::move(listener);
}

// The listener runs under the lock, so that once onStep({}) returns the old
// one has run its last and its owner may go.
void ManualTickClock::advance(std::chrono::steady_clock::duration d) {
  std::lock_guard<std::mutex> lock(mu_);
  t_ += d;
  if (listener_) listener_();
}

}  // namespace ls
