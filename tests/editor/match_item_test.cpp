// EditorMatchItem over the loaded document: the answer follows unsaved
// edits, skips disabled rules, ends on a Continue rule when only such rules
// match, and reads a Traditional text with the Simplified script chosen.
#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "editor/match_records.h"

namespace ls {
namespace {

using test::EditorTest;

const char* kChaosOrb = "Item Class: Stackable Currency\nRarity: Currency\nChaos Orb\n--------\nStack Size: 1/10\n";
const char* kRareMap = "Item Class: Maps\nRarity: Rare\nTerror Grind\nCemetery Map (Tier 16)\n--------\nItem Level: 83\n";
const char* kNormalMap = "Item Class: Maps\nRarity: Normal\nCemetery Map (Tier 16)\n--------\nItem Level: 83\n";

struct MatchItem : EditorTest {
  ItemMatchResult match(const std::string& text) {
    const auto r = app.EditorMatchItem(text);
    EXPECT_TRUE(r) << "a filter is loaded";
    return r.value_or(ItemMatchResult{});
  }
};

TEST_F(MatchItem, NullWithoutALoadedFilter) { EXPECT_FALSE(app.EditorMatchItem(kChaosOrb)); }

TEST_F(MatchItem, TheRuleItsRowAndItsLook) {
  loadText();
  const ItemMatchResult r = match(kChaosOrb);
  ASSERT_TRUE(r.Matched);
  EXPECT_EQ(r.Index, test::kShowRule);
  EXPECT_EQ(r.ID, node(test::kShowRule).ID);
  EXPECT_EQ(r.State, "show");
  ASSERT_TRUE(r.Rule);
  EXPECT_EQ(r.Rule->Index, test::kShowRule);
  EXPECT_EQ(r.Look.FontSize, 40);
  EXPECT_TRUE(r.Unknown.empty());
}

TEST_F(MatchItem, UnsavedEditsCount) {
  loadText();
  app.editor().run(&EditorSession::EditorChangeState, {test::kShowRule}, "hide");
  const ItemMatchResult r = match(kChaosOrb);
  EXPECT_EQ(r.Index, test::kShowRule);
  EXPECT_EQ(r.State, "hide");
  EXPECT_FALSE(r.Shown);
}

// Lookups of one document share its preparation; an edit, an undo or
// another file must still show in the next answer.
TEST_F(MatchItem, EachLookupReadsTheDocumentOfItsMoment) {
  loadText();
  EXPECT_TRUE(match(kChaosOrb).Shown);
  EXPECT_TRUE(match(kChaosOrb).Shown) << "the same document again";
  app.editor().run(&EditorSession::EditorChangeState, {test::kShowRule}, "hide");
  EXPECT_FALSE(match(kChaosOrb).Shown) << "edited";
  app.editor().run(&EditorSession::EditorUndo);
  EXPECT_TRUE(match(kChaosOrb).Shown) << "undone";
  loadText("Hide # $type->currency $tier->a\n\tBaseType == \"Chaos Orb\"\n");
  const ItemMatchResult other = match(kChaosOrb);
  EXPECT_EQ(other.Index, 0) << "another file";
  EXPECT_FALSE(other.Shown);
}

TEST_F(MatchItem, ADisabledRuleIsSkippedAndAContinueRuleCanDecide) {
  loadText();
  // The disabled rule asks "MapTier >= 14"; only the Continue rule (Rarity
  // Rare) is left for a rare tier 16 map.
  const ItemMatchResult rare = match(kRareMap);
  ASSERT_TRUE(rare.Matched);
  EXPECT_EQ(rare.Index, test::kContinueRule);

  app.editor().run(&EditorSession::EditorChangeState, {test::kDisabledRule}, "show");
  EXPECT_EQ(match(kRareMap).Index, test::kDisabledRule) << "enabled, it comes first";
}

TEST_F(MatchItem, NoRuleSaysTheGameDrawsTheDefaultLook) {
  loadText();
  const ItemMatchResult r = match(kNormalMap);
  EXPECT_FALSE(r.Matched);
  EXPECT_EQ(r.Message, "没有规则匹配此物品：游戏将按默认样式显示");
  EXPECT_FALSE(r.Rule);
}

TEST_F(MatchItem, ATraditionalTextWithTheSimplifiedScriptChosen) {
  work.write("mappings/poe1/cn/mapping.json", R"({"Dragonscale Boots":"龙鳞长靴","Silk Gloves":"丝绸手套"})");
  work.write("mappings/poe1/tw/mapping.json", R"({"Dragonscale Boots":"龍鱗長靴","Silk Gloves":"絲綢手套"})");
  app.SetLanguage("cn");
  loadText("Show # $type->gloves $tier->a\n\tBaseType == \"Silk Gloves\"\n\n"
           "Show # $type->boots $tier->a\n\tClass == \"Boots\"\n\tBaseType == \"Dragonscale Boots\"\n");
  const ItemMatchResult r = match("物品種類: 鞋子\n稀有度: 稀有\n惡魔 步伐\n龍鱗長靴\n--------\n物品等級: 84\n");
  EXPECT_EQ(r.BaseType, "Dragonscale Boots");
  EXPECT_EQ(r.ItemClass, "Boots");
  ASSERT_TRUE(r.Matched);
  EXPECT_EQ(r.Rule->TypePath, "boots");
}

}  // namespace
}  // namespace ls
