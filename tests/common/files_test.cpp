#include "common/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/damaged_file.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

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

// Leftovers of interrupted saves go; a save in progress (its file locked)
// and files that only look alike stay.
TEST(AtomicWrite, InterruptedSavesAreRemovedButNotSavesInProgress) {
  test::TempDir dir;
  const std::vector<std::string> leftovers = {".a.json.tmp-abcDEF", ".config.json.tmp-012345",
                                              ".x y.filter.json.tmp-Q1w2E3", "..json.tmp-abcDEF"};
  const std::vector<std::string> otherTargets = {".a.filter.tmp-abcDEF", ".json.tmp-abcDEF"};
  const std::vector<std::string> notOurs = {".a.json.tmp-abcDE", ".a.json.tmp-abcDEFG", "a.json.tmp-abcDEF",
                                            ".a.json.tmp-abc-EF", ".tmp-abcDEF"};
  for (const auto& n : leftovers) dir.write(n, "partial");
  for (const auto& n : otherTargets) dir.write(n, "partial");
  for (const auto& n : notOurs) dir.write(n, "mine");
  ASSERT_TRUE(makeDirs(dir.file(".b.json.tmp-FOLDER")).ok());
  const std::string busy = dir.file(".c.json.tmp-BUSY00");
  dir.write(".c.json.tmp-BUSY00", "being written");
  const int fd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  EXPECT_EQ(removeInterruptedSaves(dir.path(), ".json"), 4);
  EXPECT_EQ(removeInterruptedSaves(dir.path(), ""), 2) << "any target: the other two, not the busy one";
  ::close(fd);

  std::set<std::string> expected(notOurs.begin(), notOurs.end());
  expected.insert(".b.json.tmp-FOLDER");
  expected.insert(".c.json.tmp-BUSY00");
  EXPECT_EQ(namesIn(dir.path()), expected);
  EXPECT_EQ(removeInterruptedSaves(dir.path(), "config.json"), 0);
  EXPECT_EQ(removeInterruptedSaves(dir.path(), ".json"), 1) << "the busy one, once its save has let go";
  EXPECT_EQ(removeInterruptedSaves(dir.file("missing"), ""), 0);
}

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
  for (int i = 0; i < 3; ++i) {
    std::string keptAs;
    ASSERT_TRUE(keepDamagedCopy(dir.file("config.json"), keptAs, t).ok());
    names.push_back(keptAs);
  }
  const std::string base = dir.file("config.json.bad-20240506-070809");
  EXPECT_EQ(names, (std::vector<std::string>{base, base + "-2", base + "-3"}));
  for (const auto& n : names) EXPECT_EQ(*readFile(n), "{broken");
  EXPECT_EQ(*readFile(dir.file("config.json")), "{broken") << "the file itself stays until it is replaced";

  std::string keptAs;
  EXPECT_FALSE(keepDamagedCopy(dir.file("missing.json"), keptAs, t).ok());
}

TEST(DamagedFile, WhatCountsAsDamaged) {
  test::TempDir dir;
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
  for (const auto& c : cases) EXPECT_EQ(fileDamage(dir.file(c.name), mustBeOk), c.damage) << c.name;

  std::vector<std::string> log;
  const LogSink sink = [&](const std::string& line) { log.push_back(line); };
  ASSERT_TRUE(keepDamagedBeforeWrite(dir.file("good"), mustBeOk, sink).ok());
  ASSERT_TRUE(keepDamagedBeforeWrite(dir.file("bad"), mustBeOk, sink).ok());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("[警告] " + dir.file("bad") + " 无法按预期读取（不是 ok），原文件已另存为 " + dir.file("bad.bad-"), 0),
            0u)
      << log[0];
  EXPECT_TRUE(keepDamagedBeforeWrite(dir.file("folder"), mustBeOk, sink).ok()) << "nothing to keep; the write fails";
  EXPECT_EQ(log.size(), 1u);
}

// When no copy can be made the caller is told not to write.
TEST(DamagedFile, NoCopyNoWrite) {
  test::TempDir dir;
  dir.write("bad", "no");
  // Every name a copy could take in the next seconds is held by a folder.
  const auto now = std::chrono::system_clock::now();
  for (int second = 0; second < 3; ++second) {
    const std::string base = dir.file("bad.bad-" + localStamp(now + std::chrono::seconds(second)));
    for (int i = 1; i < 100; ++i) ASSERT_TRUE(makeDirs(i == 1 ? base : base + "-" + std::to_string(i)).ok());
  }
  Status s = keepDamagedBeforeWrite(dir.file("bad"), [](const std::string&) { return std::string("坏"); }, nullptr);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.error.rfind(dir.file("bad") + " 无法按预期读取（坏），且无法另存一份: ", 0), 0u) << s.error;
}

}  // namespace
}  // namespace ls
