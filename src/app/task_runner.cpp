/*
 * Runs one background task at a time on a worker thread and keeps its log, progress and last
 * outcome for whoever asks. A start goes through admit, which claims the runner or throws;
 * launchTask then starts the thread, the body reports through a WorkEnv wrapped by taskEnv and
 * inStep, and finishTask frees the runner before raising the end events. mu_ guards the task's
 * state and is released before events or the page's log are called. threadMu_ covers only the
 * thread handle, so a join does not block a task that needs mu_.
 */
#include "app/task_runner.h"

#include "app/reuse_on_disk.h"


namespace ls {

namespace {

// A run's log is kept for a page that arrives later; a runaway run keeps its
// latest lines.
constexpr size_t kKeptLogLines = 20000;

}  // namespace

TaskRunner::TaskRunner(std::function<WorkEnv()> env, PageEvents events)
    : taskBodies(defaultTaskBodies()), env_(std::move(env)), events_(events) {}

// The worker's lambda holds this, and destroying a joinable std::thread terminates the program, so
// the thread must end before the members go.
TaskRunner::~TaskRunner() { joinTask(); }

TaskState TaskRunner::GetTaskState() {
  std::lock_guard<std::mutex> lock(mu_);
  return state_;
}

// Test and set happen under one lock, so of two simultaneous starts one gets through and the other
// throws. The last outcome stays in place until the new task ends.
void TaskRunner::admit(const std::string& name) {
  std::lock_guard<std::mutex> lock(mu_);
  if (running_) throw UserError("有任务正在执行中");
  running_ = true;
  state_.running = true;
  state_.name = name;
  state_.progress = {};
  state_.log.clear();
}

WorkEnv TaskRunner::taskEnv() {
  WorkEnv env = env_();
  env.log = [this, toPage = std::move(env.log)](const std::string& line) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Dropping a tenth in one go keeps the costly front erase rare: at 20000 lines the oldest
      // 2000 go, and the next erase comes 2000 lines later.
      if (state_.log.size() >= kKeptLogLines) state_.log.erase(state_.log.begin(), state_.log.begin() + kKeptLogLines / 10);
      state_.log.push_back(line);
    }
    if (toPage) toPage(line);
  };
  return env;
}

WorkEnv TaskRunner::inStep(const WorkEnv& env, const std::string& step) {
  WorkEnv stepEnv = env;
  {
    std::lock_guard<std::mutex> lock(mu_);
    state_.progress = TaskProgress{step, "", 0, 0};
  }
  // Raised after mu_ is released, so a handler that asks for the task state does not deadlock on
  // the non-recursive mutex. The zero counts wipe what the previous step showed.
  events_.taskProgress(TaskProgress{step, "", 0, 0});
  stepEnv.progress = [this, step](const std::string& label, int done, int total) {
    const TaskProgress p{step, label, done, total};
    {
      std::lock_guard<std::mutex> lock(mu_);
      state_.progress = p;
    }
    events_.taskProgress(p);
  };
  return stepEnv;
}

void TaskRunner::finishTask(const std::string& name, const Status& result, bool cancelled) {
  TaskOutcome outcome{name, "success", ""};
  // An ok result counts as success even if a cancel came too late to stop the body.
  if (!result.ok()) {
    outcome.outcome = cancelled ? "cancelled" : "failed";
    if (!cancelled) outcome.error = result.error;
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    running_ = false;
    cancelFn_ = nullptr;
    state_.running = false;
    state_.last = outcome;
  }
  // running_ is already false here, so a page that reacts to the end can start the next task at
  // once.
  events_.taskOutcome(outcome);
  events_.taskDone(name);
}

void TaskRunner::startTask(const std::string& name, std::function<Status(const WorkEnv&, const CancelToken&)> body) {
  auto token = std::make_shared<CancelToken>();
  // Throws before a cancel function or thread is set up, so a refused start leaves the running
  // task untouched.
  admit(name);
  {
    std::lock_guard<std::mutex> lock(mu_);
    cancelFn_ = [token] { token->cancel(); };
  }
  launchTask([this, name, token, env = taskEnv(), body = std::move(body)] {
    Status result = Status::success();
    try {
      result = body(env, *token);
    } catch (const std::exception& e) {
      env.logf("错误: %s", e.what());
      result = Status::failure(e.what());
    }
    // Read before the cancel below, which would otherwise make a plain failure look like a
    // cancellation.
    const bool cancelled = token->cancelled();
    token->cancel();  // the context ends with the task
    finishTask(name, result, cancelled);
  });
}

// Must not be called on the task's own thread, which cannot join itself. The join has to precede
// the assignment, because assigning over a joinable std::thread terminates the program.
void TaskRunner::launchTask(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(threadMu_);
  // The previous task has already announced its end; its thread is ending.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(std::move(fn));
}

void TaskRunner::joinTask() {
  {
    // mu_ is let go before the join because the ending task takes it in finishTask; holding it
    // would deadlock.
    std::lock_guard<std::mutex> lock(mu_);
    if (cancelFn_) cancelFn_();
  }
  std::lock_guard<std::mutex> lock(threadMu_);
  if (thread_.joinable()) thread_.join();
}

void TaskRunner::runSingleStep(const std::string& name,
                               std::function<Status(const WorkEnv&, const CancelToken&)> body) {
  startTask(name, [this, body = std::move(body)](const WorkEnv& env, const CancelToken& cancel) {
    // If the body throws, the lines below are skipped and startTask logs the error instead.
    Status s = body(inStep(env, ""), cancel);
    if (s.ok()) return s;
    if (cancel.cancelled()) env.log("⚠ 已取消");
    else env.logf("错误: %s", s.error.c_str());
    return s;
  });
}

void TaskRunner::DownloadFilters(bool force, const std::string& tag) {
  runSingleStep("download", [this, force, tag](const WorkEnv& env, const CancelToken& c) {
    return taskBodies.download(env, c, force, tag);
  });
}

void TaskRunner::FetchMapping(bool force) {
  runSingleStep("fetch", [this, force](const WorkEnv& env, const CancelToken& c) {
    return taskBodies.fetchMapping(env, c, force);
  });
}

void TaskRunner::TranslateFilters(bool dryRun) {
  runSingleStep("translate", [this, dryRun](const WorkEnv& env, const CancelToken& c) {
    return taskBodies.translate(env, c, dryRun);
  });
}

void TaskRunner::RunAll() {
  startTask("all", [this](const WorkEnv& env, const CancelToken& cancel) {
    // The outcome names the step that failed, as the log line does.
    auto failed = [&](const Status& s, const char* what) {
      if (s.ok()) return Status::success();
      // A cancelled status goes back without a prefix, since finishTask drops its text. A download
      // error "timeout" becomes "下载失败: timeout".
      if (cancel.cancelled()) {
        env.log("⚠ 任务已取消");
        return s;
      }
      env.logf("%s: %s", what, s.error.c_str());
      return Status::failure(std::string(what) + ": " + s.error);
    };
    // What is recent on disk is used as it is: the sites are not asked
    // again, and the run works without a network.
    const Config c = env.config();
    env.log("═══ 步骤 1/3: 爬取映射 ═══");
    // A non-empty line means the step is satisfied from disk: it is logged, the body does not run,
    // and the run goes on to the next step.
    if (const std::string reuse = mappingReuseLine(env, c); !reuse.empty()) {
      env.log(reuse);
    } else if (Status s = failed(taskBodies.fetchMapping(inStep(env, "步骤 1/3"), cancel, c.forceUpdate), "爬取失败");
               !s.ok()) {
      return s;
    }
    env.log("");
    env.log("═══ 步骤 2/3: 下载过滤器 ═══");
    if (const std::string reuse = filtersReuseLine(env, c); !reuse.empty()) {
      env.log(reuse);
    } else if (Status s = failed(taskBodies.download(inStep(env, "步骤 2/3"), cancel, c.forceUpdate, ""), "下载失败");
               !s.ok()) {
      return s;
    }
    env.log("");
    env.log("═══ 步骤 3/3: 翻译过滤器 ═══");
    if (Status s = failed(taskBodies.translate(inStep(env, "步骤 3/3"), cancel, false), "翻译失败"); !s.ok()) return s;
    env.log("");
    env.log("✓ 全部完成！");
    return Status::success();
  });
}

bool TaskRunner::IsRunning() {
  std::lock_guard<std::mutex> lock(mu_);
  return running_;
}

void TaskRunner::CancelRunning() {
  std::lock_guard<std::mutex> lock(mu_);
  if (cancelFn_) cancelFn_();
}

void TaskRunner::PriceRefreshGlobalDB(const std::string& league) {
  // Checked before admit, so an empty league does not leave the runner claimed.
  if (league.empty()) throw UserError("请先选择赛季");
  admit("price-refresh");  // no context: a refresh runs to its end
  // cancelFn_ is still null here, so CancelRunning has no effect on a refresh and joinTask waits
  // for its full length.
  launchTask([this, env = taskEnv(), league] {
    Status result;
    try {
      result = taskBodies.priceRefresh(env, league);
    } catch (const std::exception& e) {
      result = Status::failure(e.what());
    }
    if (!result.ok()) env.logf("错误: %s", result.error.c_str());
    finishTask("price-refresh", result, false);
  });
}

}  // namespace ls
