#pragma once
// A cancellation signal for background work. Checks never wait; waits end
// early when cancellation is requested.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace ls {

class CancelToken {
 public:
  void cancel();
  bool cancelled() const;
  // Sleeps up to `d`; returns true when cancelled (at once if already).
  bool waitFor(std::chrono::milliseconds d) const;

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  bool cancelled_ = false;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

// The error a body returns when it stops at a cancellation check.
inline constexpr const char* kCancelledError = "context canceled";

}  // namespace ls
