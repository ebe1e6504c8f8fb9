/*
 * Runs posted jobs in arrival order on threads started on demand; one mutex guards the queue, the
 * counters and the thread list. A worker leaves only when stopping_ is set and the queue is empty,
 * so jobs already queued still run at shutdown.
 */
#include "app/server/call_pool.h"

#include <algorithm>

namespace ls {

CallPool::CallPool(size_t maxThreads) : max_(std::max<size_t>(maxThreads, 1)) {}

CallPool::~CallPool() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

void CallPool::post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mu_);
  jobs_.push_back(std::move(job));
  // idle_ still counts a notified thread that has not woken yet, so one idle thread and two queued
  // jobs must start another.
  if (jobs_.size() > idle_ && threads_.size() < max_ && !stopping_) {
    ++live_;
    threads_.emplace_back([this] { work(); });
  } else {
    work_.notify_one();
  }
}

bool CallPool::finish(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mu_);
  stopping_ = true;
  work_.notify_all();
  if (!ended_.wait_until(lock, deadline, [this] { return live_ == 0; })) return false;
  std::vector<std::thread> threads = std::move(threads_);
  threads_.clear();
  lock.unlock();
  for (auto& t : threads) t.join();
  return true;
}

void CallPool::work() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) break;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
  --live_;
  ended_.notify_all();
}

}  // namespace ls
