// Import and export driven by the answers that --dialog-answers passes in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "acquire/game_folders.h"
#include "app/app.h"
#include "app/scripted_shell.h"
#include "common/files.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

TEST(ScriptedDialogs, ImportThenExportFromAnAnswersList) {
  test::TempDir exe, work, home, picked, game;
  // The export must find no game folder of its own, so that it asks.
#ifdef _WIN32
  // Windows takes the profile folder from the system, not from HOME.
  if (!defaultGameFilterDir(userHomeDir(), false).empty()) GTEST_SKIP() << "this account has a game folder";
#else
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.path().c_str(), 1);
#endif
  const std::string real = test::realdataDir() + "/poe2/Quellmark's filter 2 - 5-UBER-STRICT.filter";
  picked.write("b.filter", "Hide\n");

  nlohmann::json answers = nlohmann::json::array();
  answers.push_back({real, picked.file("b.filter")});  // import: two files
  answers.push_back(nullptr);                          // export: picker cancelled
  answers.push_back(game.path());                      // export: folder chosen
  ScriptedShell shell(answers.dump(), nullptr);
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  app.startup(exe.path(), work.path());

  EXPECT_EQ(app.ImportLocalFilters(),
            (std::vector<std::string>{"Quellmark's filter 2 - 5-UBER-STRICT.filter", "b.filter"}));
  EXPECT_EQ(readFile(work.file("source_filters/poe1/b.filter")), "Hide\n");

  work.write("output/poe1/b.filter", "Hide\n");
  try {
    app.ExportToGame();
    ADD_FAILURE() << "exported without a folder";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "未选择游戏目录");
  }
  EXPECT_EQ(app.ExportToGame(), game.path());
  EXPECT_EQ(readFile(game.file("b.filter")), "Hide\n");
  EXPECT_EQ(loadConfig(work.path()).gameDirs.poe1, game.path());
#ifndef _WIN32
  ::setenv("HOME", savedHome.c_str(), 1);
#endif
}

// "一键生成" and the translate step ask before replacing outputs the player
// edited, naming them; a "no" replaces nothing, a "yes" keeps a backup.
TEST(ScriptedDialogs, ReplacingEditedOutputsIsAskedFirst) {
  test::TempDir exe, work;
  const std::string name = "Quellmark's filter - 0-SOFT.filter";
  work.write("mappings/poe1/cn/mapping.json", R"({"Gold": "金币"})");
  work.write("source_filters/poe1/" + name, "Show # $type->gold\n  BaseType \"Gold\"\n");

  struct AskingShell : ScriptedShell {
    using ScriptedShell::ScriptedShell;
    bool confirm(const std::string& title, const std::string& message) override {
      asked.push_back(title + "|" + message);
      return ScriptedShell::confirm(title, message);
    }
    std::vector<std::string> asked;
  } shell(R"([false, false, true])", nullptr);
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  app.startup(exe.path(), work.path());

  app.TranslateFilters(false);  // nothing edited yet: no question
  ASSERT_TRUE(events.waitFor("done"));
  EXPECT_TRUE(shell.asked.empty());
  const std::string output = work.file("output/poe1/" + name);
  work.write("output/poe1/" + name, *readFile(output) + "# mine\n");
  work.write("output/poe1/other.filter", "Show # by hand, no source: never replaced\n");
  const std::string edited = *readFile(output);

  for (int declined = 0; declined < 2; ++declined) {
    try {
      if (declined == 0) app.RunAll();
      else app.TranslateFilters(false);
      ADD_FAILURE() << "ran without asking";
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), "已取消：你修改过的过滤器未被替换");
    }
    EXPECT_FALSE(app.tasks().IsRunning());
  }
  ASSERT_EQ(shell.asked.size(), 2u);
  EXPECT_EQ(shell.asked[0], "替换已修改的过滤器|以下过滤器在上次生成后被修改过：\n  " + name +
                                "\n继续会用新生成的版本替换它们，原文件将备份到工作目录的 backup 文件夹。是否继续？");
  EXPECT_EQ(readFile(output), edited);

  events.clear();
  app.TranslateFilters(false);
  ASSERT_TRUE(events.waitFor("done"));
  EXPECT_NE(readFile(output), edited);
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::recursive_directory_iterator(work.file("backup"))) {
    if (e.is_regular_file()) kept.push_back(*readFile(e.path().string()));
  }
  EXPECT_EQ(kept, std::vector<std::string>{edited});
  // The dry run writes nothing and asks nothing.
  work.write("output/poe1/" + name, edited);
  events.clear();
  app.TranslateFilters(true);
  ASSERT_TRUE(events.waitFor("done"));
  EXPECT_EQ(shell.asked.size(), 3u);
}

}  // namespace
}  // namespace ls
