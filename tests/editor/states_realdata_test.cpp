// Rule states on the real filter set: switching states away and back, the
// strictness levels against the set's own seven files, and exact undo and
// redo. The saved text is judged by the test-side reader, not the program's.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/state_records.h"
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

// Rules the level-K file cannot place from its tokens alone: turned off by
// the author at every level, but at level K their tokens turn them off too,
// so nothing in the file tells them from rules a stricter level turned off.
bool undecidable(const std::vector<std::vector<ReadRule>>& levels, size_t rule, int fromLevel) {
  for (const auto& file : levels) {
    if (file[rule].state != "disabled") return false;
  }
  return !strictnessTokensOf(levels[0][rule].comment).activeAt(fromLevel);
}

struct StrictnessLevels : test::RealFilterTest {
  // Leaves in the game's output folder only the given files of the set.
  void keepOnly(bool poe2, const std::vector<int>& levels) {
    namespace fs = std::filesystem;
    const fs::path dir = pathFromUtf8(work.path() + (poe2 ? "/output/poe2" : "/output/poe1"));
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    const auto files = test::levelFiles(poe2);
    for (int l : levels) {
      const auto& src = files[static_cast<size_t>(l)].source;
      test::copyFile(src, utf8FromPath(dir / pathFromUtf8(src).filename()));
    }
  }
  std::vector<const RuleNode*> rules() {
    std::vector<const RuleNode*> out;
    state().Blocks.forEach([&](size_t, const FilterBlock& b) {
      if (b.isRule()) out.push_back(b.RuleData.get());
    });
    return out;
  }
  // Rules whose state differs from `want`, rule by rule; the rules must be
  // the file's, in its order.
  std::vector<size_t> differing(const std::vector<ReadRule>& want) {
    const auto now = rules();
    EXPECT_EQ(now.size(), want.size());
    std::vector<size_t> out;
    for (size_t i = 0; i < now.size() && i < want.size(); ++i) {
      EXPECT_EQ(now[i]->HeaderLine.view().substr(now[i]->HeaderLine.view().find("# ") + 2), want[i].comment);
      if (now[i]->State != want[i].state) out.push_back(i);
    }
    return out;
  }
  static std::vector<std::vector<ReadRule>> levelRules(bool poe2) {
    std::vector<std::vector<ReadRule>> out;
    for (const auto& f : test::levelFiles(poe2)) out.push_back(readRules(test::readOrFail(f.source)));
    return out;
  }
};

// Only the loaded file at hand: the tokens decide, and they miss only the
// rules no file of one level can place.
TEST_F(StrictnessLevels, WithoutTheSetsFilesTheTokensDecide) {
  for (const bool poe2 : {false, true}) {
    const auto files = test::levelFiles(poe2);
    const auto levels = levelRules(poe2);
    for (int k = 0; k < 7; ++k) {
      keepOnly(poe2, {});
      load(files[static_cast<size_t>(k)]);
      EXPECT_EQ(inferStrictnessLevel(state().Blocks), k) << files[static_cast<size_t>(k)].name;
      for (int l = 0; l < 7; ++l) {
        SCOPED_TRACE(testing::Message() << (poe2 ? "POE2 " : "POE1 ") << "level " << l << " applied to file " << k);
        app.editor().run(&EditorSession::EditorApplyStrictness, l);
        const auto& want = levels[static_cast<size_t>(l)];
        const std::vector<size_t> wrong = differing(want);
        for (size_t i : wrong) {
          EXPECT_TRUE(undecidable(levels, i, k)) << want[i].comment << " for " << want[i].state;
        }
        if (!wrong.empty()) {
          std::printf("[ info ] tokens only: %s file %d -> level %d: %zu undecidable rules\n", poe2 ? "POE2" : "POE1",
                      k, l, wrong.size());
        }
        while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
      }
    }
  }
}

// With the seven files downloaded, every level applied to every level file
// gives the set's own file of that level, state for state.
TEST_F(StrictnessLevels, WithTheSetsFilesEveryLevelIsTheSetsOwn) {
  for (const bool poe2 : {false, true}) {
    const auto files = test::levelFiles(poe2);
    const auto levels = levelRules(poe2);
    keepOnly(poe2, {0, 1, 2, 3, 4, 5, 6});
    int total = 0;
    for (int k = 0; k < 7; ++k) {
      load(files[static_cast<size_t>(k)]);
      const auto info = app.editor().run(&EditorSession::EditorGetStrictness);
      EXPECT_EQ(info.current, k);
      ASSERT_EQ(info.levels.size(), 7u);
      for (int l = 0; l < 7; ++l) {
        SCOPED_TRACE(testing::Message() << (poe2 ? "POE2 " : "POE1 ") << "level " << l << " applied to file " << k);
        const auto& level = info.levels[static_cast<size_t>(l)];
        EXPECT_EQ(level.name, files[static_cast<size_t>(l)].name);
        EXPECT_TRUE(level.fromFile);
        const int changed = app.editor().run(&EditorSession::EditorApplyStrictness, l);
        EXPECT_EQ(changed, level.changes) << "the count shown before is the count applied";
        const std::vector<size_t> wrong = differing(levels[static_cast<size_t>(l)]);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " rules differ, the first "
                                   << levels[static_cast<size_t>(l)][wrong.empty() ? 0 : wrong[0]].comment;
        total += static_cast<int>(wrong.size());
        while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
      }
    }
    std::printf("[ info ] %s: %d differing rule states over 49 level pairs\n", poe2 ? "POE2" : "POE1", total);
  }
}

// The player's own switches survive every level; the rest follows the set's
// file. An undone switch no longer counts as the player's.
TEST_F(StrictnessLevels, ThePlayersStatesAreKept) {
  for (const bool poe2 : {false, true}) {
    SCOPED_TRACE(poe2 ? "POE2" : "POE1");
    const auto levels = levelRules(poe2);
    keepOnly(poe2, {0, 1, 2, 3, 4, 5, 6});
    load(test::levelFiles(poe2)[3]);
    // A rule shown at every level hidden, one off at every level shown, and
    // one that the levels switch disabled.
    auto find = [&](auto pred) {
      for (size_t i = 0; i < levels[0].size(); ++i) {
        if (pred(i)) return i;
      }
      ADD_FAILURE() << "no such rule";
      return size_t{0};
    };
    auto everywhere = [&](size_t i, const std::string& st) {
      return std::all_of(levels.begin(), levels.end(), [&](const auto& f) { return f[i].state == st; });
    };
    const size_t alwaysShown = find([&](size_t i) { return everywhere(i, "show"); });
    const size_t alwaysOff = find([&](size_t i) { return everywhere(i, "disabled"); });
    const size_t switching = find([&](size_t i) { return levels[0][i].state == "show" && levels[6][i].state != "show"; });
    const std::map<size_t, std::string> mine = {{alwaysShown, "hide"}, {alwaysOff, "show"}, {switching, "disabled"}};
    const std::vector<int> blocks = rulesIn("");
    for (const auto& [rule, st] : mine) {
      app.editor().run(&EditorSession::EditorChangeState, std::vector<int>{blocks[rule]}, st);
    }
    for (const int l : {0, 6, 2, 5}) {
      SCOPED_TRACE(l);
      app.editor().run(&EditorSession::EditorApplyStrictness, l);
      std::set<size_t> expected;
      for (const auto& [rule, st] : mine) {
        if (st != levels[static_cast<size_t>(l)][rule].state) expected.insert(rule);
        EXPECT_EQ(rules()[rule]->State, st);
      }
      const std::vector<size_t> wrong = differing(levels[static_cast<size_t>(l)]);
      EXPECT_EQ(std::set<size_t>(wrong.begin(), wrong.end()), expected) << "only the player's rules differ";
    }
    // Back to before the switches: level 0 then takes every state from its file.
    while (!state().undoStack.empty()) app.editor().run(&EditorSession::EditorUndo);
    app.editor().run(&EditorSession::EditorApplyStrictness, 0);
    EXPECT_TRUE(differing(levels[0]).empty());
  }
}

// A level file of another release pairs wrongly, and one saved at another
// level is the player's: the tokens decide instead.
TEST_F(StrictnessLevels, AnotherReleasesFilesAreNotUsed) {
  keepOnly(false, {0, 1, 2, 3, 4, 5, 6});
  int loaded = 0;
  for (const auto& f : test::realFilterFilesWithOlder()) {
    if (f.poe2 || f.source.find("/older/") == std::string::npos) continue;
    load(f);  // over the current release's 3-STRICT file
    const auto info = app.editor().run(&EditorSession::EditorGetStrictness);
    for (const auto& level : info.levels) EXPECT_EQ(level.fromFile, level.level == 3) << level.name;
    ++loaded;
  }
  EXPECT_EQ(loaded, 1);

  keepOnly(false, {0, 1, 2, 3, 4, 5, 6});
  load(test::levelFiles(false)[3]);
  app.editor().run(&EditorSession::EditorApplyStrictness, 1);
  app.editor().run(&EditorSession::EditorSave);  // the 3-STRICT file now holds level 1
  const auto info = app.editor().run(&EditorSession::EditorGetStrictness);
  for (const auto& level : info.levels) EXPECT_EQ(level.fromFile, level.level != 3) << level.name;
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
