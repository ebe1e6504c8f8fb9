// Moving, removing and extracting base types, the item click and the move
// targets, on small documents with and without a name mapping.
#include <gtest/gtest.h>

#include "editor/basetype_moves.h"
#include "editor/category_records.h"
#include "editor_fixture.h"

namespace ls {
namespace {

using test::EditorTest;
using test::errorOf;
using Strings = std::vector<std::string>;

// block 0 t1 (two values), 2 t2 (three values), 4 t3 (no BaseType), 6 an
// unquoted value, 8 essence, 10 continuing currency rule, 12 maps
const std::string kTiers =
    "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n"
    "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Exalted Orb\"\n\tBaseType \"Orb of Annulment\"\n\n"
    "Show # $type->currency $tier->t3\n\tClass \"Currency\"\n\n"
    "Show # $type->currency $tier->t4\n\tBaseType Wisdom\n\n"
    "Show # $type->currency->essence $tier->t1\n\tBaseType \"Essence of Hatred\"\n\n"
    "Show # $type->currency $tier->deco\n\tBaseType \"Chaos Orb\"\n\tContinue\n\n"
    "Show # $type->maps $tier->t1\n\tBaseType \"Chaos Orb\"\n";

struct Moves : EditorTest {
  void SetUp() override {
    EditorTest::SetUp();
    loadText(kTiers);
  }
  Strings baseTypes(int index) {
    auto it = node(index).Conditions.find("BaseType");
    if (it == node(index).Conditions.end()) return {"<none>"};
    return it->second.Values().toVector();
  }
};

TEST_F(Moves, MoveTakesTheValueFromTheSourceAndAppendsItToTheTarget) {
  struct Case {
    const char* name;
    int source, target;
    Strings sourceAfter, targetAfter;
    const char* targetOp;
  };
  const Case cases[] = {
      {"Chaos Orb", 2, 0, {"\"Exalted Orb\"", "\"Orb of Annulment\""},
       {"\"Divine Orb\"", "\"Mirror of Kalandra\"", "\"Chaos Orb\""}, "=="},
      // From the second line of a keyword written twice.
      {"Orb of Annulment", 2, 0, {"\"Chaos Orb\"", "\"Exalted Orb\""},
       {"\"Divine Orb\"", "\"Mirror of Kalandra\"", "\"Orb of Annulment\""}, "=="},
      // A target without BaseType gets "==" and the one value.
      {"Divine Orb", 0, 4, {"\"Mirror of Kalandra\""}, {"\"Divine Orb\""}, "=="},
      // The only value of a rule: the condition goes.
      {"Essence of Hatred", 8, 0, {"<none>"}, {"\"Divine Orb\"", "\"Mirror of Kalandra\"", "\"Essence of Hatred\""}, "=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadText(kTiers);
    app.editor().run(&EditorSession::EditorMoveBaseType, c.name, c.source, c.target);
    EXPECT_EQ(baseTypes(c.source), c.sourceAfter);
    EXPECT_EQ(baseTypes(c.target), c.targetAfter);
    EXPECT_EQ(node(c.target).Conditions.find("BaseType")->second.Operator(), c.targetOp);
    EXPECT_TRUE(node(c.source).Dirty);
    EXPECT_TRUE(node(c.target).Dirty);
    ASSERT_EQ(state().undoStack.size(), 1u);
    EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), std::string("移动「") + c.name + "」");
    EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector()) << "one undo restores both rules";
  }
}

TEST_F(Moves, MoveWithinOneRuleAndOntoAHolderOfTheName) {
  app.editor().run(&EditorSession::EditorMoveBaseType, "Divine Orb", 0, 0);
  EXPECT_EQ(baseTypes(0), (Strings{"\"Mirror of Kalandra\"", "\"Divine Orb\""}));
  // A keyword on two lines takes the value on its first line.
  app.editor().run(&EditorSession::EditorMoveBaseType, "Chaos Orb", 2, 2);
  EXPECT_EQ(node(2).Conditions.find("BaseType")->second.lines(),
            (std::vector<ConditionLine>{{"==", {"\"Exalted Orb\"", "\"Chaos Orb\""}}, {"", {"\"Orb of Annulment\""}}}));
  // A target that holds the name already does not get it a second time.
  app.editor().run(&EditorSession::EditorMoveBaseType, "Chaos Orb", 2, 12);
  EXPECT_EQ(baseTypes(12), (Strings{"\"Chaos Orb\""}));
  EXPECT_EQ(baseTypes(2), (Strings{"\"Exalted Orb\"", "\"Orb of Annulment\""}));
}

// A rule without its last base type would catch every item its other
// conditions allow; it is turned off where it stands instead, whichever edit
// emptied it, and says so.
TEST_F(Moves, ARuleThatLosesItsLastBaseTypeIsDisabledWhereItStands) {
  struct Case {
    const char* what;
    std::function<std::string()> edit;
    int emptied;  // where the emptied rule is afterwards
    const char* notice;
  };
  const Case cases[] = {
      {"move", [&] { return app.editor().run(&EditorSession::EditorMoveBaseType, "Essence of Hatred", 8, 0); }, 8, "T1 已无物品，已禁用此规则"},
      {"remove", [&] { return app.editor().run(&EditorSession::EditorRemoveBaseType, "Essence of Hatred", 8); }, 8, "T1 已无物品，已禁用此规则"},
      // The item lives on in the rule split off before it, which the page shows.
      {"extract", [&] { app.editor().run(&EditorSession::EditorExtractBaseType, "Essence of Hatred", 8); return std::string(); }, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(kTiers);
    const size_t blocks = state().Blocks.size();
    EXPECT_EQ(c.edit(), c.notice);
    EXPECT_EQ(state().Blocks.size(), blocks + (c.emptied - 8));
    const RuleNode& n = node(c.emptied);
    EXPECT_EQ(n.State, "disabled");
    EXPECT_EQ(n.Action, "show");
    EXPECT_EQ(baseTypes(c.emptied), (Strings{"<none>"}));
    EXPECT_EQ(n.Meta.TypePath, "currency->essence") << "the category view still finds it";
    EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, c.emptied), "#Show # $type->currency->essence $tier->t1\n");
    app.editor().run(&EditorSession::EditorUndo);
    EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
  }
  // A rule with values left stays on and says nothing.
  loadText(kTiers);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRemoveBaseType, "Divine Orb", 0), "");
  EXPECT_EQ(node(0).State, "show");
}

// Nothing but a base type brings an emptied rule back: strictness, presets
// and state switches leave it off; moving an item into it turns it on with
// its own action, as the player sees the tier fill again. A rule turned off
// by its author stays off when an item moves in.
TEST_F(Moves, OnlyAnItemMovedBackTurnsAnEmptiedRuleOn) {
  loadText(
      "Hide # %HS3 $type->currency $tier->t5\n\tClass == \"Stackable Currency\"\n\tBaseType == \"Wailing Essence\"\n\n"
      "#Show # $type->currency $tier->t1\n#\tBaseType == \"Mirror Shard\"\n\n"
      "Show # $type->currency $tier->t2\n\tBaseType == \"Divine Orb\"\n");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorMoveBaseType, "Wailing Essence", 0, 4), "T5 已无物品，已禁用此规则");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorChangeState, {0}, "hide"), 0);
  app.editor().run(&EditorSession::EditorApplyStrictness, 0);
  app.editor().run(&EditorSession::EditorApplyStrictness, 6);
  app.editor().run(&EditorSession::EditorApplyPreset, "全部显示");
  EXPECT_EQ(node(0).State, "disabled");

  app.editor().run(&EditorSession::EditorMoveBaseType, "Wailing Essence", 4, 0);
  EXPECT_EQ(node(0).State, "hide");
  EXPECT_EQ(baseTypes(0), (Strings{"\"Wailing Essence\""}));
  EXPECT_FALSE(node(0).EmptiedOfBaseTypes);

  // Into the author's commented-out T1 (before any preset turns it on): it
  // stays off; the emptied T2 goes off.
  app.editor().run(&EditorSession::EditorDiscardChanges);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorMoveBaseType, "Divine Orb", 4, 2), "T2 已无物品，已禁用此规则");
  EXPECT_EQ(node(2).State, "disabled");
  EXPECT_EQ(baseTypes(2), (Strings{"\"Mirror Shard\"", "\"Divine Orb\""}));
}

TEST_F(Moves, FailuresChangeNothing) {
  struct Case {
    std::function<void()> edit;
    const char* error;
  };
  const Case cases[] = {
      {[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "Chaos Orb", 1, 0); }, "无效的规则索引"},
      {[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "Chaos Orb", 2, 99); }, "无效的规则索引"},
      {[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "Chaos Orb", 4, 0); }, "在源规则中未找到 BaseType 条件"},
      {[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "Gold", 2, 0); }, "在源规则中未找到「Gold」"},
      {[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "Wisdom", 6, 0); }, "在源规则中未找到「Wisdom」"},  // unquoted values are never found
      {[&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "Chaos Orb", -1); }, "无效的规则索引"},
      {[&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "Chaos Orb", 4); }, "在规则中未找到 BaseType 条件"},
      {[&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "Gold", 2); }, "在规则中未找到「Gold」"},
      {[&] { app.editor().run(&EditorSession::EditorExtractBaseType, "Chaos Orb", 3); }, "无效的规则索引"},
      {[&] { app.editor().run(&EditorSession::EditorExtractBaseType, "Chaos Orb", 4); }, "在规则中未找到 BaseType 条件"},
      {[&] { app.editor().run(&EditorSession::EditorExtractBaseType, "Gold", 2); }, "在规则中未找到「Gold」"},
      {[&] { app.editor().run(&EditorSession::EditorEditItem, "Gold", 2); }, "在规则中未找到「Gold」"},
      {[&] { app.editor().run(&EditorSession::EditorEditItem, "Gold", 1); }, "无效的规则索引"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errorOf(cases[i].edit), cases[i].error) << i;
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_FALSE(state().dirty);
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
}

TEST_F(Moves, NoFilterLoaded) {
  app.SetGameVersion("POE2");  // drops the loaded filter
  for (auto& edit : std::vector<std::function<void()>>{[&] { app.editor().run(&EditorSession::EditorMoveBaseType, "a", 0, 2); },
                                                       [&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "a", 0); },
                                                       [&] { app.editor().run(&EditorSession::EditorExtractBaseType, "a", 0); },
                                                       [&] { app.editor().run(&EditorSession::EditorEditItem, "a", 0); }}) {
    EXPECT_EQ(errorOf(edit), "未加载过滤器");
  }
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetMoveTargets, 0), std::nullopt);
}

TEST_F(Moves, RemoveTakesTheFirstEqualValue) {
  app.editor().run(&EditorSession::EditorRemoveBaseType, "Exalted Orb", 2);
  EXPECT_EQ(baseTypes(2), (Strings{"\"Chaos Orb\"", "\"Orb of Annulment\""}));
  EXPECT_EQ(state().undoStack.back().Description, "移除「Exalted Orb」");
  app.editor().run(&EditorSession::EditorRemoveBaseType, "Essence of Hatred", 8);
  EXPECT_EQ(baseTypes(8), (Strings{"<none>"}));
  app.editor().run(&EditorSession::EditorUndo);
  app.editor().run(&EditorSession::EditorUndo);
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
}

TEST_F(Moves, ExtractPutsAOneItemRuleBeforeItsSource) {
  const RuleNode source = node(2);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorExtractBaseType, "Orb of Annulment", 2), 2);
  EXPECT_EQ(state().undoStack.back().Description, "从规则提取「Orb of Annulment」");
  const RuleNode& copy = node(2);
  EXPECT_NE(copy.ID, source.ID);
  EXPECT_TRUE(copy.Dirty);
  EXPECT_EQ(baseTypes(2), (Strings{"\"Orb of Annulment\""}));
  EXPECT_EQ(copy.Conditions.find("BaseType")->second.Operator(), "==");  // the source's operator
  EXPECT_EQ(copy.Meta, source.Meta);
  EXPECT_EQ(copy.HeaderLine, source.HeaderLine);
  EXPECT_EQ(node(3).ID, source.ID);
  EXPECT_EQ(baseTypes(3), (Strings{"\"Chaos Orb\"", "\"Exalted Orb\""}));
  app.editor().run(&EditorSession::EditorUndo);
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
}

TEST_F(Moves, EditItemExtractsOnlyFromARuleOfSeveralItems) {
  const EditItemResult several = app.editor().run(&EditorSession::EditorEditItem, "Divine Orb", 0);
  EXPECT_EQ(several.RuleIndex, 0);
  EXPECT_TRUE(several.Extracted);
  EXPECT_EQ(several.Style.rawBaseTypes, (Strings{"Divine Orb"}));
  EXPECT_EQ(several.Style.fontSize, 45);
  EXPECT_EQ(state().undoStack.size(), 1u);

  const EditItemResult one = app.editor().run(&EditorSession::EditorEditItem, "anything", 9);  // the essence rule, now at 9
  EXPECT_EQ(one.RuleIndex, 9);
  EXPECT_FALSE(one.Extracted);
  EXPECT_EQ(one.Style.rawBaseTypes, (Strings{"Essence of Hatred"}));
  const EditItemResult none = app.editor().run(&EditorSession::EditorEditItem, "anything", 5);  // t3: no BaseType
  EXPECT_FALSE(none.Extracted);
  EXPECT_EQ(state().undoStack.size(), 1u);
}

// Display names are translations; two English names may share one, and the
// rule holds only one of them.
TEST_F(Moves, DisplayNamesMapBackToTheNameTheRuleHolds) {
  state().mapping = {{"Chaos Orb", "混沌石"}, {"Exalted Orb", "崇高石"}, {"Divine Orb", "神圣石"},
                     {"A Chaos Orb Twin", "混沌石"}, {"Mirror of Kalandra", "卡兰德的魔镜"}};
  app.editor().run(&EditorSession::EditorMoveBaseType, "混沌石", 2, 0);
  EXPECT_EQ(baseTypes(0), (Strings{"\"Divine Orb\"", "\"Mirror of Kalandra\"", "\"Chaos Orb\""}));
  EXPECT_EQ(state().undoStack.back().Description, "移动「混沌石」");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "混沌石", 6); }), "在规则中未找到「A Chaos Orb Twin」");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRemoveBaseType, "没有的名字", 0); }), "在规则中未找到「没有的名字」");
  // An English name shown untranslated is found as itself.
  app.editor().run(&EditorSession::EditorRemoveBaseType, "Orb of Annulment", 2);
  EXPECT_EQ(baseTypes(2), (Strings{"\"Exalted Orb\""}));

  struct Case {
    const char* display;
    const char* held;  // the rule's BaseType values as quoted names; "" for no condition
    const char* english;
  };
  const Case cases[] = {
      {"混沌石", "\"A Chaos Orb Twin\"", "A Chaos Orb Twin"},
      {"混沌石", "\"Chaos Orb\"", "Chaos Orb"},
      {"混沌石", "", "A Chaos Orb Twin"},  // none held: the first in byte order
      {"神圣石", "", "Divine Orb"},
      {"Wisdom", "", "Wisdom"},
  };
  for (const auto& c : cases) {
    std::optional<Condition> held;
    if (*c.held) held = Condition("==", Strings{c.held});
    EXPECT_EQ(reverseMapBaseType(state(), c.display, held ? &*held : nullptr), c.english) << c.display << c.held;
  }
}

TEST_F(Moves, MoveTargetsAreTheRulesOfTheSourcesScope) {
  auto indices = [&](int source) {
    std::vector<int> out;
    for (const auto& r : app.editor().run(&EditorSession::EditorGetMoveTargets, source).value_or(std::vector<EditorRule>{})) out.push_back(r.Index);
    return out;
  };
  EXPECT_EQ(indices(0), (std::vector<int>{2, 4, 6}));  // "通货" is exact: no essence, no continuing rule
  EXPECT_EQ(indices(8), (std::vector<int>{}));          // the only "精华" rule
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetMoveTargets, 8), std::nullopt);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetMoveTargets, 1), std::nullopt);  // a raw block
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetMoveTargets, -1), std::nullopt);
  const auto rows = *app.editor().run(&EditorSession::EditorGetMoveTargets, 2);
  ASSERT_EQ(rows.size(), 3u);
  const EditorRule& r = rows[0];
  EXPECT_EQ(r.Index, 0);
  EXPECT_EQ(r.ID, node(0).ID);
  EXPECT_EQ(r.TypePath, "currency");
  EXPECT_EQ(r.Tier, "t1");
  EXPECT_EQ(r.State, "show");
  EXPECT_EQ(r.StartLine, 0);
  EXPECT_EQ(r.Ilvl, std::nullopt);
  EXPECT_EQ(r.DisplayTier, std::nullopt);

  // A type path no category takes: its first level, not exact.
  loadText("Show # $type->event->a $tier->t1\n\tBaseType \"X\"\n\n"
           "Show # $type->event $tier->t2\n\tBaseType \"Y\"\n\n"
           "Show # $type->eventful $tier->t2\n\tBaseType \"Z\"\n\n"
           "Show # $type->event->b $tier->t3\n");
  EXPECT_EQ(indices(0), (std::vector<int>{2, 6}));
}

}  // namespace
}  // namespace ls
