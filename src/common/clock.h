#pragma once
// The wall clock behind an interface, so dated files can be tested; and a
// steady clock for time limits, so they can be tested without waiting.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ls {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// A clock that stands still until moved; for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::system_clock::time_point t) : t_(t) {}
  std::chrono::system_clock::time_point now() const override { return t_; }
  void set(std::chrono::system_clock::time_point t) { t_ = t; }

 private:
  std::chrono::system_clock::time_point t_;
};

// Elapsed time, for time limits: never jumps with the wall clock.
class TickClock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~TickClock() = default;
  virtual time_point now() const = 0;
  // `listener` runs whenever the clock moves other than by time passing, so
  // that whoever waits for a deadline looks again; empty: no listener. Real
  // clocks never call it.
  virtual void onStep(std::function<void()> listener) { (void)listener; }
};

class SteadyTickClock final : public TickClock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
};

// Moves only when told; for tests. Safe to read and step from any thread.
class ManualTickClock final : public TickClock {
 public:
  time_point now() const override;
  void onStep(std::function<void()> listener) override;
  void advance(std::chrono::steady_clock::duration d);

 private:
  mutable std::mutex mu_;
  time_point t_{};
  std::function<void()> listener_;
};

std::string localDate(std::chrono::system_clock::time_point t);       // YYYY-MM-DD
std::string utcTimestamp(std::chrono::system_clock::time_point t);    // YYYY-MM-DDTHH:MM:SS
std::string localStamp(std::chrono::system_clock::time_point t);      // YYYYMMDD-HHMMSS, for file names

// Whole days from the date that `from` starts with ("YYYY-MM-DD…") to the
// one `to` starts with; nullopt when either is no such date.
std::optional<int> daysBetween(std::string_view from, std::string_view to);

}  // namespace ls
