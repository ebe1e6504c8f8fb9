// The "# >>" name notes of an annotated real filter after edits: every value
// line of the saved file (BaseType, Class, HasExplicitMod) is followed by the
// note naming exactly its values, edited rules included, and no rule carries
// a note anywhere else.
#include <filesystem>

#include <gtest/gtest.h>

#include "category_text_scan.h"
#include "common/json_form.h"
#include "editor_fixture.h"
#include "translate/filter_annotator.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

std::string bare(std::string_view line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t start = line.find_first_not_of("#\t ");
  return start == std::string_view::npos ? "" : std::string(line.substr(start));
}

bool isNote(std::string_view line) { return bare(line).starts_with(">> "); }

// The note the annotation writes under a value line: its quoted values' names.
std::string noteFor(const std::string& valueLine, const NameTable& names) {
  std::string joined;
  for (size_t at = valueLine.find('"'); at != std::string::npos; at = valueLine.find('"', at + 1)) {
    const size_t end = valueLine.find('"', at + 1);
    if (end == std::string::npos) break;
    auto it = names.find(valueLine.substr(at + 1, end - at - 1));
    if (it != names.end()) joined += (joined.empty() ? "" : " | ") + it->second;
    at = end;
  }
  return joined.empty() ? "" : ">> " + joined;
}

void expectNotesInPlace(const std::string& text, const NameTable& names) {
  for (const test::ScannedRule& r : test::scanRules(text)) {
    for (size_t k = 1; k < r.lines.size(); ++k) {
      const std::string line = bare(r.lines[k]);
      const std::string keyword = line.substr(0, line.find_first_of(" \t"));
      const bool valueLine = keyword == "BaseType" || keyword == "Class" || keyword == "HasExplicitMod";
      if (isNote(r.lines[k])) {
        ADD_FAILURE() << "a note away from its line in block " << r.block << ": " << r.lines[k];
        continue;
      }
      if (!valueLine) continue;
      const std::string want = noteFor(line, names);
      if (want.empty()) continue;
      // The annotation leaves commented-out rules without notes; the editor
      // keeps them in a rule it turns off.
      const bool noted = k + 1 < r.lines.size() && isNote(r.lines[k + 1]);
      if (!noted && r.state == "disabled") continue;
      ASSERT_TRUE(noted) << "no note under a value line of block " << r.block << ": " << line;
      EXPECT_EQ(bare(r.lines[k + 1]), want) << "block " << r.block;
      ++k;
    }
  }
}

using NameNotes = test::EditorTest;

TEST_F(NameNotes, EditedRulesGetTheirNotesBackInPlace) {
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const bool poe2 = path.find("/poe2/") != std::string::npos;
    const std::string game = poe2 ? "poe2" : "poe1";
    if (app.GetGameVersion() != (poe2 ? "POE2" : "POE1")) app.SetGameVersion(poe2 ? "POE2" : "POE1");
    const std::string text = test::readOrFail(path);

    // Every quoted value of the file gets a name.
    NameTable names;
    for (const test::ScannedRule& r : test::scanRules(text)) {
      for (const auto& v : r.baseTypes) names.emplace(v, "名·" + v);
      for (const auto& v : r.classes) names.emplace(v, "类·" + v);
    }
    Json mapping = Json::object();
    for (const auto& [english, chinese] : names) mapping[english] = chinese;
    work.write("mappings/" + game + "/cn/mapping.json", mapping.dump());
    AnnotationCounts counts;
    const std::string annotated = annotateFilterText(text, names, nullptr, nullptr, counts);
    const std::string file = fs::path(path).filename().string();
    work.write("output/" + game + "/" + file, annotated);
    const std::string stem = fs::path(path).stem().string();
    const size_t dash = stem.find(" - ");
    app.editor().EditorLoadFilter(dash == std::string::npos ? stem : stem.substr(dash + 3));

    // Move a value between two rules of several values, turn one of them
    // off, and change the font of a rule with a Class line.
    std::vector<int> several;
    int withClass = -1;
    for (int i = 0; i < static_cast<int>(state().Blocks.size()); ++i) {
      if (!state().Blocks[static_cast<size_t>(i)].isRule()) continue;
      const RuleNode& n = node(i);
      auto bt = n.Conditions.find("BaseType");
      if (bt != n.Conditions.end() && bt->second.Values().size() > 2 && bt->second.Values()[0].front() == '"' &&
          n.State != "disabled") {
        several.push_back(i);
      }
      if (withClass < 0 && n.Conditions.count("Class") && n.State != "disabled") withClass = i;
    }
    ASSERT_GE(several.size(), 3u);
    const std::string v = std::string(node(several[0]).Conditions.find("BaseType")->second.Values()[0]);
    app.editor().run(&EditorSession::EditorMoveBaseType, v.substr(1, v.size() - 2), several[0], several[1]);
    app.editor().run(&EditorSession::EditorChangeState, {several[2]}, "disabled");
    app.editor().run(&EditorSession::EditorUpdateFontSize, withClass, 33);
    app.editor().run(&EditorSession::EditorSave);

    const std::string saved = test::readOrFail(work.file("output/" + game + "/" + file));
    expectNotesInPlace(saved, names);
    EXPECT_NE(saved.find(names.at(v.substr(1, v.size() - 2))), std::string::npos);
  }
}

}  // namespace
}  // namespace ls
