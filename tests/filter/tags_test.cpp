#include "filter/tags.h"

#include <gtest/gtest.h>

#include "filter/model.h"

namespace ls {
namespace {

TEST(Tags, HeaderCommentGivesTagsTypeTierAndStrictness) {
  RuleNode n;
  parseTagComment(SharedText("$type->currency->stackable $tier->uniques_t2 %D3 %HS5"), n);
  EXPECT_EQ(n.Meta.TypePath, "currency->stackable");
  EXPECT_EQ(n.Meta.Tier, "uniques_t2");
  EXPECT_EQ(n.Meta.DisplayTier, 3);
  EXPECT_EQ(n.Meta.HideTier, 5);
  EXPECT_EQ(n.Tags, (std::vector<std::string>{"$type->currency->stackable", "$tier->uniques_t2", "%D3", "%HS5"}));
}

TEST(Tags, CommentEdgeCases) {
  struct Case {
    const char* comment;
    const char* typePath;
    const char* tier;
    std::optional<int> display, hide;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      // Strictness tokens come after all "$" tags in Tags, whatever the order in the text.
      {"%D8 $type->6l $tier->hightier", "6l", "hightier", 8, {}, {"$type->6l", "$tier->hightier", "%D8"}},
      // The last tag of a key and the last token of a letter win.
      {"$tier->a $tier->b %D1 %D2 %H3 %HS4", "", "b", 2, 4, {"$tier->a", "$tier->b", "%D1", "%D2", "%H3", "%HS4"}},
      // Keys are matched exactly; other keys are kept in Tags only.
      {"$Tier->x $types->y $other->z", "", "", {}, {}, {"$Tier->x", "$types->y", "$other->z"}},
      // A value runs to the next white space, "$" and "%" included.
      {"$type->a$tier->b%D7", "a$tier->b%D7", "", 7, {}, {"$type->a$tier->b%D7", "%D7"}},
      {"no tags at all", "", "", {}, {}, {}},
      // Too large for a number: read as 0 like any malformed number.
      {"%D99999999999", "", "", 0, {}, {"%D99999999999"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment);
    RuleNode n;
    parseTagComment(SharedText(c.comment), n);
    EXPECT_EQ(n.Meta.TypePath, c.typePath);
    EXPECT_EQ(n.Meta.Tier, c.tier);
    EXPECT_EQ(n.Meta.DisplayTier, c.display);
    EXPECT_EQ(n.Meta.HideTier, c.hide);
    EXPECT_EQ(n.Tags, c.tags);
  }
}

TEST(Tags, TierNumber) {
  struct Case {
    const char* tier;
    std::optional<int> num;
  };
  const Case cases[] = {{"uniques_t3", 3},     {"t1", 1},          {"t4c", 4},
                        {"t2divine", 2},       {"t1_1", 1},        {"maps_a_t14", 14},
                        {"weapont1q20", std::nullopt},             {"exotic", std::nullopt},
                        {"x_t12", 12},         {"x_t", std::nullopt}, {"x_t2b", 2},
                        {"a_t1_t07", 1},       {"tier_t5", 5},     {"n12_i75_t1", 1},
                        {"", std::nullopt},    {"T1", std::nullopt}, {"x_t99999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(edExtractTierNum(c.tier), c.num) << c.tier;
}

TEST(Tags, TranslationReplacesKnownLevels) {
  const TagMap map = {{"currency", "通货"}, {"stackable", "可堆叠"}, {"t1", "一阶"}, {"", "空"}};
  struct Case {
    const char* value;
    const char* want;
  };
  const Case cases[] = {
      {"currency->stackable", "通货->可堆叠"},
      {"currency->unknown", "通货->unknown"},
      {"t1", "一阶"},
      {"a->->b", "a->空->b"},  // an empty level is looked up like any other
      {"", "空"},
  };
  for (const auto& c : cases) EXPECT_EQ(edTranslateTagValue(c.value, map), c.want) << c.value;
  EXPECT_EQ(edTranslateTagValue("", TagMap{}), "");
  EXPECT_EQ(edTranslateTagValue("x->y", TagMap{}), "x->y");
}

TEST(Tags, TranslatorSharesUnchangedValuesAndTranslatesEachValueOnce) {
  const TagMap map = {{"currency", "通货"}};
  TagTranslator translate(map);
  SharedText source("currency");
  SharedText a = translate(source);
  SharedText b = translate(SharedText("currency"));
  EXPECT_EQ(a, "通货");
  EXPECT_EQ(a.data(), b.data());  // one translation for equal values

  SharedText other("maps");
  EXPECT_EQ(translate(other).data(), other.data());  // unchanged: shares the source

  const TagMap empty;
  TagTranslator none(empty);
  EXPECT_EQ(none(source).data(), source.data());
}

}  // namespace
}  // namespace ls
