/*
 * Exercises ConditionMap as a map from keyword to Condition, through copies, moves, assignments,
 * lookups, inserts and erases. withKeys builds a map whose contents follow from its size alone,
 * and expectKeys checks that same pattern, so one pair of helpers can verify the map after a copy,
 * a move or an assignment. The second test works on single entries by hand and ends on a nine-key
 * map.
 */
#include "filter/condition_map.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

// A map with `n` conditions keyed "k0", "k1", …, each holding its index.
ConditionMap withKeys(int n) {
  ConditionMap m;
  for (int i = 0; i < n; ++i) m.try_emplace("k" + std::to_string(i), "==", std::vector<std::string>{std::to_string(i)});
  return m;
}

// The size check also catches stray extra keys. A failed ASSERT leaves just this helper, so the
// calling test goes on.
void expectKeys(const ConditionMap& m, int n) {
  ASSERT_EQ(m.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto it = m.find("k" + std::to_string(i));
    ASSERT_NE(it, m.end()) << i;
    EXPECT_EQ(it->second.Values()[0], std::to_string(i));
  }
}

TEST(ConditionMap, MapOperationsOnBothSidesOfTheInlineCapacity) {
  for (int n : {0, 1, 4, 5, 9, 30}) {
    SCOPED_TRACE(n);
    ConditionMap m = withKeys(n);
    expectKeys(m, n);

    ConditionMap copy(m);
    expectKeys(copy, n);
    ConditionMap moved(std::move(copy));
    expectKeys(moved, n);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from map is empty

    // The targets start with three and seven keys, so for n = 0 or 1 the assignment has to drop
    // old entries; a leftover would show in the size.
    ConditionMap assigned = withKeys(3);
    assigned = m;
    expectKeys(assigned, n);
    ConditionMap moveAssigned = withKeys(7);
    moveAssigned = std::move(assigned);
    expectKeys(moveAssigned, n);

    // Changing a copy leaves the original alone.
    ConditionMap changed(m);
    changed["extra"].set(">", {"1"});
    expectKeys(m, n);
    EXPECT_FALSE(m.contains("extra"));
  }
}

TEST(ConditionMap, InsertFindEraseAndOrderInsensitiveEquality) {
  ConditionMap m;
  auto [it, inserted] = m.try_emplace("ItemLevel", ">=", std::vector<std::string>{"60"});
  EXPECT_TRUE(inserted);
  auto [again, insertedAgain] = m.try_emplace("ItemLevel", "<", std::vector<std::string>{"1"});
  EXPECT_FALSE(insertedAgain);
  EXPECT_EQ(again->second.Operator(), ">=");  // try_emplace never replaces

  m.insert_or_assign("ItemLevel", Condition("==", {"70"}));
  EXPECT_EQ(m.find("ItemLevel")->second.Operator(), "==");
  m["BaseType"].appendValue("\"A\"");
  EXPECT_EQ(m.count("BaseType"), 1u);
  EXPECT_EQ(m.count("Class"), 0u);

  ConditionMap other;
  other["BaseType"].appendValue("\"A\"");
  other.insert_or_assign("ItemLevel", Condition("==", {"70"}));
  EXPECT_EQ(m, other);  // same entries, other order
  other["BaseType"].appendValue("\"B\"");
  EXPECT_NE(m, other);

  EXPECT_EQ(m.erase("Class"), 0u);
  EXPECT_EQ(m.erase("ItemLevel"), 1u);
  EXPECT_EQ(m.size(), 1u);
  EXPECT_EQ(m.begin()->first, "BaseType");

  ConditionMap big = withKeys(9);
  // One erase goes by iterator and one by key, at the two ends of the insertion order: 9 - 2
  // leaves k1 to k7.
  big.erase(big.find("k0"));
  big.erase("k8");
  EXPECT_EQ(big.size(), 7u);
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(big.contains("k" + std::to_string(i)));
}

}  // namespace
}  // namespace ls
