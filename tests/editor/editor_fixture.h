#pragma once
// A backend object over a fresh work directory, with helpers to put filter
// files in its output folder and to look at its editor state.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/status.h"
#include "editor/state.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls::test {

// A small document: a comment, a shown, a hidden, a disabled and a
// continuing rule, with blank lines between them.
//   block 0 raw, 1 show, 2 raw, 3 hide, 4 raw, 5 disabled, 6 raw, 7 continue, 8 raw
inline const std::string kSmallFilter =
    "# sample\n"
    "Show # $type->currency $tier->t1\n"
    "\tBaseType == \"Chaos Orb\"\n"
    "\tSetFontSize 40\n"
    "\tPlayAlertSoundPositional 2 150\n"
    "\n"
    "Hide # $type->currency $tier->t2\n"
    "\tBaseType == \"Orb of Alchemy\"\n"
    "\tCustomAlertSound \"old.mp3\" 300\n"
    "\n"
    "#Show # $type->maps $tier->t3\n"
    "#\tMapTier >= 14\n"
    "#\tCustomAlertSound \"maps.mp3\"\n"
    "\n"
    "Show # $type->decorators $tier->x\n"
    "\tRarity Rare\n"
    "\tContinue\n";
inline constexpr int kShowRule = 1, kHideRule = 3, kDisabledRule = 5, kContinueRule = 7, kRawBlock = 0;

inline const std::string kLevelFile = "Quellmark's filter - 3-STRICT.filter";

struct EditorTest : ::testing::Test {
  TempDir exe, work;
  FakeShell shell;
  RecordingEvents events;
  App app{AppPlatform{&shell, &events}};

  void SetUp() override { app.startup(exe.path(), work.path()); }

  std::string outputDir() const { return work.path() + "/output/poe1"; }
  std::string outputFile(const std::string& name) const { return outputDir() + "/" + name; }
  void writeOutput(const std::string& name, const std::string& text) const {
    work.write("output/poe1/" + name, text);
  }
  // Writes `text` as the level file of "3-STRICT" and loads it.
  void loadText(const std::string& text = kSmallFilter) {
    writeOutput(kLevelFile, text);
    app.editor().EditorLoadFilter("3-STRICT");
  }

  // The installed state; the guard goes at once (tests call from one thread).
  astEditorState& state() {
    astEditorState* st = app.editor().access().state();
    EXPECT_TRUE(st) << "no filter loaded";
    return *st;
  }
  const RuleNode& node(int index) { return state().getRuleNode(index); }

  CallOutcome call(const std::string& method, const std::string& body) {
    return appDispatcher().call(app, method, body);
  }
};

}  // namespace ls::test
