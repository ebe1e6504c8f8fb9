#include "filter/parse_values.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

TEST(ParseValues, ConditionRestSplitsOperatorAndValues) {
  struct Case {
    const char* text;
    const char* op;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"", "", {}},
      {"   \t ", "", {}},
      {">= 60", ">=", {"60"}},
      {">=60", ">=", {"60"}},  // glued to its value
      {"== \"Chaos Orb\" \"Exalted Orb\"", "==", {"\"Chaos Orb\"", "\"Exalted Orb\""}},
      // The longest operator wins: "==" is never "=" and ">=" never ">".
      {"==1", "==", {"1"}},
      {"= 1", "=", {"1"}},
      {"<= 2", "<=", {"2"}},
      {"!= 3", "!=", {"3"}},
      {"> 4", ">", {"4"}},
      {"< 5", "<", {"5"}},
      {"=> 5", "=", {">", "5"}},
      {"Normal Magic Rare", "", {"Normal", "Magic", "Rare"}},
      {"  True  ", "", {"True"}},
      {">=", ">=", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ConditionLine got = astParseConditionRest(c.text);
    EXPECT_EQ(got.Operator, c.op);
    EXPECT_EQ(got.Values, c.values);
  }
}

TEST(ParseValues, TokensKeepQuotesAndSplitOnlyAtSpacesAndTabs) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"\"Chaos Orb\" Wisdom", {"\"Chaos Orb\"", "Wisdom"}},
      {"\"A\"\"B\"", {"\"A\"", "\"B\""}},               // a quoted token may touch the next
      {"\"A\"B C", {"\"A\"", "B", "C"}},
      {"\"Unterminated name", {"\"Unterminated name"}},  // the rest of the line is one token
      {"a \"b c", {"a", "\"b c"}},
      {"a\"b c\"", {"a\"b", "c\""}},                     // a quote inside a word has no meaning
      {"a\t\tb", {"a", "b"}},
      {"\"\"", {"\"\""}},
      {"x\fy", {"x\fy"}},                                 // only spaces and tabs separate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(astParseValues(c.text), c.values);
  }
}

TEST(ParseValues, ValuesEndAtACommentOutsideQuotes) {
  struct Case {
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"20 110 220   # BACKGROUND: dark", "20 110 220"},
      {"20 110 220#x", "20 110 220"},
      {"== \"A # B\" \"C\" # tail", "== \"A # B\" \"C\""},  // "#" inside quotes is text
      {"\"open # quote", "\"open # quote"},                  // an unterminated quote runs to the end
      {"\"A\" \"B # C\" \"D#E\" # x \"F\"", "\"A\" \"B # C\" \"D#E\""},  // quotes counted past each quoted "#"
      {"\"A#\"#", "\"A#\""},
      {"# only a comment", ""},
      {"40", "40"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cutLineComment(c.text), c.kept) << c.text;
}

}  // namespace
}  // namespace ls
