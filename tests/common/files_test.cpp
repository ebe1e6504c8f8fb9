/*
 * Exercises the file helpers on real temporary folders: atomic writes, removal of interrupted
 * saves, capped reading of regular files, link following and the keeping of damaged copies. Most
 * tests build a small folder, call a helper, then compare both its result and what is left on the
 * disk, since a stray or missing file matters as much as the returned status. Expected error texts
 * are often compared whole, so a change of wording in a helper must be matched here. Cases that
 * need pipes, symbolic links or a mounted small disk are compiled out or skipped where the system
 * lacks them.
 */
#include "common/files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/damaged_file.h"
#include "support/held_file.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// Lists one folder, not its subfolders. Names come back as UTF-8, so they compare equal to the
// literals in the tests on every system, and the set removes any dependence on the order in which
// the directory is read.
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(pathFromUtf8(dir))) out.insert(utf8FromPath(e.path().filename()));
  return out;
}

// Each target fails for a different reason: its parent is a regular file, the target itself is a
// folder, or its parent does not exist. The error has to carry the full path, and the closing
// listing must show just the two entries made at the start. That also proves a failed write does
// not create the missing parent folder.
TEST(AtomicWrite, FailuresLeaveNoTemporaryFile) {
  test::TempDir dir;
  dir.write("file", "a file where a folder should be");
  ASSERT_TRUE(makeDirs(dir.file("folder.json")).ok());
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"under a file", dir.file("file/x.json")},
      {"over a folder", dir.file("folder.json")},
      {"missing folder", dir.file("missing/x.json")},
  };
  for (const auto& c : cases) {
    Status s = writeFileAtomic(c.path, "data");
    EXPECT_FALSE(s.ok()) << c.name;
    EXPECT_NE(s.error.find(c.path), std::string::npos) << s.error;
  }
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"file", "folder.json"}));
}

// Folder and file names in Chinese reach the system intact, and a second
// save replaces the first without leaving anything beside it.
TEST(AtomicWrite, ReplacesFilesUnderChineseNames) {
  test::TempDir dir;
  const std::string folder = dir.file("我的过滤器");
  ASSERT_TRUE(makeDirs(folder).ok());
  const std::string path = joinPath({folder, "配置.json"});
  ASSERT_TRUE(writeFileAtomic(path, "旧").ok());
  ASSERT_TRUE(writeFileAtomic(path, "新内容").ok());
  EXPECT_EQ(*readFile(path), "新内容");
  EXPECT_EQ(namesIn(folder), std::set<std::string>{"配置.json"});
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"我的过滤器"});
}

// Leftovers of interrupted saves go; a save in progress (its file locked)
// and files that only look alike stay.
TEST(AtomicWrite, InterruptedSavesAreRemovedButNotSavesInProgress) {
  test::TempDir dir;
  // A leftover is a dot, the target's name, ".tmp-" and exactly six letters or digits. In
  // "..json.tmp-abcDEF" the target is ".json", which ends in the suffix asked for; in
  // ".json.tmp-abcDEF" it is just "json", which does not, so that name belongs to the next list.
  const std::vector<std::string> leftovers = {".a.json.tmp-abcDEF", ".config.json.tmp-012345",
                                              ".x y.filter.json.tmp-Q1w2E3", "..json.tmp-abcDEF"};
  const std::vector<std::string> otherTargets = {".a.filter.tmp-abcDEF", ".json.tmp-abcDEF"};
  // Each name breaks the pattern in one way: five characters at the end, seven, no leading dot, a
  // hyphen among the six, and no target name at all.
  const std::vector<std::string> notOurs = {".a.json.tmp-abcDE", ".a.json.tmp-abcDEFG", "a.json.tmp-abcDEF",
                                            ".a.json.tmp-abc-EF", ".tmp-abcDEF"};
  for (const auto& n : leftovers) dir.write(n, "partial");
  for (const auto& n : otherTargets) dir.write(n, "partial");
  for (const auto& n : notOurs) dir.write(n, "mine");
  // The name fits the pattern, but it is a folder, so it must survive even the call that accepts
  // any target.
  ASSERT_TRUE(makeDirs(dir.file(".b.json.tmp-FOLDER")).ok());
  const std::string busy = dir.file(".c.json.tmp-BUSY00");
  dir.write(".c.json.tmp-BUSY00", "being written");
  test::HeldFile held(busy);
  ASSERT_TRUE(held.held());

  EXPECT_EQ(removeInterruptedSaves(dir.path(), ".json"), 4);
  // The first call has already taken the four .json leftovers, so the empty suffix finds just the
  // two in otherTargets. The order of these two calls decides both counts.
  EXPECT_EQ(removeInterruptedSaves(dir.path(), ""), 2) << "any target: the other two, not the busy one";
  held.release();

  std::set<std::string> expected(notOurs.begin(), notOurs.end());
  expected.insert(".b.json.tmp-FOLDER");
  expected.insert(".c.json.tmp-BUSY00");
  EXPECT_EQ(namesIn(dir.path()), expected);
  // The suffix is compared with the target's name: the remaining "c.json" does not end in
  // "config.json", so nothing goes.
  EXPECT_EQ(removeInterruptedSaves(dir.path(), "config.json"), 0);
  EXPECT_EQ(removeInterruptedSaves(dir.path(), ".json"), 1) << "the busy one, once its save has let go";
  EXPECT_EQ(removeInterruptedSaves(dir.file("missing"), ""), 0);
}

// Anything but a regular file is refused at once: never opened in a way that
// waits (a pipe without a writer) or read without end (a device).
TEST(FileReader, RefusesWhatIsNoRegularFileWithoutWaiting) {
  test::TempDir dir;
  ASSERT_TRUE(makeDirs(dir.file("folder")).ok());
  dir.write("file", "text");
  dir.write("文件夹/文件", "中文");
  struct Case {
    std::string path, error, text;
  };
  std::vector<Case> cases = {
      {dir.file("folder"), "不是普通文件: " + dir.file("folder"), ""},
      {dir.file("missing"), "open " + dir.file("missing") + ": No such file or directory", ""},
      {dir.file("file"), "", "text"},
      {dir.file("文件夹/文件"), "", "中文"},
  };
#ifdef _WIN32
  cases.push_back({"NUL", "不是普通文件: NUL", ""});  // the device, in every folder
#else
  // Windows has no such pipes, and libstdc++ makes no symbolic links there.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  fs::create_symlink(dir.file("pipe"), dir.file("link to pipe"));
  fs::create_symlink("/dev/zero", dir.file("link to zero"));
  fs::create_symlink("file", dir.file("link to file"));
  cases.push_back({dir.file("pipe"), "不是普通文件: " + dir.file("pipe"), ""});
  cases.push_back({dir.file("link to pipe"), "不是普通文件: " + dir.file("link to pipe"), ""});
  cases.push_back({dir.file("link to zero"), "不是普通文件: " + dir.file("link to zero"), ""});
  cases.push_back({dir.file("link to file"), "", "text"});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts non-empty so that a refused read is seen to clear the output: the failing cases
    // expect "" and not "old".
    std::string out = "old";
    EXPECT_EQ(readWholeFile(c.path, out, FileKind::Config).error, c.error);
    EXPECT_EQ(out, c.text);
  }
}

// A file one byte over its kind's cap is refused before it is read (the
// sparse files here would cost nothing to read wrongly, but a device would);
// a file right at the cap is read whole.
TEST(FileReader, EachKindHasItsCap) {
  test::TempDir dir;
  const FileKind kinds[] = {FileKind::Settings, FileKind::Config,  FileKind::Mapping, FileKind::Annotation,
                            FileKind::Filter,   FileKind::PriceDb, FileKind::Script};
  for (FileKind kind : kinds) {
    SCOPED_TRACE(maxFileBytesText(kind));
    dir.write("big", "");
    // Growing the file sets its length without writing the data, so even the largest cap is tested
    // cheaply. The write above first cuts the file back to nothing for each kind.
    fs::resize_file(pathFromUtf8(dir.file("big")), maxFileBytes(kind) + 1);
    std::string out;
    EXPECT_EQ(readWholeFile(dir.file("big"), out, kind).error,
              "文件过大（上限 " + maxFileBytesText(kind) + "）: " + dir.file("big"));
  }
  EXPECT_EQ(maxFileBytesText(FileKind::Filter), "64 MB");
  dir.write("at cap", std::string(maxFileBytes(FileKind::Config), '{'));
  std::string out;
  EXPECT_TRUE(readWholeFile(dir.file("at cap"), out, FileKind::Config).ok());
  EXPECT_EQ(out.size(), maxFileBytes(FileKind::Config));
}

// A full or read-only disk is named in the player's language, and the file
// that was there stays as it was, with no temporary file beside it.
TEST(AtomicWrite, FullAndReadOnlyDisksAreToldInChinese) {
  test::SmallDisk disk(64 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk";
  const std::string path = disk.file("config.json");
  ASSERT_TRUE(writeFileAtomic(path, "old").ok());
  // 200 KiB cannot fit on a disk of 64 KiB, so the write must run out of space partway, while the
  // three bytes of "old" fitted before.
  EXPECT_EQ(writeFileAtomic(path, std::string(200 << 10, 'x')).error, path + ": 磁盘空间不足");
  EXPECT_EQ(*readFile(path), "old");
  EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"config.json"});
  ASSERT_TRUE(disk.makeReadOnly());
  EXPECT_EQ(writeFileAtomic(path, "new").error, path + ": 磁盘或文件夹是只读的");
  EXPECT_EQ(makeDirs(disk.file("sub")).error, disk.file("sub") + ": 磁盘或文件夹是只读的");
  EXPECT_EQ(*readFile(path), "old");
}

#ifndef _WIN32  // libstdc++ makes no symbolic links on Windows
TEST(LinkTarget, FollowsTheChainToTheFile) {
  test::TempDir dir;
  ASSERT_TRUE(makeDirs(dir.file("real")).ok());
  dir.write("real/a.filter", "x");
  // A relative link is resolved from the folder that holds the link, not from the working
  // directory of the test. "chain" then adds a second step through an absolute link.
  fs::create_symlink("real/a.filter", dir.file("relative"));
  fs::create_symlink(dir.file("relative"), dir.file("chain"));
  fs::create_symlink("real/gone.filter", dir.file("dangling"));
  fs::create_symlink("loop2", dir.file("loop1"));
  fs::create_symlink("loop1", dir.file("loop2"));
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"real/a.filter", dir.file("real/a.filter")},
      {"relative", dir.file("real/a.filter")},
      {"chain", dir.file("real/a.filter")},
      {"dangling", dir.file("real/gone.filter")},  // a write creates the file the link names
      {"loop1", dir.file("loop1")},
      {"missing", dir.file("missing")},
  };
  for (const auto& c : cases) EXPECT_EQ(linkTarget(dir.file(c.name)), c.target) << c.name;
}
#endif

// Turns a local wall-clock time into a time point. The tm fields count years from 1900 and months
// from 0, so May 2024 is stored as 124 and 4. With tm_isdst at -1, mktime works out daylight
// saving itself, and the hour reads back as given in any time zone.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(DamagedFile, CopiesAreNamedByLocalTimeAndNeverReplaced) {
  test::TempDir dir;
  dir.write("config.json", "{broken");
  const auto t = localTime(2024, 5, 6, 7, 8, 9);
  std::vector<std::string> names;
  // The same instant is passed three times, so the stamps collide and the second and third copies
  // must take "-2" and "-3" instead of overwriting the first.
  for (int i = 0; i < 3; ++i) {
    std::string keptAs;
    ASSERT_TRUE(keepDamagedCopy(dir.file("config.json"), FileKind::Config, keptAs, t).ok());
    names.push_back(keptAs);
  }
  const std::string base = dir.file("config.json.bad-20240506-070809");
  EXPECT_EQ(names, (std::vector<std::string>{base, base + "-2", base + "-3"}));
  for (const auto& n : names) EXPECT_EQ(*readFile(n), "{broken");
  EXPECT_EQ(*readFile(dir.file("config.json")), "{broken") << "the file itself stays until it is replaced";

  std::string keptAs;
  EXPECT_FALSE(keepDamagedCopy(dir.file("missing.json"), FileKind::Config, keptAs, t).ok());
}

TEST(DamagedFile, WhatCountsAsDamaged) {
  test::TempDir dir;
  // A check returns the reason a text is bad, or an empty string when it is fine.
  const TextCheck mustBeOk = [](const std::string& text) { return text == "ok" ? "" : "不是 ok"; };
  dir.write("good", "ok");
  dir.write("bad", "no");
  dir.write("blank", " \n\t");
  ASSERT_TRUE(makeDirs(dir.file("folder")).ok());
  dir.write("file", "x");
  struct Case {
    const char* name;
    std::string damage;  // "*": any reason
  } cases[] = {
      {"good", ""}, {"bad", "不是 ok"}, {"blank", ""}, {"missing", ""}, {"file/below", ""}, {"folder", ""},
  };
  // The blank file would fail mustBeOk, yet it counts as undamaged, as do a missing file, a path
  // below a regular file and a folder: none of them holds content worth keeping.
  for (const auto& c : cases) EXPECT_EQ(fileDamage(dir.file(c.name), FileKind::Config, mustBeOk), c.damage) << c.name;

  std::vector<std::string> log;
  const LogSink sink = [&](const std::string& line) { log.push_back(line); };
  ASSERT_TRUE(keepDamagedBeforeWrite(dir.file("good"), FileKind::Config, mustBeOk, sink).ok());
  ASSERT_TRUE(keepDamagedBeforeWrite(dir.file("bad"), FileKind::Config, mustBeOk, sink).ok());
  ASSERT_EQ(log.size(), 1u);
  // Finding the text at position 0 is a test of the prefix. The line goes on with a time stamp,
  // which comes from the real clock here and cannot be compared.
  EXPECT_EQ(log[0].rfind("[警告] " + dir.file("bad") + " 无法按预期读取（不是 ok），原文件已另存为 " + dir.file("bad.bad-"), 0),
            0u)
      << log[0];
  EXPECT_TRUE(keepDamagedBeforeWrite(dir.file("folder"), FileKind::Config, mustBeOk, sink).ok()) << "nothing to keep; the write fails";
  EXPECT_EQ(log.size(), 1u);
}

// When no copy can be made the caller is told not to write.
TEST(DamagedFile, NoCopyNoWrite) {
  test::TempDir dir;
  dir.write("bad", "no");
  // Every name a copy could take in the next seconds is held by a folder.
  const auto now = std::chrono::system_clock::now();
  // Three seconds are covered because the clock may tick between this loop and the call below.
  // Each second takes the plain name and "-2" to "-99", the naming shown in the test of local
  // time, which makes 297 folders.
  for (int second = 0; second < 3; ++second) {
    const std::string base = dir.file("bad.bad-" + localStamp(now + std::chrono::seconds(second)));
    for (int i = 1; i < 100; ++i) ASSERT_TRUE(makeDirs(i == 1 ? base : base + "-" + std::to_string(i)).ok());
  }
  Status s = keepDamagedBeforeWrite(dir.file("bad"), FileKind::Config, [](const std::string&) { return std::string("坏"); }, nullptr);
  EXPECT_FALSE(s.ok());
  // What follows the prefix is the reason the copy failed, which is left uncompared.
  EXPECT_EQ(s.error.rfind(dir.file("bad") + " 无法按预期读取（坏），且无法另存一份: ", 0), 0u) << s.error;
}

}  // namespace
}  // namespace ls
