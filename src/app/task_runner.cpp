#include "app/task_runner.h"

#include <nlohmann/json.hpp>

#include "common/events.h"
#include "common/json_form.h"

namespace ls {

TaskRunner::TaskRunner(std::function<WorkEnv()> env, EventSink* events)
    : taskBodies(defaultTaskBodies()), env_(std::move(env)), events_(events) {}

TaskRunner::~TaskRunner() { joinTask(); }

void TaskRunner::finishTask(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    running_ = false;
    cancelFn_ = nullptr;
  }
  if (events_) events_->emit("done", toCompactJson(Json(name)));
}

void TaskRunner::startTask(const std::string& name, std::function<void(const WorkEnv&, const CancelToken&)> body) {
  auto token = std::make_shared<CancelToken>();
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (running_) throw UserError("有任务正在执行中");
    running_ = true;
    cancelFn_ = [token] { token->cancel(); };
  }
  launchTask([this, name, token, env = env_(), body = std::move(body)] {
    try {
      body(env, *token);
    } catch (const std::exception& e) {
      env.logf("错误: %s", e.what());
    }
    token->cancel();  // the context ends with the task
    finishTask(name);
  });
}

void TaskRunner::launchTask(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(threadMu_);
  // The previous task has already announced "done"; its thread is ending.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(std::move(fn));
}

void TaskRunner::joinTask() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (cancelFn_) cancelFn_();
  }
  std::lock_guard<std::mutex> lock(threadMu_);
  if (thread_.joinable()) thread_.join();
}

void TaskRunner::runSingleStep(const std::string& name,
                               std::function<Status(const WorkEnv&, const CancelToken&)> body) {
  startTask(name, [body = std::move(body)](const WorkEnv& env, const CancelToken& cancel) {
    Status s = body(env, cancel);
    if (s.ok()) return;
    if (cancel.cancelled()) env.log("⚠ 已取消");
    else env.logf("错误: %s", s.error.c_str());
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
    auto failed = [&](const Status& s, const char* what) {
      if (s.ok()) return false;
      if (cancel.cancelled()) env.log("⚠ 任务已取消");
      else env.logf("%s: %s", what, s.error.c_str());
      return true;
    };
    env.log("═══ 步骤 1/3: 爬取映射 ═══");
    if (failed(taskBodies.fetchMapping(env, cancel, false), "爬取失败")) return;
    env.log("");
    env.log("═══ 步骤 2/3: 下载过滤器 ═══");
    if (failed(taskBodies.download(env, cancel, false, ""), "下载失败")) return;
    env.log("");
    env.log("═══ 步骤 3/3: 翻译过滤器 ═══");
    if (failed(taskBodies.translate(env, cancel, false), "翻译失败")) return;
    env.log("");
    env.log("✓ 全部完成！");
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

void TaskRunner::PriceRefreshGlobalDB(const std::string& league, int game) {
  if (league.empty()) throw UserError("请先选择赛季");
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (running_) throw UserError("有任务正在执行中");
    running_ = true;  // no context: a refresh runs to its end
  }
  launchTask([this, env = env_(), league, game] {
    try {
      taskBodies.priceRefresh(env, league, game);
    } catch (const std::exception& e) {
      env.logf("错误: %s", e.what());
    }
    finishTask("price-refresh");
  });
}

}  // namespace ls
