/*
 * Keeps log lines in memory so that a test can search them during or after a run. The closure from
 * sink() appends under the mutex, and the searches work on a copy taken through lines(), so they
 * hold no lock while comparing.
 */
#pragma once
// A thread-safe log sink for the task bodies.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "workspace/work_env.h"

namespace ls::test {

class LogRecorder {
 public:
  LogSink sink() {
    // The closure captures this, so the recorder must outlive each copy of the sink.
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mu_);
      lines_.push_back(line);
    };
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mu_);
    return lines_;
  }
  bool has(const std::string& line) const { return index(line) >= 0; }
  // Position of the first occurrence, or -1.
  long index(const std::string& line) const {
    auto all = lines();
    auto it = std::find(all.begin(), all.end(), line);
    return it == all.end() ? -1 : it - all.begin();
  }
  long countContaining(const std::string& part) const {
    auto all = lines();
    return std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mu_);
    lines_.clear();
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::string> lines_;
};

}  // namespace ls::test
