// Category rows made from the loaded filter for the type paths that no row of
// the fixed tables takes, on small filters and on every real filter.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_derived.h"
#include "editor/category_fixture.h"
#include "editor/category_match.h"
#include "editor/category_records.h"
#include "editor/category_text_scan.h"
#include "editor/tier_list.h"
#include "filter/parser.h"

namespace ls {
namespace {

using test::ruleText;

// One small filter and the rows it must give. Their order counts, because both sides are compared
// as one string; an empty list means no row.
struct Case {
  const char* what;
  bool poe2;
  bool traditional;
  std::vector<const char*> types;  // one shown rule per type path, in order; "+" ends with Continue
  std::vector<const char*> rows;   // "name|path|exact"
};

// No expected row carries the "not derived" suffix, so a row with Derived unset fails the
// comparison even when its name and path are right.
std::string rowsText(const std::vector<catDef>& rows) {
  std::string out;
  for (const catDef& c : rows) {
    out += c.Name + "|" + c.Path + "|" + (c.Exact ? "exact" : "prefix") + (c.Derived ? "" : " (not derived)") + "\n";
  }
  return out;
}

TEST(DerivedCategories, RowsForTheTypePathsNoTableRowTakes) {
  // Top-level paths claim their labels first, yet rows come out in order of first appearance. With
  // currency->leveling, leveling and fragments->leveling, the top-level path gets the plain 练级,
  // the first sub-type gets 练级 (leveling), and the second, finding both taken, gets 练级
  // (fragments->leveling).
  const Case cases[] = {
      {"sub-type under an exact row, label missing from the vocabulary", false, false,
       {"currency->catalysts", "currency->catalysts", "currency->catalysts->x"},
       {"catalysts|currency->catalysts|prefix"}},
      {"label from the vocabulary", true, false, {"currency->catalysts"}, {"催化剂|currency->catalysts|prefix"}},
      {"top-level token takes everything below it", true, false, {"waystones->t1", "waystones", "leveling->rare"},
       {"引路石|waystones|prefix", "练级|leveling|prefix"}},
      {"taken by table rows: nothing", false, false,
       {"flasks->life", "maps", "currency->essence", "currency->splinter->simulacrum", "crafting->other", "6l"},
       {}},
      {"below an exact child row: the whole path", false, false, {"maps->blighted->ravaged"},
       {"ravaged|maps->blighted->ravaged|prefix"}},
      {"a table row's name gets the token", false, false, {"gear", "rare"}, {"装备 (gear)|gear|prefix", "稀有|rare|prefix"}},
      {"top-level rows claim a label before sub-types", true, false, {"currency->leveling", "leveling"},
       {"练级 (leveling)|currency->leveling|prefix", "练级|leveling|prefix"}},
      {"same label, different tokens", true, false, {"waystone", "waystones"},
       {"引路石|waystone|prefix", "引路石 (waystones)|waystones|prefix"}},
      {"same label and token: the path", true, false, {"currency->leveling", "leveling", "fragments->leveling"},
       {"练级 (leveling)|currency->leveling|prefix", "练级|leveling|prefix",
        "练级 (fragments->leveling)|fragments->leveling|prefix"}},
      {"the chosen script's labels", false, true, {"magicid"}, {"魔法已鑑定|magicid|prefix"}},
      {"continuing rules make no row", false, false, {"+exoticmods", "+currency->x"}, {}},
      {"a rule without a type tag", false, false, {""}, {"未分类||exact"}},
      {"a prefix of a table path is no parent", false, false, {"exoticbasesx"}, {"exoticbasesx|exoticbasesx|prefix"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (std::string_view t : c.types) {
      // The plus is only this table's mark; left in, it would become part of the type path.
      const bool continues = t.starts_with('+');
      if (continues) t.remove_prefix(1);
      text += ruleText(t, "t1", "show", continues ? std::initializer_list<std::string_view>{"Continue"}
                                                  : std::initializer_list<std::string_view>{});
    }
    const BlockList blocks(parseFilterText(text, {}));
    const auto& table = categoryTable(c.poe2 ? "POE2" : "POE1");
    std::string want;
    for (const char* r : c.rows) {
      std::string row = r;
      want += row + "\n";
    }
    const std::vector<catDef> rows = derivedCategories(blocks, table, categoryVocabulary(c.poe2, c.traditional));
    EXPECT_EQ(rowsText(rows), want);
    // Each row's rules are those it was made for and no table row takes.
    forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
      // Table rows win: a rule that one takes must match no derived row, any other exactly one.
      // Derived matches are summed so that two overlapping rows give 2 and fail. A continuing rule
      // such as currency->x gets no row, so this relies on forEachViewRule leaving it out.
      bool inTable = false;
      for (const catDef& t : table) inTable = inTable || matchesCategory(node, t.Path, t.Exact);
      int inDerived = 0;
      for (const catDef& d : rows) inDerived += matchesCategory(node, d.Path, d.Exact);
      EXPECT_EQ(inDerived, inTable ? 0 : 1) << "block " << i << " " << node.Meta.TypePath;
    });
  }
}

using DerivedRows = test::EditorViewsTest;

TEST_F(DerivedRows, WorkWhereverACategoryNameIsTaken) {
  useGame("POE2");
  // Each rule is followed by a blank-line block, so the five sit at 0, 2, 4, 6 and 8. The maps
  // rule is last here but first in the tree: table rows keep the table's order.
  install(ruleText("currency", "t1") + ruleText("currency->catalysts", "t2", "hide", {"BaseType \"Flesh Catalyst\""}) +
          ruleText("waystones", "w_t1", "show", {"BaseType \"Waystone (Tier 15)\""}) +
          ruleText("waystones->x", "w_t3", "disabled") + ruleText("maps", "t1"));
  // Derived rows follow the table's; a sub-type sits under its table row.
  EXPECT_EQ(call("EditorGetCategoryTree").dump(),
            R"([{"name":"界石","path":"maps","exact":true,"show":1,"hide":0,"disabled":0,"total":1,"children":null},)"
            R"({"name":"通货","path":"currency","exact":true,"show":1,"hide":0,"disabled":0,"total":1,"children":[)"
            R"({"name":"催化剂","path":"currency->catalysts","exact":false,"show":0,"hide":1,"disabled":0,"total":1,"children":null}]},)"
            R"({"name":"引路石","path":"waystones","exact":false,"show":1,"hide":0,"disabled":1,"total":2,"children":null}])");
  const auto flat = call("EditorGetCategories");
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_EQ(flat[2]["name"], "催化剂");
  EXPECT_EQ(flat[3]["name"], "引路石");

  // Both waystones rules belong to the row, but tier 1 fails the >= 3 test, which leaves w_t3 at
  // block 6. It is disabled and still listed.
  const auto rules = app.editor().run(&EditorSession::EditorGetRules, "引路石", ">=", 3, "", 0);
  ASSERT_TRUE(rules);
  ASSERT_EQ(rules->size(), 1u);
  EXPECT_EQ((*rules)[0].Index, 6);

  const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, "催化剂");
  ASSERT_TRUE(tiers);
  ASSERT_EQ(tiers->size(), 1u);
  EXPECT_EQ((*tiers)[0].Items.at(0).Name, "Flesh Catalyst");

  const std::optional<catDef> c = app.editor().run(&EditorSession::activeCategory, "引路石");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Path, "waystones");
  EXPECT_TRUE(c->Derived);
  EXPECT_FALSE(app.editor().run(&EditorSession::activeCategory, "引路石 "));
}

TEST_F(DerivedRows, ComeAndGoWithTheLoadedFilter) {
  EXPECT_EQ(app.editor().run(&EditorSession::getActiveCategories).size(), 28u) << "no filter: the table alone";
  install(ruleText("event", "t1"));
  EXPECT_EQ(app.editor().run(&EditorSession::getActiveCategories).size(), 29u);
  EXPECT_EQ(app.editor().run(&EditorSession::getActiveCategories).back().Name, "活动");
  // Installing replaces the loaded filter, so the event row goes with it; gold is taken by a table
  // row and adds none, which brings the count back to 28.
  install(ruleText("gold", "t1"));
  EXPECT_EQ(app.editor().run(&EditorSession::getActiveCategories).size(), 28u);
}

TEST_F(DerivedRows, FollowTheConfiguredScript) {
  install(ruleText("magicid", "t1"));
  EXPECT_TRUE(app.editor().run(&EditorSession::EditorGetTierList, "魔法已鉴定"));
  // Only the config changes, with no new install. Names must follow the script in force at the
  // time of the call, so the simplified spelling stops working when the traditional one starts.
  work.write("config.json", R"({"translation": {"language": "tw"}})");
  EXPECT_FALSE(app.editor().run(&EditorSession::EditorGetTierList, "魔法已鉴定"));
  EXPECT_TRUE(app.editor().run(&EditorSession::EditorGetTierList, "魔法已鑑定"));
}

struct DerivedRowsOnRealFilters : test::EditorViewsTest {};

// The aim of the derived rows: on every real file of both games, every rule
// without Continue is in at least one category and is counted in the tree.
TEST_F(DerivedRowsOnRealFilters, EveryRuleIsInACategory) {
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const bool poe2 = path.find("/poe2/") != std::string::npos;
    useGame(poe2 ? "POE2" : "POE1");
    std::string text = test::readOrFail(path);
    // Scanned before install, because the text is moved away there. The scan is a second reading
    // of the rules to hold the editor's result against.
    const std::vector<test::ScannedRule> scanned = test::scanRules(text);
    install(std::move(text), test::shippedTags(poe2));

    std::set<int> want, inTable;
    for (const test::ScannedRule& r : scanned) {
      if (r.continues) continue;
      want.insert(r.block);
      for (const catDef& c : categoryTable(poe2 ? "POE2" : "POE1")) {
        // The dash lets exoticbases->x count as below exoticbases, but not exoticbasesx.
        if (r.type == c.Path || (!c.Exact && r.type.starts_with(c.Path + "-"))) inTable.insert(r.block);
      }
    }
    EXPECT_LT(inTable.size(), want.size()) << "the tables alone leave rules out";

    // Reached through the tree's names, as the page reaches them.
    std::set<int> reached;
    int treeTotal = 0;
    std::set<std::string> names;
    auto visit = [&](const CategoryTreeNode& n) {
      treeTotal += n.Total;
      // The calls below find a category by name alone, so with a repeated name one of the two rows
      // could not be reached.
      EXPECT_TRUE(names.insert(n.Name).second) << "two rows named " << n.Name;
      EXPECT_TRUE(app.editor().run(&EditorSession::activeCategory, n.Name)) << n.Name;
      if (auto rows = app.editor().run(&EditorSession::EditorGetRules, n.Name, "", 0, "", 0)) {
        for (const EditorRule& r : *rows) reached.insert(r.Index);
      }
    };
    // value_or returns the vector by value, so the loop keeps it alive. An absent tree gives an
    // empty loop and then fails on the reached set. Only two levels are walked; a rule held solely
    // by a deeper row would count as missing.
    for (const CategoryTreeNode& n : app.editor().run(&EditorSession::EditorGetCategoryTree).value_or(std::vector<CategoryTreeNode>{})) {
      visit(n);
      for (const CategoryTreeNode& k : n.Children) visit(k);
    }
    // Equality works both ways: a rule without a category fails, and so does a continuing rule
    // that turns up in one. Both sets hold block indices.
    EXPECT_EQ(reached, want);
    // Not equality, since a rule that several rows take adds to the total of each.
    EXPECT_GE(treeTotal, static_cast<int>(want.size())) << "each rule counted at least once";
  }
}

}  // namespace
}  // namespace ls
