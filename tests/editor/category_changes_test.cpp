// The change list: current rule states against the baseline, by position.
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
  if (auto rows = app.EditorGetChanges()) {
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
            R"([{"typeCn":"通货","tierCn":"一阶","tierNum":1,"oldState":"显示","newState":"禁用"}])");
  setRuleState(0, "hide");
  {
    std::lock_guard<std::mutex> lock(app.editor().mu);
    auto node = std::make_shared<RuleNode>(*state().Blocks[0].RuleData);
    node->Meta.TierNum.reset();
    node->Meta.TierCn = SharedText("新");
    state().Blocks.set(0, FilterBlock::rule(std::move(node)));
  }
  EXPECT_EQ(call("EditorGetChanges").dump(),
            R"([{"typeCn":"通货","tierCn":"新","tierNum":null,"oldState":"显示","newState":"隐藏"}])");
}

// After an insertion the rules behind it are compared with whatever the
// baseline holds at their new position.
TEST_F(ChangeList, PairsByPositionNotByRule) {
  install(fourRules());
  {
    std::lock_guard<std::mutex> lock(app.editor().mu);
    // A copy of rule a (show) in front of everything: block 0 a, 1 a, 2 raw, 3 b, …
    state().Blocks.insert(0, state().Blocks[0]);
  }
  // 0: a vs a (same). 1: a (rule) vs raw: skipped. 2: raw vs b: skipped. 3: b (hide) vs raw.
  // 4: raw vs c. 5: c (disabled) vs raw. 6: raw vs d. 7: d vs raw. 8: raw, beyond the baseline.
  EXPECT_EQ(call("EditorGetChanges"), nullptr) << "rules now face raw blocks";
  {
    std::lock_guard<std::mutex> lock(app.editor().mu);
    state().Blocks.erase(1);  // the copy gone
    state().Blocks.erase(0);  // rule a and its blank line gone: b now at 0 faces a
    state().Blocks.erase(0);
  }
  // 0: b (hide) vs a (show). 2: c vs b. 4: d vs c. 6: raw (the list ends early) vs d.
  EXPECT_EQ(changes(app), (std::vector<std::string>{"b/b_t2:显示>隐藏", "c/c_t3:隐藏>禁用", "d/d_t4:禁用>显示"}));
}

TEST_F(ChangeList, BaselineLongerOrShorterThanTheList) {
  install(fourRules());
  {
    std::lock_guard<std::mutex> lock(app.editor().mu);
    auto node = std::make_shared<RuleNode>(*state().Blocks[0].RuleData);
    node->State = "hide";
    state().Blocks.insert(state().Blocks.size(), FilterBlock::rule(node));  // beyond the baseline
  }
  EXPECT_EQ(call("EditorGetChanges"), nullptr);
  {
    std::lock_guard<std::mutex> lock(app.editor().mu);
    state().Blocks = BlockList(std::vector<FilterBlock>{state().Blocks[0]});
  }
  setRuleState(0, "disabled");
  EXPECT_EQ(changes(app), (std::vector<std::string>{"a/a_t1:显示>禁用"}));
}

}  // namespace
}  // namespace ls
