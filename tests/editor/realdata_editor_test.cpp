// The editor on the real filter set: loading, counting, editing, undoing and
// saving whole files.
#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "workspace/paths.h"
#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor_fixture.h"
#include "filter/writer.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using test::EditorTest;

// Rule counts found from the text alone, the way a reader of the file sees
// it: every header line starts a rule that runs to the next blank line or
// header; a rule with "Continue" anywhere in it is not counted.
EditorStats countByHand(const std::string& text) {
  // Matches a whole line only: "#Show # x" gives "#" in group 1 and "Show" in group 2, while "#
  // Show # x" or a bare "Show" is no header.
  static const std::regex header(R"(^(#?)(Show|Hide)\s+#\s.*)");
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Carriage returns are stripped so that a blank line of a CRLF file becomes an empty string,
  // which is what ends a rule below.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  EditorStats s;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(lines[i], m, header)) continue;
    bool continues = false;
    // Only j moves here; the outer loop still visits the body lines and skips them because they
    // don't match the header.
    for (size_t j = i + 1; j < lines.size() && !lines[j].empty() && !std::regex_match(lines[j], header); ++j) {
      continues = continues || lines[j].find("Continue") != std::string::npos;
    }
    if (continues) continue;
    ++s.total;
    // The "#" is tested before the keyword, so "#Show" adds to disabled and not to show; total is
    // therefore show + hide + disabled.
    if (m[1].length()) ++s.disabled;
    else if (m[2] == "Show") ++s.show;
    else ++s.hide;
  }
  return s;
}

struct RealFilter {
  std::string source;  // in the real data folder
  bool poe2;
  std::string name;    // as EditorLoadFilter takes it
};

std::vector<RealFilter> realFilters() {
  std::vector<RealFilter> out;
  for (const auto& path : test::realFilterFiles()) {
    const bool poe2 = path.find("/poe2/") != std::string::npos;
    std::string stem = fs::path(path).stem().string();
    const size_t dash = stem.find(" - ");
    // Cuts at the first " - ": the stem "Quellmark's filter - 0-SOFT" becomes "0-SOFT", and a stem
    // without the separator is kept whole.
    out.push_back({path, poe2, dash == std::string::npos ? stem : stem.substr(dash + 3)});
  }
  return out;
}

// Tests edit and save a copy in the work folder, so the source file stays available as the
// reference for byte comparisons.
struct RealData : EditorTest {
  // Copies the file into the output folder of its game and loads it by name.
  std::string load(const RealFilter& f) {
    if (app.GetGameVersion() != (f.poe2 ? "POE2" : "POE1")) app.SetGameVersion(f.poe2 ? "POE2" : "POE1");
    const std::string target = work.path() + (f.poe2 ? "/output/poe2/" : "/output/poe1/") +
                               fs::path(f.source).filename().string();
    fs::create_directories(fs::path(target).parent_path());
    // Overwriting lets a repeated load of the same filter start from the source's bytes and not
    // from an earlier save.
    fs::copy_file(f.source, target, fs::copy_options::overwrite_existing);
    app.editor().EditorLoadFilter(f.name);
    return target;
  }
  const RealFilter largest() {
    for (const auto& f : realFilters()) {
      if (f.source.ends_with("Quellmark's filter - 0-SOFT.filter")) return f;
    }
    // ASSERT macros can't be used in a function that returns a value, so the failure is recorded
    // and the caller goes on with an empty filter.
    ADD_FAILURE() << "largest real filter missing";
    return {};
  }
};

TEST_F(RealData, EveryFileLoadsCountsAndSavesToTheSameBytes) {
  const auto filters = realFilters();
  // Pins the size of the set, since an empty list would let the loop pass without checking
  // anything.
  ASSERT_EQ(filters.size(), 15u);
  for (const auto& f : filters) {
    SCOPED_TRACE(f.source);
    const std::string original = test::readOrFail(f.source);
    const std::string target = load(f);
    const EditorStats expected = countByHand(original);
    const EditorStats got = app.editor().run(&EditorSession::EditorGetStats);
    EXPECT_TRUE(got.loaded);
    EXPECT_EQ(got.fileName, fs::path(f.source).filename().string());
    EXPECT_EQ(got.total, expected.total);
    EXPECT_EQ(got.show, expected.show);
    EXPECT_EQ(got.hide, expected.hide);
    EXPECT_EQ(got.disabled, expected.disabled);
    // Makes sure each file really exercises the disabled count; 0 equal to 0 would prove little.
    EXPECT_GT(got.disabled, 0);
    EXPECT_FALSE(got.dirty);

    app.editor().run(&EditorSession::EditorSave);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole filter files.
    EXPECT_TRUE(readFile(target) == original) << "a save without edits changed the file";
  }
}

TEST_F(RealData, AnEditedRuleIsTheOnlyChangeInTheSavedFile) {
  const RealFilter f = largest();
  const std::string original = test::readOrFail(f.source);
  const std::string target = load(f);

  // The first shown rule with a font size whose text occurs once in the file.
  int index = -1;
  std::string asRead;
  for (int i = 0; i < static_cast<int>(state().Blocks.size()) && index < 0; ++i) {
    const FilterBlock& b = state().Blocks[static_cast<size_t>(i)];
    if (!b.isRule() || b.RuleData->State != "show" || !b.RuleData->Styles.FontSize) continue;
    asRead = std::string(b.RuleData->OriginalLines.joined());
    // First and last occurrence coincide for a text that stands once; with a twin rule the replace
    // below could hit the wrong one.
    if (original.find(asRead) == original.rfind(asRead)) index = i;
  }
  ASSERT_GE(index, 0);
  app.editor().run(&EditorSession::EditorUpdateFontSize, index, 44);
  app.editor().run(&EditorSession::EditorSave);

  std::string expected = original;
  std::string regenerated;
  for (const auto& line : astGenerateRuleLines(node(index))) regenerated += (regenerated.empty() ? "" : "\n") + line;
  // Builds the expected file by swapping that one stretch of text, so any other changed byte shows
  // up in the comparison.
  expected.replace(original.find(asRead), asRead.size(), regenerated);
  const std::string saved = test::readOrFail(target);
  EXPECT_TRUE(saved == expected) << "only the edited rule is rewritten";
  // The expected text comes from the writer itself, so this check is what ties it to the requested
  // size.
  EXPECT_NE(regenerated.find("\tSetFontSize 44"), std::string::npos);

  // Reloading turns the regenerated text into the rule's text as read, and the second save must
  // then reproduce it.
  app.editor().EditorLoadFilter(f.name);
  EXPECT_EQ(node(index).Styles.FontSize, 44);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_TRUE(test::readOrFail(target) == saved) << "a rule saved once is then written as read";
}

// Every rule edited, then every edit undone: the document is the file again.
TEST_F(RealData, UndoingEveryEditOfEveryRuleGivesBackTheFile) {
  const RealFilter f = largest();
  const std::string original = test::readOrFail(f.source);
  const std::string target = load(f);
  const size_t blocks = state().Blocks.size();
  int edits = 0;
  for (size_t i = 0; i < blocks; ++i) {
    if (!state().Blocks[i].isRule()) continue;
    const int index = static_cast<int>(i);
    // Cycles through six kinds of edit by rule count, not block index: rules 0 and 6 get a colour,
    // 1 and 7 a font size.
    switch (edits++ % 6) {
      case 0: app.editor().run(&EditorSession::EditorUpdateColor, index, "bg", 1, 2, 3, 4); break;
      case 1: app.editor().run(&EditorSession::EditorUpdateFontSize, index, 19); break;
      case 2: app.editor().run(&EditorSession::EditorUpdateSound, index, 0, 0); break;
      case 3: app.editor().run(&EditorSession::EditorUpdateCustomSound, index, "x.mp3"); break;
      case 4: app.editor().run(&EditorSession::EditorUpdateEffect, index, "", false); break;
      case 5: app.editor().run(&EditorSession::EditorUpdateMinimapIcon, index, 2, "Grey", "Kite"); break;
    }
  }
  ASSERT_EQ(edits, 879) << "every rule block of the file, continuing ones included";
  // Each call must push exactly one undo entry, even where it clears something the rule may not
  // have; otherwise the undo loop below would not match the edits.
  ASSERT_EQ(state().undoStack.size(), static_cast<size_t>(edits));
  for (int i = 0; i < edits; ++i) app.editor().run(&EditorSession::EditorUndo);
  // Checks the blocks in memory first; the save after it checks the bytes written from them.
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_TRUE(readFile(target) == original);
}

TEST_F(RealData, ACustomSoundSetInTheEditorReplacesTheFilesLine) {
  RealFilter f;
  for (const auto& r : realFilters()) {
    if (r.name == "custom-sounds-3-STRICT") f = r;
  }
  // The search leaves the source empty when no filter has that name, so this stops the test before
  // a load.
  ASSERT_FALSE(f.source.empty());
  const std::string target = load(f);
  int index = -1;
  for (size_t i = 0; i < state().Blocks.size() && index < 0; ++i) {
    const FilterBlock& b = state().Blocks[i];
    if (!b.isRule()) continue;
    // Picks a rule that already has such a line among its extra lines, so the edit has something
    // to replace.
    for (const auto& line : b.RuleData->ExtraLines) {
      if (line.find("CustomAlertSound") != std::string::npos) index = static_cast<int>(i);
    }
  }
  ASSERT_GE(index, 0);
  app.editor().run(&EditorSession::EditorUpdateCustomSound, index, "\"mine.mp3\"");
  app.editor().run(&EditorSession::EditorSave);
  // After the reload, OriginalLines holds the rule as saved, which is the text to inspect.
  app.editor().EditorLoadFilter(f.name);
  const std::string rule(node(index).OriginalLines.joined());
  EXPECT_NE(rule.find("CustomAlertSound \"mine.mp3\""), std::string::npos) << rule;
  // Equal first and last positions mean the keyword stands once, so the file's earlier sound line
  // is gone and not merely joined by the new one.
  EXPECT_EQ(rule.find("CustomAlertSound"), rule.rfind("CustomAlertSound")) << rule;
}

}  // namespace
}  // namespace ls
