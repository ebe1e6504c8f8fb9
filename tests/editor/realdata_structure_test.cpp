// Structure edits, source edits and base-type moves on every real filter of
// both games (current and older releases): every edit followed by its undo
// gives back the file byte for byte, a condition edit changes that one line
// of the file, and reading back a rule's source text changes nothing.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/category_records.h"
#include "editor/category_tables.h"
#include "editor/rule_structure.h"
#include "category_text_scan.h"
#include "editor_fixture.h"
#include "filter/game_rules.h"
#include "filter/keywords.h"
#include "filter/writer.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

struct RealFile {
  std::string path;
  bool poe2;
  std::string name;  // as EditorLoadFilter takes it
};

std::vector<RealFile> everyRealFile() {
  Strings paths = test::realFilterFiles();
  for (const char* game : {"poe1", "poe2"}) {
    for (const auto& e : fs::directory_iterator(pathFromUtf8(test::realdataDir()) / "older" / game)) {
      paths.push_back(utf8FromPath(e.path()));
    }
  }
  std::vector<RealFile> out;
  for (const auto& p : paths) {
    const std::string stem = utf8FromPath(pathFromUtf8(p).stem());
    const size_t dash = stem.find(" - ");
    out.push_back({p, p.find("/poe2/") != std::string::npos, dash == std::string::npos ? stem : stem.substr(dash + 3)});
  }
  return out;
}

Strings splitLines(const std::string& text) {
  Strings out;
  size_t from = 0;
  while (true) {
    const size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl - from));
    if (nl == std::string::npos) return out;
    from = nl + 1;
  }
}

// A line's text without its indentation, any "#" of a commented-out rule and
// its line end.
std::string bare(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  const size_t start = line.find_first_not_of("#\t ");
  return start == std::string::npos ? "" : line.substr(start);
}

std::string keywordOf(const std::string& line) {
  const std::string b = bare(line);
  return b.substr(0, b.find_first_of(" \t"));
}

struct RealStructure : test::EditorTest {
  std::string original;

  void load(const RealFile& f) {
    if (app.GetGameVersion() != (f.poe2 ? "POE2" : "POE1")) app.SetGameVersion(f.poe2 ? "POE2" : "POE1");
    const fs::path target = pathFromUtf8(work.path()) / "output" / (f.poe2 ? "poe2" : "poe1") / pathFromUtf8(f.path).filename();
    fs::create_directories(target.parent_path());
    fs::copy_file(pathFromUtf8(f.path), target, fs::copy_options::overwrite_existing);
    app.editor().EditorLoadFilter(f.name);
    original = test::readOrFail(f.path);
  }
  std::string document() { return astDocumentText(state().Blocks.toVector()); }
  int blockCount() { return static_cast<int>(state().Blocks.size()); }
  bool isRule(int i) { return state().Blocks[static_cast<size_t>(i)].isRule(); }
  // The file line at which block `index` starts.
  size_t firstLineOf(int index) {
    size_t line = 0;
    for (int i = 0; i < index; ++i) {
      const FilterBlock& b = state().Blocks[static_cast<size_t>(i)];
      line += b.isRule() ? b.RuleData->OriginalLines.size() : splitLines(b.OriginalText.str()).size();
    }
    return line;
  }
  // About `count` rule indices spread over the whole file.
  std::vector<int> sample(size_t count) {
    std::vector<int> rules;
    for (int i = 0; i < blockCount(); ++i) {
      if (isRule(i)) rules.push_back(i);
    }
    std::vector<int> out;
    const size_t step = std::max<size_t>(1, rules.size() / count);
    for (size_t k = 0; k < rules.size(); k += step) out.push_back(rules[k]);
    return out;
  }
  // Undoes the last edit and checks that the document is the file again.
  void undoAndCompare(const std::string& what, int index) {
    app.editor().run(&EditorSession::EditorUndo);
    EXPECT_TRUE(document() == original) << what << " of block " << index << " was not undone exactly";
    EXPECT_TRUE(state().undoStack.empty());
  }
};

TEST_F(RealStructure, EveryEditFollowedByItsUndoGivesBackTheFile) {
  for (const RealFile& f : everyRealFile()) {
    SCOPED_TRACE(f.path);
    load(f);
    const std::vector<catDef> categories = categoryTable(f.poe2 ? "POE2" : "POE1");
    for (int i : sample(40)) {
      const RuleNode rule = node(i);
      const auto base = rule.Conditions.find("BaseType");
      std::string firstName;
      if (base != rule.Conditions.end() && base->second.Values().size() > 1) {
        const std::string_view v = base->second.Values()[0];
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') firstName = std::string(v.substr(1, v.size() - 2));
      }
      if (!firstName.empty()) {
        app.editor().run(&EditorSession::EditorExtractBaseType, firstName, i);
        undoAndCompare("extract", i);
        if (auto targets = app.editor().run(&EditorSession::EditorGetMoveTargets, i)) {
          app.editor().run(&EditorSession::EditorMoveBaseType, firstName, i, targets->back().Index);
          undoAndCompare("move", i);
        }
        app.editor().run(&EditorSession::EditorRemoveBaseType, firstName, i);
        undoAndCompare("remove", i);
      }
      app.editor().run(&EditorSession::EditorDeleteRule, i);
      undoAndCompare("delete", i);
      app.editor().run(&EditorSession::EditorDuplicateRule, i);
      undoAndCompare("duplicate", i);
      app.editor().run(&EditorSession::EditorUpdateRuleCondition, i, "Quality", ">=", {"13"});
      undoAndCompare("condition edit", i);
      // A disabled rule's text is commented out line by line: a plain line
      // would leave it without a header the game reads.
      const bool disabled = node(i).State == "disabled";
      app.editor().run(&EditorSession::EditorUpdateRuleSource, i, app.editor().run(&EditorSession::EditorGetRuleSource, i) + (disabled ? "\n#\tSetFontSize 19" : "\n\tSetFontSize 19"));
      EXPECT_EQ(node(i).Styles.FontSize, 19);
      undoAndCompare("source edit", i);
    }
    for (const catDef& c : categories) {
      if (test::errorOf([&] { app.editor().run(&EditorSession::EditorCreateRule, c.Name); }) != "<no error>") continue;
      undoAndCompare("create in " + c.Name, 0);
    }
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_TRUE(test::readOrFail(state().filepath) == original);
  }
}

// Judged on the text alone: the saved file has the lines of the original,
// except the edited condition's line, which reads as the edit says.
TEST_F(RealStructure, AConditionEditChangesThatOneLineOfTheFile) {
  for (const RealFile& f : everyRealFile()) {
    SCOPED_TRACE(f.path);
    load(f);
    const Strings before = splitLines(original);
    int edits = 0;
    for (int i : sample(60)) {
      const Strings ruleLines = node(i).OriginalLines.strings();
      // A condition keyword on exactly one line of the rule, and one on several.
      std::map<std::string, std::vector<size_t>> at;
      for (size_t k = 1; k < ruleLines.size(); ++k) {
        if (isConditionKeyword(keywordOf(ruleLines[k]))) at[keywordOf(ruleLines[k])].push_back(k);
      }
      const size_t first = firstLineOf(i);
      for (const auto& [keyword, lines] : at) {
        const Condition& c = node(i).Conditions.find(keyword)->second;
        // One more value the game reads for the keyword: a copy of the first.
        if (gameKeyword(keyword) == GameKeyword::Boolean) continue;
        Strings values = c.Values().toVector();
        values.push_back(values.front());
        const std::string op = c.Operator();
        app.editor().run(&EditorSession::EditorUpdateRuleCondition, i, keyword, op, values);
        std::string expected = keyword + (op.empty() ? "" : " " + op);
        for (const auto& v : values) expected += " " + v;

        const Strings after = splitLines(document());
        ASSERT_EQ(after.size(), before.size() - (lines.size() - 1)) << keyword << " in block " << i;
        size_t a = 0;
        for (size_t b = 0; b < before.size(); ++b) {
          const bool edited = b >= first && std::find(lines.begin(), lines.end(), b - first) != lines.end();
          if (edited && b - first != lines.front()) continue;  // the keyword's further lines go
          if (edited) {
            EXPECT_EQ(bare(after[a]), expected) << "block " << i;
            EXPECT_EQ(after[a].substr(0, after[a].find(keyword)), before[b].substr(0, before[b].find(keyword)));
            EXPECT_EQ(after[a].ends_with('\r'), before[b].ends_with('\r'));
          } else if (after[a] != before[b]) {
            ADD_FAILURE() << "line " << b + 1 << " changed by an edit of " << keyword << " in block " << i << ": "
                          << after[a];
            break;
          }
          ++a;
        }
        app.editor().run(&EditorSession::EditorUndo);
        ++edits;
      }
    }
    EXPECT_GT(edits, 40);
    EXPECT_TRUE(document() == original);
    app.editor().run(&EditorSession::EditorDiscardChanges);
  }
}

// The source view's text of every rule, read back unchanged, leaves every
// rule as it was: the saved file is the original.
TEST_F(RealStructure, EveryRulesSourceReadsBackAsTheSameRule) {
  for (const RealFile& f : everyRealFile()) {
    SCOPED_TRACE(f.path);
    load(f);
    int rules = 0;
    for (int i = 0; i < blockCount(); ++i) {
      if (!isRule(i)) continue;
      const RuleNode before = node(i);
      app.editor().run(&EditorSession::EditorUpdateRuleSource, i, app.editor().run(&EditorSession::EditorGetRuleSource, i));
      ++rules;
      if (!(node(i) == before)) {
        ADD_FAILURE() << "block " << i << " changed by reading back its source:\n" << app.editor().run(&EditorSession::EditorGetRuleSource, i);
        break;
      }
    }
    EXPECT_GT(rules, 400);
    app.editor().run(&EditorSession::EditorSave);
    EXPECT_TRUE(test::readOrFail(state().filepath) == original);
  }
}

// Every kind of rule that holds base types (by type, state, condition
// keywords and BaseType operator and lines), emptied of them one by one: the
// last removal turns the rule off with its notice, and the saved text, read
// apart from the editor, has that rule commented out without a BaseType line
// and otherwise as it was, and every other rule exactly as it was.
TEST_F(RealStructure, ARuleEmptiedOfItsBaseTypesIsCommentedOutInPlace) {
  for (const RealFile& f : everyRealFile()) {
    SCOPED_TRACE(f.path);
    load(f);
    std::map<std::string, int> kinds;  // kind -> first rule of that kind
    for (int i = 0; i < blockCount(); ++i) {
      if (!isRule(i)) continue;
      const RuleNode& n = node(i);
      const auto base = n.Conditions.find("BaseType");
      if (base == n.Conditions.end()) continue;
      const auto values = base->second.Values().toVector();
      if (std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.front() != '"'; })) continue;
      std::string kind = std::string(n.Meta.TypePath.view()) + "|" + n.State + "|" + base->second.Operator() + "|" +
                         std::to_string(base->second.lineCount());
      for (const auto& [keyword, c] : n.Conditions) kind += "|" + std::string(keyword);
      kinds.emplace(kind, i);
    }
    ASSERT_GT(kinds.size(), 50u);
    std::map<int, std::string> emptied;  // block -> notice
    for (const auto& [kind, i] : kinds) {
      const RuleNode rule = node(i);
      std::string notice;
      for (const std::string& v : rule.Conditions.find("BaseType")->second.Values().toVector()) {
        EXPECT_EQ(notice, "") << kind;
        notice = app.editor().run(&EditorSession::EditorRemoveBaseType, v.substr(1, v.size() - 2), i);
      }
      const std::string tier = rule.Meta.TierNum ? "T" + std::to_string(*rule.Meta.TierNum) : rule.Meta.Tier.str();
      EXPECT_EQ(notice, tier + " 已无物品，已禁用此规则") << kind;
      emptied[i] = kind;
    }
    app.editor().run(&EditorSession::EditorSave);
    const auto before = test::scanRules(original);
    const auto after = test::scanRules(test::readOrFail(state().filepath));
    ASSERT_EQ(after.size(), before.size());
    // The conditions as a set, blanks left out: the writer has its own order
    // and spacing (">=4" becomes ">= 4") for a rule it regenerates.
    auto conditionsWithoutBaseType = [](const test::ScannedRule& r) {
      std::multiset<std::string> out;
      for (size_t k = 1; k < r.lines.size(); ++k) {
        const std::string keyword = keywordOf(r.lines[k]);
        if (keyword == "BaseType" || conditionKeywordIndex(keyword) < 0) continue;
        std::string line = bare(r.lines[k]);
        std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
        out.insert(line);
      }
      return out;
    };
    for (size_t k = 0; k < before.size(); ++k) {
      const auto e = emptied.find(before[k].block);
      if (e == emptied.end()) {
        EXPECT_EQ(after[k].lines, before[k].lines) << "block " << before[k].block;
        continue;
      }
      SCOPED_TRACE(e->second);
      EXPECT_EQ(after[k].block, before[k].block);
      EXPECT_EQ(after[k].state, "disabled");
      EXPECT_TRUE(after[k].baseTypes.empty());
      EXPECT_EQ(conditionsWithoutBaseType(after[k]), conditionsWithoutBaseType(before[k]));
    }
  }
}

// "+ 新建规则" in every category of every real file: read from the saved
// text, no rule of the category that is on and lets no item through stands
// before the new rule with no condition line but the new rule's own, which
// would take every item the new rule could match.
TEST_F(RealStructure, ANewRuleIsNeverBehindARuleThatTakesAllItsItems) {
  for (const RealFile& f : everyRealFile()) {
    SCOPED_TRACE(f.path);
    load(f);
    const std::vector<catDef> categories = categoryTable(f.poe2 ? "POE2" : "POE1");
    int made = 0;
    for (const catDef& c : categories) {
      if (test::errorOf([&] { app.editor().run(&EditorSession::EditorCreateRule, c.Name); }) == "<no error>") ++made;
    }
    ASSERT_GT(made, 5);
    app.editor().run(&EditorSession::EditorSave);
    const auto rules = test::scanRules(test::readOrFail(state().filepath));
    auto conditionLines = [](const test::ScannedRule& r) {
      std::set<std::string> out;
      for (size_t k = 1; k < r.lines.size(); ++k) {
        if (conditionKeywordIndex(keywordOf(r.lines[k])) >= 0) out.insert(bare(r.lines[k]));
      }
      return out;
    };
    for (size_t k = 0; k < rules.size(); ++k) {
      if (!rules[k].tier.starts_with("custom_")) continue;
      const std::set<std::string> mine = conditionLines(rules[k]);
      const std::string& path = rules[k].type;
      const bool exact = std::any_of(categories.begin(), categories.end(),
                                     [&](const catDef& c) { return c.Path == path && c.Exact; });
      for (size_t j = 0; j < k; ++j) {
        const test::ScannedRule& r = rules[j];
        const bool inCategory = r.type == path || (!exact && r.type.starts_with(path + "->"));
        // The rules made here for other categories are left out: each is
        // placed among its own category's rules only.
        if (!inCategory || r.state == "disabled" || r.continues || r.tier.starts_with("custom_")) continue;
        const std::set<std::string> theirs = conditionLines(r);
        EXPECT_FALSE(std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end()))
            << "the new rule of " << rules[k].type << " (block " << rules[k].block << ") sits behind " << r.type << " "
            << r.tier
            << " (block " << r.block << "), which takes all its items";
      }
    }
  }
}

}  // namespace
}  // namespace ls
