/*
 * Runs downloadFilters against a fake code host and compares the log, the stored files, the
 * version record and the requests made. A typical test tells the host what to serve, writes a
 * profile with configure, calls run() and reads the results back. The log of an ordinary run opens
 * with six fixed lines, so index 6 is the first line about a file. Files, events and request
 * counts carry over within a test, so table cases clear them or count differences where that
 * matters.
 */
#include "acquire/download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "common/files.h"
#include "common/http.h"
#include "support/code_host_world.h"

namespace ls {
namespace {

using namespace std::chrono_literals;
using test::kPoe1Repo;
using test::kPoe2Repo;
using test::realFilter;
using test::realFilterName;
namespace fs = std::filesystem;

const std::string kRelease =
    test::readOrFail(test::realdataDir() + "/services/github_release_by_tag_response_octokit-fixtures.json");
constexpr const char* kReleaseTag = "v1.0.0";  // "tag_name" of the real release object

GameProfile profile(const std::string& repo, const std::string& tag, std::vector<int> levels) {
  return GameProfile{repo, tag, std::move(levels)};
}

// compare stops at the end of `s`, so a text shorter than the prefix gives false.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The division rounds down: 2047 bytes are shown as 1 KB.
std::string kb(const std::string& bytes) { return "    -> 完成 (" + std::to_string(bytes.size() / 1024) + " KB)"; }

// The first two times are the limits for the release lookup and for each file, as the first test
// finds them in the recorded requests. GoogleTest builds a new fixture for each test, so a
// cancelled token does not reach the next one.
struct Download : ::testing::Test, test::CodeHostWorld {
  DownloadTiming fast{15000ms, 60000ms, 1ms};
  CancelToken cancel;

  Status run(bool force = false, const std::string& tag = "") { return downloadFilters(app.env(), cancel, force, tag, fast); }
  std::vector<std::string> lines() { return events.logLines(); }
  std::string versionRecord(const std::string& game = "poe1") {
    // The placeholder makes a comparison with expected content fail readably when there is no
    // record.
    return readFile(sourceDir(game) + "/.version.json").value_or("<missing>");
  }
  // How many requests reached the release API.
  int lookups() { return host.countRequests("/api/"); }
};

TEST_F(Download, LatestReleaseFetchesEveryLevelByteForByte) {
  host.setRelease(200, kRelease);
  host.serveRealFilters("poe1", kPoe1Repo, kReleaseTag);
  configure("POE1", profile(kPoe1Repo, "latest", {}));

  ASSERT_TRUE(run().ok());

  std::vector<std::string> expected{"[模式] POE1",
                                    "=== Quellmark 过滤器获取 ===",
                                    "仓库: QuellmarkDev/Quellmark-Filter",
                                    "目标: " + sourceDir(),
                                    "版本: v1.0.0",
                                    ""};
  std::string files;
  for (int level = 0; level < 7; ++level) {
    const std::string name = realFilterName("poe1", level), bytes = realFilter("poe1", level);
    expected.push_back("  [下载] " + name + " ...");
    expected.push_back(kb(bytes));
    EXPECT_EQ(readFile(sourceDir() + "/" + name), bytes) << name;
    // The separator goes before each name but the first, so the list ends without a comma, as JSON
    // requires.
    files += std::string(level ? ",\n" : "") + "    \"" + name + "\"";
  }
  expected.push_back("完成。共处理 7/7 个文件。");
  EXPECT_EQ(lines(), expected);
  // The record is compared as a whole text, so key order, indentation and the time all count. The
  // time can only match because the environment runs on a fixed clock.
  EXPECT_EQ(versionRecord(), "{\n  \"downloaded_at\": \"2025-03-04T05:06:07\",\n  \"files\": [\n" + files +
                                 "\n  ],\n  \"repo\": \"QuellmarkDev/Quellmark-Filter\",\n  \"source\": \"github\",\n"
                                 "  \"tag\": \"v1.0.0\"\n}");

  // The lookup: its address, headers and 15-second limit; then one request
  // per file with the name escaped as one segment and 60 seconds each.
  const auto reqs = http.requests();
  // One lookup and seven files.
  ASSERT_EQ(reqs.size(), 8u);
  EXPECT_EQ(reqs[0].url, host.apiBase() + "/repos/QuellmarkDev/Quellmark-Filter/releases/latest");
  EXPECT_EQ(reqs[0].headers, (std::vector<std::pair<std::string, std::string>>{
                                 {"Accept", "application/vnd.github.v3+json"}, {"User-Agent", "Lootsmith/2.0"}}));
  EXPECT_EQ(reqs[0].timeout, 15000ms);
  // Request 0 is the lookup, so request 4 is the file of level 3.
  EXPECT_EQ(reqs[4].url,
            host.rawBase() + "/QuellmarkDev/Quellmark-Filter/v1.0.0/Quellmark%27s%20filter%20-%203-STRICT.filter");
  for (size_t i = 1; i < reqs.size(); ++i) EXPECT_EQ(reqs[i].timeout, 60000ms);
  // `reqs` holds what the client was asked to send, `seen` what the host received. Checking both
  // shows that headers and escaping survive the transfer.
  const auto seen = host.requests();
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].headers.find("User-Agent")->second, "Lootsmith/2.0");
  EXPECT_EQ(seen[0].headers.find("Accept")->second, "application/vnd.github.v3+json");
  EXPECT_EQ(seen[1].target, "/raw/QuellmarkDev/Quellmark-Filter/v1.0.0/Quellmark%27s%20filter%20-%200-SOFT.filter");
}

// A non-empty argument wins over the profile and is taken literally, even "latest". Only without
// an argument does the profile decide, and there "latest" or an empty tag leads to the lookup.
TEST_F(Download, TagComesFromArgumentProfileOrLatestRelease) {
  struct Case {
    const char* name;
    std::string version, profileTag, argument;
    int lookups;
    // usedTag is the form in the log and the record, escapedTag the form in the address. In
    // "feature/a b?#" a raw slash would split the segment, and a raw "?" or "#" would end the
    // path.
    std::string usedTag, escapedTag;
  } cases[] = {
      {"profile latest asks the API", "POE1", "latest", "", 1, kReleaseTag, kReleaseTag},
      {"empty profile tag asks the API", "POE1", "", "", 1, kReleaseTag, kReleaseTag},
      {"argument wins over the profile", "POE1", "latest", "v2.5", 0, "v2.5", "v2.5"},
      {"argument latest is a plain path part", "POE1", "latest", "latest", 0, "latest", "latest"},
      {"profile tag used as it is", "POE1", "v3", "", 0, "v3", "v3"},
      {"a tag stays one path segment", "POE1", "x", "feature/a b?#", 0, "feature/a b?#", "feature%2Fa%20b%3F%23"},
      {"POE2 default profile: branch main", "POE2", "", "", 0, "main", "main"},
  };
  host.setRelease(200, kRelease);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool poe2 = c.version == "POE2";
    const std::string game = poe2 ? "poe2" : "poe1", repo = poe2 ? kPoe2Repo : kPoe1Repo;
    // A file left by the previous case could be skipped as present, and the request count below
    // would then be wrong.
    fs::remove_all(work.path() + "/source_filters");
    fs::remove(work.file("config.json"));
    events.clear();
    // The POE2 case keeps the default profile, which downloads all levels.
    if (poe2)
      configure(c.version);
    else
      configure(c.version, profile(repo, c.profileTag, {3}));
    host.serveRealFilters(game, repo, c.usedTag);
    // The host keeps counting across the cases, so each case compares with the counts before its
    // own run.
    const int lookupsBefore = lookups(), rawBefore = host.countRequests("/raw/");

    ASSERT_TRUE(run(false, c.argument).ok());

    EXPECT_EQ(lookups() - lookupsBefore, c.lookups);
    const auto log = lines();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "[模式] " + c.version);
    EXPECT_EQ(log[4], "版本: " + c.usedTag);
    const int levels = poe2 ? 7 : 1;
    EXPECT_EQ(host.countRequests("/raw/") - rawBefore, levels);
    // Levels are fetched in ascending order, so the last request is level 6 for POE2 and the
    // single level 3 otherwise.
    EXPECT_EQ(host.requests().back().target, "/raw/" + repo + "/" + c.escapedTag + "/" +
                                                 (poe2 ? "Quellmark%27s%20filter%202%20-%206-UBER-PLUS-STRICT.filter"
                                                       : "Quellmark%27s%20filter%20-%203-STRICT.filter"));
    EXPECT_EQ(readFile(sourceDir(game) + "/" + realFilterName(game, poe2 ? 6 : 3)), realFilter(game, poe2 ? 6 : 3));
    EXPECT_NE(versionRecord(game).find("\"tag\": \"" + c.usedTag + "\""), std::string::npos);
  }
}

// Levels outside 0 to 6 are dropped. An empty list means all seven files, but a list with nothing
// valid in it, such as {-1, 7}, means none, and that run still succeeds.
TEST_F(Download, StrictnessListChoosesTheFiles) {
  struct Case {
    std::vector<int> levels;
    std::vector<int> files;  // levels listed in "files"
    std::string summary;
  } cases[] = {
      {{}, {0, 1, 2, 3, 4, 5, 6}, "完成。共处理 7/7 个文件。"},
      {{3, 9}, {3}, "完成。共处理 1/1 个文件。"},
      {{5, 5}, {5, 5}, "完成。共处理 2/2 个文件。"},  // duplicates kept: the second is present
      {{-1, 7}, {}, "完成。共处理 0/0 个文件。"},
  };
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.levels));
    fs::remove_all(work.path() + "/source_filters");
    events.clear();
    configure("POE1", profile(kPoe1Repo, "v1", c.levels));
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(lines().back(), c.summary);
    // An empty list is written as "[]" on one line, other lists with one name per line.
    std::string files = c.files.empty() ? "[]" : "[\n";
    for (size_t i = 0; i < c.files.size(); ++i) {
      files += "    \"" + realFilterName("poe1", c.files[i]) + "\"" + (i + 1 < c.files.size() ? ",\n" : "\n  ]");
    }
    // The text after the list is part of the search, so an extra name at its end would not match.
    EXPECT_NE(versionRecord().find("\"files\": " + files + ",\n"), std::string::npos) << versionRecord();
  }
}

// Size alone decides for ordinary content: 1000 bytes are fetched again, 1001 are kept. The last
// case is large enough to be kept, yet it is fetched because its content is a web page.
TEST_F(Download, PresentFilesAboveThousandBytesAreKeptUnlessForced) {
  struct Case {
    size_t size;
    bool force;
    bool fetched;
    bool errorPage = false;  // an error page an earlier version stored as the file
  } cases[] = {{999, false, true},  {1000, false, true},   {1001, false, false},
               {1001, true, true},  {400000, true, true},  {400000, false, true, true}};
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {2}));
  const std::string name = realFilterName("poe1", 2), path = sourceDir() + "/" + name;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.force ? " forced" : ""));
    events.clear();
    // The fill makes up for the opening text, so the file has exactly c.size bytes: for 999, five
    // bytes of "Show\n" and 994 of "#".
    const std::string present =
        c.errorPage ? "<html>" + std::string(c.size - 6, ' ') : "Show\n" + std::string(c.size - 5, '#');
    work.write("source_filters/poe1/" + name, present);
    ASSERT_TRUE(run(c.force).ok());
    const auto log = lines();
    EXPECT_EQ(log[6], c.fetched ? "  [下载] " + name + " ..." : "  [跳过] 已存在: " + name);
    // The present content differs from the served filter, so this tells a kept file from a fetched
    // one, whatever the log says.
    EXPECT_EQ(readFile(path), c.fetched ? realFilter("poe1", 2) : present);
    EXPECT_EQ(log.back(), "完成。共处理 1/1 个文件。") << "a skipped file counts as processed";
    EXPECT_NE(versionRecord().find(name), std::string::npos);
  }
}

// The set moves on: the files the record names as the old release's are
// replaced by the new release's; a file the record does not name (one the
// player put there) stays, as before.
TEST_F(Download, NewReleaseReplacesTheFilesOfTheOldOne) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {0, 1}));
  ASSERT_TRUE(run().ok());
  const std::string listed = realFilterName("poe1", 0), notListed = realFilterName("poe1", 1);
  // As if the second file had come some other way: the record names only the first.
  work.write("source_filters/poe1/.version.json",
             "{\"files\": [\"" + listed + "\"], \"repo\": \"" + kPoe1Repo + "\", \"tag\": \"v1\"}");
  // The extra line is all that separates the two releases, so the comparison below shows which one
  // is on disk.
  const std::string v2 = realFilter("poe1", 0) + "\n# v2\n";
  host.serveFile(kPoe1Repo, "v2", listed, v2);
  // The new release offers this file too. If it were replaced by mistake, the download would
  // succeed and the content check would notice.
  host.serveFile(kPoe1Repo, "v2", notListed, realFilter("poe1", 1) + "\n# v2\n");
  configure("POE1", profile(kPoe1Repo, "v2", {0, 1}));
  events.clear();

  ASSERT_TRUE(run().ok());
  const auto log = lines();
  // Searched for rather than indexed, because this announcement is an extra line in the log.
  EXPECT_NE(std::find(log.begin(), log.end(), "新版本: v1 → v2，替换旧版本的文件"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "  [下载] " + listed + " ..."), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "  [跳过] 已存在: " + notListed), log.end());
  EXPECT_EQ(readFile(sourceDir() + "/" + listed), v2);
  EXPECT_EQ(readFile(sourceDir() + "/" + notListed), realFilter("poe1", 1));
  EXPECT_NE(versionRecord().find("\"tag\": \"v2\""), std::string::npos);

  // The same release again: nothing is fetched.
  events.clear();
  ASSERT_TRUE(run().ok());
  // With the tag unchanged the log has its usual head again, and the first file is back at index
  // 6.
  EXPECT_EQ(lines()[6], "  [跳过] 已存在: " + listed);
}

TEST_F(Download, FailingFileIsRetriedTwiceThenWarned) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {0, 1}));
  const std::string bad = realFilterName("poe1", 0), good = realFilterName("poe1", 1);
  host.failFile(kPoe1Repo, "v1", bad, 500);

  EXPECT_EQ(run().error, "有 1 个过滤器文件未能下载，请稍后重试") << "a failed file fails the run; the others stay";

  const auto log = lines();
  // Starts after the six opening lines. The failure of the first file does not keep the second
  // from being fetched.
  EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.end()),
            (std::vector<std::string>{"  [下载] " + bad + " ...", "    -> 重试 (2/3) ...", "    -> 重试 (3/3) ...",
                                      "    -> [警告] 下载失败 (HTTP 500)", "  [下载] " + good + " ...",
                                      kb(realFilter("poe1", 1)), "完成。共处理 1/2 个文件。"}));
  // The first try and two retries make three requests. The name is given here unescaped, unlike
  // the request targets compared elsewhere.
  EXPECT_EQ(host.countRequests("/raw/" + std::string(kPoe1Repo) + "/v1/" + bad), 3);
  EXPECT_FALSE(pathExists(sourceDir() + "/" + bad));
  EXPECT_EQ(versionRecord().find(bad), std::string::npos) << "a failed file is not listed";
}

TEST_F(Download, SecondOrThirdAttemptMaySucceed) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {4}));
  const std::string name = realFilterName("poe1", 4);
  // The host fails twice and then serves the file, so success comes on the last of the three
  // attempts.
  host.failFile(kPoe1Repo, "v1", name, 502, 2);
  ASSERT_TRUE(run().ok());
  const auto log = lines();
  // The retries are logged but no warning follows, and the file counts as processed.
  EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.end()),
            (std::vector<std::string>{"  [下载] " + name + " ...", "    -> 重试 (2/3) ...", "    -> 重试 (3/3) ...",
                                      kb(realFilter("poe1", 4)), "完成。共处理 1/1 个文件。"}));
  EXPECT_EQ(readFile(sourceDir() + "/" + name), realFilter("poe1", 4));
}

TEST_F(Download, CompressedReplyIsStoredAsServed) {
  // The replies travel compressed; the file on disk must equal the uncompressed filter.
  host.compressFiles(true);
  host.serveRealFilters("poe2", kPoe2Repo, "main");
  configure("POE2", profile(kPoe2Repo, "main", {0}));
  ASSERT_TRUE(run().ok());
  EXPECT_EQ(readFile(sourceDir("poe2") + "/" + realFilterName("poe2", 0)), realFilter("poe2", 0));
  // Index 6 announces the file, index 7 gives its result.
  EXPECT_EQ(lines()[7], kb(realFilter("poe2", 0))) << "the size is that of the file, not of the transfer";
}

TEST_F(Download, BrokenTransferKeepsThePreviousFile) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {3}));
  // The added line makes the old file differ from the one served, so a replacement could not go
  // unnoticed.
  const std::string name = realFilterName("poe1", 3), previous = realFilter("poe1", 3) + "# previous\n";
  work.write("source_filters/poe1/" + name, previous);
  host.truncateFile(kPoe1Repo, "v1", name);

  // Forced, since a file of this size would otherwise be skipped without a request.
  EXPECT_EQ(run(true).error, "有 1 个过滤器文件未能下载，请稍后重试") << "a broken transfer is no unreachable host";

  const auto log = lines();
  // Six opening lines, the file line, two retries, the warning and the summary.
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(log[7], "    -> 重试 (2/3) ...");
  EXPECT_EQ(log[8], "    -> 重试 (3/3) ...");
  const std::string warning = "    -> [警告] 下载失败: Get \"" + host.rawBase() + "/";
  EXPECT_TRUE(startsWith(log[9], warning)) << log[9];
  EXPECT_EQ(readFile(sourceDir() + "/" + name), previous) << "no half file in place of a good one";
  // Nothing but the filter and the record may remain, so a temporary file left by the broken
  // transfer would fail here.
  for (const auto& e : fs::directory_iterator(sourceDir())) {
    EXPECT_TRUE(e.path().filename() == name || e.path().filename() == ".version.json") << e.path();
  }
}

// A 200 reply that is no filter (a host's error page, binary data, nothing,
// a scrap, text without rules) never replaces the good file on disk and is
// not counted as processed.
TEST_F(Download, ReplyThatIsNoFilterNeverReplacesTheFile) {
  struct Case {
    const char* what;
    std::string body;
    std::string reason;
  };
  // Opens with a rule word and is well over the size of a scrap, so only the zero bytes give it
  // away.
  const std::string binary = std::string("Show\n") + std::string(4000, '\0');
  // The first page is padded so that its length is no reason to refuse it. The doctype page is
  // short and contains "Show", yet it must be reported as HTML, so that test comes before the ones
  // for size and rules. "Showing" checks that a rule word has to stand alone.
  const Case cases[] = {
      {"error page", "<html><body><h1>502 Bad Gateway</h1></body></html>\n" + std::string(2000, ' '), "是网页（HTML）"},
      {"error page with a doctype", "\n  <!DOCTYPE html><html>Show</html>", "是网页（HTML）"},
      {"binary", binary, "含有二进制数据"},
      {"empty", "", "内容为空"},
      {"scrap", "Show\n", "只有 5 字节，不是完整的过滤器"},
      {"text without rules", std::string(3000, '#') + "\nShowing nothing\n", "没有任何 Show/Hide 规则"},
  };
  const std::string name = realFilterName("poe1", 3);
  const std::string good = realFilter("poe1", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work.write("source_filters/poe1/" + name, good);
    host.serveFile(kPoe1Repo, "v1", name, c.body);
    configure("POE1", profile(kPoe1Repo, "v1", {3}));
    events.clear();
    EXPECT_EQ(run(true).error, "有 1 个过滤器文件未能下载，请稍后重试");
    EXPECT_EQ(readFile(sourceDir() + "/" + name), good);
    const auto log = lines();
    ASSERT_GE(log.size(), 2u);
    // The summary is last and the warning just before it, wherever the lines of earlier attempts
    // put them.
    EXPECT_EQ(log[log.size() - 2],
              "    -> [警告] 下载失败: 收到的 " + name + " 不是过滤器文件（" + c.reason + "），原有文件未被替换");
    EXPECT_EQ(log.back(), "完成。共处理 0/1 个文件。");
    EXPECT_EQ(versionRecord().find(name), std::string::npos);
  }
  // Without a file on disk nothing is written either.
  fs::remove(sourceDir() + "/" + name);
  // The last case is still configured and served, so this repeats the refused reply with no file
  // to protect.
  EXPECT_FALSE(run(true).ok());
  EXPECT_FALSE(pathExists(sourceDir() + "/" + name));
}

// An endless reply is cut off at the filter cap; the good file stays.
TEST_F(Download, EndlessReplyStopsAtTheCap) {
  const std::string name = realFilterName("poe1", 2), good = realFilter("poe1", 2);
  // The good file is there beforehand, so the forced run has something to lose when the reply is
  // cut off.
  work.write("source_filters/poe1/" + name, good);
  host.endlessFile(kPoe1Repo, "v1", name);
  configure("POE1", profile(kPoe1Repo, "v1", {2}));
  EXPECT_EQ(run(true).error, "有 1 个过滤器文件未能下载，请稍后重试");
  EXPECT_EQ(readFile(sourceDir() + "/" + name), good);
  const auto log = lines();
  ASSERT_GE(log.size(), 2u);
  const std::string host127 = host.rawBase().substr(7, host.rawBase().find('/', 7) - 7);
  EXPECT_EQ(log[log.size() - 2], "    -> [警告] 下载失败: " + host127 + " 的回复超过 32 MB 上限，已停止读取");
}

TEST_F(Download, FileThatCannotBeWrittenIsWarnedNotCounted) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {1, 2}));
  const std::string blocked = realFilterName("poe1", 1);
  // The inner folder keeps the blocking one from being empty, so it cannot be removed as an empty
  // folder either.
  ASSERT_TRUE(makeDirs(sourceDir() + "/" + blocked + "/inner").ok());  // a folder where the file goes

  EXPECT_EQ(run().error, "有 1 个过滤器文件未能下载，请稍后重试");

  const auto log = lines();
  EXPECT_EQ(log[6], "  [下载] " + blocked + " ...");
  EXPECT_TRUE(startsWith(log[7], "    -> [警告] 写入失败: ")) << log[7];
  // The run goes on with the next file after the failed write.
  EXPECT_EQ(log[8], "  [下载] " + realFilterName("poe1", 2) + " ...");
  EXPECT_EQ(log.back(), "完成。共处理 1/2 个文件。");
  // The transfer itself worked, and a second one would meet the same obstacle on disk.
  EXPECT_EQ(host.countRequests("/raw/" + std::string(kPoe1Repo) + "/v1/" + blocked), 1) << "no retry for a write";
  EXPECT_EQ(versionRecord().find(blocked), std::string::npos);
}

TEST_F(Download, NothingFetchedStillWritesTheRecord) {
  configure("POE1", profile(kPoe1Repo, "v1", {}));  // the host serves no file
  EXPECT_EQ(run().error, "有 7 个过滤器文件未能下载，请稍后重试");
  const auto log = lines();
  // One warning and one first retry for each of the seven levels, so a 404 is retried like other
  // failures.
  EXPECT_EQ(std::count(log.begin(), log.end(), "    -> [警告] 下载失败 (HTTP 404)"), 7);
  EXPECT_EQ(std::count(log.begin(), log.end(), "    -> 重试 (2/3) ..."), 7);
  EXPECT_EQ(log.back(), "完成。共处理 0/7 个文件。");
  // The record is written with an empty list even though the run failed; only a cancelled run or
  // one without a usable tag leaves none.
  EXPECT_NE(versionRecord().find("\"files\": [],\n"), std::string::npos) << versionRecord();
}

TEST_F(Download, RecordThatCannotBeWrittenIsWarned) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {1}));
  ASSERT_TRUE(makeDirs(sourceDir() + "/.version.json").ok());  // a folder where the record goes
  // The filters are in place, so a record that cannot be written costs a warning but not the
  // success of the run.
  ASSERT_TRUE(run().ok());
  const auto log = lines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_TRUE(startsWith(log[log.size() - 2], "[警告] 下载记录写入失败: ")) << log[log.size() - 2];
  EXPECT_NE(log[log.size() - 2].find(sourceDir() + "/.version.json"), std::string::npos);
  EXPECT_EQ(log.back(), "完成。共处理 1/1 个文件。");
}

TEST_F(Download, NoReleaseTagFailsBeforeAnyFile) {
  // A port that nothing listens on: bind one, then close it.
  std::string closedApi;
  {
    test::FakeCodeHost gone;
    closedApi = gone.apiBase();
  }
  // A status of 0 is the test's own mark for the case without a connection, not a reply of the
  // host.
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string error;  // exact, or a prefix when it ends in "*"
  } cases[] = {
      {"API error object", 404, R"({"message":"Not Found","documentation_url":"x"})",
       "无法获取最新版本: 未找到 tag_name"},
      {"empty tag_name", 200, R"({"tag_name":""})", "无法获取最新版本: 未找到 tag_name"},
      {"tag_name not a text", 200, R"({"tag_name":3})", "无法获取最新版本: 未找到 tag_name"},
      {"not an object", 200, R"(["v1"])", "无法获取最新版本: 未找到 tag_name"},
      {"not JSON", 200, "<html>rate limited</html>", "无法获取最新版本: [json.exception.parse_error*"},
      {"tag_name that would climb the path", 200, R"({"tag_name":".."})", "无法获取最新版本: 无效的 tag_name: \"..\""},
      {"no connection", 0, "", "无法获取最新版本: " + unreachableText(closedApi)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    configure("POE1", profile(kPoe1Repo, "latest", {}));
    if (c.status == 0) {
      // Loaded after configure has written the profile, so that only the API address changes.
      Config cfg = loadConfig(work.path());
      cfg.endpoints.githubApi = closedApi;
      ASSERT_TRUE(saveConfig(work.path(), cfg).ok());
    }
    host.setRelease(c.status, c.body);
    Status s = run();
    ASSERT_FALSE(s.ok());
    // The parser's message goes on with details that belong to the JSON library, so only its
    // beginning is compared.
    if (c.error.back() == '*') {
      EXPECT_TRUE(startsWith(s.error, c.error.substr(0, c.error.size() - 1))) << s.error;
    } else {
      EXPECT_EQ(s.error, c.error);
    }
    auto log = lines();
    if (c.status == 0) {
      // The player reads where and what to do; the transport's words stay in the log.
      EXPECT_TRUE(startsWith(log.back(), "  原因: Get \"" + closedApi + "/repos/")) << log.back();
      // With the line about the cause removed, the check below holds for all cases: the log ends
      // with the target folder, before a version is named.
      log.pop_back();
    }
    EXPECT_EQ(log.back(), "目标: " + sourceDir()) << "no version line, no file";
    EXPECT_EQ(host.countRequests("/raw/"), 0);
    EXPECT_FALSE(pathExists(sourceDir() + "/.version.json"));
  }
}

// "../x" has the right number of parts and is refused for the ".." alone; "/x" is refused for its
// empty first part.
TEST_F(Download, RepositoryAndTagThatCannotFormAnAddressAreRefused) {
  struct Case {
    std::string repo, tag, error;
  } cases[] = {
      {kPoe1Repo, "..", "无效的版本标签: .."},    {kPoe1Repo, ".", "无效的版本标签: ."},
      {"no-slash", "v1", "无效的仓库: no-slash"}, {"a/b/c", "v1", "无效的仓库: a/b/c"},
      {"../x", "v1", "无效的仓库: ../x"},         {"/x", "v1", "无效的仓库: /x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repo + " " + c.tag);
    configure("POE1", profile(c.repo, c.tag, {}));
    Status s = run();
    EXPECT_EQ(s.error, c.error);
  }
  // Checked once after all cases. The level lists are empty, meaning all files, so a repository or
  // tag let through would have caused requests.
  EXPECT_TRUE(host.requests().empty());
}

TEST_F(Download, CancelledBetweenFiles) {
  host.serveRealFilters("poe1", kPoe1Repo, "v1");
  configure("POE1", profile(kPoe1Repo, "v1", {}));
  const std::string second = realFilterName("poe1", 1);
  // Cancelled while the second file is on its way: that file is finished,
  // the third is never asked for.
  host.onRawRequest([&](const std::string& path) {
    // Called while the request is being served, so the token is set before the second file is
    // complete and is looked at before the third.
    if (path.find(second) != std::string::npos) cancel.cancel();
  });

  Status s = run();

  EXPECT_EQ(s.error, kCancelledError);
  EXPECT_EQ(readFile(sourceDir() + "/" + realFilterName("poe1", 0)), realFilter("poe1", 0));
  EXPECT_EQ(readFile(sourceDir() + "/" + second), realFilter("poe1", 1));
  EXPECT_FALSE(pathExists(sourceDir() + "/" + realFilterName("poe1", 2)));
  // The first and second file only.
  EXPECT_EQ(host.countRequests("/raw/"), 2);
  EXPECT_FALSE(pathExists(sourceDir() + "/.version.json")) << "a cancelled run writes no record";
  // There is no summary and no notice of the cancel: the task runner adds that notice, and here
  // the body is called directly.
  EXPECT_EQ(lines().back(), kb(realFilter("poe1", 1)));
}

}  // namespace
}  // namespace ls
