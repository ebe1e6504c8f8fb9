// Import and export driven by the answers that --dialog-answers passes in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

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
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.path().c_str(), 1);  // no default game folder there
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
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace ls
