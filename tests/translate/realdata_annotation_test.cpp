#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/files.h"
#include "translate/annotation_labels.h"
#include "translate/annotation_layers.h"
#include "translate/filter_annotator.h"
#include "translate/label_compose.h"
#include "translate/line_patterns.h"
#include "translate/log_recorder.h"
#include "translate/shipped_annotations.h"
#include "translate/translate_filters.h"
#include "translate/translation_tables.h"
#include "workspace/paths.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const NameTable kMapping = {{"Gold", "金币"}, {"Chaos Orb", "混沌石"}, {"Divine Orb", "神圣石"}, {"Rings", "戒指"}};

// A work directory of one game and script with the shipped vocabulary
// written in as the user's file.
struct RealRun {
  test::TempDir work;
  test::LogRecorder log;
  WorkEnv env{work.path(), log.sink(), nullptr};
  std::string game, lang;

  RealRun(std::string g, std::string l) : game(std::move(g)), lang(std::move(l)) {
    work.write("config.json",
               json{{"game_version", game == "poe2" ? "POE2" : "POE1"}, {"translation", {{"language", lang}}}}.dump());
    json mapping(kMapping);
    work.write("mappings/" + game + "/" + lang + "/mapping.json", mapping.dump());
    test::writeShippedAnnotations(work);
  }
  void addSource(const std::string& from) {
    const std::string dir = work.file("source_filters/" + game);
    (void)makeDirs(dir);
    fs::copy_file(from, dir + "/" + fs::path(from).filename().string());
  }
  std::string output(const std::string& name) { return test::readOrFail(work.file("output/" + game + "/" + name)); }
  json report() { return json::parse(test::readOrFail(work.file("output/" + game + "/annotation_report.json"))); }
};

struct GameAndScript : ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The vocabulary covers the current release, so composition never steps in:
// each output is byte for byte what plain look-up in the shipped tables gives.
TEST_P(GameAndScript, CurrentReleaseIsAnnotatedAsByLookUpAlone) {
  RealRun run(GetParam().first, GetParam().second);
  for (const std::string& path : test::realFilterFiles()) {
    if (path.find("/" + run.game + "/") != std::string::npos) run.addSource(path);
  }
  ASSERT_TRUE(doTranslateFilters(run.env, CancelToken(), false).ok());

  const auto shipped = decodeAnnotations(shippedAnnotationText(run.game == "poe2", run.lang == "tw"));
  ASSERT_TRUE(shipped && shipped->sections && shipped->tags);
  int files = 0;
  for (const std::string& path : test::realFilterFiles()) {
    if (path.find("/" + run.game + "/") == std::string::npos) continue;
    AnnotationCounts counts;
    const std::string expected =
        annotateFilterText(test::readOrFail(path), kMapping, &*shipped->sections, &*shipped->tags, counts);
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(run.output(name) == expected) << name;
    ++files;
  }
  EXPECT_GE(files, kLevelCount);
  EXPECT_EQ(run.report(), json::parse(R"({"composed": {"sections": {}, "tags": {}},
                                          "unlabelled": {"sections": [], "tags": []}})"));
  EXPECT_EQ(run.log.lines().back(), "无中文注释: 章节 0, 标签 0");
}

bool hasLowerAsciiLetter(const std::string& s) {
  for (char c : s) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// The real filters of a release folder ("poe1", "older/poe1"), sorted.
std::vector<std::string> filtersIn(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(test::realdataDir() + "/" + folder)) {
    if (e.path().extension() == ".filter") out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Rule labels ("# >>> ..." lines) of an output, and how many of them keep an
// English word (a lower-case letter: tokens are lower case, tiers "T2").
struct LabelFigures {
  int labels = 0, english = 0;
};
LabelFigures figuresOf(const std::string& out) {
  LabelFigures f;
  size_t pos = 0;
  while ((pos = out.find("# >>> ", pos)) != std::string::npos) {
    const size_t end = out.find('\n', pos);
    ++f.labels;
    f.english += hasLowerAsciiLetter(out.substr(pos, end - pos)) ? 1 : 0;
    pos = end;
  }
  return f;
}

// Every earlier release has tokens and titles the vocabulary lacks; all of
// them are made of known words, so none stays English, and every composed
// label is Chinese but for tier numbers.
TEST_P(GameAndScript, EarlierReleaseLeavesNothingInEnglish) {
  RealRun run(GetParam().first, GetParam().second);
  const std::vector<std::string> older = filtersIn("older/" + run.game);
  ASSERT_FALSE(older.empty());
  for (const std::string& path : older) run.addSource(path);
  ASSERT_TRUE(doTranslateFilters(run.env, CancelToken(), false).ok());

  const json report = run.report();
  EXPECT_EQ(report["unlabelled"], json::parse(R"({"sections": [], "tags": []})"));
  EXPECT_FALSE(report["composed"]["tags"].empty());
  for (const auto& kind : {"sections", "tags"}) {
    for (const auto& [en, zh] : report["composed"][kind].items()) {
      EXPECT_FALSE(hasLowerAsciiLetter(zh.get<std::string>())) << en << " -> " << zh;
    }
  }
  EXPECT_EQ(run.log.lines().back(), "无中文注释: 章节 0, 标签 0");
  for (const std::string& path : older) {
    const std::string name = fs::path(path).filename().string();
    const LabelFigures f = figuresOf(run.output(name));
    EXPECT_GT(f.labels, 100) << name;
    EXPECT_EQ(f.english, 0) << name;
  }
  const std::string name = fs::path(older.front()).filename().string();
  const std::string out = run.output(name);
  const bool tw = run.lang == "tw";
  if (run.game == "poe1") {
    // The labels a player met in English before.
    EXPECT_EQ(report["composed"]["tags"]["chance"], tw ? "機會石" : "机会石");
    EXPECT_EQ(report["composed"]["sections"]["Currency - Exceptions - Leveling Currencies"],
              tw ? "通貨 - 例外 - 練等通貨" : "通货 - 例外 - 练级通货");
    // "only" reads in Chinese order.
    EXPECT_EQ(report["composed"]["tags"]["campaignonlycurrency"], tw ? "僅限劇情的通貨" : "仅限剧情的通货");
    // Added lines end with a bare line feed, above the header they label.
    const std::string header = "\nShow # %D4 $type->currency->levelingstacked $tier->chance\r\n";
    EXPECT_NE(out.find((tw ? "# >>> 通貨/練等堆疊 - 機會石" : "# >>> 通货/练级堆叠 - 机会石") + header),
              std::string::npos);
  } else {
    EXPECT_EQ(report["composed"]["tags"]["exraretablets"], "例外·稀有石板");
  }
}

// The figures of the report: rule labels keeping an English word, on the
// earlier and the current release, composed from the vocabulary and word
// list alone and with the game glossary too. Printed; the assertions are
// the tests above.
TEST_P(GameAndScript, FiguresOfLabelsLeftEnglish) {
  const std::string game = GetParam().first;
  const bool poe2 = game == "poe2", tw = std::string(GetParam().second) == "tw";
  const auto shipped = decodeAnnotations(shippedAnnotationText(poe2, tw));
  ASSERT_TRUE(shipped && shipped->sections && shipped->tags);
  const NameTable glossary = shippedGlossary(poe2, tw), words = shippedCommonWords(poe2, tw), none;
  ASSERT_GT(glossary.size(), 300u);
  const LabelComposer without(*shipped->sections, *shipped->tags, none, words);
  const LabelComposer with(*shipped->sections, *shipped->tags, glossary, words);
  for (const char* release : {"older", "current"}) {
    const std::string folder = std::string(release) == "older" ? "older/" + game : game;
    LabelFigures before, after;
    for (const std::string& path : filtersIn(folder)) {
      const std::string text = test::readOrFail(path);
      for (auto [composer, figures] : {std::pair{&without, &before}, std::pair{&with, &after}}) {
        AnnotationLabels labels(&*shipped->sections, &*shipped->tags, composer);
        AnnotationCounts counts;
        const LabelFigures f = figuresOf(annotateFilterText(text, kMapping, labels, counts));
        figures->labels += f.labels;
        figures->english += f.english;
      }
    }
    std::printf("[figures] %s %s %-7s rule labels %5d, with an English word: %d before, %d with the glossary\n",
                game.c_str(), tw ? "tw" : "cn", release, after.labels, before.english, after.english);
    EXPECT_EQ(after.english, 0) << release;
  }
}

// Disabled rules get no label in the output, but their tokens are the
// filter set's too (the editor shows them): each token of every rule
// header of an earlier release, enabled or not, is known or composes.
TEST_P(GameAndScript, EveryTokenOfAnEarlierReleaseHasALabel) {
  const std::string game = GetParam().first;
  const bool poe2 = game == "poe2", tw = std::string(GetParam().second) == "tw";
  const auto shipped = decodeAnnotations(shippedAnnotationText(poe2, tw));
  ASSERT_TRUE(shipped && shipped->sections && shipped->tags);
  NameTable words;
  const json list = json::parse(shippedCommonWordsText(poe2, tw));
  for (const auto& [en, zh] : list.items()) words.emplace(en, zh.get<std::string>());
  const LabelComposer composer(*shipped->sections, *shipped->tags, shippedGlossary(poe2, tw), words);

  const std::string name = poe2 ? "Quellmark's filter 2 - 3-STRICT.filter" : "Quellmark's filter - 3-STRICT.filter";
  const std::string text = test::readOrFail(test::realdataDir() + "/older/" + game + "/" + name);
  std::set<std::string> composed;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string_view line(text.data() + pos, nl - pos), comment;
    pos = nl + 1;
    while (!line.empty() && (line[0] == '#' || line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    if (!matchRuleHeader(line, &comment)) continue;
    forEachTag(comment, [&](std::string_view key, std::string_view value) {
      if (key != "type" && key != "tier") return;
      size_t start = 0;
      while (true) {
        const size_t arrow = value.find("->", start);
        const std::string token(value.substr(start, arrow == std::string_view::npos ? arrow : arrow - start));
        if (!shipped->tags->count(token)) {
          EXPECT_TRUE(composer.token(token).has_value()) << token;
          composed.insert(token);
        }
        if (arrow == std::string_view::npos) break;
        start = arrow + 2;
      }
    });
  }
  // The earlier releases' new tokens, disabled rules included.
  EXPECT_EQ(composed.size(), poe2 ? 2u : 33u);
}

INSTANTIATE_TEST_SUITE_P(RealData, GameAndScript,
                         ::testing::Values(std::pair{"poe1", "cn"}, std::pair{"poe1", "tw"}, std::pair{"poe2", "cn"},
                                           std::pair{"poe2", "tw"}),
                         [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });

}  // namespace
}  // namespace ls
