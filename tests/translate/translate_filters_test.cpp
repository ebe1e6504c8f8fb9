/*
 * Runs doTranslateFilters in temporary work folders and checks what it leaves there: output
 * filters, log lines, the annotation report and backup copies. The parameterised suite copies real
 * filter files for both games, strips the annotation lines from each output and compares the rest
 * with the source, while an independent count of quoted values predicts the logged totals. The
 * second suite starts from one tiny filter, so its tests can compare whole output files and single
 * failures. Config, mapping, annotations and sources must be on disk before the run, and the run
 * logs into the recorder whose sink sits in the WorkEnv.
 */
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <re2/re2.h>

#include "workspace/config.h"
#include "workspace/paths.h"
#include "common/file_kinds.h"
#include "common/files.h"
#include "common/clock.h"
#include "editor/filter_load.h"
#include "translate/log_recorder.h"
#include "translate/output_record.h"
#include "translate/translate_filters.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A small mapping: a few real base types, item classes and mod names.
const json kMapping = {
    {"Gold", "金币"}, {"Chaos Orb", "混沌石"}, {"Divine Orb", "神圣石"}, {"Mirror of Kalandra", "卡兰德的魔镜"},
    {"Wands", "法杖"}, {"Rings", "戒指"}, {"Amulets", "项链"}, {"Stackable Currency", "可堆叠通货"},
    {"Maelström Staff", "漩涡长杖"}, {"Exalted Orb", "崇高石"}, {"Merciless", "无情的"}, {"Veil", "面纱"},
};

// Splits at newlines only, so a CR stays at the end of its line. Text ending in a newline yields a
// last empty piece: "a" plus newline gives "a" and "". That piece lets joinLines rebuild the text
// byte for byte.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    // Without a further newline the length is npos, and substr then takes the rest of the text.
    out.push_back(text.substr(pos, nl == std::string::npos ? nl : nl - pos));
    if (nl == std::string::npos) return out;
    pos = nl + 1;
  }
}

// Exact inverse of splitLines: the separator goes before every line but the first, and none is
// added at the end.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// Captures the values of a BaseType, Class or HasExplicitMod line in either letter case.
// HasExplicitMod needs a count first, so from HasExplicitMod >=2 "Veil" the capture is "Veil" with
// its quotes. The anchor at the start keeps commented-out lines from matching.
const RE2 kValueLine(R"((?i)^(?:\s*BaseType\s*(?:==\s*)?|\s*Class\s*(?:==\s*)?|\s*HasExplicitMod\s*(?:>=\s*)?\d+\s+)(.*?)$)");
// The capture runs to the end of the line, including trailing blanks and a CR, so the heading must
// be trimmed before it is looked up.
const RE2 kSection(R"(^# \[\[\d+\]\]\s+(.+)$)");

// Removes the lines annotation adds, recognised by their place next to the
// source line they belong to.
std::string withoutAddedLines(const std::string& output, const json& sections) {
  // Works on the neighbours in the output, not in the kept lines, because each added line is
  // recognised by the line directly before or after it.
  const auto lines = splitLines(output);
  std::vector<std::string> kept;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // A value comment counts as added only directly below a value line. A source comment in a CRLF
    // file still ends in CR and is therefore kept. The find test comes before back(), which must
    // not be called on an empty line.
    const bool afterValue = i > 0 && RE2::PartialMatch(lines[i - 1], kValueLine) &&
                            l.find("# >> ") != std::string::npos && l.back() != '\r';
    // A block label starts in the first column and stands directly above Show or Hide. The index
    // check comes first because the last line has no successor.
    const bool label = l.rfind("# >>> ", 0) == 0 && i + 1 < lines.size() &&
                       (lines[i + 1].rfind("Show ", 0) == 0 || lines[i + 1].rfind("Hide ", 0) == 0);
    std::string heading;
    bool title = false;
    // The cheap prefix test spares most lines the regular expression.
    if (i > 0 && lines[i - 1].rfind("# [[", 0) == 0 && RE2::PartialMatch(lines[i - 1], kSection, &heading)) {
      heading.erase(heading.find_last_not_of(" \t\r") + 1);
      // The whole line must equal the title that the annotation file gives for this heading, so an
      // ordinary source comment below a heading survives.
      title = sections.contains(heading) && l == "# " + sections[heading].get<std::string>();
    }
    if (!afterValue && !label && !title) kept.push_back(l);
  }
  return joinLines(kept);
}

// Counts by the patterns themselves.
std::pair<int, int> expectedCounts(const std::string& source) {
  // Counts occurrences, not distinct names: BaseType "Gold" "Gold" "Foo" gives 2 translated and 1
  // unmapped. Values written without quotes are not counted.
  int translated = 0, unmapped = 0;
  for (const auto& line : splitLines(source)) {
    re2::StringPiece values, inner;
    if (!RE2::PartialMatch(line, kValueLine, &values)) continue;
    // The custom raw string delimiter is needed because the pattern itself contains a closing
    // parenthesis followed by a quote, which would end a plain raw string.
    static const RE2 quoted(R"re("([^"]*)")re");
    // Each match moves the start of values past the quoted text, which ends the loop. values only
    // points into line, so line must outlive it.
    while (RE2::FindAndConsume(&values, quoted, &inner)) {
      (kMapping.contains(std::string(inner)) ? translated : unmapped)++;
    }
  }
  return {translated, unmapped};
}

// Work folder holding the real standard filters of one game, with the test parameter as the folder
// name. The order of the members matters: the later initialisers use work, log and game.
struct TranslateRealFilters : ::testing::TestWithParam<const char*> {
  test::TempDir work;
  test::LogRecorder log;
  // The third member takes a clock; a test that needs a known time builds its own WorkEnv with
  // one.
  WorkEnv env{work.path(), log.sink(), nullptr};
  std::string game = GetParam();
  std::string sourceDir = work.file("source_filters/" + game);
  std::string outputDir = work.file("output/" + game);
  std::vector<std::string> standardFiles;

  void SetUp() override {
    work.write("config.json", json{{"game_version", game == "poe2" ? "POE2" : "POE1"}}.dump());
    work.write("mappings/" + game + "/cn/mapping.json", kMapping.dump());
    test::writeShippedAnnotations(work);  // a folder set up by an earlier version
    // config.json must be written by now, since the loaded game version decides the standard file
    // names.
    const Config c = loadConfig(work.path());
    for (int level = 0; level < kLevelCount; ++level) {
      const std::string name = standardFilterName(c, level);
      (void)makeDirs(sourceDir);
      // Without options copy_file throws if the source is missing or the target exists, so an
      // incomplete data folder fails the test here and not later with odd counts.
      fs::copy_file(test::realdataDir() + "/" + game + "/" + name, sourceDir + "/" + name);
      // Appended in level order, so the index into standardFiles is the level; the tests rely on
      // that.
      standardFiles.push_back(name);
    }
  }
};

TEST_P(TranslateRealFilters, OutputIsTheSourcePlusCommentLines) {
  // A name outside the standard pattern, which the run has to pick up as a local filter.
  if (game == "poe1") fs::copy_file(test::realdataDir() + "/poe1/custom-sounds-3-STRICT.filter",
                                    sourceDir + "/custom-sounds-3-STRICT.filter");
  // These entries must not become outputs: a dot file, a filter extension in upper case, and a
  // folder named like a filter. The run still has to succeed with them present.
  work.write("source_filters/" + game + "/.version.json", "{}");
  work.write("source_filters/" + game + "/notes.FILTER", "BaseType \"Gold\"");
  (void)makeDirs(sourceDir + "/folder.filter");

  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());

  // The 12 is the number of entries in kMapping; change both together.
  std::vector<std::string> expectedLog = {"已加载映射: 12 条"};
  // Read after the run, so the expected counts and titles come from the annotation file as the run
  // left it.
  const json notes = json::parse(test::readOrFail(work.file("annotations/" + game + "/cn/filter_annotations.json")));
  expectedLog.push_back("已加载注释: " + std::to_string(notes["sections"].size()) + " 章节, " +
                        std::to_string(notes["tags"].size()) + " 标签");
  int total = 0;
  // Checks one output against its source and its log line, and adds its translated count to total
  // for the summary check below.
  auto checkFile = [&](const std::string& name, const std::string& countLine) {
    const std::string source = test::readOrFail(sourceDir + "/" + name);
    const std::string output = test::readOrFail(outputDir + "/" + name);
    const std::string stripped = withoutAddedLines(output, notes["sections"]);
    if (stripped != source) {
      const auto a = splitLines(stripped), b = splitLines(source);
      // Finds the first differing line, so a failure shows one pair of lines and not two whole
      // filters.
      size_t i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      ADD_FAILURE() << name << ": line " << i + 1 << " differs: [" << (i < a.size() ? a[i] : "<end>") << "] vs ["
                    << (i < b.size() ? b[i] : "<end>") << "]";
    }
    // Without this, an output that is a plain copy of the source would pass the comparison above.
    EXPECT_GT(output.size(), source.size() + 1000) << name;
    const auto [translated, unmapped] = expectedCounts(source);
    total += translated;
    auto lines = log.lines();
    // The whole log line has to match. Only standard names contain " - ", and only their lines end
    // with a total.
    auto at = std::find(lines.begin(), lines.end(), countLine + std::to_string(translated) + ", 未映射 " +
                                                        std::to_string(unmapped) +
                                                        (name.find(" - ") != std::string::npos
                                                             ? ", 总计 " + std::to_string(translated + unmapped)
                                                             : ""));
    EXPECT_NE(at, lines.end()) << name << ": " << translated << "/" << unmapped;
    if (at != lines.end()) {
      // The annotation counts of a file are logged directly before its translation counts.
      EXPECT_EQ(std::prev(at)->rfind("    注释: 章节 ", 0), 0u) << *std::prev(at);
    }
  };
  for (int level = 0; level < kLevelCount; ++level) {
    checkFile(standardFiles[level], std::string("  ") + kLevelNames[level] + ": 已翻译 ");
  }
  if (game == "poe1") checkFile("custom-sounds-3-STRICT.filter", "  [本地] custom-sounds-3-STRICT.filter: 已翻译 ");
  // Guards against a pattern that matches nothing, where zero would agree with zero everywhere.
  EXPECT_GT(total, 100);
  EXPECT_FALSE(pathExists(outputDir + "/.version.json"));
  EXPECT_FALSE(pathExists(outputDir + "/notes.FILTER"));
  const auto lines = log.lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expectedLog);
  // Every section and token of the current release is in the vocabulary:
  // nothing composed, nothing left English.
  EXPECT_EQ(lines.back(), "无中文注释: 章节 0, 标签 0");
  EXPECT_EQ(lines[lines.size() - 2], "输出目录: " + outputDir);
  // The summary stands third from the end, before the output folder and the annotation line. Its
  // translated count includes the local filter, because total does.
  EXPECT_EQ(lines[lines.size() - 3].rfind("汇总: 已翻译 " + std::to_string(total) + ", 未映射 ", 0), 0u)
      << lines[lines.size() - 3];
  EXPECT_EQ(log.countContaining("组合注释"), 0);
  EXPECT_EQ(json::parse(test::readOrFail(outputDir + "/annotation_report.json")),
            json::parse(R"({"composed": {"sections": {}, "tags": {}}, "unlabelled": {"sections": [], "tags": []}})"));
  EXPECT_EQ(log.countContaining("[本地]"), game == "poe1" ? 1 : 0);
}

// A dry run still reports one line per level, but creates no output folder and names none.
TEST_P(TranslateRealFilters, DryRunWritesNothing) {
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), true).ok());
  EXPECT_FALSE(pathExists(outputDir));
  EXPECT_EQ(log.countContaining("  [dry-run] "), kLevelCount);
  EXPECT_EQ(log.countContaining("输出目录"), 0);
}

// The translation reads sources with the editor's reader: a source the
// editor would refuse is named with the same reason and not annotated, and
// a pipe is never waited on.
TEST_P(TranslateRealFilters, SourcesTheEditorRefusesAreReportedNotTranslated) {
  auto source = [&](int level) { return sourceDir + "/" + standardFiles[static_cast<size_t>(level)]; };
  const std::string real = test::readOrFail(source(1));
  // A little-endian byte order mark, then a NUL after every byte, which is how UTF-16 stores ASCII
  // text.
  std::string utf16 = "\xFF\xFE";
  for (char ch : real) utf16 += std::string{ch, '\0'};
  std::string crOnly;
  for (char ch : real) {
    // Turns both LF and CRLF into a single CR: when a CR was just written, the LF after it is
    // dropped.
    if (ch != '\n') crOnly += ch;
    else if (crOnly.empty() || crOnly.back() != '\r') crOnly += '\r';
  }
  ASSERT_TRUE(writeFileAtomic(source(1), utf16).ok());
  // The NUL is added as a char; as a C string it would be empty and add nothing.
  ASSERT_TRUE(writeFileAtomic(source(2), real.substr(0, real.size() / 2) + '\0' + real.substr(real.size() / 2)).ok());
  ASSERT_TRUE(writeFileAtomic(source(3), crOnly).ok());
  // mkfifo fails when the path exists, so the copy has to go first. Opening the pipe for reading
  // with no writer would block, and the test would hang instead of failing.
  fs::remove(source(4));
  ASSERT_EQ(::mkfifo(source(4).c_str(), 0644), 0);
  // Grows the file to one byte over the limit, the smallest size that must be refused.
  fs::resize_file(source(5), maxFileBytes(FileKind::Filter) + 1);

  EXPECT_EQ(doTranslateFilters(env, CancelToken(), false).error, "有 5 个过滤器未能翻译或写入，详见日志");
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(kLevelNames[level]);
    // The expected reason comes from the editor's reader itself, so a change of wording there
    // needs no change here, while a difference between the two readers fails.
    const std::string editorError = test::errorOf([&] { (void)readFilterText(source(level)); });
    EXPECT_TRUE(editorError.ends_with(": " + source(level))) << editorError;
    EXPECT_TRUE(log.has("  读取失败: " + editorError));
    EXPECT_FALSE(pathExists(outputDir + "/" + standardFiles[static_cast<size_t>(level)]));
  }
  // The levels on either side of the refused ones are still translated, so one bad source does not
  // end the run.
  EXPECT_TRUE(isRegularFile(outputDir + "/" + standardFiles[0]));
  EXPECT_TRUE(isRegularFile(outputDir + "/" + standardFiles[6]));
}

INSTANTIATE_TEST_SUITE_P(BothGames, TranslateRealFilters, ::testing::Values("poe1", "poe2"));

// Starts with a one-entry mapping and one two-line filter holding a single tag and a single value.
// There is no config.json or annotation file, so tests that need one write it themselves.
struct TranslateFilters : ::testing::Test {
  test::TempDir work;
  test::LogRecorder log;
  WorkEnv env{work.path(), log.sink(), nullptr};
  void SetUp() override {
    work.write("mappings/poe1/cn/mapping.json", R"({"Gold": "金币"})");
    work.write("source_filters/poe1/Quellmark's filter - 0-SOFT.filter", "Show # $type->gold\n  BaseType \"Gold\"\n");
  }
};

// An output the player edited since the last run is kept in a dated backup
// folder before the run replaces it; the run's own outputs are not.
TEST_F(TranslateFilters, EditedOutputIsBackedUpBeforeItIsReplaced) {
  // A fixed time makes the name of the backup folder predictable through localStamp.
  FixedClock clock{std::chrono::sys_days{std::chrono::year{2025} / 3 / 4} + std::chrono::hours{5}};
  WorkEnv timed{work.path(), log.sink(), &clock};
  const std::string name = "Quellmark's filter - 0-SOFT.filter";
  const std::string output = work.file("output/poe1/" + name);
  ASSERT_TRUE(doTranslateFilters(timed, CancelToken(), false).ok());
  const std::string first = *readFile(output);
  // Right after a run its own output must not look edited, or every later run would back it up.
  EXPECT_TRUE(editedOutputs(work.file("output/poe1")).empty());
  EXPECT_EQ(log.countContaining("[备份]"), 0);

  // A new source, the output untouched: replaced without a backup.
  work.write("source_filters/poe1/" + name, "Hide # $type->gold\n  BaseType \"Gold\"\n");
  ASSERT_TRUE(doTranslateFilters(timed, CancelToken(), false).ok());
  EXPECT_FALSE(pathExists(work.file("backup")));

  // The player edits it: it is named, kept, then replaced.
  work.write("output/poe1/" + name, first + "# mine\n");
  EXPECT_EQ(editedOutputs(work.file("output/poe1")), std::vector<std::string>{name});
  ASSERT_TRUE(doTranslateFilters(timed, CancelToken(), false).ok());
  const std::string copy = work.file("backup/" + localStamp(clock.now()) + "/poe1/" + name);
  EXPECT_EQ(readFile(copy), first + "# mine\n");
  EXPECT_TRUE(log.has("  [备份] 你修改过的 " + name + " 已备份到 " + copy));
  EXPECT_NE(readFile(output), first + "# mine\n");
  EXPECT_TRUE(editedOutputs(work.file("output/poe1")).empty()) << "the new output is the run's own";

  // A backup that cannot be written leaves the edited file in place.
  work.write("output/poe1/" + name, "Show # mine again\n");
  // Moves on to a new stamp, because the backup folder of the previous one already exists and
  // would be in the way of the file written next.
  clock.set(clock.now() + std::chrono::seconds(1));
  work.write("backup/" + localStamp(clock.now()), "a file where the folder goes");
  EXPECT_FALSE(doTranslateFilters(timed, CancelToken(), false).ok());
  EXPECT_EQ(readFile(output), "Show # mine again\n");
}

// Each mapping error has to end the run before it logs anything or creates the output folder.
TEST_F(TranslateFilters, MappingProblemsStopBeforeAnyFile) {
  struct Case {
    const char* configJson;
    const char* mappingFile;  // relative to the work directory, or null
    const char* content;
    std::string error;
  } cases[] = {
      {"{}", nullptr, nullptr, "映射文件不存在: " + work.file("mappings/poe1/cn/mapping.json")},
      {R"({"translation": {"mapping_file": "my.json"}})", nullptr, nullptr, "映射文件不存在: " + work.file("my.json")},
      {"{}", "mappings/poe1/cn/mapping.json", "[1]", "映射文件格式错误: "},
      {"{}", "mappings/poe1/cn/mapping.json", R"({"a": 1})", "映射文件格式错误: "},
      {"{}", "mappings/poe1/cn/mapping.json", "{oops", "映射文件格式错误: "},
  };
  // The cases share one work folder, so each round removes the default mapping, including the one
  // from SetUp, and rewrites the config.
  for (const auto& c : cases) {
    (void)std::remove(work.file("mappings/poe1/cn/mapping.json").c_str());
    work.write("config.json", c.configJson);
    if (c.mappingFile) work.write(c.mappingFile, c.content);
    Status s = doTranslateFilters(env, CancelToken(), false);
    // error is only the expected beginning; for malformed content a reason must follow it, as
    // checked below.
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
    if (c.content) {
      EXPECT_GT(s.error.size(), c.error.size()) << "the reason follows";
    }
    EXPECT_FALSE(pathExists(work.file("output")));
    EXPECT_TRUE(log.lines().empty());
  }
}

// A mapping file written before names were checked may hold an entry that
// would add lines of its own to every translated filter: it is left out.
TEST_F(TranslateFilters, MappingEntriesThatWouldBreakALineAreLeftOut) {
  // The raw string holds JSON escapes, so the decoded name for Gold contains real line breaks and
  // would put a SetFontSize line into the filter. The second key contains quotes.
  work.write("mappings/poe1/cn/mapping.json",
             R"({"Gold": "金币\nShow\n    SetFontSize 45", "Chaos \"Orb\"": "混沌石", "Chaos Orb": "混沌石"})");
  work.write("source_filters/poe1/Quellmark's filter - 0-SOFT.filter",
             "Show # $type->gold\n  BaseType \"Gold\" \"Chaos Orb\"\n");
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
  const std::string out = test::readOrFail(work.file("output/poe1/Quellmark's filter - 0-SOFT.filter"));
  EXPECT_EQ(out.find("SetFontSize"), std::string::npos) << out;
  // Bad entries are dropped one by one: the good Chaos Orb entry is still used.
  EXPECT_NE(out.find("混沌石"), std::string::npos) << out;
}

TEST_F(TranslateFilters, AlternativeMappingFileAndUnreadableSource) {
  work.write("annotations/poe1/cn/filter_annotations.json", R"({"tags": {"gold": "金币"}})");
  work.write("config.json", R"({"translation": {"mapping_file": "extra/names.json"}})");
  // Differs from the tag's label on purpose: the expected output shows the label above Show coming
  // from the annotations and the comment below the value from this mapping.
  work.write("extra/names.json", R"({"Gold": "黄金"})");
  (void)makeDirs(work.file("source_filters/poe1/Quellmark's filter - 1-REGULAR.filter"));  // a folder: unreadable
  EXPECT_EQ(doTranslateFilters(env, CancelToken(), false).error, "有 1 个过滤器未能翻译或写入，详见日志");
  EXPECT_EQ(*readFile(work.file("output/poe1/Quellmark's filter - 0-SOFT.filter")),
            "# >>> 金币\nShow # $type->gold\n  BaseType \"Gold\"\n  # >> 黄金\n");
  EXPECT_EQ(log.countContaining("  读取失败: "), 1);
  // An unreadable source still gets its count line, with zeros, next to the read error.
  EXPECT_TRUE(log.has("  1-REGULAR: 已翻译 0, 未映射 0, 总计 0"));
  EXPECT_TRUE(log.has("  0-SOFT: 已翻译 1, 未映射 0, 总计 1"));
  EXPECT_TRUE(log.has("汇总: 已翻译 1, 未映射 0, 唯一未映射 0"));
}

// A malformed file of the user is reported and left as it is; the run uses
// the vocabulary shipped in the program instead.
TEST_F(TranslateFilters, MalformedAnnotationFileIsReportedAndNeverReplaced) {
  const std::string path = work.file("annotations/poe1/cn/filter_annotations.json");
  // Three kinds of damage: broken syntax, a label that is not a string, and a top level that is
  // not an object.
  for (const char* bad : {"{broken", R"({"tags": {"gold": 1}})", "[]"}) {
    SCOPED_TRACE(bad);
    work.write("annotations/poe1/cn/filter_annotations.json", bad);
    // The recorder keeps its lines across runs, so without this the counts would include earlier
    // rounds.
    log.clear();
    ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
    EXPECT_EQ(*readFile(path), bad);
    EXPECT_EQ(log.countContaining("已加载注释"), 0);
    EXPECT_TRUE(log.has("[警告] 注释文件格式错误，已改用内置注释: " + path));
    EXPECT_EQ(*readFile(work.file("output/poe1/Quellmark's filter - 0-SOFT.filter")),
              "# >>> 金币\nShow # $type->gold\n  BaseType \"Gold\"\n  # >> 金币\n");
  }
}

// A token cancelled beforehand ends the run with the cancel error before even the output folder is
// made.
TEST_F(TranslateFilters, CancelledBeforeTheFirstLevel) {
  CancelToken cancel;
  cancel.cancel();
  EXPECT_EQ(doTranslateFilters(env, cancel, false).error, kCancelledError);
  EXPECT_FALSE(pathExists(work.file("output")));
}

TEST_F(TranslateFilters, NothingTranslatedLogsNoOutputFolder) {
  // An empty object is a valid mapping, so the run succeeds and counts Gold as unmapped. The
  // filter is still written, but the log does not point to the folder.
  work.write("mappings/poe1/cn/mapping.json", "{}");
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
  EXPECT_TRUE(log.has("汇总: 已翻译 0, 未映射 1, 唯一未映射 1"));
  EXPECT_EQ(log.countContaining("输出目录"), 0);
  EXPECT_TRUE(pathExists(work.file("output/poe1/Quellmark's filter - 0-SOFT.filter")));
}

// An output file that cannot be written is named in the log; the other
// files are still written.
TEST_F(TranslateFilters, OutputThatCannotBeWrittenIsLogged) {
  work.write("source_filters/poe1/Quellmark's filter - 1-REGULAR.filter", "Show\n  BaseType \"Gold\"\n");
  const std::string blocked = work.file("output/poe1/Quellmark's filter - 0-SOFT.filter");
  // Makes the write of level 0 fail while its source stays readable.
  ASSERT_TRUE(makeDirs(blocked).ok());  // a folder where the file goes
  EXPECT_EQ(doTranslateFilters(env, CancelToken(), false).error, "有 1 个过滤器未能翻译或写入，详见日志")
      << "a file not written is not a success";
  EXPECT_EQ(log.countContaining("  保存失败: " + blocked + ": 目标是一个文件夹"), 1);
  // The failed path appears in a single log line, so it is not also reported as written.
  EXPECT_EQ(log.countContaining(blocked), 1);
  EXPECT_TRUE(pathExists(work.file("output/poe1/Quellmark's filter - 1-REGULAR.filter")));
}

}  // namespace
}  // namespace ls
