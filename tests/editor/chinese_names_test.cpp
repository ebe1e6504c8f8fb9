// A work folder, filters and a game folder with Chinese names, as a Chinese
// player's Windows has them. Every path must pass through as UTF-8: the
// system code page (Wine's default, and many a Windows') cannot hold them.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor_fixture.h"

namespace ls::test {
namespace {

struct ChineseNames : ::testing::Test {
  TempDir exe, root;
  FakeShell shell;
  RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  const std::string work = root.path() + "/工作目录";
  const std::string game = root.path() + "/游戏/过滤器";

  void SetUp() override {
    ASSERT_TRUE(makeDirs(work).ok());
    ASSERT_TRUE(makeDirs(game).ok());
    app.startup(exe.path(), work);
  }
  std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(pathFromUtf8(dir))) out.push_back(utf8FromPath(e.path().filename()));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ChineseNames, AFilterIsReadEditedSavedAndExported) {
  root.write("工作目录/output/poe1/我的.filter", kSmallFilter);
  EXPECT_EQ(app.editor().EditorAvailableFilters(), std::vector<std::string>{"我的"});
  app.editor().EditorLoadFilter("我的");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetStats).fileName, "我的.filter");

  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 33);
  app.editor().run(&EditorSession::EditorSave);
  const std::string saved = readOrFail(work + "/output/poe1/我的.filter");
  EXPECT_NE(saved.find("SetFontSize 33"), std::string::npos) << saved;

  shell.answerFolder(game);
  EXPECT_EQ(app.SetGameDir(), game);
  EXPECT_EQ(app.ExportToGame(), game);
  EXPECT_EQ(readOrFail(game + "/我的.filter"), saved);

  // The next export replaces a file that differs: the old one is kept beside
  // it under its own name with a date.
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 34);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(app.ExportToGame(), game);
  const std::vector<std::string> names = namesIn(game);
  ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
  EXPECT_EQ(names[0], "我的.filter");
  EXPECT_TRUE(names[1].starts_with("我的.filter.") && names[1].ends_with(".bak")) << names[1];
  EXPECT_EQ(readOrFail(game + "/" + names[1]), saved);
  EXPECT_NE(readOrFail(game + "/我的.filter").find("SetFontSize 34"), std::string::npos);
}

TEST_F(ChineseNames, AFilterChosenInADialogIsOpenedAndSavedWhereItIs) {
  root.write("过滤器/我的.filter", kSmallFilter);
  const std::string chosen = root.path() + "/过滤器/我的.filter";
  shell.answerFiles(std::vector<std::string>{chosen});
  EXPECT_EQ(app.editor().EditorOpenFilterFile(), "我的.filter");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetStats).fileName, "我的.filter");
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 30);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_NE(readOrFail(chosen).find("SetFontSize 30"), std::string::npos);
}

}  // namespace
}  // namespace ls::test
