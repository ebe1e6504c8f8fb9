/*
 * Formats time points as text, counts days between dated strings, and runs a tick clock moved by
 * hand. The three formatters share formatTime, while daysBetween parses both sides with dateOf and
 * subtracts. ManualTickClock keeps its time and listener under one mutex.
 */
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
  // A four-digit year needs at most 19 characters here; strftime returns 0 when the text does not
  // fit, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

}  // namespace

std::string localDate(std::chrono::system_clock::time_point t) { return formatTime(t, false, "%Y-%m-%d"); }
std::string localStamp(std::chrono::system_clock::time_point t) { return formatTime(t, false, "%Y%m%d-%H%M%S"); }
std::string utcTimestamp(std::chrono::system_clock::time_point t) { return formatTime(t, true, "%Y-%m-%dT%H:%M:%S"); }

namespace {

std::optional<std::chrono::sys_days> dateOf(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) {
      // -1 can mark a non-digit because digits alone never give a negative.
      if (s[i] < '0' || s[i] > '9') return -1;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (y < 0 || m < 0 || d < 0) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                        std::chrono::day(static_cast<unsigned>(d))};
  // Rejects days the calendar lacks: 2023-02-29 passes the digit checks but stops here.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days(ymd);
}

}  // namespace

std::optional<int> daysBetween(std::string_view from, std::string_view to) {
  const auto a = dateOf(from), b = dateOf(to);
  if (!a || !b) return std::nullopt;
  // Negative when `to` is earlier: 2024-03-01 to 2024-02-28 gives -2.
  return static_cast<int>((*b - *a).count());
}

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
  // The mutex is not recursive, so a listener must not call back into this clock.
  if (listener_) listener_();
}

}  // namespace ls
