// The download body run by the task runner, as the page starts it.
#include <gtest/gtest.h>

#include <future>

#include "acquire/download.h"
#include "common/files.h"
#include "support/code_host_world.h"

namespace ls {
namespace {

using namespace std::chrono_literals;
using test::kPoe1Repo;
using test::realFilter;
using test::realFilterName;

struct DownloadTask : ::testing::Test, test::CodeHostWorld {
  // The body uses members of this fixture, so its thread must end before they are destroyed.
  void TearDown() override { app.tasks().joinTask(); }
  // The arguments are raw JSON, which is why the expected text carries its own quotes:
  // "\"download\"".
  std::vector<std::string> doneEvents() {
    std::vector<std::string> out;
    for (const auto& [name, arg] : events.events()) {
      if (name == "done") out.push_back(arg);
    }
    return out;
  }
};

// The tag is given as an argument, so the "latest" of the profile does not decide it. Levels 0 and
// 6 make the two files of "2/2".
TEST_F(DownloadTask, ProgramBodyDownloadsAndAnnouncesDone) {
  host.serveRealFilters("poe1", kPoe1Repo, "v7");
  configure("POE1", GameProfile{kPoe1Repo, "latest", std::vector<int>{0, 6}});

  app.tasks().DownloadFilters(false, "v7");  // the body the program runs, not a stand-in
  ASSERT_TRUE(events.waitFor("done"));
  // waitFor returns as soon as the event is seen; the join lets the thread finish, so that the
  // checks below see its final state and all its events.
  app.tasks().joinTask();

  EXPECT_EQ(doneEvents(), std::vector<std::string>{"\"download\""});
  EXPECT_EQ(events.events().back().first, "done");
  EXPECT_FALSE(app.tasks().IsRunning());
  EXPECT_EQ(events.logLines().back(), "完成。共处理 2/2 个文件。");
  EXPECT_EQ(readFile(sourceDir() + "/" + realFilterName("poe1", 6)), realFilter("poe1", 6));
}

TEST_F(DownloadTask, CancelDuringDownloadFinishesTheFileThenStops) {
  host.serveRealFilters("poe1", kPoe1Repo, "v7");
  // An empty level list stands for all seven, so there is a third file that must not be fetched.
  configure("POE1", GameProfile{kPoe1Repo, "v7", std::vector<int>{}});
  const std::string second = realFilterName("poe1", 1);
  // `entered` tells the test that the host has the request; `release` lets the host go on. Between
  // the two the download is held in a known state.
  std::promise<void> entered, release;
  // A shared future can be copied into the handler, which a plain one cannot.
  auto released = release.get_future().share();
  host.onRawRequest([&, released](const std::string& path) {
    if (path.find(second) == std::string::npos) return;
    // A promise can be set only once, so this relies on the second file being requested a single
    // time.
    entered.set_value();
    released.wait();
  });

  app.tasks().DownloadFilters(false, "");
  // The limit turns a request that never comes into a failed test rather than a hang.
  ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);
  app.tasks().CancelRunning();  // returns while the body waits on the host
  EXPECT_TRUE(app.tasks().IsRunning()) << "the file in progress is finished first";
  release.set_value();
  ASSERT_TRUE(events.waitFor("done"));
  app.tasks().joinTask();

  const auto log = events.logLines();
  // The range below starts three lines before the end and needs at least that many.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"  [下载] " + second + " ...",
                                      "    -> 完成 (" + std::to_string(realFilter("poe1", 1).size() / 1024) + " KB)",
                                      "⚠ 已取消"}));
  EXPECT_EQ(doneEvents(), std::vector<std::string>{"\"download\""});
  EXPECT_EQ(events.events().back().first, "done");
  EXPECT_EQ(readFile(sourceDir() + "/" + second), realFilter("poe1", 1));
  EXPECT_FALSE(pathExists(sourceDir() + "/" + realFilterName("poe1", 2)));
  EXPECT_FALSE(app.tasks().IsRunning());
}

TEST_F(DownloadTask, MissingReleaseIsReportedByTheRunner) {
  // The lookup itself succeeds with 200; what is missing is the tag_name in its object.
  host.setRelease(200, R"({"message":"API rate limit exceeded"})");
  configure("POE1", GameProfile{kPoe1Repo, "latest", std::vector<int>{}});
  // The same failure is started in two ways, and the prefix of the line tells them apart: "错误" for
  // the single task, "下载失败" within RunAll.
  struct Case {
    const char* name;
    std::function<void()> start;
    std::string line;
  } cases[] = {
      {"download task", [&] { app.tasks().DownloadFilters(false, ""); }, "错误: 无法获取最新版本: 未找到 tag_name"},
      {"second step of all", [&] { app.RunAll(); }, "下载失败: 无法获取最新版本: 未找到 tag_name"},
  };
  // The mapping step is replaced by a success so that RunAll gets as far as the download. The
  // translation leaves a marker line, whose absence shows that the chain stopped.
  app.tasks().taskBodies.fetchMapping = [](const WorkEnv&, const CancelToken&, bool) { return Status::success(); };
  app.tasks().taskBodies.translate = [](const WorkEnv& a, const CancelToken&, bool) {
    a.log("translate ran");
    return Status::success();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the waitFor below could be satisfied by the "done" of the previous case.
    events.clear();
    c.start();
    ASSERT_TRUE(events.waitFor("done"));
    app.tasks().joinTask();
    const auto log = events.logLines();
    EXPECT_EQ(log.back(), c.line);
    EXPECT_EQ(std::count(log.begin(), log.end(), "translate ran"), 0);
    EXPECT_EQ(doneEvents().size(), 1u);
  }
}

}  // namespace
}  // namespace ls
