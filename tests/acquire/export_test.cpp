#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "workspace/config.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPickerTitle = "选择游戏过滤器目录（My Games/Path of Exile）";

// An App with a home folder of its own ($HOME) and two real filters in the
// output folder of each game.
struct Export : ::testing::Test {
  test::TempDir exe, work, home;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  std::string savedHome;

  void SetUp() override {
    if (const char* h = std::getenv("HOME")) savedHome = h;
    ::setenv("HOME", home.path().c_str(), 1);
    app.startup(exe.path(), work.path());
    for (const char* game : {"poe1", "poe2"}) {
      for (const auto& f : test::realFilterFiles()) {
        if (f.find(std::string("/") + game + "/") == std::string::npos) continue;
        const std::string name = fs::path(f).filename().string();
        if (name.rfind("Quellmark", 0) != 0) continue;
        if (name.find("0-SOFT") == std::string::npos && name.find("3-STRICT") == std::string::npos) continue;
        work.write(std::string("output/") + game + "/" + fs::path(f).filename().string(), test::readOrFail(f));
      }
    }
  }
  void TearDown() override { ::setenv("HOME", savedHome.c_str(), 1); }

  std::string output(const std::string& game = "poe1") const { return work.path() + "/output/" + game; }
  std::string documents(const std::string& game) const { return home.path() + "/Documents/My Games/" + game; }
  Config config() const { return loadConfig(work.path()); }
  std::string exportError() {
    try {
      app.ExportToGame();
    } catch (const UserError& e) {
      return e.what();
    }
    return "<no error>";
  }
  // The .filter names in a folder, sorted.
  static std::vector<std::string> filtersIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  void expectSameFiles(const std::string& from, const std::string& to, const std::vector<std::string>& names) {
    for (const auto& n : names) EXPECT_EQ(readFile(to + "/" + n), readFile(from + "/" + n)) << n;
  }
};

const std::vector<std::string> kPoe1Exported{"Quellmark's filter - 0-SOFT.filter",
                                             "Quellmark's filter - 3-STRICT.filter"};

TEST_F(Export, FirstExportUsesTheDefaultFolderAndRemembersIt) {
  const std::string game = documents("Path of Exile");
  ASSERT_TRUE(makeDirs(game).ok());
  // Not exported: a capital extension, another extension, a folder.
  work.write("output/poe1/Custom.FILTER", "Show");
  work.write("output/poe1/notes.filter.txt", "x");
  ASSERT_TRUE(makeDirs(output() + "/folder.filter").ok());

  EXPECT_EQ(app.ExportToGame(), game);

  EXPECT_TRUE(shell.dialogTitles.empty()) << "no dialog when the default folder exists";
  EXPECT_EQ(filtersIn(game), kPoe1Exported);
  expectSameFiles(output(), game, kPoe1Exported);
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"已导出 2 个过滤器到: " + game});
  EXPECT_EQ(config().gameDirs.poe1, game);
  EXPECT_EQ(config().gameDirs.poe2, "");

  // The next export goes to the remembered folder, again without asking.
  work.write("output/poe1/Quellmark's filter - 0-SOFT.filter", "Hide # edited\n");
  EXPECT_EQ(app.ExportToGame(), game);
  EXPECT_TRUE(shell.dialogTitles.empty());
  EXPECT_EQ(readFile(game + "/Quellmark's filter - 0-SOFT.filter"), "Hide # edited\n");
}

TEST_F(Export, RememberedFolderThatVanishedIsNamedInTheError) {
  ASSERT_TRUE(makeDirs(documents("Path of Exile")).ok());  // present, but not asked for
  const std::string gone = home.path() + "/gone";
  Config c = config();
  c.gameDirs.poe1 = gone;
  ASSERT_TRUE(saveConfig(work.path(), c).ok());

  EXPECT_EQ(exportError(), "游戏目录不存在: " + gone);

  EXPECT_TRUE(events.logLines().empty()) << "nothing was tried";
  EXPECT_TRUE(filtersIn(documents("Path of Exile")).empty()) << "no other folder is taken instead";
  EXPECT_TRUE(shell.dialogTitles.empty());
  EXPECT_EQ(config().gameDirs.poe1, gone);
}

// The copies went through but the folder could not be remembered: the
// export says so instead of answering success.
TEST_F(Export, FolderThatCannotBeRememberedFailsTheExport) {
  const std::string game = documents("Path of Exile");
  ASSERT_TRUE(makeDirs(game).ok());
  ASSERT_TRUE(makeDirs(work.file("config.json")).ok());  // a folder where config.json goes
  const std::string error = exportError();
  EXPECT_EQ(error.rfind("保存失败: ", 0), 0u) << error;
  EXPECT_EQ(filtersIn(game), kPoe1Exported);
  EXPECT_EQ(events.logLines(), std::vector<std::string>{"已导出 2 个过滤器到: " + game});
}

TEST_F(Export, WithoutAnyFolderThePickerDecides) {
  const std::string chosen = home.path() + "/chosen";
  ASSERT_TRUE(makeDirs(chosen).ok());
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::string error;  // empty: exported to `chosen`
  } cases[] = {
      {"cancelled", [&] { shell.answerFolder(std::nullopt); }, "未选择游戏目录"},
      // No picker at all (a page in a browser): not a cancel, and it says where the folder goes.
      {"dialog failed", [&] { shell.answerFailure(); },
       "未设置游戏目录，浏览器中无法弹出选择框。请在 Lootsmith 窗口中导出并选择游戏的过滤器目录，"
       "或在工作目录的 config.json 中填写 game_dirs.poe1"},
      {"folder chosen", [&] { shell.answerFolder(chosen); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.dialogTitles.clear();
    c.answer();
    if (c.error.empty()) {
      EXPECT_EQ(app.ExportToGame(), chosen);
      EXPECT_EQ(filtersIn(chosen), kPoe1Exported);
      EXPECT_EQ(config().gameDirs.poe1, chosen);
    } else {
      EXPECT_EQ(exportError(), c.error);
      EXPECT_EQ(config().gameDirs.poe1, "");
    }
    EXPECT_EQ(shell.dialogTitles, std::vector<std::string>{kPickerTitle});
  }
}

TEST_F(Export, Poe2UsesItsOwnFoldersAndProtonPrefix) {
  ASSERT_NO_THROW(app.SetGameVersion("POE2"));
  ASSERT_TRUE(makeDirs(documents("Path of Exile")).ok());  // the other game's folder is not taken
  const std::string proton = home.path() +
                             "/.local/share/Steam/steamapps/compatdata/2694490/pfx/drive_c/users/steamuser/"
                             "Documents/My Games/Path of Exile 2";
  ASSERT_TRUE(makeDirs(proton).ok());

  EXPECT_EQ(app.ExportToGame(), proton);

  EXPECT_EQ(filtersIn(proton), (std::vector<std::string>{"Quellmark's filter 2 - 0-SOFT.filter",
                                                         "Quellmark's filter 2 - 3-STRICT.filter"}));
  expectSameFiles(output("poe2"), proton, filtersIn(proton));
  EXPECT_EQ(config().gameDirs.poe2, proton);
  EXPECT_EQ(config().gameDirs.poe1, "");
}

TEST_F(Export, NothingTranslatedYetNamesTheNextStep) {
  fs::remove_all(output());
  ASSERT_TRUE(makeDirs(documents("Path of Exile")).ok());
  EXPECT_EQ(exportError(), "还没有可导出的过滤器，请先运行「一键生成」");
  EXPECT_EQ(config().gameDirs.poe1, "");
}

TEST_F(Export, ExportIntoTheOutputFolderItselfKeepsTheFiles) {
  const std::string before = *readFile(output() + "/" + kPoe1Exported[0]);
  Config c = config();
  c.gameDirs.poe1 = output();
  ASSERT_TRUE(saveConfig(work.path(), c).ok());
  EXPECT_EQ(app.ExportToGame(), output());
  EXPECT_EQ(readFile(output() + "/" + kPoe1Exported[0]), before) << "a copy onto itself must not empty the file";
  EXPECT_EQ(filtersIn(output()), kPoe1Exported) << "no temporary file is left behind";
}

// Each export that replaces a differing game file keeps it as a dated
// backup; the last five stay, so the player's own file outlives the next
// exports and is not lost to the second one.
TEST_F(Export, ReplacedGameFilesKeepTheirLastFiveDatedBackups) {
  const auto start = std::chrono::sys_days{std::chrono::year{2025} / 3 / 4} + std::chrono::hours{5};
  FixedClock clock{start};
  App timed{AppPlatform{&shell, &events, &clock}};
  timed.startup(exe.path(), work.path());
  const std::string game = documents("Path of Exile");
  const std::string name = kPoe1Exported[1];
  ASSERT_TRUE(makeDirs(game).ok());
  ASSERT_TRUE(writeFileAtomic(game + "/" + name, "Show # the player's own\n").ok());

  auto backups = [&] {
    std::vector<std::string> out;
    for (const std::string& f : filtersIn(game)) {
      if (f.rfind(name + ".", 0) == 0 && f.size() > 4 && f.compare(f.size() - 4, 4, ".bak") == 0) out.push_back(f);
    }
    return out;
  };
  // Seven exports, each bringing a new version; two of them in one second.
  for (int run = 0; run < 7; ++run) {
    if (run != 3) clock.set(clock.now() + std::chrono::seconds(1));
    work.write("output/poe1/" + name, "Show # version " + std::to_string(run) + "\n");
    EXPECT_EQ(timed.ExportToGame(), game);
    if (run == 1) {
      ASSERT_EQ(backups().size(), 2u);
      EXPECT_EQ(readFile(game + "/" + backups()[0]), "Show # the player's own\n") << "kept through the second export";
    }
  }
  // Stamps are local time: seconds 3 (twice), 4, 5 and 6 after the start.
  auto at = [&](int second) { return localStamp(start + std::chrono::seconds(second)); };
  EXPECT_EQ(backups(), (std::vector<std::string>{name + "." + at(3) + ".2.bak", name + "." + at(3) + ".bak",
                                                   name + "." + at(4) + ".bak", name + "." + at(5) + ".bak",
                                                   name + "." + at(6) + ".bak"}));
  EXPECT_EQ(readFile(game + "/" + name + "." + at(6) + ".bak"), "Show # version 5\n");
  EXPECT_EQ(readFile(game + "/" + name + "." + at(3) + ".2.bak"), "Show # version 2\n");
  EXPECT_EQ(events.logLines().back(), "已导出 2 个过滤器到: " + game);
  EXPECT_EQ(events.logLines()[events.logLines().size() - 2],
            "已把被替换的 1 个过滤器备份为 .filter." + at(6) + ".bak（每个文件保留最近 5 份）");
}

// A game folder with room for three of the eight poe1 files, or none at all,
// is never a success: the error names the first file not written with the
// reason, and every file that was not; what was written is whole.
TEST_F(Export, FullOrReadOnlyGameFolderIsNoSuccess) {
  std::vector<std::string> all;
  for (const auto& f : test::realFilterFiles()) {
    if (f.find("/poe1/") == std::string::npos) continue;
    all.push_back(fs::path(f).filename().string());
    work.write("output/poe1/" + all.back(), test::readOrFail(f));
  }
  ASSERT_EQ(all.size(), 8u);
  std::sort(all.begin(), all.end());
  struct Case {
    const char* name;
    size_t diskBytes;
    bool readOnly;
    size_t written;
    std::string reason;
  } cases[] = {
      {"room for three", 1600u << 10, false, 3, "磁盘空间不足"},
      {"read-only", 1600u << 10, true, 0, "磁盘或文件夹是只读的"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SmallDisk disk(c.diskBytes);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk";
    if (c.readOnly) ASSERT_TRUE(disk.makeReadOnly());
    Config cfg = config();
    cfg.gameDirs.poe1 = disk.path();
    ASSERT_TRUE(saveConfig(work.path(), cfg).ok());

    std::string expected = "保存失败: " + disk.file(all[c.written]) + ": " + c.reason + "；已导出 " +
                           std::to_string(c.written) + "/8 个，未导出: ";
    for (size_t i = c.written; i < all.size(); ++i) expected += (i > c.written ? ", " : "") + all[i];
    EXPECT_EQ(exportError(), expected);
    const std::vector<std::string> written(all.begin(), all.begin() + static_cast<long>(c.written));
    EXPECT_EQ(filtersIn(disk.path()), written) << "no partial or temporary file is left";
    expectSameFiles(output(), disk.path(), written);
  }
}

// Leftovers of an export cut short by a kill (the backup's temporary file,
// the filter's own) go with the next export; the player's files stay.
TEST_F(Export, LeftoversOfAKilledExportAreRemoved) {
  const std::string game = documents("Path of Exile");
  const std::vector<std::string> leftovers = {".Quellmark's filter - 0-SOFT.filter.bak.tmp-a1B2c3",
                                              ".Quellmark's filter - 3-STRICT.filter.tmp-Zz9Yy8"};
  for (const auto& n : leftovers) home.write("Documents/My Games/Path of Exile/" + n, "partial");
  home.write("Documents/My Games/Path of Exile/.notes.txt.tmp-a1B2c3", "mine");
  EXPECT_EQ(app.ExportToGame(), game);
  for (const auto& n : leftovers) EXPECT_FALSE(pathExists(game + "/" + n)) << n;
  EXPECT_TRUE(pathExists(game + "/.notes.txt.tmp-a1B2c3"));
}

// A pipe or a link to a device among the outputs is refused at once with
// its reason; the export goes on with the others and is no success.
#ifndef _WIN32  // Windows has no such pipes, and libstdc++ makes no symbolic links there
TEST_F(Export, PipesAndDevicesAmongTheOutputsAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((output() + "/a pipe.filter").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", output() + "/zero.filter");
  const std::string game = documents("Path of Exile");
  ASSERT_TRUE(makeDirs(game).ok());
  EXPECT_EQ(exportError(), "不是普通文件: " + output() + "/a pipe.filter；已导出 2/4 个，未导出: a pipe.filter, zero.filter");
  EXPECT_EQ(filtersIn(game), kPoe1Exported);
  EXPECT_EQ(config().gameDirs.poe1, game) << "the folder took what it got and is remembered";
}
#endif

}  // namespace
}  // namespace ls
