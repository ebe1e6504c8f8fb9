// The change list: current rule states against the baseline, rule by rule.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/category_records.h"

namespace ls {
namespace {

using test::ruleText;
using ChangeList = test::EditorViewsTest;

// "old>new" per row.
std::vector<std::string> changes(App& app) {
  std::vector<std::string> out;
  if (auto rows = app.editor().run(&EditorSession::EditorGetChanges)) {
    for (const ChangeInfo& c : *rows) out.push_back(c.TypeCn + "/" + c.TierCn + ":" + c.OldState + ">" + c.NewState);
  }
  return out;
}

// Blocks 0, 2, 4, 6: four rules, each followed by a blank line.
std::string fourRules() {
  return ruleText("a", "a_t1") + ruleText("b", "b_t2", "hide") + ruleText("c", "c_t3", "disabled") +
         ruleText("d", "d_t4", "show", {"Continue"});
}

TEST_F(ChangeList, EveryStatePairHasItsDisplayNames) {
  install(fourRules());
  EXPECT_EQ(call("EditorGetChanges"), nullptr) << "nothing changed: null";
  setRuleState(0, "hide");
  setRuleState(2, "disabled");
  setRuleState(4, "show");
  setRuleState(6, "weird");  // a continuing rule takes part here; an unknown state shows as ""
  EXPECT_EQ(changes(app), (std::vector<std::string>{"a/a_t1:显示>隐藏", "b/b_t2:隐藏>禁用", "c/c_t3:禁用>显示",
                                                    "d/d_t4:显示>"}));
}

TEST_F(ChangeList, ChangedBackIsNoChange) {
  install(fourRules());
  setRuleState(2, "show");
  setRuleState(2, "hide");
  EXPECT_TRUE(state().Blocks[2].RuleData->Dirty) << "edited, yet equal to the baseline";
  EXPECT_EQ(call("EditorGetChanges"), nullptr);
}

TEST_F(ChangeList, RowKeysAndCurrentRuleTags) {
  install(ruleText("currency", "currency_t1"), {{"currency", "通货"}, {"currency_t1", "一阶"}});
  setRuleState(0, "disabled");
  EXPECT_EQ(call("EditorGetChanges").dump(),
            R"([{"typeCn":"通货","tierCn":"一阶","tierNum":1,"oldState":"显示","newState":"禁用","details":[]}])");
  setRuleState(0, "hide");
  {
    const EditorAccess editor = app.editor().access();
    auto node = std::make_shared<RuleNode>(*editor.require().Blocks[0].RuleData);
    node->Meta.TierNum.reset();
    node->Meta.TierCn = SharedText("新");
    editor.require().Blocks.set(0, FilterBlock::rule(std::move(node)));
  }
  EXPECT_EQ(call("EditorGetChanges").dump(),
            R"([{"typeCn":"通货","tierCn":"新","tierNum":null,"oldState":"显示","newState":"隐藏","details":[]}])");
}

// Every edit shows, not only a state: an item moved between rules (as the
// names that left and came), a style line changed, a line added by source.
TEST_F(ChangeList, LineEditsAreListedPerRule) {
  install(ruleText("a", "a_t1", "show", {"BaseType == \"Chaos Orb\" \"Exalted Orb\"", "SetFontSize 40"}) +
          ruleText("b", "b_t2", "disabled", {"BaseType == \"Mirror of Kalandra\""}));
  app.editor().run(&EditorSession::EditorUpdateRuleSource, RuleAt(0),
                   std::string("Show\n\tBaseType == \"Chaos Orb\" \"Exalted Orb\"\n\tSetFontSize 45\n\tSetTextColor 255 0 0"));
  (void)app.editor().run(&EditorSession::EditorMoveBaseType, std::string("Exalted Orb"), RuleAt(0), RuleAt(2));
  std::vector<std::string> rows;
  if (auto list = app.editor().run(&EditorSession::EditorGetChanges)) {
    for (const ChangeInfo& c : *list) {
      std::vector<std::string> lines;
      for (const ChangeDetail& d : c.Details) lines.push_back(d.What + ":" + d.Before + ">" + d.After);
      std::sort(lines.begin(), lines.end());
      std::string row = c.TypeCn + ":" + c.OldState + ">" + c.NewState;
      for (const auto& l : lines) row += " | " + l;
      rows.push_back(row);
    }
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "a:显示>显示 | BaseType:Exalted Orb> | SetFontSize:40>45 | SetTextColor:>255 0 0 255",  // as the writer puts it
                      "b:禁用>禁用 | BaseType:>Exalted Orb",  // the disabled rule's "#" is no change of its lines
                  }));
}

// Rules are paired by identity: blocks inserted or removed before a rule do
// not change what it is compared with, and rules without a partner are
// listed as created or deleted.
TEST_F(ChangeList, PairsByRuleIdentity) {
  using Blocks = BlockList;
  auto withID = [](const FilterBlock& b, const char* id, const char* st = nullptr) {
    auto node = std::make_shared<RuleNode>(*b.RuleData);
    node->ID = id;
    if (st) node->State = st;
    return FilterBlock::rule(std::move(node));
  };
  struct Case {
    const char* name;
    std::function<void(Blocks&)> edit;  // over blocks 0 a, 2 b (hide), 4 c (disabled), 6 d
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a copy in front, b deleted, c shown",
       [&](Blocks& b) {
         b.erase(2);  // b and its blank line
         b.erase(2);
         b.insert(0, withID(b[0], "feedbeef"));
         b.set(3, withID(b[3], b[3].RuleData->ID.c_str(), "show"));
       },
       {"a/a_t1:—>显示", "b/b_t2:隐藏>—", "c/c_t3:禁用>显示"}},
      {"a copy that kept its ID is new; the first holder keeps the pairing",
       [&](Blocks& b) { b.insert(1, withID(b[0], b[0].RuleData->ID.c_str(), "hide")); },
       {"a/a_t1:—>隐藏"}},
      {"the last rule deleted, the first changed",
       [&](Blocks& b) {
         b.erase(6);
         b.set(0, withID(b[0], b[0].RuleData->ID.c_str(), "disabled"));
       },
       {"a/a_t1:显示>禁用", "d/d_t4:显示>—"}},
      {"everything deleted, one rule without an ID added",
       [&](Blocks& b) { b = Blocks(std::vector<FilterBlock>{withID(b[2], "")}); },
       {"b/b_t2:—>隐藏", "a/a_t1:显示>—", "b/b_t2:隐藏>—", "c/c_t3:禁用>—", "d/d_t4:显示>—"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install(fourRules());
    {
      c.edit(app.editor().access().require().Blocks);
    }
    EXPECT_EQ(changes(app), c.rows);
  }
}

}  // namespace
}  // namespace ls
