// The rule list with its category, text, tier and item-level steps, its
// summary rows, and the text of one rule.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/category_records.h"

namespace ls {
namespace {

using test::ruleText;
using RuleList = test::EditorViewsTest;

// An absent list and an empty one both give {}, so null against [] has to be checked through call
// instead.
std::vector<int> indices(const std::optional<std::vector<EditorRule>>& rows) {
  std::vector<int> out;
  if (rows) {
    for (const EditorRule& r : *rows) out.push_back(r.Index);
  }
  return out;
}

// Blocks 0, 2, 4, 6, 8 (a blank line follows each rule).
std::string numberedRules() {
  return ruleText("currency", "currency_t1", "show", {"ItemLevel >= 60"}) +  // tier 1, level 60
         ruleText("currency", "currency_t3") +                                // tier 3
         ruleText("currency", "currency_t5", "hide", {"ItemLevel 80"}) +      // tier 5, level 80
         ruleText("currency", "special", "show", {"ItemLevel < 70"}) +        // no tier number, level 70
         ruleText("currency", "");                                            // neither
}

// A rule without a tier number passes whatever the operator is, so blocks 6 and 8 are in each
// expected list. For ">=" 3, tier 1 in block 0 fails while 3 and 5 pass, giving {2, 4, 6, 8}. "=",
// "=>" and "ALL" are unknown operators and reject the numbered rules.
TEST_F(RuleList, TierStepSkipsRulesWithoutTierNumber) {
  install(numberedRules());
  struct Case {
    const char* op;
    std::vector<int> want;
  } cases[] = {
      {"", {0, 2, 4, 6, 8}},  {"all", {0, 2, 4, 6, 8}}, {">=", {2, 4, 6, 8}}, {">", {4, 6, 8}},
      {"<", {0, 6, 8}},       {"<=", {0, 2, 6, 8}},     {"==", {2, 6, 8}},    {"!=", {0, 4, 6, 8}},
      {"=", {6, 8}},          {"ALL", {6, 8}},          {"=>", {6, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "通货", c.op, 3, "", 0)), c.want) << "tier " << c.op << " 3";
  }
}

// Blocks 2 and 8 have no level and pass in each case. "all" does not switch this step off as it
// does for tiers but falls in with unknown operators such as "~", so only those two remain. The
// step reads the number alone: "ItemLevel < 70" in block 6 is simply level 70.
TEST_F(RuleList, ItemLevelStepTreatsAllAsAnOperator) {
  install(numberedRules());
  struct Case {
    const char* op;
    int value;
    std::vector<int> want;
  } cases[] = {
      {"", 70, {0, 2, 4, 6, 8}}, {"all", 70, {2, 8}},   {">=", 70, {2, 4, 6, 8}}, {">", 70, {2, 4, 8}},
      {"<", 70, {0, 2, 8}},      {"<=", 60, {0, 2, 8}}, {"==", 60, {0, 2, 8}},    {"!=", 60, {2, 4, 6, 8}},
      {"~", 70, {2, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "通货", "", 0, c.op, c.value)), c.want) << "level " << c.op << " " << c.value;
  }
}

TEST_F(RuleList, StepsCombine) {
  install(numberedRules());
  // Tier >= 3 drops block 0 and level < 75 drops block 4 with its 80. In the second call block 6
  // passes the tier step for want of a number but fails on 70 == 1.
  EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "通货", ">=", 3, "<", 75)), (std::vector<int>{2, 6, 8}));
  // The rule without tier number and item level passes both steps.
  EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "通货", "==", 4, "==", 1)), (std::vector<int>{8}));
  EXPECT_EQ(call("EditorGetRules", {"no such text", "", 0, "", 0}), nullptr) << "nothing passes: null, not []";
}

TEST_F(RuleList, TextSearchWhenNoCategoryHasTheName) {
  const TagMap tags = {{"currency", "通货"}, {"currency_t1", "一阶"}, {"maps", "地图"}, {"blighted", "枯萎"}};
  // Adds maps->blighted at block 10 and maps at block 12. Block 8 has no tier, hence no "/" to
  // find, and block 0 alone has the translated tier that "货/一" needs.
  install(numberedRules() + ruleText("maps->blighted", "t1") + ruleText("maps", "x"), tags);
  struct Case {
    const char* text;
    std::vector<int> want;
  } cases[] = {
      {"货/一", {0}},                  // across the joint of TypeCn "/" TierCn
      {"/", {0, 2, 4, 6, 10, 12}},    // every rule with a tier has the joint
      {"cy_t", {0, 2, 4}},             // in the tier tag
      {"rrenc", {0, 2, 4, 6, 8}},      // in the type path
      {"地图->枯", {10}},              // in the translated type
      {"Currency", {}},                // byte-wise, case-sensitive
      {"", {0, 2, 4, 6, 8, 10, 12}},   // empty text names no category: everything
      {"枯萎地图", {10}},              // a category name: membership, not text
      {"地图", {12}},                  // the exact category, though "地图->枯萎" contains the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, c.text, "", 0, "", 0)), c.want) << "'" << c.text << "'";
  }
}

TEST_F(RuleList, ContinuingRulesAreNeverListed) {
  install(ruleText("gold", "t1", "show", {"Continue"}) + ruleText("gold", "t2"));
  // Block 0 is in the category by its type and left out for its Continue alone. The text search
  // below skips it as well, though its tier is the very text asked for.
  EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "金币", "", 0, "", 0)), (std::vector<int>{2}));
  EXPECT_EQ(indices(app.editor().run(&EditorSession::EditorGetRules, "t1", "", 0, "", 0)), (std::vector<int>{}));
}

TEST_F(RuleList, RowCarriesEveryField) {
  const TagMap tags = {{"currency", "通货"}, {"currency_t1", "一阶"}};
  install("# header comment\n" +
              ruleText("currency", "currency_t1 %D3 %HS5", "hide",
                       {"ItemLevel >= 60", "SetTextColor 255 0 0", "SetBackgroundColor 0 0 0 255"}),
          tags);
  {
    const EditorAccess editor = app.editor().access();
    // The insert parts the two positions: index becomes 2, the present place, while startLine and
    // endLine keep the 1 from reading.
    editor.require().Blocks.insert(0, FilterBlock::raw(SharedText("# added")));  // the rule moves to block 2
  }
  const auto rows = call("EditorGetRules", {"", "", 0, "", 0});
  ASSERT_EQ(rows.size(), 1u);
  auto row = rows[0];
  EXPECT_EQ(row["id"].get<std::string>().size(), 8u);
  row.erase("id");
  // Compared as one text, so the order of the keys counts. %D3 and %HS5 appear as displayTier and
  // hideTier and not in tier. A colour of three numbers gets alpha 1.00, the same as a fourth
  // number of 255; a colour that is not set is an empty string.
  EXPECT_EQ(row.dump(),
            R"j({"index":2,"typePath":"currency","tier":"currency_t1","state":"hide","tierNum":1,"typeCn":"通货",)j"
            R"j("tierCn":"一阶","ilvl":60,"startLine":1,"endLine":1,"displayTier":3,"hideTier":5,)j"
            R"j("previewBg":"rgba(0,0,0,1.00)","previewBorder":"","previewText":"rgba(255,0,0,1.00)"})j");
  EXPECT_EQ(rows[0].begin().key(), "id");
}

TEST_F(RuleList, AbsentNumbersAreNull) {
  install(ruleText("gold", "any"));
  // Has to be const: on a changeable object nlohmann's [] adds a missing key as null, and the
  // check would pass without the key.
  const auto row = call("EditorGetRules", {"金币", "", 0, "", 0})[0];
  for (const char* key : {"tierNum", "ilvl", "displayTier", "hideTier"}) EXPECT_EQ(row[key], nullptr) << key;
  EXPECT_EQ(row["tierCn"], "any") << "an untranslated tier stands as written";
}

TEST_F(RuleList, NothingLoaded) {
  EXPECT_EQ(call("EditorGetRules", {"", "", 0, "", 0}), nullptr);
  EXPECT_EQ(call("EditorGetRuleContent", {0}), "");
}

using RuleContent = test::EditorViewsTest;

TEST_F(RuleContent, UneditedRuleIsItsLinesAsRead) {
  const std::string rule = "Show # $type->gold $tier->t1\r\n  BaseType   ==  \"Gold\"\r\n\t# note\r\n";
  install("# top\r\n" + rule + "\r\nHide # $type->gold $tier->t2\n\tContinue");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 1), rule) << "line ends and spacing as read, one final newline";
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 3), "Hide # $type->gold $tier->t2\n\tContinue\n") << "continuing rules too";
}

TEST_F(RuleContent, EditedRuleIsRegenerated) {
  install("Show # $type->gold $tier->t1\r\n  BaseType   ==  \"Gold\"\r\n\r\n");
  // Setting the state gives up the lines as read: line ends become plain newlines, the spaces
  // around == shrink to one and the indent is a tab. Disabling puts a # before each line.
  setRuleState(0, "disabled");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 0), "#Show # $type->gold $tier->t1\n#\tBaseType == \"Gold\"\n");
}

TEST_F(RuleContent, OnlyRuleBlocksHaveText) {
  install("# top\n" + ruleText("gold", "t1"));
  // Block 0 is the comment and 2 the empty line; 1000 and the negative indexes lie outside the
  // list. They give empty text, not an error.
  for (int index : {-1, 0, 2, 3, 1000, INT32_MIN}) EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, index), "") << index;
  EXPECT_NE(app.editor().run(&EditorSession::EditorGetRuleContent, 1), "");
}

}  // namespace
}  // namespace ls
