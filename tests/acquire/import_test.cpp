/*
 * Runs App::ImportLocalFilters on real temporary folders, with a fake shell that supplies the file
 * picker's answer and a recorder that keeps the log lines. A test sets the answer first, then
 * imports, then compares the returned names, the log or the files under source_filters in the work
 * folder. Three outcomes are kept apart: a list of imported names, no value when nothing was
 * chosen, and a UserError when the dialog or the whole import failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/app.h"
#include "common/files.h"
#include "common/status.h"
#include "support/fake_platform.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// The app holds pointers to shell and events, so both are declared before it: they are constructed
// earlier and destroyed later.
struct Import : ::testing::Test {
  test::TempDir exe, work, picked;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  void SetUp() override { app.startup(exe.path(), work.path()); }
  // Only builds the path. The folder is not created here, which lets tests assert that an import
  // left it absent.
  std::string source(const std::string& game = "poe1") const { return work.path() + "/source_filters/" + game; }
};

// The unreadable pick sits between two good ones to show that it is logged and skipped while the
// import goes on. As long as one pick succeeds the result is a list without the failed name, not
// an error.
TEST_F(Import, ChosenFilesAreCopiedInPickerOrder) {
  const std::string real = test::realdataDir() + "/poe1/custom-sounds-3-STRICT.filter";
  picked.write("my league.filter", "Show\n    BaseType \"Mirror of Kalandra\"\n");
  shell.answerFiles(std::vector<std::string>{real, picked.file("missing.filter"), picked.file("my league.filter")});

  EXPECT_EQ(app.ImportLocalFilters(), (std::vector<std::string>{"custom-sounds-3-STRICT.filter", "my league.filter"}));

  EXPECT_EQ(shell.dialogTitles, std::vector<std::string>{"选择过滤器文件"});
  EXPECT_EQ(events.logLines(),
            (std::vector<std::string>{
                "已导入: custom-sounds-3-STRICT.filter",
                "导入失败: missing.filter → open " + picked.file("missing.filter") + ": No such file or directory",
                "已导入: my league.filter"}));
  EXPECT_EQ(readFile(source() + "/custom-sounds-3-STRICT.filter"), readFile(real));
  EXPECT_EQ(readFile(source() + "/my league.filter"), readFile(picked.file("my league.filter")));
  EXPECT_FALSE(pathExists(source() + "/missing.filter"));
}

TEST_F(Import, NothingChosen) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::string error;
  } cases[] = {
      {"cancelled", [&] { shell.answerFiles(std::nullopt); }, ""},
      {"empty choice", [&] { shell.answerFiles(std::vector<std::string>{}); }, ""},
      {"dialog failed", [&] { shell.answerFailure(); }, "dialog failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.answer();
    if (c.error.empty()) {
      // No value is different from an empty list: both a cancelled dialog and an empty choice must
      // give no value.
      EXPECT_FALSE(app.ImportLocalFilters().has_value()) << "no list";
    } else {
      try {
        app.ImportLocalFilters();
        // Without this line an import that returned normally would pass the case unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const UserError& e) {
        EXPECT_EQ(e.what(), c.error);
      }
    }
  }
  EXPECT_TRUE(events.logLines().empty());
  EXPECT_FALSE(pathExists(source())) << "nothing chosen, nothing created";
}

TEST_F(Import, ReplacesFilesOfTheSameNameAndGoesToTheCurrentGame) {
  const std::string name = "Quellmark's filter 2 - 3-STRICT.filter";
  ASSERT_NO_THROW(app.SetGameVersion("POE2"));
  // A file of the same name is already in place, so the first import has to overwrite it too, not
  // just the second.
  work.write("source_filters/poe2/" + name, "downloaded");
  picked.write(name, "mine, first");
  shell.answerFiles(std::vector<std::string>{picked.file(name)});
  EXPECT_EQ(app.ImportLocalFilters(), std::vector<std::string>{name});
  EXPECT_EQ(readFile(source("poe2") + "/" + name), "mine, first");

  picked.write(name, "mine, second");
  shell.answerFiles(std::vector<std::string>{picked.file(name)});
  EXPECT_EQ(app.ImportLocalFilters(), std::vector<std::string>{name}) << "listed again";
  EXPECT_EQ(readFile(source("poe2") + "/" + name), "mine, second");
  EXPECT_FALSE(pathExists(source("poe1")));
}

// Source and destination are the same path here, so a copy that truncated the destination before
// reading the source would lose the content.
TEST_F(Import, FileChosenFromTheSourceFolderItselfKeepsItsContent) {
  const std::string content = test::readOrFail(test::realdataDir() + "/poe1/Quellmark's filter - 1-REGULAR.filter");
  work.write("source_filters/poe1/regular.filter", content);
  shell.answerFiles(std::vector<std::string>{source() + "/regular.filter"});
  EXPECT_EQ(app.ImportLocalFilters(), std::vector<std::string>{"regular.filter"});
  EXPECT_EQ(readFile(source() + "/regular.filter"), content);
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(source())) entries.push_back(e.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"regular.filter"}) << "no temporary file is left behind";
}

// A failure is never answered with an empty list (the page would take it
// for a cancelled dialog): a source folder on a full or read-only disk, or
// picks of which none could be read, fail with the reason and what was not
// imported.
TEST_F(Import, FailuresAreErrorsNotAnEmptyList) {
  const std::string real = test::realdataDir() + "/poe1/Quellmark's filter - 3-STRICT.filter";
  const std::string name = "Quellmark's filter - 3-STRICT.filter";
  // The expected error gives the first failed file with its reason, then imported/picked counts,
  // then the names not imported. In the read-only case mine.filter is listed as well, although it
  // can be read. The first case relies on the real filter being larger than its 256 KiB disk.
  struct Case {
    // Hides the outer name only within the struct; the table and the last check below use the
    // outer file name.
    const char* name;
    size_t diskBytes;  // 0: the work folder as it is
    bool readOnly;
    std::vector<std::string> picks;
    std::string error;  // with "<src>" for the source folder
  } cases[] = {
      {"full disk", 256u << 10, false, {real}, "保存失败: <src>/" + name + ": 磁盘空间不足；已导入 0/1 个，未导入: " + name},
      {"read-only disk", 1u << 20, true, {real, picked.file("mine.filter")},
       "保存失败: <src>/" + name + ": 磁盘或文件夹是只读的；已导入 0/2 个，未导入: " + name + ", mine.filter"},
      {"nothing readable", 0, false, {picked.file("missing.filter"), picked.file("notes.txt")},
       "open " + picked.file("missing.filter") + ": No such file or directory；已导入 0/2 个，未导入: missing.filter, notes.txt"},
  };
  picked.write("mine.filter", "Show\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so each case gets its own disk, and it stays empty when the
    // case uses the ordinary work folder.
    std::optional<test::SmallDisk> disk;
    std::string workDir = work.path();
    if (c.diskBytes > 0) {
      disk.emplace(c.diskBytes);
      // GTEST_SKIP returns from the test body, so it ends the whole test and not just this case.
      if (!disk->mounted()) GTEST_SKIP() << "no right to mount a small disk";
      // Must come before makeReadOnly, since the folder could not be created afterwards and the
      // expected error is about writing the file.
      ASSERT_TRUE(makeDirs(disk->file("source_filters/poe1")).ok());
      if (c.readOnly) ASSERT_TRUE(disk->makeReadOnly());
      workDir = disk->path();
    }
    // Points the same app at this case's work folder in place of the one from SetUp.
    app.startup(exe.path(), workDir);
    shell.answerFiles(c.picks);
    std::string expected = c.error;
    // 5 is the length of "<src>". The last case has no placeholder, so its text is compared
    // unchanged.
    if (const size_t at = expected.find("<src>"); at != std::string::npos) {
      expected.replace(at, 5, workDir + "/source_filters/poe1");
    }
    EXPECT_EQ(test::errorOf([&] { app.ImportLocalFilters(); }), expected);
    // A failed copy must not leave a partial file under the final name.
    EXPECT_FALSE(pathExists(workDir + "/source_filters/poe1/" + name));
  }
}

}  // namespace
}  // namespace ls
