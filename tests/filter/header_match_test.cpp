// The hand-written matchers must give exactly what the regular expressions
// give; RE2 is the reference.

#include "filter/header_match.h"

#include <re2/re2.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filter/text_util.h"
#include "filter_test_util.h"
#include "support/test_support.h"

namespace ls {
namespace {

// The header patterns are anchored at both ends, and in RE2 "." does not match a line feed while
// \s does: "Show # a\nb" is no header, but "Show #\nx" is one with the comment "x". The outer
// group of the tag and strictness patterns captures the whole match, which the matchers under test
// report as well.
struct Reference {
  RE2 active{R"(^(Show|Hide)\s+#\s+(.*)$)"};
  RE2 disabled{R"(^#(Show|Hide)\s+#\s+(.*)$)"};
  RE2 tag{R"((\$(\w+)->(\S+)))"};
  RE2 strictness{R"((%(D|H)S?(\d+)))"};
  RE2 tierNumber{R"((?:^|_)t(\d+))"};
};

// Compiled once on first use, since the real filters run these patterns over more than 100000
// lines.
const Reference& ref() {
  static const Reference r;
  return r;
}

std::optional<std::pair<std::string, std::string>> reHeader(const RE2& re, std::string_view h) {
  std::string action, comment;
  if (!RE2::PartialMatch(h, re, &action, &comment)) return std::nullopt;
  return std::make_pair(action, comment);
}

// Copies the parts into the same type as reHeader returns, so one EXPECT_EQ covers both the match
// and the lack of one.
std::optional<std::pair<std::string, std::string>> handHeader(std::optional<HeaderMatch> m) {
  if (!m) return std::nullopt;
  return std::make_pair(std::string(m->action), std::string(m->comment));
}

using Triples = std::vector<std::vector<std::string>>;

// FindAndConsume moves `in` past each match, so matches come from left to right without overlap.
// \S+ runs to the next white space: "$type->a$tier->b" is a single tag with the value "a$tier->b".
Triples reTags(std::string_view text) {
  Triples out;
  std::string whole, key, value;
  re2::StringPiece in(text.data(), text.size());
  while (RE2::FindAndConsume(&in, ref().tag, &whole, &key, &value)) out.push_back({whole, key, value});
  return out;
}

Triples handTags(std::string_view text) {
  Triples out;
  // pos carries the scan from one call to the next, so it has to start at 0 and live outside the
  // loop.
  size_t pos = 0;
  TagMatch m;
  while (nextTag(text, pos, m)) out.push_back({std::string(m.whole), std::string(m.key), std::string(m.value)});
  return out;
}

// The optional S is part of the whole match but not of the letter: "%HS5" gives "%HS5", "H", "5".
// "%HSx" gives nothing, as a digit is required.
Triples reStrictness(std::string_view text) {
  Triples out;
  std::string whole, letter, digits;
  re2::StringPiece in(text.data(), text.size());
  while (RE2::FindAndConsume(&in, ref().strictness, &whole, &letter, &digits)) out.push_back({whole, letter, digits});
  return out;
}

Triples handStrictness(std::string_view text) {
  Triples out;
  size_t pos = 0;
  StrictnessMatch m;
  while (nextStrictnessTag(text, pos, m)) {
    out.push_back({std::string(m.whole), std::string(1, m.letter), std::string(m.digits)});
  }
  return out;
}

// Yields the digits of the first match as text, so leading zeros count: "x_t01" gives "01". The t
// must open the value or follow "_".
std::optional<std::string> reTierNumber(std::string_view tier) {
  std::string digits;
  if (!RE2::PartialMatch(tier, ref().tierNumber, &digits)) return std::nullopt;
  return digits;
}

std::optional<std::string> handTierNumber(std::string_view tier) {
  auto m = matchTierNumber(tier);
  if (!m) return std::nullopt;
  return std::string(*m);
}

// Compares every matcher with its pattern on one text.
void expectSameAsRegex(std::string_view h) {
  SCOPED_TRACE(testing::Message() << "text: [" << h << "]");
  EXPECT_EQ(handHeader(matchActiveHeader(h)), reHeader(ref().active, h));
  EXPECT_EQ(handHeader(matchDisabledHeader(h)), reHeader(ref().disabled, h));
  EXPECT_EQ(isHeaderLine(h), reHeader(ref().active, h) || reHeader(ref().disabled, h));
  EXPECT_EQ(handTags(h), reTags(h));
  EXPECT_EQ(handStrictness(h), reStrictness(h));
  // Tier values are the tag values and, to cover more shapes, every word.
  for (const auto& t : reTags(h)) EXPECT_EQ(handTierNumber(t[2]), reTierNumber(t[2]));
  auto words = splitFields<64>(h);
  for (size_t i = 0; i < words.stored(); ++i) EXPECT_EQ(handTierNumber(words.f[i]), reTierNumber(words.f[i]));
}

TEST(HeaderMatch, AgreesWithTheRegexOnEveryLineOfEveryRealFilter) {
  size_t lines = 0, headers = 0;
  for (const auto& path : test::realFilterFiles()) {
    SCOPED_TRACE(path);
    for (const auto& line : test::splitLines(test::readOrFail(path))) {
      // splitLines cuts at "\n" alone, so a line may still end in "\r", which \s would match.
      const std::string_view h = stripLineEnd(line);
      expectSameAsRegex(h);
      ++lines;
      headers += isHeaderLine(h);
      if (HasFailure()) return;  // one broken line is enough to read
    }
  }
  // Lower bounds on the work done: without them the test would pass on an empty list of files.
  EXPECT_GT(lines, 100000u);
  EXPECT_GT(headers, 10000u);
}

TEST(HeaderMatch, AgreesWithTheRegexOnAwkwardTexts) {
  // In the strictness case, for example, both sides have to find %D3, %HS5, %H12, %D4, %DS7 and
  // %H9, and to skip %HSx, %S4, %D and %DS.
  const char* cases[] = {
      "Show # $type->a $tier->b",
      "Hide\t#\t$type->a",
      "Show  #   x",
      "Show #",        // no white space after "#"
      "Show # ",       // empty comment
      "Show #\t \t",   // only white space
      "Show#x",
      "Show #x",
      "Show\f#\rx",    // \f and \r are \s
      "Show\v# x",     // \v is not
      "Shows # x",
      " Show # x",
      "show # x",
      "#Show # x",
      "##Show # x",
      "# Show # x",
      "#Hide\t# $type->maps",
      "\xEF\xBB\xBFShow # $type->x",  // byte-order mark
      "Show # # #",
      "Show # a\nb",
      "Show #\nx",
      "Show \n# x",
      "$type->a$tier->b",
      "$$type->x",
      "$->x $a-> $a->\t$b_1->y-z",
      "$ab-c->x $ab->$cd->e",
      "%D3 %HS5 %HSx %S4 %D %H12%D4 %DS %DS7 %%H9",
      "x_t1 x_t x_t01 t1 _t _t9 a_t12b a_T3 a__t4",
      "uniques_t2",
      "Show # $type->currency->stackable $tier->uniques_t2 %D3 %HS5",
  };
  for (const char* c : cases) expectSameAsRegex(c);
}

}  // namespace
}  // namespace ls
