#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/files.h"
#include "translate/log_recorder.h"
#include "translate/shipped_annotations.h"
#include "translate/translate_filters.h"
#include "support/test_support.h"

namespace ls {
namespace {

using nlohmann::json;

// One source filter whose tokens come from every layer: "gold" and
// "currency" are in the shipped vocabulary, "levelingstacked" too,
// "chance" only in the word list, and "zzq" nowhere.
struct AnnotationLayers : ::testing::Test {
  test::TempDir work;
  test::LogRecorder log;
  WorkEnv env{work.path(), log.sink(), nullptr};
  const std::string annotationPath = work.file("annotations/poe1/cn/filter_annotations.json");
  const std::string outputPath = work.file("output/poe1/Quellmark's filter - 0-SOFT.filter");
  const json shipped = json::parse(shippedAnnotationText(false, false));

  void SetUp() override {
    work.write("mappings/poe1/cn/mapping.json", R"({"Gold": "金币"})");
    work.write("source_filters/poe1/Quellmark's filter - 0-SOFT.filter",
               "# [[0100]] Currency - Exceptions - Leveling Currencies\n"
               "Show # $type->gold\n"
               "Show # $type->currency->levelingstacked $tier->chance\n"
               "Show # $type->currency $tier->zzq\n");
  }
  std::string output() const { return test::readOrFail(outputPath); }
  json report() const { return json::parse(test::readOrFail(work.file("output/poe1/annotation_report.json"))); }
};

TEST_F(AnnotationLayers, UsersEntriesWinAndTheShippedVocabularyFillsTheGaps) {
  const std::string mine = R"({"sections": {"Currency - Exceptions - Leveling Currencies": "我的练级通货"},
                               "tags": {"gold": "我的金币", "chance": "我的机会石"}})";
  work.write("annotations/poe1/cn/filter_annotations.json", mine);
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
  EXPECT_EQ(output(),
            "# [[0100]] Currency - Exceptions - Leveling Currencies\n# 我的练级通货\n"
            "# >>> 我的金币\nShow # $type->gold\n"
            "# >>> 通货/练级堆叠 - 我的机会石\nShow # $type->currency->levelingstacked $tier->chance\n"
            "# >>> 通货 - zzq\nShow # $type->currency $tier->zzq\n");
  EXPECT_EQ(*readFile(annotationPath), mine);  // read, never written
  EXPECT_TRUE(log.has("已加载注释: 1 章节, 2 标签"));
  // What the shipped vocabulary adds: all of it but the user's keys it also has.
  const size_t sharedTags = shipped["tags"].contains("gold") + shipped["tags"].contains("chance");
  const size_t sharedSections = shipped["sections"].contains("Currency - Exceptions - Leveling Currencies");
  EXPECT_TRUE(log.has("已补充内置注释: " + std::to_string(shipped["sections"].size() - sharedSections) + " 章节, " +
                      std::to_string(shipped["tags"].size() - sharedTags) + " 标签"))
      << log.lines()[1];
  EXPECT_EQ(report()["composed"], json::parse(R"({"sections": {}, "tags": {}})"));
  EXPECT_EQ(report()["unlabelled"], json::parse(R"({"sections": [], "tags": ["zzq"]})"));
  EXPECT_EQ(log.lines().back(), "无中文注释: 章节 0, 标签 1");
}

// A file written by an older program lacks what a newer vocabulary has;
// composition labels what neither knows, and the report says so.
TEST_F(AnnotationLayers, OlderFileGetsTheNewerVocabularyAndComposedLabels) {
  work.write("annotations/poe1/cn/filter_annotations.json", R"({"sections": {}, "tags": {"gold": "金币"}})");
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
  EXPECT_EQ(output(),
            "# [[0100]] Currency - Exceptions - Leveling Currencies\n# 通货 - 例外 - 练级通货\n"
            "# >>> 金币\nShow # $type->gold\n"
            "# >>> 通货/练级堆叠 - 机会石\nShow # $type->currency->levelingstacked $tier->chance\n"
            "# >>> 通货 - zzq\nShow # $type->currency $tier->zzq\n");
  EXPECT_EQ(report(), json::parse(R"({
    "composed": {"sections": {"Currency - Exceptions - Leveling Currencies": "通货 - 例外 - 练级通货"},
                 "tags": {"chance": "机会石"}},
    "unlabelled": {"sections": [], "tags": ["zzq"]}})"));
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "组合注释: 章节 1, 标签 1, 见 " + work.file("output/poe1/annotation_report.json"));
  EXPECT_EQ(lines.back(), "无中文注释: 章节 0, 标签 1");
}

// Without a usable file of the user the shipped vocabulary is used; the
// translation never creates or replaces the file.
TEST_F(AnnotationLayers, MissingOrUnreadableFileFallsBackToTheShippedVocabulary) {
  struct Case {
    const char* name;
    bool folder;  // a folder where the file should be: there, but unreadable
    const char* warning;
  } cases[] = {
      {"missing", false, nullptr},
      {"folder", true, "[警告] 注释文件无法读取，已改用内置注释: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    if (c.folder) {
      ASSERT_TRUE(makeDirs(annotationPath).ok());
    }
    ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
    EXPECT_EQ(output().rfind("# [[0100]] Currency - Exceptions - Leveling Currencies\n# 通货 - 例外 - 练级通货\n"
                             "# >>> 金币\n",
                             0),
              0u);
    EXPECT_EQ(log.countContaining("已加载注释"), 0);
    EXPECT_EQ(log.countContaining("[警告]"), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_TRUE(log.has(c.warning + annotationPath));
    }
    EXPECT_TRUE(log.has("已补充内置注释: " + std::to_string(shipped["sections"].size()) + " 章节, " +
                        std::to_string(shipped["tags"].size()) + " 标签"));
    EXPECT_EQ(pathExists(annotationPath), c.folder);
  }
}

TEST_F(AnnotationLayers, TraditionalScriptUsesItsOwnWordList) {
  work.write("config.json", R"({"translation": {"language": "tw"}})");
  work.write("mappings/poe1/tw/mapping.json", R"({"Gold": "金幣"})");
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), false).ok());
  EXPECT_NE(output().find("# 通貨 - 例外 - 練等通貨\n"), std::string::npos) << output();
  EXPECT_NE(output().find("# >>> 通貨/練等堆疊 - 機會石\n"), std::string::npos) << output();
}

// A dry run writes neither filters nor the report, but still counts.
TEST_F(AnnotationLayers, DryRunWritesNoReport) {
  ASSERT_TRUE(doTranslateFilters(env, CancelToken(), true).ok());
  EXPECT_FALSE(pathExists(work.file("output")));
  EXPECT_EQ(log.countContaining("组合注释"), 0);
  EXPECT_EQ(log.lines().back(), "无中文注释: 章节 0, 标签 1");
}

}  // namespace
}  // namespace ls
