#pragma once
// The wall clock behind an interface, so dated files can be tested.

#include <chrono>
#include <string>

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

std::string localDate(std::chrono::system_clock::time_point t);       // YYYY-MM-DD
std::string utcTimestamp(std::chrono::system_clock::time_point t);    // YYYY-MM-DDTHH:MM:SS
std::string localStamp(std::chrono::system_clock::time_point t);      // YYYYMMDD-HHMMSS, for file names

}  // namespace ls
