// Grouping a category's rules into tier boxes with merged item chips.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/tier_list.h"

namespace ls {
namespace {

using test::ruleText;
using TierList = test::EditorViewsTest;

// "tier:[indices]{name@index,…}" per box.
std::string shape(const std::optional<std::vector<TierListTier>>& tiers) {
  // No result at all prints as "null", while an empty list would print as an empty string, so the
  // two stay apart in a comparison.
  if (!tiers) return "null";
  std::string out;
  for (const TierListTier& t : *tiers) {
    if (!out.empty()) out += ' ';
    out += t.Tier + ":[";
    for (size_t i = 0; i < t.RuleIndices.size(); ++i) out += (i ? "," : "") + std::to_string(t.RuleIndices[i]);
    out += "]{";
    for (size_t i = 0; i < t.Items.size(); ++i) {
      out += (i ? "," : "") + t.Items[i].Name + "@" + std::to_string(t.Items[i].RuleIndex);
    }
    out += "}";
    // Checked here so that it covers each box a test prints. It has to be an EXPECT, because
    // GoogleTest's ASSERT macros need a function that returns void.
    EXPECT_EQ(t.ItemCount, static_cast<int>(t.Items.size()));
  }
  return out;
}

// Boxes are formed by the number after _t, not by the whole tag: other_t1 joins currency_t1, and
// the box keeps the tag of its first rule. Disabled rules take part too.
TEST_F(TierList, BlocksOfOneTierNumberShareABox) {
  install(ruleText("currency", "currency_t1", "hide", {R"(BaseType == "A" "B")", "SetBackgroundColor 1 2 3 255"}) +
          ruleText("currency", "currency_t2", "show", {R"(BaseType "C")"}) +
          ruleText("currency", "other_t1", "show", {R"(BaseType == "B" "D")", "SetBackgroundColor 9 9 9 255"}) +
          ruleText("currency", "currency_t1", "disabled", {R"(BaseType "A" "E")"}));
  const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, "通货");
  // Rule indices go up by two because the gap between rules is a block as well. A name is kept
  // only where it first occurs: B from rule 4 and A from rule 6 are already there from rule 0, so
  // these rules add just D and E.
  EXPECT_EQ(shape(tiers), "currency_t1:[0,4,6]{A@0,B@0,D@4,E@6} currency_t2:[2]{C@2}");
  const TierListTier& first = (*tiers)[0];
  EXPECT_EQ(first.RuleIndex, 0);
  EXPECT_EQ(first.State, "hide") << "the lead rule's";
  EXPECT_EQ(first.PreviewBg, "rgba(1,2,3,1.00)");
  EXPECT_EQ(first.Style.bgColor, (Color{1, 2, 3, 255}));
  EXPECT_EQ(first.ID, state().Blocks[0].RuleData->ID);
}

// A rule with base types shows those and leaves its classes out, so gold_t1 has Gold and not
// Stackable Currency. Classes are used only when there is no base type, as in gold_t2.
TEST_F(TierList, NamesComeFromBaseTypesElseClasses) {
  install(ruleText("gold", "gold_t1", "show", {R"(Class == "Stackable Currency")", R"(BaseType == "Gold")"}) +
          ruleText("gold", "gold_t2", "show", {R"(Class == "Rings" "Amulets")"}) +
          ruleText("gold", "gold_t3", "show", {"AreaLevel >= 68"}) +
          ruleText("gold", "gold_t3", "show", {R"(BaseType "Late")"}) +
          ruleText("gold", "gold_t1", "show", {"AreaLevel >= 68"}));
  // Only a box whose lead rule names nothing gets the generic chip.
  EXPECT_EQ(shape(app.editor().run(&EditorSession::EditorGetTierList, "金币")),
            "gold_t1:[0,8]{Gold@0} gold_t2:[2]{Rings@2,Amulets@2} gold_t3:[4,6]{通用条件规则@4,Late@6}");
}

TEST_F(TierList, GenericChipAtMostOncePerBox) {
  // The tag "a" has no tier number, so the rules are grouped by its text. The third one names a
  // base type spelled like the generic chip, and it merges with the chip from rule 0.
  install(ruleText("gold", "a") + ruleText("gold", "a") + ruleText("gold", "a", "show", {R"(BaseType "通用条件规则")"}));
  EXPECT_EQ(shape(app.editor().run(&EditorSession::EditorGetTierList, "金币")), "a:[0,2,4]{通用条件规则@0}");
}

// Numbered boxes come first in numeric order, so 9 stands before 10. Other tags follow in the
// order they first appear, and rules without a tag come last, each in a box of its own.
TEST_F(TierList, NumberedThenTaggedThenUntagged) {
  install(ruleText("maps", "") +                 // 0: alone, last
          ruleText("maps", "zeta") +             // 2: first tag
          ruleText("maps", "maps_t10") +         // 4
          ruleText("maps", "alpha") +            // 6: second tag, though "alpha" < "zeta"
          ruleText("maps", "maps_t9") +          // 8
          ruleText("maps", "") +                 // 10: alone
          ruleText("maps", "zeta") +             // 12: joins block 2
          ruleText("maps", "other_t9") +         // 14: joins tier 9
          ruleText("maps", "maps_t0"));          // 16
  const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, "地图");
  ASSERT_TRUE(tiers);
  std::vector<std::string> order;
  for (const TierListTier& t : *tiers) {
    // An empty tag is written as "-", and the number is that of the box's first rule, which tells
    // the two untagged boxes apart.
    order.push_back((t.Tier.empty() ? "-" : t.Tier) + "@" + std::to_string(t.RuleIndex));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"maps_t0@16", "maps_t9@8", "maps_t10@4", "zeta@2", "alpha@6", "-@0",
                                             "-@10"}));
  EXPECT_EQ((*tiers)[1].RuleIndices, (std::vector<int>{8, 14}));
  EXPECT_EQ((*tiers)[3].RuleIndices, (std::vector<int>{2, 12}));
}

TEST_F(TierList, NonExactCategoryHoldsItsChildPaths) {
  // A path belongs to the category only if it is equal or continues with "->", so craftingx at
  // block 4 is left out. The rule at 6 has a matching path but contains Continue, and it appears
  // in neither list.
  install(ruleText("crafting->generalgear", "t1") + ruleText("crafting", "t1") + ruleText("craftingx", "t1") +
          ruleText("crafting->generalgear", "t1", "show", {"Continue"}));
  EXPECT_EQ(shape(app.editor().run(&EditorSession::EditorGetTierList, "制作")), "t1:[0,2]{通用条件规则@0}");
  // The child category lists the same rule 0 that its parent showed, so one rule can appear under
  // two categories.
  EXPECT_EQ(shape(app.editor().run(&EditorSession::EditorGetTierList, "制作底材")), "t1:[0]{通用条件规则@0}");
}

TEST_F(TierList, MappingTranslatesKnownNames) {
  NameTable mapping = {{"Chaos Orb", "混沌石"}, {"Rings", "戒指"}};
  install(ruleText("currency", "t1", "show", {R"(BaseType == "Chaos Orb" "Mirror Shard")"}) +
              ruleText("currency", "t2", "show", {R"(Class "Rings")"}) +
              ruleText("currency", "t1", "show", {R"(BaseType == "混沌石")"}),
          {}, mapping);
  // Names are compared as shown: the later literal "混沌石" is the same chip.
  EXPECT_EQ(shape(app.editor().run(&EditorSession::EditorGetTierList, "通货")), "t1:[0,4]{混沌石@0,Mirror Shard@0} t2:[2]{戒指@2}");
  const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, "通货");
  // The style keeps the filter's own names, and only those of the first rule: the literal from
  // rule 4 is not in it.
  EXPECT_EQ(*(*tiers)[0].Style.rawBaseTypes, (std::vector<std::string>{"Chaos Orb", "Mirror Shard"}));
  // The English name rides along only where a translation replaced it.
  std::vector<std::string> en;
  for (const auto& t : *tiers)
    for (const auto& item : t.Items) en.push_back(item.Name + "=" + item.En);
  EXPECT_EQ(en, (std::vector<std::string>{"混沌石=Chaos Orb", "Mirror Shard=", "戒指=Rings"}));
}

TEST_F(TierList, UnknownCategoryEmptyCategoryOrNoFilterIsNull) {
  // Called through the page's binding, where a missing result arrives as JSON null. This first
  // call is made before a filter is installed.
  EXPECT_EQ(call("EditorGetTierList", {"通货"}), nullptr);
  install(ruleText("currency", "t1"));
  EXPECT_EQ(call("EditorGetTierList", {"no such"}), nullptr);
  EXPECT_EQ(call("EditorGetTierList", {"界石"}), nullptr) << "a name of the other game";
  EXPECT_EQ(call("EditorGetTierList", {"地图"}), nullptr) << "a category without rules";
  // The counterpart to the nulls above: the name from the first call gives a list once a rule of
  // that category is there.
  EXPECT_NE(call("EditorGetTierList", {"通货"}), nullptr);
}

TEST_F(TierList, PageRecordKeyOrder) {
  install(ruleText("currency", "currency_t2 %D4", "show", {R"(BaseType "Chaos Orb")", "SetTextColor 1 2 3"}));
  // auto copies the element, so tier stays valid after the temporary array is gone.
  const auto tier = call("EditorGetTierList", {"通货"})[0];
  std::vector<std::string> keys;
  for (auto it = tier.begin(); it != tier.end(); ++it) keys.push_back(it.key());
  // The order of the keys is compared as well, not just their presence, so adding or moving a
  // field means changing this list.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "tierNum", "tierCn", "tier", "state", "ruleIndex", "ruleIndices",
                                            "ruleIds", "items", "itemCount", "previewBg", "previewBorder",
                                            "previewText", "style", "displayTier", "hideTier"}));
  EXPECT_EQ(tier["tierNum"], 2);
  EXPECT_EQ(tier["ruleIndices"].dump(), "[0]");
  const std::string id = tier["id"];
  EXPECT_EQ(tier["ruleIds"].dump(), R"([")" + id + R"("])");
  // "en" is empty because no mapping was installed and nothing was translated.
  EXPECT_EQ(tier["items"].dump(), R"([{"name":"Chaos Orb","ruleIndex":0,"en":"","ruleId":")" + id + R"("}])");
  EXPECT_EQ(tier["previewText"], "rgba(1,2,3,1.00)");
  EXPECT_EQ(tier["previewBg"], "");
  EXPECT_EQ(tier["style"]["textColor"].dump(), "[1,2,3,255]");
  // The 4 comes from %D4 in the rule's header, apart from tierNum, which is the 2 of currency_t2.
  // There is no mark for hiding, so hideTier is null.
  EXPECT_EQ(tier["displayTier"], 4);
  EXPECT_EQ(tier["hideTier"], nullptr);
}

}  // namespace
}  // namespace ls
