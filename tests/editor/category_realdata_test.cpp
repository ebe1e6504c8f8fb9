// The category views and tier lists on every real filter of both games,
// checked against counts taken from the file text by the plain scan of
// category_text_scan.h.
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/json_form.h"
#include "editor/category_fixture.h"
#include "editor/category_records.h"
#include "editor/category_tables.h"
#include "editor/category_text_scan.h"
#include "editor/tier_list.h"

namespace ls {
namespace {

using test::ScannedRule;

// One filter file as the plain scan reads it. viewRules points into the elements of rules, so
// rules must not grow or be sorted once the pointers are taken. A move leaves the vector's
// elements where they are, but a copied Loaded would still point into the rules of the one it was
// copied from.
struct Loaded {
  std::string name;
  bool poe2 = false;
  std::vector<ScannedRule> rules;  // every rule, continuing ones included
  std::vector<const ScannedRule*> viewRules;
};

struct RealFilters : test::EditorViewsTest {
  // Installs one real filter as the loaded one, under its game, and scans it.
  Loaded load(const std::string& path, bool translated = true) {
    Loaded l;
    l.name = path.substr(path.rfind('/') + 1);
    // The game comes from the directory in the path, so a file of the second game has to lie under
    // /poe2/; otherwise it is loaded as POE1.
    l.poe2 = path.find("/poe2/") != std::string::npos;
    useGame(l.poe2 ? "POE2" : "POE1");
    std::string text = test::readOrFail(path);
    // Scanned before install, which takes the text by move.
    l.rules = test::scanRules(text);
    for (const ScannedRule& r : l.rules) {
      if (!r.continues) l.viewRules.push_back(&r);
    }
    // An empty TagMap leaves types and tiers as they are written in the file, which the text
    // search test relies on.
    install(std::move(text), translated ? test::shippedTags(l.poe2) : TagMap{});
    return l;
  }
  // The rows a category name is looked up among: the table's, then those
  // derived from the loaded filter.
  std::vector<catDef> activeRows() {
    return app.editor().run(&EditorSession::getActiveCategories);
  }
};

// The membership rule, stated plainly.
bool belongs(const ScannedRule& r, const catDef& c) {
  if (r.type == c.Path) return true;
  // The strict size test keeps the index of the next character in range. With Path "exotic" and
  // Exact false, "exotic->fractured" belongs because '-' follows the prefix, while "exoticbases"
  // does not because 'b' follows it. With Exact true only the equality above counts.
  return !c.Exact && r.type.size() > c.Path.size() && r.type.compare(0, c.Path.size(), c.Path) == 0 &&
         r.type[c.Path.size()] == '-';
}

// Rules by state. A state other than the three raises total alone, so a total above the sum of the
// others points to an unexpected state.
struct Count {
  int show = 0, hide = 0, disabled = 0, total = 0;
  void add(const std::string& state) {
    ++total;
    show += state == "show";
    hide += state == "hide";
    disabled += state == "disabled";
  }
  bool operator==(const Count&) const = default;
};
Count countOf(const CategoryInfo& c) { return {c.Show, c.Hide, c.Disabled, c.Total}; }
// Found by gtest through the namespace of Count, so a failed comparison prints the numbers instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Count& c) {
  return os << "{" << c.show << "," << c.hide << "," << c.disabled << "," << c.total << "}";
}

// Settles that the scan and the editor number the same rules alike. The other tests compare block
// indexes and would mean little if the two readers cut the files differently.
TEST_F(RealFilters, ReadersAgreeOnTheRules) {
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const Loaded l = load(path);
    EXPECT_EQ(l.rules.size(), l.poe2 ? 510u : 879u);
    std::vector<int> want;
    for (const ScannedRule* r : l.viewRules) want.push_back(r->block);
    std::vector<int> got;
    if (auto rows = app.editor().run(&EditorSession::EditorGetRules, "", "", 0, "", 0)) {
      for (const EditorRule& r : *rows) got.push_back(r.Index);
    }
    EXPECT_EQ(got, want) << "every rule without Continue, at its block index";
    for (const ScannedRule& r : l.rules) {
      std::string lines;
      for (const std::string& line : r.lines) lines += line + "\n";
      // ASSERT rather than EXPECT, so one shifted block ends the test instead of reporting
      // hundreds of rules.
      ASSERT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, r.block), lines) << "block " << r.block;
    }
  }
}

// A rule counts here in each row it belongs to, parent and child alike, so the totals of the rows
// can add up to more than the number of rules.
TEST_F(RealFilters, FlatCountsPerCategory) {
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const Loaded l = load(path);
    std::vector<std::pair<std::string, Count>> want;
    const std::vector<catDef> rows = activeRows();
    const std::vector<catDef>& table = categoryTable(l.poe2 ? "POE2" : "POE1");
    // Strictly more rows than the table has: a real file must add at least one derived row. It
    // also keeps rows[i] in range in the loop below.
    ASSERT_GT(rows.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(rows[i].Name, table[i].Name);
      EXPECT_FALSE(rows[i].Derived);
    }
    for (const catDef& c : rows) {
      Count n;
      for (const ScannedRule* r : l.viewRules) {
        if (belongs(*r, c)) n.add(r->state);
      }
      // Rows without rules are absent from the answer. The pairs stay in row order, so the
      // comparison checks the order of the categories too.
      if (n.total > 0) want.emplace_back(c.Name, n);
    }
    std::vector<std::pair<std::string, Count>> got;
    for (const CategoryInfo& c : app.editor().run(&EditorSession::EditorGetCategories).value_or(std::vector<CategoryInfo>{})) {
      got.emplace_back(c.Name, countOf(c));
    }
    EXPECT_EQ(got, want);
  }
}

// Figures read off the files by hand, as the page shows them.
TEST_F(RealFilters, KnownCounts) {
  struct Case {
    const char* file;
    const char* category;
    Count flat;
  } cases[] = {
      {"poe1/Quellmark's filter - 0-SOFT.filter", "精华", {6, 1, 1, 8}},
      {"poe1/Quellmark's filter - 0-SOFT.filter", "制作", {21, 0, 3, 24}},
      {"poe1/Quellmark's filter - 0-SOFT.filter", "制作底材", {11, 0, 1, 12}},
      {"poe1/Quellmark's filter - 0-SOFT.filter", "隐藏层", {0, 9, 4, 13}},
      {"poe1/Quellmark's filter - 0-SOFT.filter", "练级", {125, 2, 1, 128}},
      {"poe1/Quellmark's filter - 6-UBER-PLUS-STRICT.filter", "地图", {4, 13, 0, 17}},
      {"poe1/Quellmark's filter - 6-UBER-PLUS-STRICT.filter", "珠宝", {24, 12, 42, 78}},
      {"poe2/Quellmark's filter 2 - 0-SOFT.filter", "通货", {9, 1, 1, 11}},
      {"poe2/Quellmark's filter 2 - 0-SOFT.filter", "装备", {23, 0, 0, 23}},
  };
  for (const Case& c : cases) {
    load(test::realdataDir() + "/" + c.file);
    // Stays all zero when the category is not listed, which fails because each expected total is
    // above zero.
    Count got;
    for (const CategoryInfo& row : app.editor().run(&EditorSession::EditorGetCategories).value_or(std::vector<CategoryInfo>{})) {
      if (row.Name == c.category) got = countOf(row);
    }
    EXPECT_EQ(got, c.flat) << c.file << " " << c.category;
  }
  // Every decorator rule of the first game's files continues: the category
  // is empty.
  load(test::realdataDir() + "/poe1/Quellmark's filter - 0-SOFT.filter");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRules, "装饰规则", "", 0, "", 0), std::nullopt);
}

// Works the tree out again from the flat rows and writes both trees as text, one top row a line,
// such as "A=2/1/0/3[ B=1/0/0/1 ]" with show, hide, disabled and total. One string comparison then
// covers names, counts, order and nesting.
TEST_F(RealFilters, TreeCountsEachRuleWhereItBelongsMostNarrowly) {
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const Loaded l = load(path);
    const std::vector<catDef> table = activeRows();
    // Children of a row: the rows whose path continues its path with "->".
    auto childrenOf = [&](const catDef& p) {
      // Pointers into table, which is const and outlives the lambdas. As the test goes by prefix,
      // a row "a->b->c" is a child of "a" as well as of "a->b".
      std::vector<const catDef*> out;
      for (const catDef& c : table) {
        if (c.Path.starts_with(p.Path + "->")) out.push_back(&c);
      }
      return out;
    };
    // The rules of a row that no child row takes. If "a" is not Exact and has the child "a->b", a
    // rule of type "a->b" counts for the child only and one of type "a->c" stays with "a".
    auto ownCount = [&](const catDef& c) {
      Count n;
      for (const ScannedRule* r : l.viewRules) {
        if (!belongs(*r, c)) continue;
        bool inChild = false;
        for (const catDef* k : childrenOf(c)) inChild = inChild || belongs(*r, *k);
        if (!inChild) n.add(r->state);
      }
      return n;
    };
    std::set<std::string> childPaths;
    for (const catDef& c : table) {
      for (const catDef* k : childrenOf(c)) childPaths.insert(k->Path);
    }
    std::string want;
    for (const catDef& p : table) {
      if (childPaths.count(p.Path)) continue;
      const Count own = ownCount(p);
      std::string kids;
      int sum = own.total;
      for (const catDef* k : childrenOf(p)) {
        const Count n = ownCount(*k);
        // A child without rules is shown only beside a parent that has rules of its own: parent 0
        // and child 0 drops the child, parent 3 and child 0 keeps it.
        if (n.total == 0 && own.total == 0) continue;
        sum += n.total;
        kids += " " + k->Name + "=" + std::to_string(n.show) + "/" + std::to_string(n.hide) + "/" +
                std::to_string(n.disabled) + "/" + std::to_string(n.total);
      }
      // A parent with no rules of its own stays as long as a child has some, since sum takes in
      // the children. The numbers printed for it are still its own zeros.
      if (sum == 0) continue;
      want += p.Name + "=" + std::to_string(own.show) + "/" + std::to_string(own.hide) + "/" +
              std::to_string(own.disabled) + "/" + std::to_string(own.total) + (kids.empty() ? "" : "[" + kids + " ]") +
              "\n";
    }
    std::string got;
    for (const CategoryTreeNode& n : app.editor().run(&EditorSession::EditorGetCategoryTree).value_or(std::vector<CategoryTreeNode>{})) {
      std::string kids;
      for (const CategoryTreeNode& k : n.Children) {
        kids += " " + k.Name + "=" + std::to_string(k.Show) + "/" + std::to_string(k.Hide) + "/" +
                std::to_string(k.Disabled) + "/" + std::to_string(k.Total);
        EXPECT_TRUE(k.Children.empty());
      }
      got += n.Name + "=" + std::to_string(n.Show) + "/" + std::to_string(n.Hide) + "/" + std::to_string(n.Disabled) +
             "/" + std::to_string(n.Total) + (kids.empty() ? "" : "[" + kids + " ]") + "\n";
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(RealFilters, RulesByTierAndItemLevel) {
  // An empty operator switches its step off. The word "all" does so for the tier alone; for the
  // item level it is an unknown operator, so {"", 0, "all", 0} keeps only the rules without a
  // level.
  struct Filter {
    const char* tierOp;
    int tier;
    const char* ilvlOp;
    int ilvl;
  } filters[] = {{">=", 3, "", 0}, {"<", 2, "", 0}, {"==", 10, "", 0}, {"", 0, ">=", 68},
                 {"", 0, "all", 0}, {"<=", 5, "<", 75}, {"all", 0, "!=", 1}};
  // A rule without the number passes whatever the operator is. With a number, an unknown operator
  // rejects it.
  auto keep = [](const std::optional<int>& v, std::string_view op, int want) {
    if (!v) return true;
    if (op == "<") return *v < want;
    if (op == ">") return *v > want;
    if (op == "<=") return *v <= want;
    if (op == ">=") return *v >= want;
    if (op == "==") return *v == want;
    if (op == "!=") return *v != want;
    return false;
  };
  for (const char* path : {"/poe1/Quellmark's filter - 3-STRICT.filter", "/poe2/Quellmark's filter 2 - 3-STRICT.filter"}) {
    const Loaded l = load(test::realdataDir() + path);
    for (const catDef& c : categoryTable(l.poe2 ? "POE2" : "POE1")) {
      for (const Filter& f : filters) {
        std::vector<int> want;
        for (const ScannedRule* r : l.viewRules) {
          if (!belongs(*r, c)) continue;
          if (*f.tierOp && std::string_view(f.tierOp) != "all" && !keep(r->tierNum, f.tierOp, f.tier)) continue;
          if (*f.ilvlOp && !keep(r->ilvl, f.ilvlOp, f.ilvl)) continue;
          want.push_back(r->block);
        }
        std::vector<int> got;
        for (const EditorRule& r : app.editor().run(&EditorSession::EditorGetRules, c.Name, f.tierOp, f.tier, f.ilvlOp, f.ilvl).value_or(
                 std::vector<EditorRule>{})) {
          got.push_back(r.Index);
          EXPECT_EQ(r.StartLine, r.Index) << "nothing moved since the file was read";
        }
        EXPECT_EQ(got, want) << path << " " << c.Name << " tier " << f.tierOp << f.tier << " level " << f.ilvlOp
                             << f.ilvl;
      }
    }
  }
}

TEST_F(RealFilters, TextSearchOverTagsAsWritten) {
  const Loaded l = load(test::realdataDir() + "/poe1/Quellmark's filter - 0-SOFT.filter", /*translated=*/false);
  // "s/t" spans the joint between type and tier, and "Uniques" beside "uniques" shows that case
  // counts. A text equal to a category name would select by membership instead of by text.
  for (const char* text : {"uniques", "s/t", "_t1", "->", "clustereco", "Uniques"}) {
    std::vector<int> want;
    for (const ScannedRule* r : l.viewRules) {
      // Untranslated: the translated type is the type path, the tier the tag.
      const std::string joined = r->tier.empty() ? r->type : r->type + "/" + r->tier;
      if (joined.find(text) != std::string::npos || r->tier.find(text) != std::string::npos) {
        want.push_back(r->block);
      }
    }
    std::vector<int> got;
    for (const EditorRule& r : app.editor().run(&EditorSession::EditorGetRules, text, "", 0, "", 0).value_or(std::vector<EditorRule>{})) {
      got.push_back(r.Index);
    }
    EXPECT_EQ(got, want) << text;
  }
}

// Every category of the tree, children included, on every file.
TEST_F(RealFilters, TierListOfEveryCategory) {
  size_t boxes = 0;
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    const Loaded l = load(path);
    // From block index to scanned rule, without the continuing ones. A tier list that names such a
    // block makes at() throw, which fails the test.
    std::map<int, const ScannedRule*> byBlock;
    for (const ScannedRule* r : l.viewRules) byBlock[r->block] = r;
    std::vector<std::string> names;
    for (const CategoryTreeNode& n : app.editor().run(&EditorSession::EditorGetCategoryTree).value_or(std::vector<CategoryTreeNode>{})) {
      names.push_back(n.Name);
      for (const CategoryTreeNode& k : n.Children) names.push_back(k.Name);
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const std::vector<catDef> rows = activeRows();
      const catDef* found = findCategory(rows, name);
      ASSERT_NE(found, nullptr);
      const catDef c = *found;
      // Plain membership, not the narrow count of the tree: a parent that is not Exact also takes
      // in here the rules that the tree gives to its children.
      std::vector<int> members;
      for (const ScannedRule* r : l.viewRules) {
        if (belongs(*r, c)) members.push_back(r->block);
      }
      const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, name);
      if (members.empty()) {  // an empty child of a parent with rules
        EXPECT_EQ(tiers, std::nullopt);
        continue;
      }
      ASSERT_TRUE(tiers);
      std::vector<int> covered;
      int lastRank = -1, lastNum = -1, lastLead = -1;
      for (const TierListTier& t : *tiers) {
        ++boxes;
        ASSERT_FALSE(t.RuleIndices.empty());
        EXPECT_TRUE(std::is_sorted(t.RuleIndices.begin(), t.RuleIndices.end()));
        EXPECT_EQ(t.RuleIndex, t.RuleIndices.front());
        const ScannedRule& lead = *byBlock.at(t.RuleIndex);
        EXPECT_EQ(t.Tier, lead.tier);
        EXPECT_EQ(t.State, lead.state);
        EXPECT_EQ(t.TierNum, lead.tierNum);
        // Order: numbered by number, then tagged, then untagged, by lead block.
        const int rank = lead.tierNum ? 0 : lead.tier.empty() ? 2 : 1;
        EXPECT_GE(rank, lastRank);
        // Strictly rising numbers mean that two boxes cannot share a tier number; rules with equal
        // numbers have to be in one box.
        if (rank == 0 && lastRank == 0) {
          EXPECT_GT(*lead.tierNum, lastNum);
        } else if (rank != 0 && rank == lastRank) {
          EXPECT_GT(t.RuleIndex, lastLead);
        }
        lastRank = rank;
        lastNum = lead.tierNum.value_or(-1);
        lastLead = t.RuleIndex;
        // Every rule of the box has the lead's tier number, else its tag.
        std::vector<std::string> wantNames;
        for (int i : t.RuleIndices) {
          const ScannedRule& r = *byBlock.at(i);
          if (lead.tierNum) {
            EXPECT_EQ(r.tierNum, lead.tierNum) << "block " << i;
          } else {
            EXPECT_EQ(r.tier, lead.tier) << "block " << i;
            EXPECT_FALSE(r.tierNum);
          }
          // Rules without a tag are not gathered: each gets a box of its own.
          if (lead.tier.empty()) {
            EXPECT_EQ(t.RuleIndices.size(), 1u);
          }
          // Classes stand in only for a rule that names no base types. The search in wantNames
          // keeps the first appearance and drops repeats.
          for (const std::string& n : r.baseTypes.empty() ? r.classes : r.baseTypes) {
            if (std::find(wantNames.begin(), wantNames.end(), n) == wantNames.end()) wantNames.push_back(n);
          }
          covered.push_back(i);
        }
        // Chips: the names of the box's rules once each, in order of first
        // appearance (the shipped filters' names are untranslated here).
        std::vector<std::string> gotNames;
        for (const TierListItem& item : t.Items) {
          gotNames.push_back(item.Name);
          const ScannedRule& owner = *byBlock.at(item.RuleIndex);
          if (item.Name == kGenericRuleItem) continue;
          const auto& ownerNames = owner.baseTypes.empty() ? owner.classes : owner.baseTypes;
          EXPECT_NE(std::find(ownerNames.begin(), ownerNames.end(), item.Name), ownerNames.end()) << item.Name;
        }
        // A lead that names neither base types nor classes puts the generic item first. If a
        // second rule in the box names "Gold", the chips are the generic item and then "Gold".
        if (lead.baseTypes.empty() && lead.classes.empty()) {
          wantNames.insert(wantNames.begin(), kGenericRuleItem);
        }
        EXPECT_EQ(gotNames, wantNames) << "tier " << t.Tier;
        EXPECT_EQ(t.ItemCount, static_cast<int>(t.Items.size()));
      }
      // Boxes come in tier order and members in block order, so covered is sorted first. A rule in
      // two boxes would appear twice and a lost one not at all, and either breaks the equality.
      std::sort(covered.begin(), covered.end());
      EXPECT_EQ(covered, members) << "each rule of the category in exactly one box";
    }
  }
  // A floor on the boxes seen, so that the loops cannot pass by finding next to nothing to
  // compare.
  EXPECT_GT(boxes, 1000u);
}

// Moves every seventh rule to its next state and expects one change entry for each, in file order,
// with the translated old and new states.
TEST_F(RealFilters, ChangesAfterStateEdits) {
  for (const char* path : {"/poe1/Quellmark's filter - 0-SOFT.filter", "/poe2/Quellmark's filter 2 - 6-UBER-PLUS-STRICT.filter"}) {
    SCOPED_TRACE(path);
    const Loaded l = load(test::realdataDir() + path);
    const char* cycle[] = {"show", "hide", "disabled"};
    const std::map<std::string, std::string> shown = {{"show", "显示"}, {"hide", "隐藏"}, {"disabled", "禁用"}};
    std::vector<std::string> want;
    size_t k = 0;
    for (const ScannedRule& r : l.rules) {  // continuing rules take part in the change list
      if (k++ % 7 != 0) continue;
      // The state after r.state in the cycle: "disabled" is at 2, and (2 + 1) % 3 leads back to
      // "show". r.state comes from the scan, so it still holds the old state after the edit.
      const std::string next = cycle[(std::find(std::begin(cycle), std::end(cycle), r.state) - cycle + 1) % 3];
      setRuleState(static_cast<size_t>(r.block), next);
      want.push_back(std::to_string(r.tierNum.value_or(-1)) + ":" + shown.at(r.state) + ">" + shown.at(next));
    }
    // One more edited and restored: no entry.
    const ScannedRule& last = l.rules.back();
    // The last rule must not be one already edited above, or restoring it would remove an expected
    // entry. Counted from 0 it is 878 or 509, which leave 3 and 5 when divided by 7.
    setRuleState(static_cast<size_t>(last.block), "weird");
    setRuleState(static_cast<size_t>(last.block), last.state);
    std::vector<std::string> got;
    for (const ChangeInfo& c : app.editor().run(&EditorSession::EditorGetChanges).value_or(std::vector<ChangeInfo>{})) {
      got.push_back(std::to_string(c.TierNum.value_or(-1)) + ":" + c.OldState + ">" + c.NewState);
    }
    EXPECT_EQ(got, want);
    // The smaller files have 510 rules, and 0, 7 and so on up to 504 make 73 edits.
    EXPECT_GT(got.size(), 70u);
  }
}

// The answers are written straight from the record descriptions; on every
// real filter they must be the program's one JSON form byte for byte, as the
// tree form of common/json_form writes the same values.
TEST_F(RealFilters, AnswersAreInTheProgramsJsonForm) {
  size_t bytes = 0;
  // Calls the method by name through the dispatcher, parses the answer and writes it again. Equal
  // text shows that the answer already had the compact form; whether its values are right is for
  // the tests above.
  auto check = [&](const char* method, const nlohmann::json& args) {
    const std::string text = appDispatcher().find(method)->invoke(app, args);
    bytes += text.size();
    EXPECT_EQ(toCompactJson(Json::parse(text)), text) << method << " " << args.dump();
  };
  for (const std::string& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    load(path);
    check("EditorGetRules", {"", "", 0, "", 0});
    // An empty brace list would make a JSON null, so a call without arguments gets an explicit
    // empty array.
    check("EditorGetCategories", nlohmann::json::array());
    check("EditorGetCategoryTree", nlohmann::json::array());
    check("EditorGetStats", nlohmann::json::array());
    for (const catDef& c : categoryTable(path.find("/poe2/") != std::string::npos ? "POE2" : "POE1")) {
      check("EditorGetTierList", {c.Name});  // every box carries its lead rule's style view
    }
  }
  // Answers of null or [] would pass the form check as well, so the size shows that there was real
  // content.
  EXPECT_GT(bytes, 10'000'000u);
}

}  // namespace
}  // namespace ls
