// Rule states on the real filter set: switching states away and back, the
// strictness levels against the set's own seven files, and exact undo and
// redo. The saved text is judged by the test-side reader, not the program's.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/strictness.h"
#include "filter/writer.h"
#include "states_fixture.h"

namespace ls {
namespace {

using test::errorOf;
using test::meaning;
using test::readRules;
using test::ReadRule;
using States = test::RealFilterTest;

std::string documentText(astEditorState& st) { return astDocumentText(st.Blocks.toVector()); }

TEST_F(States, AwayAndBackKeepsWhatEveryRuleMatches) {
  for (const auto& f : test::realFilterFilesWithOlder()) {
    SCOPED_TRACE(f.source);
    const std::string original = test::readOrFail(f.source);
    const std::vector<ReadRule> before = readRules(original);
    std::string target = load(f);
    const std::map<std::string, std::vector<int>> byState = {
        {"show", rulesIn("show")}, {"hide", rulesIn("hide")}, {"disabled", rulesIn("disabled")}};
    ASSERT_EQ(rulesIn("").size(), before.size());
    auto back = [&] {
      for (const auto& [st, indices] : byState) app.editor().run(&EditorSession::EditorChangeState, indices, st);
    };
    // Each rule's state as read, then its meaning in the saved file.
    auto expectSameRules = [&](const std::string& away) {
      const std::vector<ReadRule> saved = readRules(test::readOrFail(target));
      ASSERT_EQ(saved.size(), before.size()) << "every rule stays one block";
      for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(before[i].comment);
        EXPECT_EQ(saved[i].state, away.empty() ? before[i].state : away);
        EXPECT_EQ(saved[i].comment, before[i].comment);
        if (away == "disabled") {
          EXPECT_TRUE(test::fullyCommented(saved[i])) << "the game reads nothing of a disabled rule";
        } else {
          EXPECT_EQ(meaning(saved[i]), meaning(before[i]));
        }
      }
    };

    for (const std::string away : {"hide", "disabled", "show"}) {
      SCOPED_TRACE(away);
      // Away and back within one session (show -> hide -> show, show ->
      // disabled -> show, hide -> disabled -> hide, …): the rules come back as
      // read. A rule read disabled is left out here: enabled, it takes the
      // action it was given, which it keeps when disabled again.
      target = load(f);
      std::vector<int> active = rulesIn("show");
      for (int i : rulesIn("hide")) active.push_back(i);
      app.editor().run(&EditorSession::EditorChangeState, active, away);
      back();
      app.editor().run(&EditorSession::EditorSave);
      EXPECT_TRUE(test::readOrFail(target) == original) << "back where it was read, the file is byte-identical";

      // Saved while away, then saved back: regenerated, yet matching the same.
      target = load(f);
      app.editor().run(&EditorSession::EditorChangeState, rulesIn(""), away);
      app.editor().run(&EditorSession::EditorSave);
      expectSameRules(away);
      back();
      app.editor().run(&EditorSession::EditorSave);
      expectSameRules("");
    }
  }
}

// Rules the level-K file cannot place: turned off by the author at every
// level, but at level K their tokens turn them off too, so nothing in the
// file tells them from rules a stricter level turned off.
bool undecidable(const std::vector<std::vector<ReadRule>>& levels, size_t rule, int fromLevel) {
  for (const auto& file : levels) {
    if (file[rule].state != "disabled") return false;
  }
  return !strictnessTokensOf(levels[0][rule].comment).activeAt(fromLevel);
}

TEST_F(States, StrictnessReproducesTheSetsOwnLevels) {
  for (const bool poe2 : {false, true}) {
    const auto files = test::levelFiles(poe2);
    std::vector<std::vector<ReadRule>> levels;
    for (const auto& f : files) levels.push_back(readRules(test::readOrFail(f.source)));
    for (int k = 0; k < 7; ++k) {
      load(files[static_cast<size_t>(k)]);
      EXPECT_EQ(inferStrictnessLevel(state().Blocks), k) << files[static_cast<size_t>(k)].name;
      for (int l = 0; l < 7; ++l) {
        SCOPED_TRACE(testing::Message() << (poe2 ? "POE2 " : "POE1 ") << "level " << l << " applied to file " << k);
        app.editor().run(&EditorSession::EditorApplyStrictness, l);
        std::vector<const RuleNode*> rules;
        state().Blocks.forEach([&](size_t, const FilterBlock& b) {
          if (b.isRule()) rules.push_back(b.RuleData.get());
        });
        const auto& want = levels[static_cast<size_t>(l)];
        ASSERT_EQ(rules.size(), want.size());
        int differing = 0;
        for (size_t i = 0; i < rules.size(); ++i) {
          ASSERT_EQ(rules[i]->HeaderLine.view().substr(rules[i]->HeaderLine.view().find("# ") + 2), want[i].comment);
          if (rules[i]->State == want[i].state) continue;
          ++differing;
          EXPECT_TRUE(undecidable(levels, i, k)) << want[i].comment << ": " << rules[i]->State << " for "
                                                 << want[i].state;
        }
        RecordProperty((poe2 ? "poe2_" : "poe1_") + std::to_string(k) + "_to_" + std::to_string(l),
                       differing);
        if (differing) std::printf("[ info ] %s file %d -> level %d: %d undecidable rules\n", poe2 ? "POE2" : "POE1", k, l,
                                   differing);
        while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
      }
    }
  }
}

// Every file, the custom-sound one and the older releases included, through
// every level and back to its own: written as it was read.
TEST_F(States, StrictnessAwayAndBackWritesTheFileAsRead) {
  for (const auto& f : test::realFilterFilesWithOlder()) {
    SCOPED_TRACE(f.source);
    const std::string original = test::readOrFail(f.source);
    const std::string target = load(f);
    const int own = inferStrictnessLevel(state().Blocks);
    if (f.level >= 0) {
      EXPECT_EQ(own, f.level);
    }
    if (f.name.find("3-STRICT") != std::string::npos) {
      EXPECT_EQ(own, 3);
    }
    for (int l = 6; l >= 0; --l) app.editor().run(&EditorSession::EditorApplyStrictness, l);  // the strictest first
    for (int l = 0; l <= 6; ++l) app.editor().run(&EditorSession::EditorApplyStrictness, l);
    app.editor().run(&EditorSession::EditorApplyStrictness, own);
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_TRUE(test::readOrFail(target) == original);
  }
}

TEST_F(States, AColourSetAndSetBackWritesTheFileAsRead) {
  const auto f = test::levelFiles(false)[3];
  const std::string original = test::readOrFail(f.source);
  const std::string target = load(f);
  int edited = 0;
  for (int i : rulesIn("")) {
    const auto colour = node(i).Styles.BgColor;
    if (!colour) continue;
    app.editor().run(&EditorSession::EditorUpdateColor, i, "bg", 1, 2, 3, 4);
    app.editor().run(&EditorSession::EditorUpdateColor, i, "bg", (*colour)[0], (*colour)[1], (*colour)[2], (*colour)[3]);
    ++edited;
  }
  ASSERT_GT(edited, 100);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_TRUE(test::readOrFail(target) == original);
}

// Every state edit undone gives the document as read; redone, the document
// as edited, to the byte.
TEST_F(States, UndoAndRedoAreExact) {
  for (const bool poe2 : {false, true}) {
    const auto f = test::levelFiles(poe2)[3];
    SCOPED_TRACE(f.source);
    const std::string original = test::readOrFail(f.source);
    const std::string target = load(f);
    std::vector<std::string> after;  // the document after each edit
    auto edited = [&] { after.push_back(documentText(state())); };
    app.editor().run(&EditorSession::EditorChangeState, rulesIn("show"), "disabled"), edited();
    app.editor().run(&EditorSession::EditorChangeState, rulesIn("disabled"), "hide"), edited();
    app.editor().run(&EditorSession::EditorApplyStrictness, 0), edited();
    app.editor().run(&EditorSession::EditorApplyStrictness, 6), edited();
    for (const auto& preset : app.editor().EditorGetPresets()) app.editor().run(&EditorSession::EditorApplyPreset, preset), edited();
    app.editor().run(&EditorSession::EditorApplyStrictness, 2), edited();

    for (size_t n = after.size(); n-- > 0;) {
      EXPECT_EQ(documentText(state()), after[n]);
      app.editor().run(&EditorSession::EditorUndo);
    }
    EXPECT_EQ(documentText(state()), original);
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "没有可撤销的操作");
    for (const auto& want : after) {
      app.editor().run(&EditorSession::EditorRedo);
      EXPECT_EQ(documentText(state()), want);
    }
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorRedo); }), "没有可重做的操作");
    while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_TRUE(test::readOrFail(target) == original);
  }
}

}  // namespace
}  // namespace ls
