#pragma once
// The runner of background tasks: at most one at a time, cancellable, each
// ending with "done" and its name. The bodies are replaceable so the runner
// can be exercised without network or disk.

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/cancel.h"
#include "common/status.h"
#include "workspace/work_env.h"

namespace ls {

class EventSink;

struct TaskBodies {
  // Each returns an error text on failure; a body that stops at a
  // cancellation check returns kCancelledError.
  std::function<Status(const WorkEnv&, const CancelToken&, bool force)> fetchMapping;
  std::function<Status(const WorkEnv&, const CancelToken&, bool force, const std::string& tag)> download;
  std::function<Status(const WorkEnv&, const CancelToken&, bool dryRun)> translate;
  // Reports its own failures in the log; cannot be cancelled.
  std::function<void(const WorkEnv&, const std::string& league, int game)> priceRefresh;
};

// The bodies the program runs.
TaskBodies defaultTaskBodies();

class TaskRunner {
 public:
  // `env` gives each task the work directory, log and platform of its start;
  // "done" goes to `events`.
  TaskRunner(std::function<WorkEnv()> env, EventSink* events);
  // Cancels a running task and waits for it.
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  void RunAll();
  bool IsRunning();
  void CancelRunning();
  void DownloadFilters(bool force, const std::string& tag);
  void FetchMapping(bool force);
  void TranslateFilters(bool dryRun);
  void PriceRefreshGlobalDB(const std::string& league, int game);

  // Admits a task or throws "有任务正在执行中"; the task runs `body` on its
  // own thread, then clears the running flag and raises "done".
  void startTask(const std::string& name, std::function<void(const WorkEnv&, const CancelToken&)> body);
  // Cancels a running task and waits for its thread (shut-down, tests).
  void joinTask();

  TaskBodies taskBodies;

 private:
  void runSingleStep(const std::string& name, std::function<Status(const WorkEnv&, const CancelToken&)> body);
  void launchTask(std::function<void()> fn);
  void finishTask(const std::string& name);

  std::function<WorkEnv()> env_;
  EventSink* events_;
  std::mutex mu_;  // guards running_ and cancelFn_
  bool running_ = false;
  std::function<void()> cancelFn_;
  std::mutex threadMu_;
  std::thread thread_;
};

}  // namespace ls
