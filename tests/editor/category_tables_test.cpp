/*
 * Pins the rows of both games' category tables, the lookup of a row by name, the rule that puts a
 * type path into a row, and the choice of table by the configured game. The table and matching
 * tests call the functions directly and need no loaded filter. The last two tests go through the
 * editor instead, where the game follows config.json on each call; with no filter installed the
 * active rows are just the table's.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "editor/category_match.h"
#include "editor/category_tables.h"
#include "editor/category_fixture.h"

namespace ls {
namespace {

TEST(CategoryTables, RowsAreUniqueAndInDisplayOrder) {
  struct Case {
    const char* version;
    size_t rows;
    catDef first, last;
  } cases[] = {
      {"POE1", 28, {"地图", "maps", true}, {"装备", "rr", false}},
      {"POE2", 12, {"界石", "maps", true}, {"装备", "rr", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const auto& table = categoryTable(c.version);
    // Must hold before front() and back() are read, hence ASSERT.
    ASSERT_EQ(table.size(), c.rows);
    std::set<std::string> names, paths;
    for (const catDef& row : table) {
      // insert reports false for a repeated value. With a repeated name, findCategory could give
      // only one of the rows that share it.
      EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
      EXPECT_TRUE(paths.insert(row.Path).second) << row.Path;
    }
    EXPECT_EQ(table.front().Name, c.first.Name);
    EXPECT_EQ(table.front().Path, c.first.Path);
    EXPECT_EQ(table.front().Exact, c.first.Exact);
    EXPECT_EQ(table.back().Name, c.last.Name);
    EXPECT_EQ(table.back().Path, c.last.Path);
    EXPECT_EQ(table.back().Exact, c.last.Exact);
  }
}

// Rows whose flag or position decides what the page shows.
TEST(CategoryTables, RowsThatDecideMembership) {
  // row counts from 0. Currency and essence show what the flag does: were "currency" not exact,
  // the rules of "currency->essence" would count in 通货 as well as in 精华.
  struct Case {
    const char* version;
    size_t row;
    const char* name;
    const char* path;
    bool exact;
  } cases[] = {
      {"POE1", 1, "通货", "currency", true},
      {"POE1", 3, "宝石", "gems", false},
      {"POE1", 8, "精华", "currency->essence", true},
      {"POE1", 11, "裂片", "currency->splinter", false},
      {"POE1", 21, "特殊", "exotic", false},
      {"POE1", 22, "六连", "6l", false},
      {"POE1", 24, "底材", "exoticbases", false},
      {"POE1", 25, "制作底材", "crafting->generalgear", true},
      {"POE2", 2, "金币", "gold", true},
      {"POE2", 4, "符文与灵魂核心", "sockets", false},
      {"POE2", 9, "制作底材", "crafting->generalgear", true},
  };
  for (const Case& c : cases) {
    const catDef& row = categoryTable(c.version).at(c.row);
    EXPECT_EQ(row.Name, c.name) << c.version << " row " << c.row;
    EXPECT_EQ(row.Path, c.path) << c.name;
    EXPECT_EQ(row.Exact, c.exact) << c.name;
  }
}

TEST(CategoryTables, LookupByNameIsExact) {
  const auto& poe1 = categoryTable("POE1");
  ASSERT_NE(findCategory(poe1, "精华"), nullptr);
  EXPECT_EQ(findCategory(poe1, "精华")->Path, "currency->essence");
  EXPECT_EQ(findCategory(poe1, "精华 "), nullptr);
  EXPECT_EQ(findCategory(poe1, ""), nullptr);
  EXPECT_EQ(findCategory(poe1, "界石"), nullptr) << "a name of the other game";
  EXPECT_EQ(findCategory(categoryTable("POE2"), "界石")->Path, "maps");
}

TEST(CategoryMatch, PathAndPrefixRules) {
  struct Case {
    const char* typePath;
    const char* path;
    bool exact;
    bool belongs;
  } cases[] = {
      {"currency", "currency", true, true},
      {"currency->essence", "currency", true, false},
      {"currency->essence", "currency->essence", true, true},
      {"gems->generic", "gems", false, true},
      {"gems", "gems", false, true},
      {"exoticbases", "exotic", false, false},  // neither equal nor "exotic-…"
      {"exoticbases", "exoticbases", false, true},
      {"exotic->fractured", "exotic", false, true},
      {"exotic-x", "exotic", false, true},  // any "-" after the prefix counts
      {"exotic", "exotic->fractured", false, false},
      {"Maps", "maps", true, false},  // case-sensitive
      {"maps ", "maps", true, false},
      {"", "", true, true},
      {"", "maps", false, false},
      {"6l", "6l", false, true},
  };
  for (const Case& c : cases) {
    // A bare node with just a type path is enough for the match. Equal paths pass with or without
    // exact; the longer path "exotic->fractured" does not take in "exotic", as the prefix rule
    // runs one way.
    RuleNode node;
    node.Meta.TypePath = SharedText(c.typePath);
    EXPECT_EQ(matchesCategory(node, c.path, c.exact), c.belongs)
        << "'" << c.typePath << "' in '" << c.path << "' exact=" << c.exact;
  }
}

using ActiveCategories = test::EditorViewsTest;

TEST_F(ActiveCategories, FollowTheConfiguredGameOnEveryCall) {
  struct Case {
    const char* configured;  // game_version in config.json; null: no file
    size_t rows;
  } cases[] = {{nullptr, 28}, {"", 28}, {"POE1", 28}, {"POE2", 12}, {"poe2", 28}, {"PoE 2", 28}};
  // The case without a file has to come first, since config.json stays once written. "poe2" after
  // "POE2" shows that the spelling must be exact to select the second table and that the game of
  // the call before is not kept.
  for (const Case& c : cases) {
    if (c.configured) {
      work.write("config.json", std::string(R"({"game_version": ")") + c.configured + "\"}");
    }
    EXPECT_EQ(app.editor().run(&EditorSession::getActiveCategories).size(), c.rows) << (c.configured ? c.configured : "(no file)");
  }
}

TEST_F(ActiveCategories, AreACopyTheCallerMayChange) {
  auto first = app.editor().run(&EditorSession::getActiveCategories);
  // Neither change may reach the table itself: the second call has to give 28 rows with the first
  // name in place.
  first[0].Name = "changed";
  first.pop_back();
  const auto second = app.editor().run(&EditorSession::getActiveCategories);
  EXPECT_EQ(second.size(), 28u);
  EXPECT_EQ(second[0].Name, "地图");
}

}  // namespace
}  // namespace ls
