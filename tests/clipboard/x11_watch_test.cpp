// The clipboard lookup against a real X display: the test copies real item
// texts with xclip, a second X client, as the game would, and watches the
// "overlay-item" events. Needs DISPLAY (scripts/test.sh runs it under Xvfb).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "clipboard/x11_clipboard.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

extern char** environ;

// When a connection is lost and its exit handler returns (as the watch's
// does, so that the program lives on), libX11 unlocks the display's lock in
// its error path and once more in the call that met the error. That second
// unlock of a plain mutex is libX11's own and harmless; ThreadSanitizer would
// stop the lost-display test on it.
extern "C" const char* __tsan_default_suppressions() { return "mutex:libX11.so.6\n"; }

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// One copy: xclip owns the clipboard until its text has been read once.
class Copy {
 public:
  explicit Copy(const std::string& file) {
    const char* argv[] = {"xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i", file.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "xclip", &fa, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Copy() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // Whether the text was read (xclip ends after one read) within `limit`.
  bool readWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return ended_ = true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

bool lookupsNone(const test::RecordingEvents& events) {
  for (const auto& e : events.events()) {
    if (e.first == "overlay-item") return false;
  }
  return true;
}

struct X11Watch : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  std::unique_ptr<App> app;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const std::string name = "Quellmark's filter - 3-STRICT.filter";
    fs::create_directories(work.path() + "/output/poe1");
    fs::copy_file(test::realdataDir() + "/poe1/" + name, work.file("output/poe1/" + name));
    work.write("plain.txt", "Just some words copied from a chat window.\n");
    app = std::make_unique<App>(AppPlatform{&shell, &events});
    app->startup(exe.path(), work.path());
  }

  static std::string item(const char* file) { return test::realdataDir() + "/item-text/" + file; }

  // Copies a file and waits until the monitor has read it.
  void copyAndWaitForRead(const std::string& file) {
    Copy c(file);
    ASSERT_TRUE(c.started()) << "xclip is needed";
    ASSERT_TRUE(c.readWithin(10s)) << "the clipboard was not read: " << file;
  }

  std::vector<json> lookups() const {
    std::vector<json> out;
    for (const auto& [name, arg] : events.events()) {
      if (name == "overlay-item") out.push_back(json::parse(arg));
    }
    return out;
  }
};

TEST_F(X11Watch, EachCopyOfANewItemTextRaisesOneLookupLedByItsBaseType) {
  app->overlay().SetOverlayEnabled(true);
  app->overlay().SetOverlayEnabled(true);  // one monitor: one event per copy, not two
  ASSERT_TRUE(app->overlay().GetOverlayEnabled());

  const std::string gloves = item("poe1_en_rare_gloves.txt");
  copyAndWaitForRead(gloves);
  copyAndWaitForRead(gloves);                     // the same text again: nothing
  copyAndWaitForRead(work.file("plain.txt"));     // not an item: nothing
  copyAndWaitForRead(gloves);                     // another text came between: shown again
  copyAndWaitForRead(item("poe1_en_unique_helmet_starkonjas-head.txt"));
  ASSERT_TRUE(events.waitFor("overlay-item", 3));
  // The last read has been looked up before the next wait; give a stray
  // fourth event the time to show.
  std::this_thread::sleep_for(300ms);

  app->overlay().SetOverlayEnabled(false);  // the monitor has ended: its window calls can be read

  const auto found = lookups();
  ASSERT_EQ(found.size(), 3u);
  const char* bases[] = {"Assassin's Mitts", "Assassin's Mitts", "Silken Hood"};
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].at("item").at("baseType"), bases[i]);
    EXPECT_FALSE(found[i].contains("error"));
    const json& rules = found[i].at("rules");
    ASSERT_TRUE(rules.is_array());
    ASSERT_FALSE(rules.empty()) << "the filter in the output folder is loaded for the lookup";
    const std::string lead = app->editor().run(&EditorSession::EditorGetRuleContent, rules[0].at("index").get<int>());
    EXPECT_NE(lead.find("\"" + std::string(bases[i]) + "\""), std::string::npos) << lead;
  }
  // Every lookup brings the window up and keeps it above the game.
  EXPECT_TRUE(shell.alwaysOnTop);
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "show"), 3);
}

TEST_F(X11Watch, SwitchingOffEndsTheWatchAndSwitchingOnStartsAfresh) {
  app->overlay().SetOverlayEnabled(true);
  const std::string gloves = item("poe1_en_rare_gloves.txt");
  copyAndWaitForRead(gloves);
  ASSERT_TRUE(events.waitFor("overlay-item", 1));

  const auto t0 = std::chrono::steady_clock::now();
  app->overlay().SetOverlayEnabled(false);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  std::printf("switching off ended the watch in %lld ms\n", static_cast<long long>(took.count()));
  app->overlay().SetOverlayEnabled(false);  // harmless
  EXPECT_FALSE(app->overlay().GetOverlayEnabled());
  {
    // Nobody reads the clipboard any more: xclip is still waiting.
    Copy c(item("poe1_en_unique_helmet_starkonjas-head.txt"));
    ASSERT_TRUE(c.started());
    EXPECT_FALSE(c.readWithin(1s));
  }
  EXPECT_EQ(lookups().size(), 1u);

  // A fresh monitor has a fresh last text: the text on the clipboard now
  // is shown at once, even though it equals the last one shown before.
  Copy pending(gloves);
  ASSERT_TRUE(pending.started());
  std::this_thread::sleep_for(200ms);  // let xclip take the clipboard
  app->overlay().SetOverlayEnabled(true);
  EXPECT_TRUE(pending.readWithin(10s));
  ASSERT_TRUE(events.waitFor("overlay-item", 2));
  EXPECT_EQ(lookups().back().at("item").at("baseType"), "Assassin's Mitts");
}

// An X server of the test's own, which the test can take away.
class OwnXServer {
 public:
  OwnXServer() {
    for (int n = 300; n < 400 && pid_ < 0; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      name_ = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb", name_.c_str(), "-nolisten", "tcp", "-noreset", nullptr};
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
      if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
      posix_spawn_file_actions_destroy(&fa);
      for (int i = 0; i < 100 && pid_ > 0 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i) {
        std::this_thread::sleep_for(50ms);
      }
    }
  }
  ~OwnXServer() { end(); }
  void end() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  const std::string& name() const { return name_; }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(X11WatchLost, ADisplayThatGoesAwayEndsTheWatchNotTheProgram) {
  OwnXServer server;
  ASSERT_TRUE(server.running()) << "Xvfb is needed";
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  AppPlatform platform{&shell, &events};
  platform.clipboard = [&] { return openX11Clipboard(server.name().c_str()); };
  App app(platform);
  app.startup(exe.path(), work.path());
  app.overlay().SetOverlayEnabled(true);
  std::this_thread::sleep_for(200ms);
  server.end();
  // The monitor notices, says so in the log and ends; switching off finds
  // it ended, and this process is still here to see it.
  const auto end = std::chrono::steady_clock::now() + 10s;
  auto said = [&] {
    for (const std::string& line : events.logLines()) {
      if (line.find("剪贴板监视已停止") != std::string::npos) return true;
    }
    return false;
  };
  while (!said() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(said());
  app.overlay().SetOverlayEnabled(false);
  EXPECT_TRUE(lookupsNone(events));
}

}  // namespace
}  // namespace ls
