/*
 * Runs StringList through construction, copies, moves, edits and slices, and compares it with a
 * plain vector of the same strings. The sample lists feed the first two tests, while the edit test
 * grows a list of its own and shrinks it again.
 */
#include "filter/string_list.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

using Strings = std::vector<std::string>;

// Lists on both sides of the inline limit, and one with empty strings.
std::vector<Strings> samples() {
  return {
      {},
      {""},
      {"a", "", "b"},
      {"Normal", "Magic", "Rare"},
      {"\"Body Armours\""},
      Strings(40, "\"Some Long Base Type Name\""),
      {std::string(300, 'x'), "y"},
  };
}

TEST(StringList, HoldsWhatItWasGiven) {
  for (const auto& s : samples()) {
    StringList l(s);
    EXPECT_EQ(l.size(), s.size());
    EXPECT_EQ(l.empty(), s.empty());
    EXPECT_EQ(l.toVector(), s);
    EXPECT_TRUE(l == s);
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(l[i], s[i]);
    EXPECT_EQ(static_cast<size_t>(l.end() - l.begin()), s.size());
  }
}

TEST(StringList, CopiesAndMovesAreIndependent) {
  for (const auto& s : samples()) {
    StringList a(s);
    StringList copy(a);
    StringList assigned;
    assigned = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(assigned, a);

    StringList moved(std::move(copy));
    EXPECT_EQ(moved.toVector(), s);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty
    // The target holds values already, so move assignment has to replace them and not add to them.
    StringList moveAssigned(Strings{"old", "values"});
    moveAssigned = std::move(moved);
    EXPECT_EQ(moveAssigned.toVector(), s);

    a.push_back("changed");
    EXPECT_EQ(assigned.toVector(), s);  // the copy did not see the change
    EXPECT_NE(a, assigned);
  }
}

TEST(StringList, EditsAcrossTheInlineLimit) {
  StringList l{"a"};
  Strings want{"a"};
  for (int i = 0; i < 30; ++i) {
    std::string v = "value" + std::to_string(i);
    l.push_back(v);
    want.push_back(v);
  }
  l.insert(1, "first");
  want.insert(want.begin() + 1, "first");
  EXPECT_EQ(l.toVector(), want);
  // Erasing at the front moves every remaining string down by one; the loop ends with just
  // "value29".
  while (l.size() > 1) {
    l.erase(0);
    want.erase(want.begin());
    ASSERT_EQ(l.toVector(), want);
  }
  // Inserting a string that the list itself holds.
  l.insert(0, l[0]);
  EXPECT_EQ(l.toVector(), (Strings{want[0], want[0]}));
}

TEST(StringList, SlicesViewARunOfTheList) {
  StringList l{"a", "b", "c", "d"};
  // The second argument is a count, not an end index: (1, 2) gives "b" and "c".
  ValueList mid = l.slice(1, 2);
  EXPECT_EQ(mid.toVector(), (Strings{"b", "c"}));
  EXPECT_EQ(mid.front(), "b");
  EXPECT_EQ(mid.back(), "c");
  EXPECT_EQ(mid, (Strings{"b", "c"}));
  // Start 4 equals the size, which is allowed for an empty slice.
  EXPECT_TRUE(l.slice(4, 0).empty());
}

}  // namespace
}  // namespace ls
