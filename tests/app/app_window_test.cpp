/*
 * Runs an App against a fake shell and an event recorder, so start-up, folder choice and window
 * calls are checked without a real window. A test scripts the shell's answer first, calls the app,
 * then reads the shell's record, the events or the files on disk. The folder given first to
 * startup holds settings.json; a second one, when given, is the work folder.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

// The app holds pointers to the shell and the recorder, so it is declared last: members are
// destroyed in reverse order, and both outlive it.
struct WindowOps : ::testing::Test {
  test::TempDir exe, other;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
};

// Settings that name no usable folder fall back to the start folder. One stray number is enough:
// {"work_directory": <existing folder>, "n": 1} is refused whole, though the path itself is good.
TEST_F(WindowOps, StartupSettlesWorkDirectory) {
  struct Case {
    const char* name;
    std::string settings;  // empty: no file
    bool usesOther;
  } cases[] = {
      {"no settings.json", "", false},
      {"remembered folder", R"({"work_directory": ")" + other.path() + R"("})", true},
      {"deleted folder", R"({"work_directory": ")" + other.path() + R"(/gone"})", false},
      {"not an object of texts", R"({"work_directory": ")" + other.path() + R"(", "n": 1})", false},
      {"malformed", "{", false},
      {"empty value", R"({"work_directory": ""})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (!c.settings.empty()) dir.write("settings.json", c.settings);
    App a{AppPlatform{&shell, &events}};
    a.startup(dir.path());
    EXPECT_EQ(a.GetBaseDir(), c.usesOther ? other.path() : dir.path());
    if (!c.settings.empty()) {
      EXPECT_EQ(*readFile(dir.file("settings.json")), c.settings) << "never rewritten";
    }
  }
}

TEST_F(WindowOps, SelectWorkDir) {
  exe.write("settings.json", R"({"work_directory": "", "theme": "dark"})");
  app.startup(exe.path());
  shell.answerFolder(std::nullopt);
  EXPECT_EQ(app.SelectWorkDir(), exe.path()) << "cancel answers the unchanged folder";
  // A dialog that fails is told apart from a cancelled one: it throws, and the folder in use
  // stays.
  shell.answerFailure();
  EXPECT_THROW(app.SelectWorkDir(), UserError);
  EXPECT_EQ(app.GetBaseDir(), exe.path());

  shell.answerFolder(other.path());
  EXPECT_EQ(app.SelectWorkDir(), other.path());
  EXPECT_EQ(app.GetBaseDir(), other.path());
  EXPECT_EQ(shell.dialogTitles.front(), "选择工作目录");
  // The file is replaced, not merged: the "theme" key written above is gone afterwards.
  EXPECT_EQ(*readFile(exe.file("settings.json")), "{\n  \"work_directory\": \"" + other.path() + "\"\n}");
}

TEST_F(WindowOps, WorkDirFromCommandLineIsNeverRemembered) {
  app.startup(exe.path(), other.path());
  shell.answerFolder(exe.path());
  EXPECT_EQ(app.SelectWorkDir(), exe.path());
  EXPECT_EQ(app.GetBaseDir(), exe.path());
  EXPECT_FALSE(pathExists(exe.file("settings.json")));
}

// The entry notes how long the start took from the first paint only: the
// paint of a reload, or of a second tab, is no start.
TEST_F(WindowOps, OnlyTheFirstPaintReportIsPassedOn) {
  std::vector<int> told;
  AppPlatform platform{&shell, &events};
  platform.firstPaint = [&told](int ms) { told.push_back(ms); };
  App a{platform};
  a.startup(exe.path());
  a.PageShown(120);
  a.PageShown(80);
  EXPECT_EQ(told, std::vector<int>{120});
  app.PageShown(50);  // no one to tell: nothing happens
}

TEST_F(WindowOps, WindowCalls) {
  app.startup(exe.path());
  app.SetAlwaysOnTop(true);
  EXPECT_TRUE(shell.alwaysOnTop);
  app.WindowMinimise();
  EXPECT_FALSE(shell.alwaysOnTop);
  app.WindowMinimise();
  EXPECT_FALSE(shell.alwaysOnTop);
  // Minimising comes first and on-top is dropped after it. The second minimise sends "ontop:0"
  // again although it is already off.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"ontop:1", "minimise", "ontop:0", "minimise", "ontop:0"}));
}

TEST_F(WindowOps, OpenOutputDirCreatesFolderFirst) {
  app.startup(exe.path(), other.path());
  // Written after startup and still obeyed, so the version is read at the call; "POE2" gives the
  // folder poe2.
  other.write("config.json", R"({"game_version": "POE2"})");
  EXPECT_EQ(app.OpenOutputDir(), "");
  EXPECT_TRUE(isDirectory(other.file("output/poe2")));
  EXPECT_EQ(shell.calls.back(), "open:" + other.path() + "/output/poe2");
}

TEST_F(WindowOps, OpenOutputDirNamesTheFolderNoProgramOpened) {
  app.startup(exe.path(), other.path());
  shell.opens = false;
  // A failed open answers the path; success answers an empty text.
  EXPECT_EQ(app.OpenOutputDir(), other.path() + "/output/poe1");
  EXPECT_TRUE(isDirectory(other.file("output/poe1")));
}

TEST_F(WindowOps, LogLinesReachThePage) {
  app.startup(exe.path());
  app.log("");
  app.logf("已保存: %s (%d 条)", "a<b>.json", 3);
  // Payloads are JSON texts: an empty line arrives as two quotes, and angle brackets are escaped
  // while Chinese stays as it is.
  EXPECT_EQ(events.events(), (std::vector<std::pair<std::string, std::string>>{
                                 {"log", "\"\""}, {"log", R"x("已保存: a\u003cb\u003e.json (3 条)")x"}}));
}

}  // namespace
}  // namespace ls
