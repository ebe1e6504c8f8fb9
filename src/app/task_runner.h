#pragma once
// The runner of background tasks: at most one at a time, cancellable, each
// ending with the events of its outcome and of its end. It keeps
// the current run's log and progress for a page that arrives mid-run. The
// bodies are replaceable so the runner can be exercised without network or
// disk.

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/cancel.h"
#include "app/page_events.h"
#include "app/task_state.h"
#include "common/status.h"
#include "workspace/work_env.h"

namespace ls {

struct TaskBodies {
  // Each returns an error text on failure; a body that stops at a
  // cancellation check returns kCancelledError.
  std::function<Status(const WorkEnv&, const CancelToken&, bool force)> fetchMapping;
  std::function<Status(const WorkEnv&, const CancelToken&, bool force, const std::string& tag)> download;
  std::function<Status(const WorkEnv&, const CancelToken&, bool dryRun)> translate;
  // Logs its own progress and failures; cannot be cancelled.
  std::function<Status(const WorkEnv&, const std::string& league)> priceRefresh;
};

// The bodies the program runs.
TaskBodies defaultTaskBodies();

class TaskRunner {
 public:
  // `env` gives each task the work directory, log and platform of its start;
  // its progress and end go to `events`.
  TaskRunner(std::function<WorkEnv()> env, PageEvents events);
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
  // Refreshes the prices of the game the settings name.
  void PriceRefreshGlobalDB(const std::string& league);

  // The running or last task, with the run's log so far.
  TaskState GetTaskState();

  // Admits a task or throws "有任务正在执行中"; the task runs `body` on its
  // own thread, then clears the running flag and raises its outcome and its
  // end. The body's failure is the outcome: cancelled when the task was
  // cancelled, else failed with its text (which the body has logged).
  void startTask(const std::string& name, std::function<Status(const WorkEnv&, const CancelToken&)> body);
  // Cancels a running task and waits for its thread (shut-down, tests).
  void joinTask();

  TaskBodies taskBodies;

 private:
  void runSingleStep(const std::string& name, std::function<Status(const WorkEnv&, const CancelToken&)> body);
  void launchTask(std::function<void()> fn);
  // Admits a task and starts its log; throws "有任务正在执行中".
  void admit(const std::string& name);
  // The environment of a task: its log lines are kept here too.
  WorkEnv taskEnv();
  // `env` whose progress is kept and announced under `step`.
  WorkEnv inStep(const WorkEnv& env, const std::string& step);
  void finishTask(const std::string& name, const Status& result, bool cancelled);

  std::function<WorkEnv()> env_;
  PageEvents events_;
  std::mutex mu_;  // guards running_, cancelFn_ and state_
  bool running_ = false;
  std::function<void()> cancelFn_;
  TaskState state_;
  std::mutex threadMu_;
  std::thread thread_;
};

}  // namespace ls
