#pragma once
// Threads for calls, started as calls need them up to a bound. A call may
// wait in its operation for a long time (a dialog, a file that is a pipe),
// so shutting down waits for them only up to a deadline.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ls {

class CallPool {
 public:
  explicit CallPool(size_t maxThreads);
  // Waits for every thread, also one stuck in its job.
  ~CallPool();
  CallPool(const CallPool&) = delete;
  CallPool& operator=(const CallPool&) = delete;

  void post(std::function<void()> job);
  // Lets the threads end once the queue is empty, waiting until `deadline`.
  // True when every thread has ended.
  bool finish(std::chrono::steady_clock::time_point deadline);

 private:
  void work();

  const size_t max_;
  std::mutex mu_;
  std::condition_variable work_, ended_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0, live_ = 0;
  bool stopping_ = false;
};

}  // namespace ls
