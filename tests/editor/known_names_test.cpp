// Item names the game knows: the BaseType values of a filter checked against
// a scraped name database, the unknown ones listed and taken out in one step.
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/known_names.h"
#include "editor/name_check_records.h"
#include "editor_fixture.h"
#include "filter/writer.h"
#include "translate/mapping_db.h"
#include "workspace/config.h"

namespace ls {
namespace {

using nlohmann::json;

// Every BaseType value of the real POE1 files, read without the program's
// parser: the names the POE1 item data holds, as far as the set uses them.
std::set<std::string> realPoe1Names() {
  static const std::regex line(R"(^#?\s*BaseType\s*(==)?\s*(.*)$)");
  static const std::regex quoted(R"re("([^"]+)")re");
  std::set<std::string> out;
  for (const std::string& path : test::realFilterFiles()) {
    if (path.find("/poe1/") == std::string::npos) continue;
    std::string text = test::readOrFail(path);
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      std::smatch m;
      if (!std::regex_match(l, m, line)) continue;
      const std::string values = m[2];
      for (auto it = std::sregex_iterator(values.begin(), values.end(), quoted); it != std::sregex_iterator(); ++it) {
        out.insert((*it)[1]);
      }
    }
  }
  return out;
}

// A database holding every POE1 category, the real names spread over them;
// `leaveOut` names a category left unscraped.
json poe1Database(const std::string& leaveOut = "") {
  const std::vector<std::string>& cats = fetchCategoriesForVersion(Config{});
  const std::set<std::string> names = realPoe1Names();
  json db = {{"meta", json::object()}, {"categories", json::object()}};
  size_t i = 0;
  for (const std::string& name : names) {
    const std::string& cat = cats[i++ % cats.size()];
    if (cat != leaveOut) db["categories"][cat]["items"][name] = name;
  }
  return db;
}

struct KnownNamesTest : test::EditorTest {
  void writeDatabase(const json& db) { ASSERT_TRUE(saveMappingDb(work.path(), Config{}, db).ok()); }
  NameCheck check() { return app.editor().run(&EditorSession::EditorCheckNames); }
  static std::vector<std::string> names(const NameCheck& c) {
    std::vector<std::string> out;
    for (const auto& u : c.unknown) out.push_back(u.name);
    return out;
  }
};

TEST(KnownNames, ExactAndPartValuesIgnoringCase) {
  const json db = {{"categories", {{"A", {{"items", {{"Divine Orb", "神圣石"}, {"Orb of Alchemy", "点金石"}}}}}}}};
  const KnownNames known(db, {"A"});
  struct Case {
    const char* value;
    bool exact, known;
  } cases[] = {
      {"Divine Orb", true, true},    {"divine orb", true, true},     {"Divine", true, false},
      {"Divine", false, true},       {"of Alch", false, true},       {"Divine Orbb", false, false},
      {"Orb\nOrb", false, false},    {"Chaos Orb", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(known.knows(c.value, c.exact), c.known) << c.value << (c.exact ? " ==" : "");
}

// A mistyped name and a POE2 name in a real POE1 filter: exactly those are
// listed; taking them out leaves a filter whose every name is known, and is
// one undo step.
TEST_F(KnownNamesTest, TheWrongNamesOfARealFilterAreListedAndTakenOut) {
  writeDatabase(poe1Database());
  const std::string real = test::readOrFail(test::realdataDir() + "/poe1/" + test::kLevelFile);
  ASSERT_NE(real.find("\"Divine Orb\""), std::string::npos);
  loadText(real + "\r\nShow # $type->currency $tier->t1\r\n\tBaseType == \"Divine Orbb\" \"Divine Orb\" \"Uncut Skill Gem\"\r\n"
                  "\r\nShow # $type->currency $tier->t2\r\n\tBaseType \"Scroll of\" \"Exalted Orbz\"\r\n"
                  "\r\n#Show # $type->currency $tier->t3\r\n#\tBaseType == \"Never Read\"\r\n");
  const NameCheck before = check();
  EXPECT_TRUE(before.hasDatabase);
  EXPECT_TRUE(before.complete);
  EXPECT_TRUE(before.missing.empty());
  EXPECT_EQ(names(before), (std::vector<std::string>{"Divine Orbb", "Uncut Skill Gem", "Exalted Orbz"}));
  const std::string doc = astDocumentText(state().Blocks.toVector());

  EXPECT_EQ(app.editor().run(&EditorSession::EditorRemoveUnknownNames), 3);
  EXPECT_TRUE(check().unknown.empty());
  const RuleNode& kept = node(before.unknown[0].ruleIndex);
  EXPECT_EQ(kept.Conditions.find("BaseType")->second.Values().toVector(), (std::vector<std::string>{"\"Divine Orb\""}));

  app.editor().run(&EditorSession::EditorUndo);
  EXPECT_EQ(astDocumentText(state().Blocks.toVector()), doc) << "one undo step brings them all back";
  EXPECT_EQ(names(check()), names(before));
}

// Names the database cannot know are not judged: none is listed while a
// category is missing, and without any database nothing is checked.
TEST_F(KnownNamesTest, AnIncompleteOrMissingDatabaseJudgesNothing) {
  loadText("Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orbb\"\n");
  NameCheck none = check();
  EXPECT_FALSE(none.hasDatabase);
  EXPECT_TRUE(none.unknown.empty());

  writeDatabase(poe1Database("Scarab"));
  const NameCheck partial = check();
  EXPECT_TRUE(partial.hasDatabase);
  EXPECT_FALSE(partial.complete);
  EXPECT_EQ(partial.missing, std::vector<std::string>{"Scarab"});
  EXPECT_TRUE(partial.unknown.empty());
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRemoveUnknownNames), 0);

  writeDatabase(poe1Database());
  EXPECT_EQ(names(check()), std::vector<std::string>{"Divine Orbb"});
}

}  // namespace
}  // namespace ls
