// Rule states in bulk, the strictness levels, the presets and redo, on small
// documents that show each case.
#include <functional>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/strictness.h"
#include "editor_fixture.h"

namespace ls {
namespace {

using test::errorOf;
using test::ruleText;
using RuleStates = test::EditorTest;

// Gives one "state/action" string per rule in block order and skips the other blocks, so position
// 1 of the result is the second rule, not block 1. Both parts are needed because a disabled rule
// still has an action: "disabled/show" and "disabled/hide" differ.
std::vector<std::string> statesOf(astEditorState& st) {
  std::vector<std::string> out;
  st.Blocks.forEach([&](size_t, const FilterBlock& b) {
    if (b.isRule()) out.push_back(b.RuleData->State + "/" + b.RuleData->Action);
  });
  return out;
}

// kSmallFilter: 1 show, 3 hide, 5 disabled (action show), 7 show with Continue.
TEST_F(RuleStates, ChangeStateCases) {
  struct Case {
    const char* name;
    // These are block indices, and they may be negative, past the end, repeated or point at a
    // block that is no rule.
    std::vector<int> indices;
    const char* state;
    int changed;
    std::vector<std::string> after;  // state/action of the four rules
  };
  // The count is of rules changed, not of indices given. In the first row rule 3 is hidden
  // already, so three indices give 2, and disabled rule 5 takes both the state and the action
  // "hide". In the third row -1, 0, 2 and 99 are passed over and the repeated 7 counts once.
  const Case cases[] = {
      {"one of three already hidden", {1, 3, 5}, "hide", 2, {"hide/hide", "hide/hide", "hide/hide", "show/show"}},
      {"disabling keeps the action", {1, 3}, "disabled", 2,
       {"disabled/show", "disabled/hide", "disabled/show", "show/show"}},
      {"indices without a rule and repeats", {-1, 0, 2, 99, 7, 7}, "hide", 1,
       {"show/show", "hide/hide", "disabled/show", "hide/hide"}},
      {"nothing to change", {1, 7}, "show", 0, {"show/show", "hide/hide", "disabled/show", "show/show"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadText();
    EXPECT_EQ(app.editor().run(&EditorSession::EditorChangeState, c.indices, c.state), c.changed);
    EXPECT_EQ(statesOf(state()), c.after);
    // One call makes one undo entry however many rules it changes, and none when it changes
    // nothing.
    EXPECT_EQ(state().undoStack.size(), c.changed ? 1u : 0u);
    EXPECT_EQ(state().dirty, c.changed > 0);
    // Only the rules whose state changed are marked for regeneration.
    const std::vector<std::string> before = {"show/show", "hide/hide", "disabled/show", "show/show"};
    // Maps the position in the state lists to the block index, since the lists hold rules only.
    const int rules[] = {test::kShowRule, test::kHideRule, test::kDisabledRule, test::kContinueRule};
    for (size_t r = 0; r < 4; ++r) EXPECT_EQ(node(rules[r]).Dirty, c.after[r] != before[r]) << rules[r];
  }
  loadText();
  EXPECT_EQ(app.editor().run(&EditorSession::EditorChangeState, {1, 3, 5}, "hide"), 2);
  // The description carries the number of changed rules, 2, although three indices were passed.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "隐藏 2 条规则");
  EXPECT_EQ(statesOf(state())[0], "show/show");
}

// Each edit looks for a loaded filter before it looks at its arguments or at the journal, so this
// one message is expected throughout.
TEST_F(RuleStates, NoFilterLoaded) {
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorChangeState, {1}, "show"); }), "未加载过滤器");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorApplyStrictness, 3); }), "未加载过滤器");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorApplyPreset, "nope"); }), "未加载过滤器") << "checked before the name";
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRedo); }), "未加载过滤器");
  // The list of presets needs no filter, and its order is part of what is checked.
  EXPECT_EQ(app.editor().EditorGetPresets(), (std::vector<std::string>{"只显示高级地图", "屏蔽低价通货", "全部显示", "回归默认"}));
}

TEST(Strictness, TokensOfAHeader) {
  struct Case {
    const char* header;
    // Each limit is empty when the header has no token of its kind, which differs from a limit of
    // 0.
    std::optional<int> shown, showAction, disabledUpTo;
  };
  // The kinds are read independently: "%D3 %H5 %D6" gives 6 for the first limit, where the later D
  // replaces the earlier, and 5 for the second. A token counts only with a known letter form
  // followed by digits, so "%X3", "%D", "%S3", "%RD3", "%DSx" and a plain "50%" give nothing. A
  // "#" in front of the header makes no difference.
  const Case cases[] = {
      {"Show # %D3 $type->a", 3, {}, {}},
      {"Show # %DS2 $type->a", 3, {}, {}},  // "S": one level more
      {"Show # %H4 $type->a", {}, 4, {}},
      {"#Show # %HS4 $type->a", {}, 5, {}},
      {"#Hide # %RH2 $type->a", {}, {}, 2},
      {"Show # %D3 %H5 %D6", 6, 5, {}},  // the last of a kind wins
      {"Show # %X3 %D %S3 %RD3 %DSx 50%", {}, {}, {}},
      {"Show # $type->a $tier->t1", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const StrictnessTokens t = strictnessTokensOf(c.header);
    EXPECT_EQ(t.shownUpTo, c.shown);
    EXPECT_EQ(t.showActionUpTo, c.showAction);
    EXPECT_EQ(t.disabledUpTo, c.disabledUpTo);
  }
}

// A file as the set writes it at level 3: each kind of token, a rule the
// author turned off, an untagged hidden rule and a continuing rule.
const std::string kLevel3 =
    "Show # %D3 $type->a $tier->d3\n\tRarity Rare\n\n"                // 0: off above 3
    "#Show # %D2 $type->a $tier->d2\n#\tRarity Rare\n\n"              // 2: off above 2
    "Show # %H3 $type->a $tier->h3\n\tRarity Rare\n\n"                // 4: hidden above 3
    "Show # %HS2 $type->a $tier->hs2\n\tRarity Magic\n\n"             // 6: hidden above 3
    "Hide # %RH2 $type->a $tier->rh2\n\tRarity Normal\n\n"            // 8: off up to 2
    "#Show # %D5 $type->a $tier->off\n#\tRarity Rare\n\n"             // 10: off on purpose
    "Hide # $type->a $tier->plain\n\tRarity Normal\n\n"               // 12
    "#Show # %D1 $type->a $tier->cont\n#\tRarity Rare\n#\tContinue\n";  // 14: off above 1

TEST_F(RuleStates, StrictnessLevels) {
  const std::string text = kLevel3;
  loadText(text);
  // The level is worked out from which tagged rules are on. D3 being shown means at most 3 and D2
  // being off means more than 2, which leaves 3. The disabled D5 rule disagrees with that and must
  // not pull the result away.
  ASSERT_EQ(inferStrictnessLevel(state().Blocks), 3);
  // Taken from the loaded text, this is the base for the expected counts and for the state after
  // each undo.
  const std::vector<std::string> atLevel3 = statesOf(state());

  struct Case {
    int level;
    std::vector<std::string> states;  // d3, d2, h3, hs2, rh2, off, plain, cont
  };
  // At level 2 the D2 rule is on because 2 is within its limit, D1 is off, and RH2 is off because
  // it stays disabled up to and including 2. Levels 4 and 6 give the same states, as no tag
  // followed here has a limit above 3.
  const Case cases[] = {
      {0, {"show/show", "show/show", "show/show", "show/show", "disabled/hide", "disabled/show", "hide/hide",
           "show/show"}},
      {2, {"show/show", "show/show", "show/show", "show/show", "disabled/hide", "disabled/show", "hide/hide",
           "disabled/show"}},
      {3, atLevel3},
      {4, {"disabled/show", "disabled/show", "hide/hide", "hide/hide", "hide/hide", "disabled/show", "hide/hide",
           "disabled/show"}},
      {6, {"disabled/show", "disabled/show", "hide/hide", "hide/hide", "hide/hide", "disabled/show", "hide/hide",
           "disabled/show"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const int changed = app.editor().run(&EditorSession::EditorApplyStrictness, c.level);
    EXPECT_EQ(statesOf(state()), c.states);
    // The expected count comes from the table itself, as the number of positions that differ from
    // level 3. For level 2 these are d2 and rh2, so 2.
    int differing = 0;
    for (size_t i = 0; i < atLevel3.size(); ++i) differing += atLevel3[i] != c.states[i];
    EXPECT_EQ(changed, differing);
    if (changed) {
      EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "严格度调整为 " + std::to_string(c.level) + "，变更 " + std::to_string(changed) +
                                      " 条规则");
    } else {
      // This is the row for level 3, the level the document already has. An empty stack also shows
      // that the undo of each earlier row took its entry away.
      EXPECT_TRUE(state().undoStack.empty()) << "nothing changed, nothing recorded";
    }
    // The document is loaded once, so each row relies on this undo to start the next one from
    // level 3.
    EXPECT_EQ(statesOf(state()), atLevel3);
  }

  // Stricter and back: what level 6 turned off comes back, the author's
  // rule stays off, and the file is written as read.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyStrictness, 6), 3);  // d3, h3, hs2
  EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyStrictness, 0), 6);  // all but the author's and the untagged rule
  EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyStrictness, 3), 3);  // d2, rh2, cont
  EXPECT_EQ(statesOf(state()), atLevel3);
  app.editor().run(&EditorSession::EditorSave);
  // Every level-bound rule was switched at least once on the way, yet the saved text equals the
  // text that was loaded.
  EXPECT_EQ(test::readOrFail(outputFile(test::kLevelFile)), text);

  // A rule the player switched keeps the player's state at every level, off
  // or on; once the switch is undone, the rule follows the levels again.
  app.editor().run(&EditorSession::EditorChangeState, {0}, "disabled");
  app.editor().run(&EditorSession::EditorChangeState, {10}, "show");
  // Level 0 comes twice, so that the switches are also tested after a stricter level has been
  // applied and left again.
  for (const int level : {0, 6, 3, 0}) {
    SCOPED_TRACE(level);
    app.editor().run(&EditorSession::EditorApplyStrictness, level);
    EXPECT_EQ(node(0).State, "disabled");
    EXPECT_EQ(node(10).State, "show");
  }
  while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
  // With the journal emptied the switches are gone. Two levels are needed to show that block 0
  // follows again, off at 6 and on at 0, while block 10 stays off at both.
  app.editor().run(&EditorSession::EditorApplyStrictness, 6);
  EXPECT_EQ(node(0).State, "disabled");
  EXPECT_EQ(node(10).State, "disabled");
  app.editor().run(&EditorSession::EditorApplyStrictness, 0);
  EXPECT_EQ(node(0).State, "show");
  EXPECT_EQ(node(10).State, "disabled") << "the author's rule stays off";
}

// The rows differ in one property each: a tier number above or below the limit, already hidden,
// disabled, a deeper type path, a tier without a number, and a rule with Continue. A preset must
// tell these apart. The order of the pieces is the order of the state lists in the test below.
const std::string kPresetFilter =
    ruleText("maps", "maps_t1") + ruleText("maps", "t3") + ruleText("maps", "maps_a_t4", "hide") +
    ruleText("maps", "t16") + ruleText("maps", "t2", "disabled") + ruleText("maps->blighted", "t9") +
    ruleText("maps", "special") + ruleText("currency", "t3") + ruleText("currency", "t4") +
    ruleText("currency", "t5", "hide") + ruleText("currency", "t6", "disabled") + ruleText("currency", "exalt") +
    ruleText("currency", "t7", "show", {"Continue"}) + ruleText("uniques", "t1", "hide");

TEST_F(RuleStates, Presets) {
  struct Case {
    const char* preset;
    // Counts the rules whose state changes, which is less than the number of rules recorded for
    // undo.
    int count;
    std::vector<std::string> states;
  };
  const std::vector<std::string> before = {
      "show", "show", "hide", "show", "disabled", "show", "show", "show", "show", "hide", "disabled", "show", "show",
      "hide"};
  // The first preset hides maps t16 alone: t1 and t3 stay, t4 is hidden already, t2 is disabled,
  // and the blighted rule has another type path. The second hides currency t4 alone and leaves t3,
  // the disabled t6, "exalt" and the continuing t7. The third shows three hidden and two disabled
  // rules, which makes 5.
  const Case cases[] = {
      {"只显示高级地图", 1,
       {"show", "show", "hide", "hide", "disabled", "show", "show", "show", "show", "hide", "disabled", "show", "show",
        "hide"}},
      {"屏蔽低价通货", 1,
       {"show", "show", "hide", "show", "disabled", "show", "show", "show", "hide", "hide", "disabled", "show", "show",
        "hide"}},
      {"全部显示", 5,
       {"show", "show", "show", "show", "show", "show", "show", "show", "show", "show", "show", "show", "show",
        "show"}},
  };
  auto states = [&] {
    std::vector<std::string> out;
    // Keeps the part before the slash, because the table above lists states without actions:
    // "disabled/show" becomes "disabled".
    for (const auto& s : statesOf(state())) out.push_back(s.substr(0, s.find('/')));
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    loadText(kPresetFilter);
    ASSERT_EQ(states(), before);
    EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyPreset, c.preset), c.count);
    EXPECT_EQ(states(), c.states);
    EXPECT_EQ(state().undoStack.size(), 1u);
    // A state change in bulk journals only what it needs to report as changed, but a preset keeps
    // a snapshot of all 14 rules even when one changes.
    EXPECT_EQ(state().undoStack[0].Snapshots.size(), before.size()) << "every rule recorded";
    EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), std::string("应用预设「") + c.preset + "」");
    EXPECT_EQ(states(), before);
  }
  {
    SCOPED_TRACE("a preset that changes nothing still records its entry");
    loadText(ruleText("uniques", "t1"));
    EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyPreset, "只显示高级地图"), 0);
    EXPECT_EQ(state().undoStack.size(), 1u);
    // The entry alone does not mark the document as edited, so there is nothing to save after a
    // preset without effect.
    EXPECT_FALSE(state().dirty);
  }
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorApplyPreset, "全部"); }), "未找到预设: 全部");
  // The one entry is from the preset applied in the block above; the unknown name added none.
  EXPECT_EQ(state().undoStack.size(), 1u);
}

TEST_F(RuleStates, BackToDefaultsIsExactlyUndone) {
  loadText(kPresetFilter);
  const std::string original = test::readOrFail(outputFile(test::kLevelFile));
  app.editor().run(&EditorSession::EditorChangeState, {0, 2}, "disabled");
  // A style edit joins the state edits, so that going back must restore more than states.
  app.editor().run(&EditorSession::EditorUpdateFontSize, 4, 30);
  {
    // A rule inserted in front and one removed, as structure edits do.
    const EditorAccess editor = app.editor().access();
    astEditorState& st = editor.require();
    // The list is changed directly below, past the editor's own methods, so the undo entry for it
    // has to be made by hand and before the first change.
    st.saveFullUndo("test");
    // A copy of the rule in block 6 goes to the front and moves every block up by one. Index 11 is
    // therefore the former block 10. One block in and one out leaves the length as it was, which
    // is why the second half of the test removes a block without adding one.
    st.Blocks.insert(0, st.Blocks[6]);
    st.Blocks.erase(11);  // a rule: they now stand at odd indices
  }
  const BlockList edited = state().Blocks;
  EXPECT_EQ(app.editor().run(&EditorSession::EditorApplyPreset, "回归默认"), 14) << "the rules before the preset";
  EXPECT_TRUE(state().dirty);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(test::readOrFail(outputFile(test::kLevelFile)), original);

  loadText(kPresetFilter);
  app.editor().run(&EditorSession::EditorChangeState, {0}, "hide");
  {
    const EditorAccess editor = app.editor().access();
    editor.require().saveFullUndo("test");
    // Now the list is shorter than the loaded one, so a restore that went index by index would not
    // fit.
    editor.require().Blocks.erase(2);
  }
  const BlockList before = state().Blocks;
  app.editor().run(&EditorSession::EditorApplyPreset, "回归默认");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "应用预设「回归默认」");
  EXPECT_TRUE(state().Blocks.toVector() == before.toVector()) << "undone exactly, though the lists differ in length";
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "应用预设「回归默认」");
  // Redo of this preset must bring back the loaded list, with the removed block in its place
  // again.
  EXPECT_TRUE(state().Blocks.toVector() == state().originalBlks.toVector());
}

TEST_F(RuleStates, RedoFollowsUndoUntilTheNextEditLoadOrSave) {
  loadText();
  // After a load there is nothing to redo, and asking for it is an error rather than an empty
  // answer.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRedo); }), "没有可重做的操作");
  app.editor().run(&EditorSession::EditorChangeState, {1}, "hide");
  app.editor().run(&EditorSession::EditorUpdateFontSize, 3, 30);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "修改字号");
  // Undo takes the latest edit first, and redo then brings back the one undone last, so the hiding
  // returns before the font size.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "隐藏 1 条规则");
  EXPECT_EQ(node(1).State, "show");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "隐藏 1 条规则");
  EXPECT_EQ(node(1).State, "hide");
  // A redo changes the document like an edit does, so it counts as unsaved.
  EXPECT_TRUE(state().dirty);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "隐藏 1 条规则") << "a redone entry can be undone again";
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "隐藏 1 条规则");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "修改字号");
  EXPECT_EQ(node(3).Styles.FontSize, 30);

  struct Case {
    const char* name;
    std::function<void()> clears;
  };
  // The first row enables a rule that is disabled, so it is a real change; a call that changed
  // nothing would record nothing and would test little here.
  const Case cases[] = {
      {"a new edit", [&] { app.editor().run(&EditorSession::EditorChangeState, {5}, "show"); }},
      {"an edit of another kind", [&] { app.editor().run(&EditorSession::EditorUpdateColor, 1, "text", 1, 2, 3, 4); }},
      {"a save", [&] { app.editor().run(&EditorSession::EditorSave); }},
      {"a load", [&] { app.editor().EditorLoadFilter("3-STRICT"); }},
      {"discarding the changes", [&] { app.editor().run(&EditorSession::EditorDiscardChanges); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadText();
    app.editor().run(&EditorSession::EditorChangeState, {1}, "hide");
    // Leaves exactly one entry to redo, which the action of the row must drop.
    app.editor().run(&EditorSession::EditorUndo);
    c.clears();
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRedo); }), "没有可重做的操作");
  }
}

}  // namespace
}  // namespace ls
