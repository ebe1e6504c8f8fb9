/*
 * Compares two implementations of the filter line matchers: hand-written scanners and the RE2
 * patterns, which serve as the reference. The helpers bring both to the same owned result types,
 * and expectSame runs every matcher pair on one line. That check is applied to the real filter
 * files and then to crafted edge cases. The last test pins actual group contents, which agreement
 * between the two could not show.
 */
#include <gtest/gtest.h>

#include "translate/line_patterns.h"
#include "support/test_support.h"

namespace ls {
namespace {

using namespace linepattern;

// The group is filled only after a match, so two failed matches compare equal whatever a matcher
// left in its output view.
struct Groups {
  bool matched = false;
  std::string group;
  bool operator==(const Groups&) const = default;
};

template <class F>
Groups run(F f, std::string_view line) {
  std::string_view g;
  Groups out;
  out.matched = f(line, &g);
  if (out.matched) out.group = std::string(g);
  return out;
}

// Copies the key and value views into strings, in the order found, so both implementations can be
// compared as plain vectors.
std::vector<std::pair<std::string, std::string>> tagsOf(std::string_view comment) {
  std::vector<std::pair<std::string, std::string>> out;
  tagsFast(comment, [&](std::string_view k, std::string_view v) { out.emplace_back(k, v); });
  return out;
}
std::vector<std::pair<std::string, std::string>> tagsOfRe2(std::string_view comment) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto [k, v] : tagsRe2(comment)) out.emplace_back(k, v);
  return out;
}
std::vector<std::string> quotedOf(std::string_view values) {
  std::vector<std::string> out;
  quotedFast(values, [&](std::string_view q) { out.emplace_back(q); });
  return out;
}
std::vector<std::string> quotedOfRe2(std::string_view values) {
  std::vector<std::string> out;
  for (auto q : quotedRe2(values)) out.emplace_back(q);
  return out;
}

// The scanners must agree with the patterns on every line they take.
void expectSame(std::string_view line) {
  const std::string shown(line);
  // The scanners are held to the patterns only on lines fastPathApplies accepts. The public
  // matchers below must agree on the rest as well.
  if (fastPathApplies(line)) {
    EXPECT_EQ(run(sectionFast, line), run(sectionRe2, line)) << shown;
    EXPECT_EQ(run(ruleFast, line), run(ruleRe2, line)) << shown;
    EXPECT_EQ(run(valueFast, line), run(valueRe2, line)) << shown;
    EXPECT_EQ(tagsOf(line), tagsOfRe2(line)) << shown;
    EXPECT_EQ(quotedOf(line), quotedOfRe2(line)) << shown;
  }
  // The public matchers, whichever path they take.
  EXPECT_EQ(run(matchSectionHeader, line), run(sectionRe2, line)) << shown;
  EXPECT_EQ(run(matchRuleHeader, line), run(ruleRe2, line)) << shown;
  EXPECT_EQ(run(matchValueLine, line), run(valueRe2, line)) << shown;
}

// Lines are cut at the line feed only, so the "\r" of a CRLF file stays on the line and gets
// tested too.
TEST(LinePatterns, ScannersEqualThePatternsOnEveryRealFilterLine) {
  size_t lines = 0, fast = 0, values = 0;
  for (const std::string& path : test::realFilterFiles()) {
    const std::string text = test::readOrFail(path);
    size_t pos = 0;
    // With <= the empty piece after a final line feed is visited as well: for "a\n" the lines are
    // "a" and "", then pos becomes 3 and the loop ends.
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string::npos) nl = text.size();
      const std::string_view line(text.data() + pos, nl - pos);
      expectSame(line);
      std::string_view g;
      ++lines;
      fast += fastPathApplies(line);
      values += valueRe2(line, &g);
      pos = nl + 1;
    }
    if (HasFailure()) return;  // one file's worth of messages is enough
  }
  // These floors keep the test from passing without having checked much, for instance when no
  // filter files are found.
  EXPECT_GT(lines, 100000u);
  EXPECT_GT(values, 10000u);
  // At most 199 lines in total may fall outside the fast path.
  EXPECT_GT(fast, lines - 200) << "nearly every line takes the scanners";
}

// Only agreement is checked, so a line that neither side matches is as useful as one that both do.
// The long s in "Claſs" matters because RE2 folds it to "s" when ignoring case, which a comparison
// of ASCII bytes would miss.
TEST(LinePatterns, ScannersEqualThePatternsOnCraftedLines) {
  const char* const lines[] = {
      "# [[0100]] Title", "# [[0100]]\tTitle  \r", "# [[]] Title", "# [[12]]Title", "# [[12]] ", "# [[12]]  ",
      "# [[12]] \r", "# [[12]]\t\t", "#  [[12]] T", "# [[1a]] T", "# [[12]] [[x]]",
      "Show # $type->a $tier->b", "Show #", "Show # ", "Show #x", "Show  #  rest\r", "Show\t#\tx", "Hide # ",
      "Shows # x", "show # x", "Show", "Minimal # x", "Show # $type-> $tier->x", "Show # $->a $t_1->b->c",
      "$a$b->c", "$type->a\v$tier->b", "Show # $type->\"q\"",
      "BaseType \"A\"", "  BaseType == \"A\" \"B\"", "basetype\"A\"", "BASETYPE==\"A\"", "BaseTypes \"A\"",
      "BaseType = \"A\"", "BaseType ==  ", "\tClass == \"Wands\"\r", "Classic \"x\"", "#BaseType \"A\"",
      " # BaseType \"A\"", "HasExplicitMod \"A\"", "HasExplicitMod >=2 \"A\"", "HasExplicitMod 2 \"A\"",
      "HasExplicitMod == 2 \"A\"", "HasExplicitMod >= \"A\"", "HasExplicitMod2 \"A\"", "HasExplicitMod 2\"A\"",
      "hasexplicitmod >= 12\t\"A\" \"B\"", "HasExplicitMod >= 2 ", "HasExplicitMod >= 2\r", "\f\rBaseType x",
      "BaseType \"\" \"A\"", "BaseType \"unclosed", "BaseType \"A\"\"B\"",
      // Outside plain ASCII: the public matchers hand these to RE2.
      "BaſeType \"A\"", "Claſs \"A\"", "BaseType \"Maelström Staff\"", "BaseType \"A\xff\"", "# [[1]] 标题",
      "# [[1]] \xff", "Show # $type->通货 $tier->t1", "Show # $type->a\xff",
  };
  for (const char* line : lines) expectSame(line);
}

// The groups keep a trailing "\r", so callers that want a clean title or value list must strip it
// themselves.
TEST(LinePatterns, GroupsOfTypicalLines) {
  std::string_view g;
  ASSERT_TRUE(matchSectionHeader("# [[0600]] Exotic Bases\r", &g));
  EXPECT_EQ(g, "Exotic Bases\r");
  ASSERT_TRUE(matchValueLine("\tBaseType == \"Gold\" \"Silver\"\r", &g));
  EXPECT_EQ(g, "\"Gold\" \"Silver\"\r");
  ASSERT_TRUE(matchRuleHeader("Show # %D5 $type->6l $tier->others", &g));
  EXPECT_EQ(g, "%D5 $type->6l $tier->others");
  // Reads the g left by the rule header match just above, so the two must stay together. "%D5" is
  // part of the comment but yields no tag.
  EXPECT_EQ(tagsOf(g), (std::vector<std::pair<std::string, std::string>>{{"type", "6l"}, {"tier", "others"}}));
  // A "#" before the keyword turns the value line into a comment, which must not match.
  EXPECT_FALSE(matchValueLine("#\tBaseType == \"Gold\"", &g));
}

}  // namespace
}  // namespace ls
