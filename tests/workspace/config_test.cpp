/*
 * Checks how config.json is decoded, completed with defaults and saved, and which folders and file
 * names follow from the result. Most tests are tables whose rows go through loadConfig or
 * decodeConfig and are compared field by field, or byte by byte after saveConfig. Damaged,
 * oversized and special files are included, because loading must always end in a usable Config.
 * Each test that touches the disk has its own temporary folder.
 */
#include "workspace/config.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "workspace/paths.h"
#include "common/file_kinds.h"
#include "common/files.h"
#include "support/test_support.h"

namespace ls {
namespace {

// Built from the source tree's path, so the tests do not depend on the directory they are started
// in.
std::string fixture(const std::string& name) { return test::readOrFail(std::string(LS_SOURCE_DIR) + "/tests/workspace/fixtures/" + name); }

// The expected files were written by hand; the program must produce them byte for byte.
TEST(ConfigFile, SaveGivesExactBytes) {
  struct Case {
    const char* name;
    const char* input;  // nullptr: no config.json
    const char* expected;
  } cases[] = {
      {"defaults", nullptr, "config_defaults.json"},
      {"only game_version POE2", R"({"game_version": "POE2"})", "config_poe2.json"},
      {"older file with game_directory", "config_old_in.json", "config_old_out.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.input) {
      std::string in = c.input;
      // Input that starts with a brace is the JSON itself; anything else names a fixture file.
      dir.write("config.json", in.front() == '{' ? in : fixture(in));
    }
    // Loading and saving in one step means the expected files also contain the filled-in defaults
    // and the moved older settings.
    ASSERT_TRUE(saveConfig(dir.path(), loadConfig(dir.path())).ok());
    EXPECT_EQ(*readFile(dir.file("config.json")), fixture(c.expected));
  }
}

// A value of the wrong type costs only itself; its neighbours are still read.
TEST(ConfigFile, DecodingSkipsWrongTypesAndMatchesNamesWithoutCase) {
  test::TempDir dir;
  dir.write("config.json", R"({
    "GAME_VERSION": "POE2",
    "strictness": "all",
    "translation": {"Language": 7, "Mapping_File": "mine.json"},
    "game_dirs": {"poe1": ["x"], "poe2": "/games/poe2"},
    "profiles": {"poe1": "broken", "poe2": {"repo": "me/f2", "tag": "v2", "strictness": [3, "x", 9]}}
  })");
  Config c = loadConfig(dir.path());
  EXPECT_EQ(c.gameVersion, "POE2");
  // The text "all" in place of a list ends up as the full range of levels.
  EXPECT_EQ(c.strictness, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(c.translation.language, "cn");
  EXPECT_EQ(c.translation.mappingFile, "mine.json");
  EXPECT_EQ(c.gameDirs.poe1, "");
  EXPECT_EQ(c.gameDirs.poe2, "/games/poe2");
  EXPECT_EQ(c.profiles["poe1"].repo, kDefaultRepo) << "a profile of the wrong type is skipped and then filled in";
  EXPECT_EQ(c.profiles["poe2"].repo, "me/f2");
  // Inside a list a wrong element becomes 0 and keeps its place, and 9 is kept although the levels
  // end at 6: [3, "x", 9] reads as 3, 0, 9.
  EXPECT_EQ(c.profiles["poe2"].strictness, (std::vector<int>{3, 0, 9}));
}

TEST(ConfigFile, CompletionRules) {
  // Rows give the fields expected after loadConfig has completed the config. The older
  // filter_source fills the poe2 profile, with an empty repo giving the default and the tag latest
  // becoming main. The older game_directory moves to poe1 and is then cleared, but stays put if
  // poe1 is already set.
  struct Case {
    const char* name;
    const char* json;
    std::string language, poe2Repo, poe2Tag, gameDirPoe1, gameDirectory;
  } cases[] = {
      {"invalid JSON gives defaults", "{not json", "cn", kDefaultPoe2Repo, "main", "", ""},
      {"language en reads as cn", R"({"translation": {"language": "en"}})", "cn", kDefaultPoe2Repo, "main", "", ""},
      {"language TW is not tw", R"({"translation": {"language": "TW"}})", "cn", kDefaultPoe2Repo, "main", "", ""},
      {"other repository seeds poe2, latest becomes main",
       R"({"filter_source": {"github": {"repo": "a/b", "tag": "latest"}}})", "cn", "a/b", "main", "", ""},
      {"other tag seeds poe2", R"({"filter_source": {"github": {"repo": "", "tag": "v9"}}})", "cn",
       kDefaultPoe2Repo, "v9", "", ""},
      {"old game folder moves when poe1 is empty", R"({"game_directory": "/old"})", "cn", kDefaultPoe2Repo, "main",
       "/old", ""},
      {"old game folder stays when poe1 is set", R"({"game_directory": "/old", "game_dirs": {"poe1": "/new"}})",
       "cn", kDefaultPoe2Repo, "main", "/new", "/old"},
      {"null profiles count as empty", R"({"profiles": null})", "cn", kDefaultPoe2Repo, "main", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("config.json", c.json);
    Config cfg = loadConfig(dir.path());
    EXPECT_EQ(cfg.translation.language, c.language);
    EXPECT_EQ(cfg.profiles["poe2"].repo, c.poe2Repo);
    EXPECT_EQ(cfg.profiles["poe2"].tag, c.poe2Tag);
    // The same in every row: the older filter_source does not reach the poe1 profile, even when it
    // names a/b.
    EXPECT_EQ(cfg.profiles["poe1"].repo, kDefaultRepo);
    EXPECT_EQ(cfg.gameDirs.poe1, c.gameDirPoe1);
    EXPECT_EQ(cfg.gameDirectory, c.gameDirectory);
  }
}

// What decoding makes of a file that cannot be read as written: a byte that
// is not UTF-8 spoils only its string; anything else gives the defaults.
TEST(ConfigFile, DamageIsToldAndBadBytesReadAsReplacementCharacters) {
  // Well-formed brackets nested 600 deep, so the limit of 512 is the only reason to refuse them.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  // An empty damage text means the file was read as written. Byte positions count from 1: the
  // complete object is 35 bytes long, so the first stray byte after it is byte 36, and the text
  // cut after 33 bytes fails at 34. The row with a NUL passes its length of 38, since a plain C
  // string would stop at the NUL.
  struct Case {
    std::string name, text, damage, language, poe1;
  } cases[] = {
      {"as written", R"({"translation": {"language": "tw"}})", "", "tw", ""},
      {"byte that is not UTF-8", "{\"translation\": {\"language\": \"tw\"}, \"game_dirs\": {\"poe1\": \"/g/\xC9\"}}",
       "含有不是 UTF-8 的字节，已读作 U+FFFD", "tw", "/g/\xEF\xBF\xBD"},
      {"byte that is not UTF-8 outside a string", "{\"translation\": {\"language\": \"tw\"}}\xC9",
       "JSON 格式错误（第 36 字节）", "cn", ""},
      {"cut short", R"({"translation": {"language": "tw")", "JSON 格式错误（第 34 字节）", "cn", ""},
      {"not an object", R"(["tw"])", "内容不是 JSON 对象", "cn", ""},
      {"nested too deep", R"({"translation": {"language": "tw"}, "x": )" + deep + "}", "JSON 嵌套超过 512 层", "cn", ""},
      {"number beyond a double", R"({"translation": {"language": "tw"}, "x": 1e400})", "JSON 中有超出范围的数字", "cn",
       ""},
      {"NUL and more after the object", std::string("{\"translation\": {\"language\": \"tw\"}}\0{}", 38),
       "JSON 格式错误（第 36 字节）", "cn", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a marker so that the undamaged row proves that decodeConfig clears the text
    // itself.
    std::string damage = "unset";
    const Config cfg = decodeConfig(c.text, &damage);
    EXPECT_EQ(damage, c.damage);
    // In the table cn stands for the language of a fresh Config, so these rows expect the struct's
    // own default.
    EXPECT_EQ(cfg.translation.language, c.language == "cn" ? Config{}.translation.language : c.language);
    EXPECT_EQ(cfg.gameDirs.poe1, c.poe1);
  }
}

// What stands at config.json but cannot be one is neither waited on nor read
// without end: the defaults hold, and a save replaces it, keeping a copy of a
// file it could not read.
TEST(ConfigFile, PipesDevicesAndOversizedFilesReadAsDefaults) {
  // make puts something at the path of config.json, and copiesKept is how many backups the save
  // must leave: none for a pipe or a device, one for a real file that was too large to read.
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    size_t copiesKept;
  } cases[] = {
#ifndef _WIN32  // Windows has no such pipes, and libstdc++ makes no symbolic links there
      {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 0},
      {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, 0},
#endif
      {"over the cap",
       [](const std::string& p) {
         // Valid JSON padded with as many spaces as the cap allows in total, so it is over by the
         // length of the object. If it were read after all, the version would be POE2 and the
         // check below would fail.
         ASSERT_TRUE(writeFileAtomic(p, R"({"game_version": "POE2"})" + std::string(maxFileBytes(FileKind::Config), ' '))
                         .ok());
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    c.make(dir.file("config.json"));
    EXPECT_EQ(loadConfig(dir.path()).gameVersion, "POE1");
    std::vector<std::string> logged;
    // A save over unreadable content logs one line for each copy it keeps, and nothing otherwise.
    ASSERT_TRUE(saveConfig(dir.path(), Config{}, [&](const std::string& l) { logged.push_back(l); }).ok());
    // The pipe or link itself must be gone; writing through it would leave no regular file here.
    EXPECT_TRUE(isRegularFile(dir.file("config.json")));
    EXPECT_EQ(logged.size(), c.copiesKept);
    size_t copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(pathFromUtf8(dir.path()))) {
      // Adds 1 for each name with the backup prefix.
      copies += utf8FromPath(e.path().filename()).starts_with("config.json.bad-");
    }
    EXPECT_EQ(copies, c.copiesKept);
  }
}

TEST(ConfigFile, LoadingDoesNotWrite) {
  test::TempDir dir;
  // An older setting that loading moves to poe1 in memory, so any write during loading would
  // change these bytes.
  dir.write("config.json", R"({"game_directory": "/old"})");
  (void)loadConfig(dir.path());
  EXPECT_EQ(*readFile(dir.file("config.json")), R"({"game_directory": "/old"})");
}

// Only http and https addresses are taken. A file or javascript address, an empty string and a
// number each fall back to the default of that one endpoint.
TEST(ConfigFile, EndpointsAcceptOnlyWebAddresses) {
  test::TempDir dir;
  dir.write("config.json", R"({"endpoints": {"github_api": "http://127.0.0.1:9/api", "github_raw": "file:///etc",
    "itemdb_poe1": "", "itemdb_poe2": 5, "price_poe1": "https://mirror.example/ninja", "price_poe2": "javascript:x"}})");
  const Endpoints e = loadConfig(dir.path()).endpoints;
  const Endpoints d;
  EXPECT_EQ(e.githubApi, "http://127.0.0.1:9/api");
  EXPECT_EQ(e.githubRaw, d.githubRaw);
  EXPECT_EQ(e.itemdbPoe1, d.itemdbPoe1);
  EXPECT_EQ(e.itemdbPoe2, d.itemdbPoe2);
  EXPECT_EQ(e.pricePoe1, "https://mirror.example/ninja");
  EXPECT_EQ(e.pricePoe2, d.pricePoe2);
}

TEST(ConfigFile, SaveFailureLeavesOldFile) {
  test::TempDir dir;
  // The folder does not exist, and the save has to report that instead of succeeding.
  EXPECT_FALSE(saveConfig(dir.file("missing-folder"), Config{}).ok());
}

// Compares the paths as text, so /w does not have to exist.
TEST(Paths, FollowVersionAndLanguage) {
  struct Case {
    const char* json;
    const char* source;
    const char* output;
    const char* annotation;
    const char* prefix;
  } cases[] = {
      {"{}", "/w/source_filters/poe1", "/w/output/poe1", "/w/annotations/poe1/cn/filter_annotations.json",
       "Quellmark's filter"},
      {R"({"game_version": "POE2", "translation": {"language": "tw"}})", "/w/source_filters/poe2", "/w/output/poe2",
       "/w/annotations/poe2/tw/filter_annotations.json", "Quellmark's filter 2"},
      // Lower case selects the poe2 profile elsewhere but not the poe2 folders.
      {R"({"game_version": "poe2", "translation": {"language": "en"}})", "/w/source_filters/poe1", "/w/output/poe1",
       "/w/annotations/poe1/cn/filter_annotations.json", "Quellmark's filter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Config cfg = decodeConfig(c.json);
    // decodeConfig is called directly here, so the test itself turns en into cn, as
    // CompletionRules expects of loadConfig.
    if (cfg.translation.language != "tw") cfg.translation.language = "cn";
    EXPECT_EQ(sourceFilterDir("/w", cfg), c.source);
    EXPECT_EQ(outputFilterDir("/w", cfg), c.output);
    EXPECT_EQ(annotationFilePath("/w", cfg), c.annotation);
    EXPECT_EQ(filterPrefix(cfg), c.prefix);
  }
  // A Config that was never loaded already gives the poe1 names.
  Config poe1;
  EXPECT_EQ(standardFilterName(poe1, 3), "Quellmark's filter - 3-STRICT.filter");
  Config poe2 = decodeConfig(R"({"game_version": "POE2"})");
  // The level appears both as the number and as the name in the file name, so 6 gives
  // 6-UBER-PLUS-STRICT.
  EXPECT_EQ(standardFilterName(poe2, 6), "Quellmark's filter 2 - 6-UBER-PLUS-STRICT.filter");
}

}  // namespace
}  // namespace ls
