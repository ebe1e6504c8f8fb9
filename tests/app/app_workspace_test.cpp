#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "translate/mapping_records.h"
#include "workspace/paths.h"
#include "support/test_support.h"

namespace ls {
namespace {

using test::errorOf;

struct AppFixture : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  void SetUp() override { app.startup(exe.path(), work.path()); }
};

using WorkspaceOps = AppFixture;

TEST_F(WorkspaceOps, StatusCountsOnlyFilterFiles) {
  work.write("source_filters/poe1/a.filter", "x");
  work.write("source_filters/poe1/b.filter", "x");
  work.write("source_filters/poe1/C.FILTER", "x");
  work.write("source_filters/poe1/notes.filter.txt", "x");
  work.write("source_filters/poe1/dir.filter/inner.filter", "x");
  work.write("output/poe1/out.filter", "x");
  work.write("mappings/poe1/cn/mapping.json", R"({"Chaos Orb": "混沌石", "Exalted Orb": "崇高石"})");
  work.write("annotations/poe1/cn/filter_annotations.json", "{}");
  StatusInfo s = app.GetStatus();
  EXPECT_EQ(s.baseDir, work.path());
  EXPECT_EQ(s.filterCount, 2);
  EXPECT_EQ(s.outputCount, 1);
  EXPECT_TRUE(s.hasMapping);
  EXPECT_EQ(s.mappingCount, 2);
  EXPECT_TRUE(s.hasAnnotation);
  EXPECT_FALSE(s.hasConfig);
  Json j = s;
  EXPECT_EQ(toCompactJson(j).substr(0, 11), R"({"baseDir":)");
}

// The merged mapping.json also holds the shipped names; the count is the
// mapping page's (crawled plus the player's own), as the crawl logs it.
TEST_F(WorkspaceOps, MappingCountIsTheMappingPagesTotal) {
  work.write("mappings/poe1/cn/mapping_db.json",
             R"({"categories": {"Stackable_Currency": {"items": {"Chaos Orb": "混沌石", "Exalted Orb": "崇高石"}}}})");
  work.write("mappings/poe1/cn/mapping_custom.json",
             R"({"categories": {"Stackable_Currency": {"items": {"Mirror of Kalandra": "卡兰德的魔镜"}}}})");
  work.write("mappings/poe1/cn/mapping.json",
             R"({"Chaos Orb": "混沌石", "Exalted Orb": "崇高石", "Mirror of Kalandra": "卡兰德的魔镜",
                 "Currency": "通货", "Amulets": "护身符"})");
  int listed = 0;
  for (const auto& cat : app.GetMappingCategories()) listed += cat.Count;
  EXPECT_EQ(listed, 3);
  EXPECT_EQ(app.GetStatus().mappingCount, 3);
}

// Every file and folder below `dir`, as relative paths.
std::set<std::string> treeOf(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    out.insert(std::filesystem::relative(e.path(), dir).string());
  }
  return out;
}

TEST_F(WorkspaceOps, StatusOfFreshFolderWritesNothing) {
  EXPECT_TRUE(treeOf(work.path()).empty()) << "taking a fresh folder into use creates nothing";
  const std::set<std::string> before = treeOf(work.path());
  StatusInfo s = app.GetStatus();
  EXPECT_EQ(s.filterCount + s.outputCount + s.mappingCount, 0);
  EXPECT_FALSE(s.hasMapping || s.hasConfig);
  EXPECT_TRUE(s.hasAnnotation);
  (void)app.GetActiveProfile();
  (void)app.GetGameVersion();
  (void)app.GetMappingCategories();
  EXPECT_EQ(treeOf(work.path()), before) << "reads create no folder and no file";
  work.write("mappings/poe1/cn/mapping.json", R"({"a": 1})");
  EXPECT_EQ(app.GetStatus().mappingCount, 0) << "a mapping that is not all texts counts 0";
}

TEST_F(WorkspaceOps, OlderSimplifiedSetMovesIntoLanguageFolderWhenTakenIntoUse) {
  for (const char* game : {"poe1", "poe2"}) {
    work.write(std::string("mappings/") + game + "/mapping_db.json", "db");
    work.write(std::string("mappings/") + game + "/mapping.json", R"({"a": "b"})");
  }
  EXPECT_EQ(app.GetStatus().mappingCount, 0) << "a read moves nothing";
  EXPECT_TRUE(pathExists(work.file("mappings/poe1/mapping_db.json")));

  app.startup(exe.path(), work.path());
  EXPECT_EQ(app.GetStatus().mappingCount, 1);
  for (const char* game : {"poe1", "poe2"}) {
    EXPECT_EQ(*readFile(work.file(std::string("mappings/") + game + "/cn/mapping_db.json")), "db") << game;
    EXPECT_FALSE(pathExists(work.file(std::string("mappings/") + game + "/mapping_db.json"))) << game;
  }

  // Once the new set exists, an old file is left where it is.
  work.write("mappings/poe1/mapping_db.json", "older");
  app.startup(exe.path(), work.path());
  EXPECT_EQ(*readFile(work.file("mappings/poe1/cn/mapping_db.json")), "db");
  EXPECT_TRUE(pathExists(work.file("mappings/poe1/mapping_db.json")));
  EXPECT_FALSE(pathExists(work.file("mappings/poe1/tw/mapping_db.json"))) << "Traditional never takes the older set";
}

TEST_F(WorkspaceOps, VersionAndLanguageSwitches) {
  struct Case {
    std::string version, error;
  } versions[] = {
      {"POE2", ""}, {"POE1", ""}, {"poe2", "无效的游戏版本: poe2"}, {"", "无效的游戏版本: "},
  };
  for (const auto& c : versions) {
    try {
      app.SetGameVersion(c.version);
      EXPECT_EQ(c.error, "") << c.version;
      EXPECT_EQ(app.GetGameVersion(), c.version);
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
  EXPECT_THROW(app.SetLanguage("en"), UserError);
  try {
    app.SetLanguage("CN");
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "无效的语言: CN（仅支持 cn / tw）");
  }
  app.SetLanguage("tw");
  EXPECT_EQ(app.GetLanguage(), "tw");
  EXPECT_EQ(loadConfig(work.path()).translation.language, "tw");
}

TEST_F(WorkspaceOps, SwitchesRefusedWhileTaskRuns) {
  // A task that runs until cancelled, so the switches meet a running task.
  app.tasks().startTask("hold", [](const WorkEnv&, const CancelToken& cancel) {
    cancel.waitFor(std::chrono::minutes(1));
    return Status::success();
  });
  try {
    app.SetGameVersion("POE2");
    ADD_FAILURE();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "有任务正在执行中，请等待完成后再切换版本");
  }
  try {
    app.SetGameVersion("bad");  // validation comes first
    ADD_FAILURE();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "无效的游戏版本: bad");
  }
  try {
    app.SetLanguage("tw");
    ADD_FAILURE();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "有任务正在执行中，请等待完成后再切换语言");
  }
  app.tasks().joinTask();
  EXPECT_FALSE(pathExists(work.file("config.json")));
}

TEST_F(WorkspaceOps, ActiveProfileFollowsLowerCasedVersion) {
  work.write("config.json", R"({"game_version": "poe2"})");
  EXPECT_EQ(app.GetActiveProfile().repo, kDefaultPoe2Repo);
  EXPECT_EQ(sourceFilterDir(work.path(), loadConfig(work.path())), work.path() + "/source_filters/poe1");

  GameProfile p{"me/mine", "v3", std::vector<int>{3, 9}};
  app.UpdateActiveProfile(p);
  Config c = loadConfig(work.path());
  EXPECT_EQ(c.profiles["poe2"].repo, "me/mine");
  EXPECT_EQ(c.filterSource.github.repo, "me/mine");
  EXPECT_EQ(c.filterSource.github.tag, "v3");
  EXPECT_EQ(c.strictness, (std::vector<int>{3, 9}));
  EXPECT_EQ(c.profiles["poe1"].repo, kDefaultRepo);
}

TEST_F(WorkspaceOps, SetGameDirStoresPerVersionAndLogs) {
  shell.answerFolder(std::nullopt);
  EXPECT_EQ(app.SetGameDir(), "");
  shell.answerFailure();
  EXPECT_THROW(app.SetGameDir(), UserError);
  work.write("config.json", R"({"game_version": "POE2", "game_directory": "/legacy"})");
  test::TempDir game;
  shell.answerFolder(game.path());
  EXPECT_EQ(app.SetGameDir(), game.path());
  Config c = loadConfig(work.path());
  EXPECT_EQ(c.gameDirs.poe2, game.path());
  EXPECT_EQ(c.gameDirs.poe1, "/legacy");
  EXPECT_EQ(c.gameDirectory, "");
  EXPECT_EQ(shell.dialogTitles.back(), "选择游戏过滤器目录");
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"游戏目录已设置 [POE2]: " + game.path()});
}

// A folder that no path can be built on is refused by both choices before
// anything is stored: relative, missing, a file, or with control characters.
TEST_F(WorkspaceOps, ChosenFoldersMustBeExistingAbsoluteFolders) {
  work.write("a file", "x");
  struct Case {
    std::string answer, problem, shown;
  } cases[] = {
      {"relative/dir", "必须是绝对路径: ", "relative/dir"},
      {"~/games", "必须是绝对路径: ", "~/games"},
      {work.file("missing"), "不存在: ", work.file("missing")},
      {work.file("a file"), "不是文件夹: ", work.file("a file")},
      {work.path() + "/x\nShow\x7f", "的路径含有控制字符: ", work.path() + "/x?Show?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    shell.answerFolder(c.answer);
    EXPECT_EQ(errorOf([&] { app.SetGameDir(); }), "游戏目录" + c.problem + c.shown);
    shell.answerFolder(c.answer);
    EXPECT_EQ(errorOf([&] { app.SelectWorkDir(); }), "工作目录" + c.problem + c.shown);
  }
  EXPECT_EQ(app.GetBaseDir(), work.path());
  EXPECT_FALSE(pathExists(work.file("config.json"))) << "nothing stored";
  EXPECT_FALSE(pathExists(exe.file("settings.json")));
}

// A work folder that cannot be written (its parent is a file) makes every
// operation that stores something fail with the reason, never answer success.
TEST_F(WorkspaceOps, FailedWritesReachTheCaller) {
  work.write("blocker", "a file where a folder should be");
  const std::string dir = work.file("blocker/work");
  app.startup(exe.path(), dir);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string prefix;  // the page names a failed switch itself
  } cases[] = {
      {"UpdateActiveProfile", [&] { app.UpdateActiveProfile(GameProfile{"me/f", "v1", std::vector<int>{1}}); },
       "保存失败: "},
      {"SetGameVersion", [&] { app.SetGameVersion("POE2"); }, dir + "/config.json: "},
      {"SetLanguage", [&] { app.SetLanguage("tw"); }, dir + "/config.json: "},
      {"SetGameDir",
       [&] {
         shell.answerFolder(exe.path());
         app.SetGameDir();
       },
       "保存失败: "},
      {"SaveMappingItem", [&] { app.SaveMappingItem("", "Chaos Orb", "混沌石"); }, "保存失败: "},
      {"DeleteMappingItem", [&] { app.DeleteMappingItem("Rings", "Iron Ring"); }, "保存失败: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = errorOf(c.call);
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
    EXPECT_NE(error.find("路径中有一段不是文件夹"), std::string::npos) << error;
  }
  EXPECT_EQ(app.GetGameVersion(), "POE1");
}

// settings.json cannot be written (a folder stands in its place): the
// choice is refused whole, so the next start does not return to the old
// folder behind the user's back.
TEST_F(WorkspaceOps, WorkDirChoiceThatCannotBeRememberedIsRefused) {
  ASSERT_TRUE(makeDirs(exe.file("settings.json")).ok());
  app.startup(exe.path());
  ASSERT_EQ(app.GetBaseDir(), exe.path());
  test::TempDir chosen;
  shell.answerFolder(chosen.path());
  const std::string error = errorOf([&] { app.SelectWorkDir(); });
  EXPECT_EQ(error.rfind("保存失败: ", 0), 0u) << error;
  EXPECT_EQ(app.GetBaseDir(), exe.path());
}

TEST_F(WorkspaceOps, RelativeWorkDirFromThePickerIsRefused) {
  for (const char* answer : {"relative/dir", "./here", "~/games"}) {
    SCOPED_TRACE(answer);
    shell.answerFolder(answer);
    EXPECT_EQ(errorOf([&] { app.SelectWorkDir(); }), std::string("工作目录必须是绝对路径: ") + answer);
    EXPECT_EQ(app.GetBaseDir(), work.path());
  }
}

// The files named "<name>.bad-YYYYMMDD-HHMMSS" beside `path`.
std::vector<std::string> damagedCopiesOf(const std::string& path) {
  std::vector<std::string> out;
  const std::filesystem::path p = pathFromUtf8(path);
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path())) {
    const std::string name = utf8FromPath(e.path().filename());
    const std::string prefix = utf8FromPath(p.filename()) + ".bad-";
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string stamp = name.substr(prefix.size());
    const bool shaped = stamp.size() == 15 && stamp[8] == '-' &&
                        std::all_of(stamp.begin(), stamp.end(), [](char ch) { return ch == '-' || std::isdigit(ch); });
    EXPECT_TRUE(shaped) << name;
    out.push_back(utf8FromPath(e.path()));
  }
  return out;
}

// A config.json that cannot be read as written is never replaced silently:
// a string with a byte that is not UTF-8 is read with U+FFFD in its place
// (everything else stands), any other damage gives the defaults; either way
// the next write keeps the old file beside the new one and warns in the log.
TEST_F(WorkspaceOps, DamagedConfigIsKeptBesideTheRewrittenOne) {
  const std::string full =
      R"({"translation": {"language": "tw"}, "game_dirs": {"poe1": "/games/)"
      "\xB2\xE2"
      R"(/poe1", "poe2": "/games/poe2"}, "endpoints": {"github_api": "http://127.0.0.1:9/api"}})";
  struct Case {
    const char* name;
    std::string text;
    bool valuesKept;
  } cases[] = {
      {"one byte that is not UTF-8 in a path", full, true},
      {"cut short", full.substr(0, 60), false},
      {"not an object", R"(["game_version", "POE2"])", false},
      {"nested too deep", R"({"translation": {"language": "tw"}, "x": )" + std::string(600, '[') +
                              std::string(600, ']') + "}",
       false},
      // Once it stopped the program at start.
      {"a number no double holds", R"({"translation": {"language": "tw"}, "n": 1e400})", false},
      {"a NUL and more after the object", std::string("{\"translation\": {\"language\": \"tw\"}}\0{\"n\": 1}", 44),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("config.json", c.text);
    app.startup(exe.path(), dir.path());
    events.clear();
    app.SetGameVersion("POE2");

    const Config now = loadConfig(dir.path());
    EXPECT_EQ(now.gameVersion, "POE2");
    if (c.valuesKept) {
      EXPECT_EQ(now.translation.language, "tw");
      EXPECT_EQ(now.gameDirs.poe1, "/games/\xEF\xBF\xBD\xEF\xBF\xBD/poe1");
      EXPECT_EQ(now.gameDirs.poe2, "/games/poe2");
      EXPECT_EQ(now.endpoints.githubApi, "http://127.0.0.1:9/api");
    }
    const auto copies = damagedCopiesOf(dir.file("config.json"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(*readFile(copies[0]), c.text) << "the old bytes are kept as they were";
    const auto log = events.logLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("[警告] ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find(copies[0]), std::string::npos) << log[0];

    // The rewritten file reads as expected: the next write keeps no copy.
    app.SetGameVersion("POE1");
    EXPECT_EQ(damagedCopiesOf(dir.file("config.json")).size(), 1u);
  }
  app.startup(exe.path(), work.path());
}

// settings.json that is not an object of texts is kept before it is replaced.
TEST_F(WorkspaceOps, DamagedSettingsAreKeptBesideTheRewrittenOne) {
  exe.write("settings.json", R"({"work_directory": 5})");
  app.startup(exe.path());
  events.clear();
  shell.answerFolder(work.path());
  EXPECT_EQ(app.SelectWorkDir(), work.path());
  const auto copies = damagedCopiesOf(exe.file("settings.json"));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(*readFile(copies[0]), R"({"work_directory": 5})");
  const auto log = events.logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("[警告] ", 0), 0u) << log[0];
  App again{AppPlatform{&shell, &events}};
  again.startup(exe.path());
  EXPECT_EQ(again.GetBaseDir(), work.path());
}

// What interrupted saves left behind (".<name>.tmp-XXXXXX") goes when the
// folder is taken into use; other files, even of similar names, stay.
TEST_F(WorkspaceOps, LeftoversOfInterruptedSavesAreRemovedWhenTakenIntoUse) {
  const std::vector<std::string> ours = {
      ".config.json.tmp-a1B2c3",
      "mappings/poe1/cn/.mapping_custom.json.tmp-Zz09Yy",
      "mappings/poe2/tw/.mapping.json.tmp-QWERTY",
      "output/poe1/.Quellmark's filter - 0-SOFT.filter.tmp-x0x0x0",
      "source_filters/poe2/.mine.filter.tmp-ABCdef",
  };
  const std::vector<std::string> others = {
      ".config.json.tmp-a1B2c",        // five characters
      ".config.json.tmp-a1B2c3.txt",   // more after them
      "config.json.tmp-a1B2c3",        // no leading dot
      ".config.json.tmp-a1B2_3",       // not a character mkstemp uses
      "notes/.config.json.tmp-a1B2c3",  // a folder the program does not write
      "output/poe1/keep.filter",
  };
  for (const auto& f : ours) work.write(f, "partial");
  for (const auto& f : others) work.write(f, "mine");
  app.startup(exe.path(), work.path());
  for (const auto& f : ours) EXPECT_FALSE(pathExists(work.file(f))) << f;
  for (const auto& f : others) EXPECT_TRUE(pathExists(work.file(f))) << f;
}

}  // namespace
}  // namespace ls
