/*
 * Tests the background tasks: that one runs at a time, how they end, what they log and report, and
 * when a full run may skip a step. The bodies that would fetch, download or translate are replaced
 * by gates or lambdas, so a test decides when a step finishes and how. A typical test starts a
 * task, waits for its "done" event, joins the task's thread and then reads the recorded lines and
 * events. The join matters, because many bodies refer to local variables of the test. Release
 * lookups are answered by a fake HTTP client whose answer and request count are shared between
 * threads under a mutex.
 */
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/clock.h"
#include "common/http.h"
#include "common/status.h"
#include "workspace/config.h"
#include "workspace/paths.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

using namespace std::chrono_literals;

// A body that logs, then waits until it is released or cancelled.
struct Gate {
  // Both flags are atomic because the test's thread and the task's thread each read what the other
  // sets.
  std::atomic<bool> entered{false};
  std::atomic<bool> released{false};
  Status run(const WorkEnv& app, const CancelToken& cancel, const std::string& line) {
    app.log(line);
    // Raised after the line is logged, so a test that has seen the flag can rely on the line being
    // there.
    entered = true;
    while (!released) {
      // Checks for release about every 5 ms; a cancel ends the wait with the error that the runner
      // reports as cancelled and not as a failure.
      if (cancel.waitFor(5ms)) return Status::failure(kCancelledError);
    }
    return Status::success();
  }
  // Gives the body about 2 s to start. A failed ASSERT returns from this helper only, so the
  // calling test carries on with the failure recorded.
  void waitEntered() {
    for (int i = 0; i < 2000 && !entered; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(entered);
  }
};

// The code host's release lookup, answered here: the latest release's tag,
// or no answer at all when `latest` is empty. Nothing leaves the machine.
class ReleaseAnswer : public HttpClient {
 public:
  HttpResponse get(const HttpRequest& request, const CancelToken*) override {
    // The lookup comes from the task's thread while the test sets the answer and reads the count
    // from its own.
    std::lock_guard<std::mutex> lock(mu_);
    // Noted before the throw, so a lookup that gets no answer still counts as one made.
    asked_.push_back(request.url);
    if (latest_.empty()) throw HttpError("connection refused", true);
    HttpResponse r;
    r.status = 200;
    r.body = nlohmann::json{{"tag_name", latest_}}.dump();
    return r;
  }
  void answer(const std::string& latest) {
    std::lock_guard<std::mutex> lock(mu_);
    latest_ = latest;
    // A new answer also clears the count, so each case of a table starts from zero lookups.
    asked_.clear();
  }
  size_t asked() const {
    std::lock_guard<std::mutex> lock(mu_);
    return asked_.size();
  }

 private:
  mutable std::mutex mu_;
  std::string latest_ = "v9";
  std::vector<std::string> asked_;
};

// An app whose three task bodies log their own name and then wait at a gate. The fakes are
// declared before the App that holds pointers to them and so are destroyed after it.
struct TaskRunner : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  ReleaseAnswer releases;
  App app{AppPlatform{&shell, &events, nullptr, &releases}};
  Gate fetch, download, translate;

  void SetUp() override {
    app.startup(exe.path(), work.path());
    app.tasks().taskBodies.fetchMapping = [this](const WorkEnv& a, const CancelToken& c, bool) { return fetch.run(a, c, "fetch"); };
    app.tasks().taskBodies.download = [this](const WorkEnv& a, const CancelToken& c, bool, const std::string&) {
      return download.run(a, c, "download");
    };
    app.tasks().taskBodies.translate = [this](const WorkEnv& a, const CancelToken& c, bool) { return translate.run(a, c, "translate"); };
  }
  std::vector<std::string> doneNames() {
    std::vector<std::string> out;
    // The argument of an event is JSON, so the names come back with their quotes, as in
    // "\"download\"".
    for (const auto& [n, arg] : events.events()) {
      if (n == "done") out.push_back(arg);
    }
    return out;
  }
};

TEST_F(TaskRunner, SecondTaskRefusedAndOneDone) {
  app.tasks().DownloadFilters(false, "");
  // Caught by hand, not with EXPECT_THROW, because the message the user sees is checked as well.
  try {
    app.tasks().DownloadFilters(false, "");
    ADD_FAILURE() << "second task admitted";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "有任务正在执行中");
  }
  // The full run goes by the same rule as a single step: the download at its gate keeps it out.
  EXPECT_THROW(app.RunAll(), UserError);
  EXPECT_TRUE(app.tasks().IsRunning());
  // Opened only now, so that the refusals above were certainly made while the first task was
  // running.
  download.released = true;
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  // Exactly one "done": a refused start does not announce an end of its own.
  EXPECT_EQ(doneNames(), std::vector<std::string>{"\"download\""});
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"download"}) << "a refused start logs nothing";
  EXPECT_FALSE(app.tasks().IsRunning());
}

TEST_F(TaskRunner, CancelDuringDownload) {
  app.tasks().DownloadFilters(true, "v1");
  // Makes sure that the cancel reaches a body that is running, not a task that has yet to start.
  download.waitEntered();
  app.tasks().CancelRunning();
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  // A cancel gets a notice of its own, not the prefix used for errors.
  EXPECT_EQ(events.logLines(), (std::vector<std::string>{"download", "⚠ 已取消"}));
  EXPECT_EQ(events.events().back().first, "done") << "done comes last";
}

TEST_F(TaskRunner, BodyErrorsAreLogged) {
  // Returns a failure without logging anything, so the error line expected below can come only
  // from the runner.
  app.tasks().taskBodies.translate = [](const WorkEnv&, const CancelToken&, bool) { return Status::failure("源目录为空"); };
  app.TranslateFilters(false);
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"错误: 源目录为空"});
  EXPECT_EQ(doneNames(), std::vector<std::string>{"\"translate\""});
}

TEST_F(TaskRunner, RunAllRunsThreeStepsWithBanners) {
  // All gates are open from the start, so the run goes through without waiting.
  fetch.released = download.released = translate.released = true;
  app.RunAll();
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  // The blank lines separate one step from the next; none stands before the first banner or the
  // closing line.
  EXPECT_EQ(events.logLines(),
            (std::vector<std::string>{"═══ 步骤 1/3: 爬取映射 ═══", "fetch", "", "═══ 步骤 2/3: 下载过滤器 ═══",
                                      "download", "", "═══ 步骤 3/3: 翻译过滤器 ═══", "translate", "",
                                      "✓ 全部完成！"}));
  // The three steps of a full run end in a single "done" under the name of the run.
  EXPECT_EQ(doneNames(), std::vector<std::string>{"\"all\""});
}

// The one-click run takes a recent mapping and recent filters of the same
// release from disk: it works without a network and spares the sites.
TEST_F(TaskRunner, RunAllReusesWhatIsRecentOnDisk) {
  using nlohmann::json;
  // Taken once, so that the ages in every row are counted from the same moment.
  const auto now = std::chrono::system_clock::now();
  const std::string skipFetch = "物品名映射 3 天前已更新，跳过爬取";
  // A mapping 3 days old is reused and one 7 days old is fetched again, unless the setting allows
  // 10. For the filters the recorded tag is compared with the tag wanted: "latest" costs one
  // lookup, while a named tag or a forced run needs none. That is why the profile naming v9 reuses
  // its files although v10 is out.
  struct Case {
    const char* name;
    int mappingDays;       // age of the stored mapping
    json config;           // merged into config.json
    std::string recordTag; // release the filters on disk came from
    bool fetchRuns, downloadRuns, forced;
    std::string latest = "v9";   // the code host's latest release; "" when it cannot be asked
    size_t lookups = 1;          // release lookups the run makes before deciding
    std::string reuseLine = "源过滤器（版本 v9）2 天前已下载，跳过下载";
  } cases[] = {
      {"both recent", 3, json::object(), "v9", false, false, false},
      {"mapping a week old", 7, json::object(), "v9", true, false, false},
      {"longer age allowed", 7, {{"mapping_max_age_days", 10}}, "v9", false, false, false},
      {"forced", 3, {{"force_update", true}}, "v9", true, true, true, "v9", 0},
      {"filters of another release", 3, {{"profiles", {{"poe1", {{"repo", "QuellmarkDev/Quellmark-Filter"}, {"tag", "v8"}, {"strictness", {0}}}}}}}, "v9", false, true, false, "v9", 0},
      {"filters of the tag the profile names", 3, {{"profiles", {{"poe1", {{"repo", "QuellmarkDev/Quellmark-Filter"}, {"tag", "v9"}, {"strictness", {0}}}}}}}, "v9", false, false, false, "v10", 0},
      {"a newer release is out", 3, json::object(), "v9", false, true, false, "v10"},
      {"no network: the filters on disk serve", 3, json::object(), "v9", false, false, false, "", 1,
       "源过滤器（版本 v9）2 天前已下载，跳过下载（未能确认是否有新版本: 无法连接 api.github.com，请检查网络，或在 config.json 的 endpoints 中改用镜像地址）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    releases.answer(c.latest);
    json config = {{"profiles", {{"poe1", {{"repo", "QuellmarkDev/Quellmark-Filter"}, {"tag", "latest"}, {"strictness", {0}}}}}}};
    // A merge patch goes into nested objects and replaces single values and whole arrays, so a row
    // can change the tag or add a setting while the rest of the base profile stays.
    config.merge_patch(c.config);
    work.write("config.json", config.dump());
    // Read back from the file just written, so the folder and file names below are derived from
    // the same settings the run will see.
    const Config cfg = loadConfig(work.path());
    // For 3 days this is 72 hours back, stored as a local date without a time.
    const std::string stored = localDate(now - std::chrono::hours(24 * c.mappingDays));
    for (const char* lang : {"cn", "tw"}) {
      work.write(std::string("mappings/poe1/") + lang + "/mapping_db.json",
                 json{{"meta", {{"last_updated", stored}}}, {"categories", json::object()}}.dump());
    }
    std::string filter = "Show # a rule\n";
    while (filter.size() < 2000) filter += "Show\n    BaseType \"Chaos Orb\"\n";
    const std::string dir = sourceFilterDir(work.path(), cfg);
    // The folder comes back as a full path under the work folder, while write() is given a
    // relative one. Cutting the work path and one more character removes the separator too.
    work.write(dir.substr(work.path().size() + 1) + "/" + standardFilterName(cfg, 0), filter);
    // 48 hours back gives the "2 天前" in the reuse lines. The tag is the release these files are
    // said to come from, which the run holds against the one it wants.
    work.write(dir.substr(work.path().size() + 1) + "/.version.json",
               json{{"downloaded_at", utcTimestamp(now - std::chrono::hours(48))}, {"files", {standardFilterName(cfg, 0)}},
                    {"repo", "QuellmarkDev/Quellmark-Filter"}, {"source", "github"}, {"tag", c.recordTag}}.dump());
    // Stay false when a step is skipped, so the checks on forcing hold for those rows as well.
    // They are plain bools, read only after the task has been joined.
    bool fetchForced = false, downloadForced = false;
    app.tasks().taskBodies.fetchMapping = [&](const WorkEnv& a, const CancelToken&, bool force) {
      fetchForced = force;
      a.log("fetch");
      return Status::success();
    };
    app.tasks().taskBodies.download = [&](const WorkEnv& a, const CancelToken&, bool force, const std::string&) {
      downloadForced = force;
      a.log("download");
      return Status::success();
    };
    // The translation is not subject to skipping and runs in every case.
    translate.released = true;
    app.RunAll();
    ASSERT_TRUE(events.waitFor("done"));
    app.tasks().joinTask();
    const auto lines = events.logLines();
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_EQ(has("fetch"), c.fetchRuns);
    // The skip line names the age, and a reused mapping in the table is either 3 or 7 days old.
    EXPECT_EQ(has(skipFetch) || has("物品名映射 7 天前已更新，跳过爬取"), !c.fetchRuns);
    EXPECT_EQ(has("download"), c.downloadRuns);
    // The reuse line must be there exactly when the download did not run, so a skipped step does
    // not go unexplained in the log.
    EXPECT_EQ(has(c.reuseLine), !c.downloadRuns) << ::testing::PrintToString(lines);
    EXPECT_EQ(releases.asked(), c.lookups);
    EXPECT_EQ(fetchForced, c.forced);
    EXPECT_EQ(downloadForced, c.forced);
    EXPECT_TRUE(has("✓ 全部完成！"));
  }
}

TEST_F(TaskRunner, RunAllStopsOnFailureOrCancel) {
  struct Case {
    const char* name;
    bool cancelInStep2;
    std::vector<std::string> tail;
  } cases[] = {
      {"cancel in step 2", true, {"download", "⚠ 任务已取消"}},
      {"failure in step 2", false, {"download", "下载失败: 网络不通"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // A new gate for each case, since one that has been entered keeps its flag and waitEntered()
    // would return at once.
    Gate step2;
    // Only the first gate is opened; translate stays shut because step 3 must not be reached.
    fetch.released = true;
    app.tasks().taskBodies.download = [&](const WorkEnv& a, const CancelToken& tok, bool, const std::string&) {
      // This branch logs the line itself, since it does not pass through the gate that would
      // otherwise do so.
      if (!c.cancelInStep2) {
        a.log("download");
        return Status::failure("网络不通");
      }
      return step2.run(a, tok, "download");
    };
    app.RunAll();
    if (c.cancelInStep2) {
      step2.waitEntered();
      app.tasks().CancelRunning();
    }
    ASSERT_TRUE(events.waitFor("done"));
    app.tasks().joinTask();
    auto lines = events.logLines();
    // Guards the step back by two from the end in the next check.
    ASSERT_GE(lines.size(), 2u);
    // The last line tells the two endings apart: a cancel is named as such, and a failure carries
    // the name of the step that failed.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), c.tail);
    for (const auto& l : lines) EXPECT_EQ(l.find("步骤 3/3"), std::string::npos);
    // A run cut short still sends its one "done", under the name of the whole run.
    EXPECT_EQ(doneNames(), std::vector<std::string>{"\"all\""});
  }
}

// The page learns how a task ended just before "done": a failure is never
// announced as a success, and a cancel is neither.
TEST_F(TaskRunner, OutcomeComesBeforeDoneAndNamesTheFailedStep) {
  // In a full run the outcome's error begins with the failed step, "下载失败: "; a step started alone
  // gives its error as it is. After a success or a cancel the error is empty.
  struct Case {
    const char* name;
    std::function<void()> start;
    std::function<Status(const WorkEnv&, const CancelToken&)> download;  // null: released gate
    bool cancel;
    std::string outcome;
  } cases[] = {
      {"full run, success", [&] { app.RunAll(); }, nullptr, false, R"({"name":"all","outcome":"success","error":""})"},
      {"full run, failed download", [&] { app.RunAll(); },
       [](const WorkEnv&, const CancelToken&) { return Status::failure("无法连接 x，请检查网络"); }, false,
       R"({"name":"all","outcome":"failed","error":"下载失败: 无法连接 x，请检查网络"})"},
      {"single step, failed", [&] { app.tasks().DownloadFilters(false, ""); },
       [](const WorkEnv&, const CancelToken&) { return Status::failure("有 2 个过滤器文件未能下载"); }, false,
       R"({"name":"download","outcome":"failed","error":"有 2 个过滤器文件未能下载"})"},
      {"full run, cancelled", [&] { app.RunAll(); }, nullptr, true, R"({"name":"all","outcome":"cancelled","error":""})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Gate gate;
    // Open beforehand unless the case cancels. In that case nobody opens it, so the cancel is the
    // only way out.
    gate.released = !c.cancel;
    fetch.released = translate.released = true;
    app.tasks().taskBodies.download = [&](const WorkEnv& a, const CancelToken& tok, bool, const std::string&) {
      // A row with its own download never enters the gate; the others have none and use it.
      return c.download ? c.download(a, tok) : gate.run(a, tok, "download");
    };
    c.start();
    if (c.cancel) {
      gate.waitEntered();
      app.tasks().CancelRunning();
    }
    ASSERT_TRUE(events.waitFor("done"));
    app.tasks().joinTask();
    // Keeps only the two kinds of closing event in the order they came, so the size check below
    // also catches one that is missing or sent twice.
    std::vector<std::pair<std::string, std::string>> ends;
    for (const auto& [n, arg] : events.events()) {
      if (n == "task-outcome" || n == "done") ends.emplace_back(n, arg);
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (std::pair<std::string, std::string>{"task-outcome", c.outcome}));
    EXPECT_EQ(ends[1].first, "done");
    EXPECT_FALSE(app.tasks().GetTaskState().running);
  }
}

// A page loaded mid-run gets the run's log so far and where the work is.
TEST_F(TaskRunner, RunningTaskKeepsItsLogAndProgress) {
  fetch.released = translate.released = true;
  app.tasks().taskBodies.download = [&](const WorkEnv& a, const CancelToken& tok, bool, const std::string&) {
    // Reported before the gate is entered, so the progress is already in place when waitEntered()
    // returns.
    a.reportProgress("下载", 3, 7);
    return download.run(a, tok, "download");
  };
  app.RunAll();
  download.waitEntered();
  // Taken while the download is held at its gate, so the state cannot move on between the checks.
  const TaskState mid = app.tasks().GetTaskState();
  EXPECT_TRUE(mid.running);
  EXPECT_EQ(mid.name, "all");
  // The step comes from the full run, the label and the counts from the body's own report; the
  // page gets them together.
  EXPECT_EQ(mid.progress.step, "步骤 2/3");
  EXPECT_EQ(mid.progress.label, "下载");
  EXPECT_EQ(mid.progress.done, 3);
  EXPECT_EQ(mid.progress.total, 7);
  EXPECT_EQ(mid.log, (std::vector<std::string>{"═══ 步骤 1/3: 爬取映射 ═══", "fetch", "", "═══ 步骤 2/3: 下载过滤器 ═══",
                                               "download"}));
  std::vector<std::string> progress;
  for (const auto& [n, arg] : events.events()) {
    if (n == "task-progress") progress.push_back(arg);
  }
  // Only the last progress event is compared, as earlier ones may have been sent on the way to
  // step 2.
  EXPECT_EQ(progress.back(), R"({"step":"步骤 2/3","label":"下载","done":3,"total":7})");

  download.released = true;
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  const TaskState after = app.tasks().GetTaskState();
  EXPECT_FALSE(after.running);
  EXPECT_EQ(after.last.outcome, "success");
  EXPECT_EQ(after.log.back(), "✓ 全部完成！") << "the last run's log stays until the next starts";

  fetch.entered = false;
  app.tasks().FetchMapping(false);
  // Waits for a second "done", because the first run's event is still recorded and would satisfy a
  // plain wait at once.
  ASSERT_TRUE(events.waitFor("done", 2));
  app.tasks().joinTask();
  EXPECT_EQ(app.tasks().GetTaskState().log, std::vector<std::string>{"fetch"}) << "a new run starts a new log";
}

TEST_F(TaskRunner, NewTaskAdmittedRightAfterDone) {
  app.tasks().taskBodies.fetchMapping = [&](const WorkEnv&, const CancelToken&, bool) { return Status::success(); };
  app.tasks().FetchMapping(false);
  ASSERT_TRUE(events.waitFor("done"));
  // Checked without joining first: when "done" is seen, the task already counts as over, so a page
  // that reacts to the event by starting the next one is not refused.
  EXPECT_FALSE(app.tasks().IsRunning());
  EXPECT_NO_THROW(app.tasks().FetchMapping(true));
  ASSERT_TRUE(events.waitFor("done", 2));
  app.tasks().joinTask();
  // Two events show that the second start really ran and was not just accepted.
  EXPECT_EQ(doneNames(), (std::vector<std::string>{"\"fetch\"", "\"fetch\""}));
}

TEST_F(TaskRunner, PriceRefreshAdmission) {
  try {
    // An empty league is refused before a task starts, so the download check further down is not
    // disturbed by this call.
    app.tasks().PriceRefreshGlobalDB("");
    ADD_FAILURE();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "请先选择赛季");
  }
  std::atomic<bool> release{false};
  // This body is given no cancel token, only the league, so it ends when the test's flag lets it
  // and not before.
  app.tasks().taskBodies.priceRefresh = [&](const WorkEnv& a, const std::string& league) {
    while (!release) std::this_thread::sleep_for(1ms);
    a.log(league);
    return Status::success();
  };
  app.tasks().PriceRefreshGlobalDB("Settlers");
  // A price refresh takes the same single place as the other tasks and keeps a download out.
  EXPECT_THROW(app.tasks().DownloadFilters(false, ""), UserError);
  app.tasks().CancelRunning();  // no effect: a refresh cannot be cancelled
  // Leaves time for a cancel to show, if it had any effect, before the task is found still
  // running.
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(app.tasks().IsRunning());
  release = true;
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();
  // The league is the only line: the cancel request has left no notice in the log.
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"Settlers"});
  EXPECT_EQ(doneNames(), std::vector<std::string>{"\"price-refresh\""});
}

}  // namespace
}  // namespace ls
