#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "translate/annotation_labels.h"
#include "translate/filter_annotator.h"
#include "translate/label_compose.h"

namespace ls {
namespace {

// A slice of the real vocabulary and word list, enough to show each rule.
const NameTable kSections = {
    {"Currency - Exceptions - Stacked Currency", "通货 - 例外 - 堆叠通货"},
    {"Divination Cards", "命运卡"},
    {"Currency - Special", "通货 - 特殊"},
    {"Endgame - Rare - Amulets, Rings, Boots", "终局 - 稀有 - 项链、戒指、鞋子"},
    {"Flasks - Utility - Endgame", "终局功能药剂"},  // its parts do not line up
};
const NameTable kTags = {
    {"currency", "通货"}, {"leveling", "练级"}, {"stacked", "堆叠"}, {"rare", "稀有"}, {"maps", "地图"},
    {"uber", "究极"},     {"rest", "剩余"},     {"any", "任意"},     {"gems", "宝石"},  {"exceptional", "卓越"},
    {"shield", "盾牌"},   {"uniques", "传奇"},  {"replicas", "复刻"}, {"chance", "机会"},
};
const NameTable kWords = {
    {"ex", "例外·"},   {"divine", "神圣石"}, {"chance", "机会石"}, {"tablets", "石板"}, {"a", "A组"},
    {"deco", "标记"},  {"mapup", "地图升阶"}, {"chisel", "制图钉"}, {"e", "三E等级"}, {"logbook", "日志"},
    {"logbooks", "日志"}, {"low", "(低)"}, {"slow", "缓慢"},       {"rares", "稀有"}, {"awa", "觉醒"},
    {"exceptions", "例外"}, {"currencies", "通货"}, {"replica", "复刻"}, {"amulets", "项链"}, {"rings", "戒指"},
    {"and", "与"},
};

const LabelComposer& composer() {
  static const LabelComposer c(kSections, kTags, kWords);
  return c;
}

TEST(LabelCompose, TokensFromTheirPieces) {
  struct Case {
    const char* token;
    std::optional<std::string> label;
  } cases[] = {
      // Run-together words, from the vocabulary and the word list alike.
      {"levelingstacked", "练级堆叠"},
      {"exraretablets", "例外·稀有石板"},
      {"awaany", "觉醒任意"},
      // Where both know a piece, the vocabulary's Chinese wins.
      {"anychance", "任意机会"},
      // Tier numbers stay numbers; "_" and "-" separate segments.
      {"t2divine", "T2神圣石"},
      {"t17uber", "T17究极"},
      {"maps_a_t14", "地图·A组·T14"},
      {"deco_mapup_t3", "标记·地图升阶·T3"},
      {"gems-exceptional", "宝石·卓越"},
      {"t1_rest", "T1·剩余"},
      {"chisel20", "制图钉20"},
      // A lone letter counts before a number only.
      {"exspeciale3", std::nullopt},  // "special" unknown here
      {"anye4", "任意三E等级4"},
      {"anya", "任意A组"},
      {"ashield", std::nullopt},
      // Longest piece first, backing off when the rest does not split.
      {"logbookslow", "日志(低)"},
      {"rareshield", "稀有盾牌"},
      // Letter case does not matter; a leading binding dot is dropped.
      {"T2Divine", "T2神圣石"},
      {"ex_rare", "例外·稀有"},
      // An unknown remainder leaves the whole token English.
      {"chisel20xyz", std::nullopt},
      {"maps_zz_t14", std::nullopt},
      {"exfoo", std::nullopt},
      {"maps__t14", std::nullopt},
      {"maps+t14", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(composer().token(c.token), c.label) << c.token;
  }
}

TEST(LabelCompose, SectionTitlesFromKnownWords) {
  struct Case {
    const char* title;
    std::optional<std::string> label;
  } cases[] = {
      // Parts lent by vocabulary titles, the rest from words.
      {"Currency - Exceptions - Leveling Currencies", "通货 - 例外 - 练级通货"},
      {"Divination Cards - Special", "命运卡 - 特殊"},
      {"REPLICA UNIQUES", "复刻传奇"},
      {"Amulets, Rings and Uniques", "项链、戒指与传奇"},
      {"Endgame - Rare", "终局 - 稀有"},
      // A title whose parts do not line up lends none.
      {"Flasks - Special", std::nullopt},
      {"Currency - Mystery Items", std::nullopt},
      {"Currency - ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(composer().section(c.title), c.label) << c.title;
  }
}

// A glossary between the vocabulary and the word list, with the order rules.
const NameTable kGlossary = {
    {"only", "仅限{<}的"},  {"except", "{>}除外"}, {"with", "带{>}的{<}"}, {"campaign", "剧情"},
    {"shaper", "塑界者"},   {"influence", "势力"}, {"rare", "稀有物品"},  {"slow", "慢速"},
};
const NameTable kOrderWords = {{"only", "仅限"}, {"slow", "缓慢"}, {"divine", "神圣石"}, {"all", "全部"},
                                  {"rares", "稀有"}};

TEST(LabelCompose, GlossaryPiecesAndChineseWordOrder) {
  const LabelComposer c(kSections, kTags, kGlossary, kOrderWords);
  struct Case {
    const char* token;
    std::optional<std::string> label;
  } cases[] = {
      // The glossary's piece wins over the word list's, the vocabulary's over both.
      {"slow", "慢速"},
      {"rareshaper", "稀有塑界者"},
      // "only" takes what it follows, and what comes after reads as the noun.
      {"campaignonlycurrency", "仅限剧情的通货"},
      {"levelingonly", "仅限练级"},
      {"onlycurrency", "仅限通货"},
      {"leveling_only_currency", "练级·仅限·通货"},  // segments keep their own order
      // "except" follows what it excludes, "with" puts its object first.
      {"allexceptdivine", "全部神圣石除外"},
      {"rareswithinfluence", "带势力的稀有"},
      {"withinfluence", "带势力"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.token(k.token), k.label) << k.token;
  }
  // Titles follow the same rules across their words.
  EXPECT_EQ(c.section("Campaign Only Currency"), "仅限剧情的通货");
  EXPECT_EQ(c.section("Currency - Campaign Only"), "通货 - 仅限剧情");
  EXPECT_EQ(c.section("Rares With Influence, Shaper"), "带势力、塑界者的稀有");
}

TEST(AnnotationLabels, LookUpFirstThenCompositionAndARecordOfBoth) {
  AnnotationLabels labels(&kSections, &kTags, &composer());
  AnnotationCounts counts;
  const std::string out = annotateFilterText(
      "# [[0100]] Currency - Exceptions - Leveling Currencies\n"
      "# [[0200]] Unknown Things\n"
      "Show # %D4 $type->currency->levelingstacked $tier->chance\n"
      "Show # $type->currency->levelingstacked $tier->mysterytoken\n"
      "Hide # $type->currency $tier->rest\n",
      {}, labels, counts);
  EXPECT_EQ(out,
            "# [[0100]] Currency - Exceptions - Leveling Currencies\n# 通货 - 例外 - 练级通货\n"
            "# [[0200]] Unknown Things\n"
            "# >>> 通货/练级堆叠 - 机会\nShow # %D4 $type->currency->levelingstacked $tier->chance\n"
            "# >>> 通货/练级堆叠 - mysterytoken\nShow # $type->currency->levelingstacked $tier->mysterytoken\n"
            "# >>> 通货 - 剩余\nHide # $type->currency $tier->rest\n");
  EXPECT_EQ(counts.sectionNotes, 1);
  EXPECT_EQ(counts.ruleNotes, 3);

  using Set = std::set<std::string, std::less<>>;
  using Map = std::map<std::string, std::string, std::less<>>;
  const auto& lookedUp = labels.tokenRecord().lookedUp;
  EXPECT_EQ(Set(lookedUp.begin(), lookedUp.end()), (Set{"currency", "chance", "rest"}));
  EXPECT_EQ(labels.tokenRecord().composed, (Map{{"levelingstacked", "练级堆叠"}}));
  EXPECT_EQ(labels.tokenRecord().unlabelled, (Set{"mysterytoken"}));
  EXPECT_EQ(labels.sectionRecord().composed,
            (Map{{"Currency - Exceptions - Leveling Currencies", "通货 - 例外 - 练级通货"}}));
  EXPECT_EQ(labels.sectionRecord().unlabelled, (Set{"Unknown Things"}));

  EXPECT_EQ(nlohmann::json::parse(annotationReportJson(labels)), nlohmann::json::parse(R"({
    "composed": {"sections": {"Currency - Exceptions - Leveling Currencies": "通货 - 例外 - 练级通货"},
                 "tags": {"levelingstacked": "练级堆叠"}},
    "unlabelled": {"sections": ["Unknown Things"], "tags": ["mysterytoken"]}})"));
}

// Without a composer the labels are today's plain look-ups.
TEST(AnnotationLabels, WithoutAComposerOnlyTheTablesCount) {
  AnnotationLabels labels(&kSections, &kTags);
  EXPECT_EQ(labels.token("levelingstacked"), nullptr);
  EXPECT_EQ(labels.section("Currency - Exceptions - Leveling Currencies"), nullptr);
  ASSERT_NE(labels.token("currency"), nullptr);
  EXPECT_EQ(*labels.token("currency"), "通货");
  EXPECT_EQ(labels.tokenRecord().unlabelled.size(), 1u);
  AnnotationLabels none(nullptr, nullptr, &composer());
  EXPECT_FALSE(none.hasSections());
  EXPECT_EQ(none.token("currency"), nullptr);
}

}  // namespace
}  // namespace ls
