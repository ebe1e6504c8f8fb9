// The runner of background tasks: at most one at a time, cancellable, with
// its end announced by "done".
#include "app/tasks.h"

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/json_form.h"

namespace ls {

// Clears the flag before announcing, so a page that answers "done" with a new start is not
// refused, and emit runs outside mu.
void App::finishTask(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mu);
    running = false;
    cancelFn = nullptr;
  }
  emit("done", toCompactJson(Json(name)));
}

void App::startTask(const std::string& name, std::function<void(const CancelToken&)> body) {
  auto token = std::make_shared<CancelToken>();
  {
    // Claiming the runner and installing the cancel function under one lock means that a cancel
    // which finds this task running also finds its token.
    std::lock_guard<std::mutex> lock(mu);
    if (running) throw UserError("有任务正在执行中");
    running = true;
    cancelFn = [token] { token->cancel(); };
  }
  launchTask([this, name, token, body = std::move(body)] {
    try {
      // An exception leaving a thread function terminates the program; caught here, it is logged
      // and the task still reaches finishTask.
      body(*token);
    } catch (const std::exception& e) {
      logf("错误: %s", e.what());
    }
    token->cancel();  // the context ends with the task
    finishTask(name);
  });
}

// Assigning over a joinable std::thread terminates the program, hence the join first. The task's
// own thread must not call this, as it would join itself.
void App::launchTask(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(taskThreadMu_);
  // The previous task has already announced "done"; its thread is ending.
  if (taskThread_.joinable()) taskThread_.join();
  taskThread_ = std::thread(std::move(fn));
}

void App::joinTask() {
  {
    // The ending task needs mu in finishTask, so this lock must be gone before the join below.
    std::lock_guard<std::mutex> lock(mu);
    if (cancelFn) cancelFn();
  }
  std::lock_guard<std::mutex> lock(taskThreadMu_);
  if (taskThread_.joinable()) taskThread_.join();
}

void App::runSingleStep(const std::string& name, std::function<Status(const CancelToken&)> body) {
  startTask(name, [this, body = std::move(body)](const CancelToken& cancel) {
    // The status goes no further than the log: "done" carries the name alone, whether the body
    // succeeded, failed or was cancelled.
    Status s = body(cancel);
    if (s.ok()) return;
    if (cancel.cancelled()) log("⚠ 已取消");
    else logf("错误: %s", s.error.c_str());
  });
}

void App::DownloadFilters(bool force, const std::string& tag) {
  runSingleStep("download", [this, force, tag](const CancelToken& c) { return taskBodies.download(*this, c, force, tag); });
}

void App::FetchMapping(bool force) {
  runSingleStep("fetch", [this, force](const CancelToken& c) { return taskBodies.fetchMapping(*this, c, force); });
}

void App::TranslateFilters(bool dryRun) {
  runSingleStep("translate", [this, dryRun](const CancelToken& c) { return taskBodies.translate(*this, c, dryRun); });
}

void App::RunAll() {
  startTask("all", [this](const CancelToken& cancel) {
    // Returns true when the run must stop, having logged why. Cancellation is tested first because
    // a body that stops for it also returns a failed status.
    auto failed = [&](const Status& s, const char* what) {
      if (s.ok()) return false;
      if (cancel.cancelled()) log("⚠ 任务已取消");
      else logf("%s: %s", what, s.error.c_str());
      return true;
    };
    log("═══ 步骤 1/3: 爬取映射 ═══");
    if (failed(taskBodies.fetchMapping(*this, cancel, false), "爬取失败")) return;
    log("");
    log("═══ 步骤 2/3: 下载过滤器 ═══");
    if (failed(taskBodies.download(*this, cancel, false, ""), "下载失败")) return;
    log("");
    log("═══ 步骤 3/3: 翻译过滤器 ═══");
    if (failed(taskBodies.translate(*this, cancel, false), "翻译失败")) return;
    log("");
    log("✓ 全部完成！");
  });
}

bool App::IsRunning() {
  std::lock_guard<std::mutex> lock(mu);
  return running;
}

void App::CancelRunning() {
  std::lock_guard<std::mutex> lock(mu);
  // Only signals the token and returns; the task counts as running until its body ends and
  // finishTask clears the flag.
  if (cancelFn) cancelFn();
}

void App::PriceRefreshGlobalDB(const std::string& league, int game) {
  if (league.empty()) throw UserError("请先选择赛季");
  {
    std::lock_guard<std::mutex> lock(mu);
    if (running) throw UserError("有任务正在执行中");
    // cancelFn is not set here, so CancelRunning cannot stop a refresh and joinTask waits for it
    // to finish.
    running = true;  // no context: a refresh runs to its end
  }
  launchTask([this, league, game] {
    try {
      taskBodies.priceRefresh(*this, league, game);
    } catch (const std::exception& e) {
      logf("错误: %s", e.what());
    }
    finishTask("price-refresh");
  });
}

}  // namespace ls
