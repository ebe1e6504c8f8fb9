// Counting, undoing and saving the loaded document.
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor_fixture.h"
#include "filter/writer.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using test::EditorTest;
using test::errorOf;
using test::kLevelFile;
using test::kShowRule;
using test::kSmallFilter;

using Stats = EditorTest;

// Unlike undo and save, asking for the counts with nothing loaded is no error: the reply keeps its
// full set of fields, with empty names and zeros.
TEST_F(Stats, NothingLoaded) {
  EXPECT_EQ(call("EditorGetStats", "[]").body,
            R"({"result":{"loaded":false,"fileName":"","listedName":"","total":0,"show":0,"hide":0,"disabled":0,"dirty":false}})");
}

// The sample holds one rule each of show, hide and disabled plus a Continue rule; a total of 3
// shows that the last is not counted.
TEST_F(Stats, CountsRulesByStateAndLeavesContinueRulesOut) {
  loadText();
  EXPECT_EQ(call("EditorGetStats", "[]").body,
            R"({"result":{"loaded":true,"fileName":")" + kLevelFile +
                R"(","listedName":"3-STRICT","total":3,"show":1,"hide":1,"disabled":1,"dirty":false}})");

  // A state outside the three counts in the total only; an edit makes it dirty.
  state().editRule(test::kHideRule, [](RuleNode& n) { n.State = "odd"; });
  // Run directly on the session, so the fields can be added up as numbers instead of compared as
  // JSON text.
  const EditorStats s = app.editor().run(&EditorSession::EditorGetStats);
  EXPECT_EQ(s.total, 3);
  // The odd rule has left the hide count: 1 shown + 0 hidden + 1 disabled = 2, one short of the
  // total.
  EXPECT_EQ(s.show + s.hide + s.disabled, 2);
  EXPECT_EQ(s.hide, 0);
  EXPECT_TRUE(s.dirty);
}

using Undo = EditorTest;

// The missing document is reported ahead of the empty journal, so the two cases have different
// messages. The JSON call turns the same failure into an error reply.
TEST_F(Undo, ErrorsWithoutFilterOrEntries) {
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "未加载过滤器");
  loadText();
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "没有可撤销的操作");
  EXPECT_EQ(call("EditorUndo", "[]").body, R"({"error":"没有可撤销的操作"})");
}

TEST_F(Undo, ReturnsTheDescriptionAndLeavesTheDocumentDirty) {
  loadText();
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 20);
  app.editor().run(&EditorSession::EditorUpdateEffect, kShowRule, "Red", true);
  // The newest edit is undone first, so the effect's description comes back before the font
  // size's.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "修改光柱");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "修改字号");
  // Both edits are gone from the blocks, yet the dirty flag stays set: it is not worked out by
  // comparing the blocks with the baseline.
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
  EXPECT_TRUE(app.editor().run(&EditorSession::EditorGetStats).dirty) << "dirty although equal to the saved file";
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(readFile(outputFile(kLevelFile)), kSmallFilter) << "the undone edits are not written";
}

// Two entries are in the journal before the save, so the error shows that saving drops them all;
// undo cannot step back past a save.
TEST_F(Undo, NothingToUndoAfterASave) {
  loadText();
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 20);
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 21);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "没有可撤销的操作");
}

using Save = EditorTest;

TEST_F(Save, WithoutFilter) { EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorSave); }), "未加载过滤器"); }

TEST_F(Save, WithoutEditsWritesTheSameBytes) {
  // The texts cover what a rewrite could easily change: CRLF line ends, a tab, an empty file and a
  // last line without a line end.
  for (const std::string& text : {kSmallFilter, std::string("a\r\nShow # $type->x $tier->y\r\n\tSetFontSize 30\r\n"),
                                  std::string(""), std::string("no final line end")}) {
    SCOPED_TRACE(text);
    loadText(text);
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_EQ(readFile(outputFile(kLevelFile)), text);
    EXPECT_FALSE(app.editor().run(&EditorSession::EditorGetStats).dirty);
  }
}

TEST_F(Save, WritesEditedRulesAndMakesTheWrittenTextTheNewBaseline) {
  writeOutput(kLevelFile, kSmallFilter);
#ifndef _WIN32  // Windows files have no such modes
  // The mode is narrowed before the save, so the 0644 found afterwards comes from saving and is
  // not carried over from the old file.
  ASSERT_EQ(::chmod(outputFile(kLevelFile).c_str(), 0600), 0);
#endif
  app.editor().EditorLoadFilter("3-STRICT");
  app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 20);
  app.editor().run(&EditorSession::EditorSave);

  // The edited rule is written out anew, and the text after it is copied from the sample. The
  // search finds two line feeds before "Hide"; the + 1 skips the first, which the rule's last line
  // already supplies, so one blank line remains.
  const std::string expected = "# sample\n"
                               "Show # $type->currency $tier->t1\n"
                               "\tBaseType == \"Chaos Orb\"\n"
                               "\tSetFontSize 20\n"
                               "\tPlayAlertSoundPositional 2 150\n" +
                               kSmallFilter.substr(kSmallFilter.find("\n\nHide") + 1);
  EXPECT_EQ(readFile(outputFile(kLevelFile)), expected);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(outputFile(kLevelFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
#endif

  const RuleNode& saved = node(kShowRule);
  EXPECT_FALSE(saved.Dirty);
  // A clean rule must hold the lines the generator gives for it, or the next save could write
  // something other than what is on disk.
  EXPECT_EQ(saved.OriginalLines.strings(), astGenerateRuleLines(saved));
  EXPECT_FALSE(state().dirty);
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_EQ(state().originalBlks.toVector(), state().Blocks.toVector());

  // The rule now writes as saved; saving again changes nothing.
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(readFile(outputFile(kLevelFile)), expected);
  // Loading again reads the size back from the file, not from the state kept in memory.
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(node(kShowRule).Styles.FontSize, 20);
}

// A save that cannot write reports the file and the reason and changes nothing:
// the rules stay dirty, the journal and the baseline stay, and no temporary
// file is left behind.
TEST_F(Save, AFailedWriteChangesNothing) {
  struct Case {
    const char* name;
    // Gets the path of the loaded file and changes the disk so that the coming save cannot write
    // there.
    std::function<void(const std::string& path)> breakIt;
    std::string error;
  } cases[] = {
      {"folder gone", [](const std::string& path) { fs::remove_all(fs::path(path).parent_path()); },
       outputFile(kLevelFile) + ": 文件夹不存在"},
      {"a folder where the file was",
       [](const std::string& path) {
         fs::remove(path);
         // The inner folder makes the target non-empty, so a plain remove would fail on it, and
         // the check below can tell that it was left alone.
         fs::create_directories(path + "/keep");
       },
       outputFile(kLevelFile) + ": 目标是一个文件夹"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has left the folder broken or missing, so each one starts without it and
    // loads afresh.
    fs::remove_all(outputDir());
    loadText();
    app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 20);
    // Both copies are taken after the edit and before the save: the blocks hold size 20, the
    // baseline the size from the file.
    const auto blocks = state().Blocks.toVector();
    const auto baseline = state().originalBlks.toVector();
    c.breakIt(outputFile(kLevelFile));

    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorSave); }), c.error);
    EXPECT_TRUE(state().dirty);
    EXPECT_TRUE(node(kShowRule).Dirty);
    EXPECT_EQ(state().undoStack.size(), 1u);
    EXPECT_EQ(state().Blocks.toVector(), blocks);
    EXPECT_EQ(state().originalBlks.toVector(), baseline);
    // With the folder gone there is nothing to list, and the iterator would throw. In the second
    // case the one entry left is the folder that bears the file's name.
    if (fs::exists(outputDir())) {
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(outputDir())) left.push_back(e.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{kLevelFile}) << "no temporary file left";
      EXPECT_TRUE(fs::exists(outputFile(kLevelFile) + "/keep")) << "what stood there is untouched";
    }
    EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "修改字号") << "the journal still works";
  }
}

}  // namespace
}  // namespace ls
