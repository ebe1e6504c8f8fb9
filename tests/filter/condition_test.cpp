/*
 * Checks how a Condition keeps repeated filter lines of one keyword: as a list of lines, each with
 * its own operator and values, plus a merged view. Operator() gives the first line's operator, and
 * Values() joins the values of the lines in order. The tests edit a condition and compare lines(),
 * often together with the merged view, because the merged view alone hides which operator a value
 * belongs to.
 */
#include "filter/condition.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

using Lines = std::vector<ConditionLine>;
using Vals = std::vector<std::string>;

// `ItemLevel >= 60` and `ItemLevel < 75` as the reader stores them.
Condition twoBounds() {
  Condition c(">=", {"60"});
  c.addLine("<", {"75"});
  return c;
}

TEST(Condition, RepeatedLinesShowAMergedViewButKeepTheirOperators) {
  Condition c = twoBounds();
  EXPECT_EQ(c.Operator(), ">=");
  EXPECT_EQ(c.Values(), (Vals{"60", "75"}));
  EXPECT_EQ(c.lines(), (Lines{{">=", {"60"}}, {"<", {"75"}}}));
  ASSERT_EQ(c.lineCount(), 2u);
  EXPECT_EQ(c.line(1).Operator, "<");
  ASSERT_EQ(c.line(1).Values.size(), 1u);
  EXPECT_EQ(c.line(1).Values[0], "75");
}

TEST(Condition, DefaultIsOneEmptyLine) {
  Condition c;
  EXPECT_EQ(c.Operator(), "");
  EXPECT_TRUE(c.Values().empty());
  EXPECT_EQ(c.lines(), (Lines{{"", {}}}));
}

TEST(Condition, SetReplacesEveryLineByOne) {
  Condition c = twoBounds();
  // 75 also stood in the second line, so the check on lines() is what shows that "<" is gone.
  c.set(">=", {"75"});
  EXPECT_EQ(c.lines(), (Lines{{">=", {"75"}}}));
  EXPECT_EQ(c.Values(), (Vals{"75"}));
}

TEST(Condition, SetOperatorChangesOnlyTheFirstLine) {
  Condition c = twoBounds();
  c.setOperator("==");
  EXPECT_EQ(c.lines(), (Lines{{"==", {"60"}}, {"<", {"75"}}}));
}

TEST(Condition, AppendValueGoesToTheEndOfTheFirstLine) {
  Condition c("==", {"\"A\""});
  c.addLine("", {"\"B\""});
  // "C" comes last but joins the first line, so the merged order is A, C, B.
  c.appendValue("\"C\"");
  EXPECT_EQ(c.lines(), (Lines{{"==", {"\"A\"", "\"C\""}}, {"", {"\"B\""}}}));
  EXPECT_EQ(c.Values(), (Vals{"\"A\"", "\"C\"", "\"B\""}));

  Condition empty;
  empty.appendValue("x");
  EXPECT_EQ(empty.lines(), (Lines{{"", {"x"}}}));
}

// A line that loses its last value goes away, unless it is the sole line, which stays with its
// operator. Removing 60 from `>= 60` and `< 75` therefore turns Operator() into "<".
TEST(Condition, RemoveValueTakesItFromTheLineThatHoldsIt) {
  struct Case {
    const char* name;
    Lines before;
    std::string remove;
    bool found;
    Lines after;
  };
  const Case cases[] = {
      {"from a later line", {{"==", {"a", "b"}}, {">=", {"c", "d"}}}, "c", true,
       {{"==", {"a", "b"}}, {">=", {"d"}}}},
      {"empty later line is dropped", {{"==", {"a"}}, {">=", {"c"}}}, "c", true, {{"==", {"a"}}}},
      {"empty first line is dropped, next operator leads", {{">=", {"60"}}, {"<", {"75"}}}, "60", true,
       {{"<", {"75"}}}},
      {"only line stays without values", {{"==", {"a"}}}, "a", true, {{"==", {}}}},
      {"first equal value only", {{"==", {"a", "b"}}, {"", {"a"}}}, "a", true, {{"==", {"b"}}, {"", {"a"}}}},
      {"missing value changes nothing", {{"==", {"a"}}, {"", {"b"}}}, "z", false,
       {{"==", {"a"}}, {"", {"b"}}}},
      {"middle line of three", {{"", {"a"}}, {"<", {"b"}}, {">", {"c"}}}, "b", true,
       {{"", {"a"}}, {">", {"c"}}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The constructor supplies the first line and addLine the rest, so `before` needs at least one
    // entry.
    Condition c(tc.before[0].Operator, tc.before[0].Values);
    for (size_t i = 1; i < tc.before.size(); ++i) c.addLine(tc.before[i].Operator, tc.before[i].Values);
    EXPECT_EQ(c.removeValue(tc.remove), tc.found);
    EXPECT_EQ(c.lines(), tc.after);
    // The merged view follows the lines.
    Vals merged;
    for (const auto& l : tc.after) merged.insert(merged.end(), l.Values.begin(), l.Values.end());
    EXPECT_EQ(c.Values(), merged);
    EXPECT_EQ(c.Operator(), tc.after[0].Operator);
  }
}

TEST(Condition, SetLinesReplacesEveryLine) {
  Condition c = twoBounds();
  // The arrays are flat: each count says how many of the next values belong to the operator at the
  // same index. Counts 2, 0, 1 give a and b to "==", nothing to "" and c to "<".
  const std::string_view ops[] = {"==", "", "<"};
  const uint32_t counts[] = {2, 0, 1};
  const std::string_view values[] = {"a", "b", "c"};
  c.setLines(ops, counts, values);
  EXPECT_EQ(c.lines(), (Lines{{"==", {"a", "b"}}, {"", {}}, {"<", {"c"}}}));
  EXPECT_EQ(c.Values(), (Vals{"a", "b", "c"}));
}

TEST(Condition, EqualityComparesLinesNotJustTheMergedView) {
  // First operator and merged values are the same as in twoBounds(), but 75 stands under ">=" here
  // and under "<" there.
  Condition merged(">=", {"60", "75"});
  EXPECT_NE(twoBounds(), merged);
  EXPECT_EQ(twoBounds(), twoBounds());
}

}  // namespace
}  // namespace ls
