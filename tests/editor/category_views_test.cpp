// The flat category list and the category tree on small filters.
#include <chrono>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/category_records.h"
#include "editor/tier_list.h"

namespace ls {
namespace {

using test::ruleText;
using CategoryViews = test::EditorViewsTest;

// One flat row reduced to its name and counts, in the order show, hide, disabled, total, so that
// an expected list can be written as plain brace lists such as {"精华", 1, 1, 1, 3}.
struct Counts {
  std::string name;
  int show, hide, disabled, total;
};

// Gives an empty list both for a null answer and for an answer without rows. Tests that must see
// the null go through call() instead.
std::vector<Counts> flat(App& app) {
  std::vector<Counts> out;
  if (auto rows = app.editor().run(&EditorSession::EditorGetCategories)) {
    for (const CategoryInfo& r : *rows) out.push_back({r.Name, r.Show, r.Hide, r.Disabled, r.Total});
  }
  return out;
}

// Names of the tree as "parent(total)[child(total) …]".
std::string treeShape(const std::vector<CategoryTreeNode>& nodes) {
  std::string out;
  for (const CategoryTreeNode& n : nodes) {
    // The text is local to each level of the recursion, so the space comes only between siblings
    // and a bracket opens directly with its first child.
    if (!out.empty()) out += ' ';
    out += n.Name + "(" + std::to_string(n.Total) + ")";
    if (!n.Children.empty()) out += "[" + treeShape(n.Children) + "]";
  }
  return out;
}

// The word "null" keeps a missing answer apart from an empty tree, which would give an empty
// string.
std::string tree(App& app) {
  auto nodes = app.editor().run(&EditorSession::EditorGetCategoryTree);
  return nodes ? treeShape(*nodes) : "null";
}

// The total is compared on its own because it need not be the sum of the other three: a rule in an
// unknown state raises only the total.
bool operator==(const Counts& a, const Counts& b) {
  return a.name == b.name && a.show == b.show && a.hide == b.hide && a.disabled == b.disabled && a.total == b.total;
}
// gtest finds this by argument lookup, so it has to stay in the namespace of Counts. The numbers
// print in field order.
void PrintTo(const Counts& c, std::ostream* os) {
  *os << c.name << "{" << c.show << "," << c.hide << "," << c.disabled << "," << c.total << "}";
}

TEST_F(CategoryViews, ExactChildIsNotCountedOnItsExactParent) {
  install(ruleText("currency->essence", "t1") + ruleText("currency->essence", "t2", "hide") +
          ruleText("currency->essence", "t3", "disabled"));
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"精华", 1, 1, 1, 3}}));
  EXPECT_EQ(tree(app), "通货(0)[精华(3)]") << "a parent without rules shows only the children that have some";
}

TEST_F(CategoryViews, ParentWithOwnRulesListsAllItsChildren) {
  // One rule of its own is enough to bring in all five children, four of them at zero. The flat
  // list leaves those zero rows out.
  install(ruleText("currency", "t1") + ruleText("currency->essence", "t1"));
  EXPECT_EQ(tree(app), "通货(1)[精华(1) 化石(0) 圣油(0) 裂片(0) 收割(0)]");
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"通货", 1, 0, 0, 1}, {"精华", 1, 0, 0, 1}}));
}

TEST_F(CategoryViews, RuleOfANonExactParentAndItsChild) {
  // Three rules give flat totals of 3 and 2, since both generalgear rules also count for the
  // parent. In the tree the same rules add up to exactly 3: the hidden one stays on the parent and
  // the other two move to the child.
  install(ruleText("crafting->generalgear", "a") + ruleText("crafting->expensive", "b", "hide") +
          ruleText("crafting->generalgear", "c", "disabled"));
  // The flat list counts every category a rule belongs to.
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"制作", 1, 1, 1, 3}, {"制作底材", 1, 0, 1, 2}}));
  // The tree counts a rule only where it belongs most narrowly.
  auto nodes = app.editor().run(&EditorSession::EditorGetCategoryTree);
  ASSERT_TRUE(nodes);
  // An assertion rather than an expectation, because the lines below index the first node and its
  // first child.
  ASSERT_EQ(treeShape(*nodes), "制作(1)[制作底材(2)]");
  EXPECT_EQ((*nodes)[0].Hide, 1);
  EXPECT_EQ((*nodes)[0].Show + (*nodes)[0].Disabled, 0);
  EXPECT_EQ((*nodes)[0].Children[0].Disabled, 1);
}

TEST_F(CategoryViews, PrefixOfAnotherPathIsNotAParent) {
  // "exoticbases" begins with the letters of "exotic" but has no "->" after them, so a plain
  // starts-with test would wrongly relate the two.
  install(ruleText("exoticbases", "x") + ruleText("exotic->fractured", "y"));
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"特殊", 1, 0, 0, 1}, {"底材", 1, 0, 0, 1}}));
  EXPECT_EQ(tree(app), "特殊(1) 底材(1)");
}

TEST_F(CategoryViews, SecondGameHasNoCraftingParent) {
  useGame("POE2");
  // The maps rule stands second in the text yet its row comes first: the rows do not follow the
  // order of the filter.
  install(ruleText("crafting->generalgear", "a") + ruleText("maps", "b"));
  EXPECT_EQ(tree(app), "界石(1) 制作底材(1)");
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"界石", 1, 0, 0, 1}, {"制作底材", 1, 0, 0, 1}}));
  // Another crafting type gets a row of its own, made from the filter: it
  // takes the whole type, so the table's row becomes its child, as under the
  // first game's "制作".
  install(ruleText("crafting->generalgear", "a") + ruleText("maps", "b") + ruleText("crafting->other", "c"));
  EXPECT_EQ(tree(app), "界石(1) 制作(1)[制作底材(1)]");
  // The row made from the filter comes after the table's rows here, though in the tree it stands
  // above its child. Its total of 2 takes in generalgear and other, while the tree leaves it only
  // the second.
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"界石", 1, 0, 0, 1}, {"制作底材", 1, 0, 0, 1}, {"制作", 2, 0, 0, 2}}));
}

TEST_F(CategoryViews, GameSwitchAppliesToTheLoadedFilterAtOnce) {
  install(ruleText("maps", "a") + ruleText("sockets->general", "b"));
  EXPECT_EQ(tree(app), "地图(1)[枯萎地图(0)] 插槽(1)") << "the first game's table has no sockets row";
  work.write("config.json", R"({"game_version": "POE2"})");  // as a switch leaves it, without dropping the filter
  // The same loaded rules now get the second game's names, which shows that the table is chosen at
  // each call and not kept from the load.
  EXPECT_EQ(tree(app), "界石(1) 符文与灵魂核心(1)");
}

TEST_F(CategoryViews, ContinuingRulesAreInNoCategoryUntypedOnesInTheirOwn) {
  // Of these five pieces only two count. Both continuing rules drop out, whatever their state, and
  // the bare "Show" has no tag comment and so is no rule, which leaves one untyped rule and the
  // gold one.
  install(ruleText("maps", "t1", "show", {"SetBorderColor 0 0 0", "Continue"}) +
          ruleText("maps", "t1", "disabled", {"Continue"}) + ruleText("", "t1") + "Show\n\tBaseType \"x\"\n\n" +
          ruleText("gold", "t1"));
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"金币", 1, 0, 0, 1}, {"未分类", 1, 0, 0, 1}}));
  EXPECT_EQ(tree(app), "金币(1) 未分类(1)");
}

TEST_F(CategoryViews, StateOutsideTheThreeCountsOnlyInTotal) {
  install(ruleText("gold", "t1") + ruleText("gold", "t2"));
  // The index counts blocks, raw text between rules included, so 2 is the second of the two rules.
  setRuleState(2, "weird");
  EXPECT_EQ(flat(app), (std::vector<Counts>{{"金币", 1, 0, 0, 2}}));
  auto nodes = app.editor().run(&EditorSession::EditorGetCategoryTree);
  ASSERT_TRUE(nodes);
  EXPECT_EQ((*nodes)[0].Total, 2);
  EXPECT_EQ((*nodes)[0].Show, 1);
}

TEST_F(CategoryViews, NothingLoadedOrNothingInAnyCategoryIsNull) {
  // Asks through call() for the page's own answer, as flat() would hide the difference between
  // null and an empty list. Null must come in three cases: no filter, only raw text, and only
  // continuing rules.
  EXPECT_EQ(call("EditorGetCategories"), nullptr);
  EXPECT_EQ(call("EditorGetCategoryTree"), nullptr);
  install("# just a comment\n");
  EXPECT_EQ(call("EditorGetCategories"), nullptr);
  EXPECT_EQ(call("EditorGetCategoryTree"), nullptr);
  install(ruleText("maps", "t1", "show", {"Continue"}) + "# just a comment\n");
  EXPECT_EQ(call("EditorGetCategories"), nullptr) << "a continuing rule is in no category";
  EXPECT_EQ(call("EditorGetCategoryTree"), nullptr);
}

TEST_F(CategoryViews, PageRecordsKeepKeyOrderAndNullChildren) {
  install(ruleText("currency", "t1", "hide") + ruleText("currency->oil", "t1") + ruleText("gold", "t1"));
  // Compared as dumped text because key order is part of what is tested; a reordered record would
  // fail here even with equal values.
  EXPECT_EQ(call("EditorGetCategories").dump(),
            R"([{"name":"通货","path":"currency","exact":true,"show":0,"hide":1,"disabled":0,"total":1},)"
            R"({"name":"圣油","path":"currency->oil","exact":true,"show":1,"hide":0,"disabled":0,"total":1},)"
            R"({"name":"金币","path":"gold","exact":true,"show":1,"hide":0,"disabled":0,"total":1}])");
  const auto tree = call("EditorGetCategoryTree");
  ASSERT_EQ(tree.size(), 2u);
  auto parent = tree[0];
  // Without its children the tree node must have the same text as the flat row above, so both
  // views describe a category with the same keys.
  parent.erase("children");
  EXPECT_EQ(parent.dump(), R"({"name":"通货","path":"currency","exact":true,"show":0,"hide":1,"disabled":0,"total":1})");
  EXPECT_EQ(std::prev(tree[0].end()).key(), "children") << "children come last";
  EXPECT_EQ(tree[0]["children"].size(), 5u);
  // Null and not an empty array, so the page sees one form for every node without children, at
  // either level.
  EXPECT_EQ(tree[0]["children"][0]["children"], nullptr) << "children of a child";
  EXPECT_EQ(tree[0]["children"][1]["name"], "化石");
  EXPECT_EQ(tree[0]["children"][1]["total"], 0);
  EXPECT_EQ(tree[1]["children"], nullptr) << "a node without children";
}

TEST_F(CategoryViews, ViewsChangeNothing) {
  install(ruleText("gold", "t1") + ruleText("maps", "t1"));
  // A copy of the list shares its rule nodes with the live one as long as nobody writes to them.
  // The last check of the test relies on that.
  const BlockList before = state().Blocks;
  (void)app.editor().run(&EditorSession::EditorGetCategories);
  (void)app.editor().run(&EditorSession::EditorGetCategoryTree);
  (void)app.editor().run(&EditorSession::EditorGetRules, "", "", 0, "", 0);
  (void)app.editor().run(&EditorSession::EditorGetTierList, "金币");
  (void)app.editor().run(&EditorSession::EditorGetRuleContent, 0);
  (void)app.editor().run(&EditorSession::EditorGetChanges);
  EXPECT_FALSE(state().dirty);
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_EQ(state().Blocks.toVector(), before.toVector());
  // Compares addresses, not values: a view that asked for write access would leave an equal rule
  // in a node of its own, which the comparison above cannot notice.
  EXPECT_EQ(&*state().Blocks[0].RuleData, &*before[0].RuleData) << "not even copied";
}

// A view never sees half of an edit: called as the page calls it, through
// the binding table, each waits while an edit holds the editor lock.
TEST_F(CategoryViews, EveryViewWaitsForTheEditorLock) {
  install(ruleText("gold", "t1"));
  // The arguments have the form the page sends, one JSON array per call. Views without arguments
  // need an explicit empty array, as an empty JSON value would be null.
  const std::vector<std::pair<const char*, nlohmann::json>> views = {
      {"EditorGetCategories", nlohmann::json::array()},
      {"EditorGetCategoryTree", nlohmann::json::array()},
      {"EditorGetRules", {"", "", 0, "", 0}},
      {"EditorGetRuleContent", {0}},
      {"EditorGetChanges", nlohmann::json::array()},
      {"EditorGetTierList", {"金币"}},
  };
  for (const auto& [name, args] : views) {
    // Held in an optional so that the lock can be given up in the middle of the loop body.
    std::optional<EditorAccess> edit(app.editor().access());
    // Name and arguments are copied into the task by init captures, so it does not depend on the
    // loop's structured bindings.
    auto done = std::async(std::launch::async, [&, name = name, args = args] { (void)call(name, args); });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << name;
    // Must come before the end of the loop body. The future of std::async waits in its destructor,
    // and it is destroyed before the lock, so with the lock still held the test would hang.
    edit.reset();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready) << name;
  }
}

}  // namespace
}  // namespace ls
