#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace ls {
namespace {

// Used for URL path segments and query values built from names, tags and
// league names, so nothing in them may change the URL's structure.
TEST(Text, PercentEncodingKeepsOnlyUnreservedBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Quellmark's filter - 3-STRICT.filter", "Quellmark%27s%20filter%20-%203-STRICT.filter"},
      {"v1.2_rc~3", "v1.2_rc~3"},
      {"a/b", "a%2Fb"},
      {"x?y#z%&=+", "x%3Fy%23z%25%26%3D%2B"},
      {"..", ".."},  // harmless only because such tags are refused
      {"过滤", "%E8%BF%87%E6%BB%A4"},
      {std::string("a\nb\0c", 5), "a%0Ab%00c"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percentEncode(in), out) << in;
}

// Filter keywords (True, Temp, Show) and JSON member names match in any
// letter case; other bytes must match exactly, also those that differ from
// a letter's other case by the same bit ("@" and "`", the second bytes of
// "É" and "é").
TEST(Text, CaseBlindComparisonFoldsOnlyAsciiLetters) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"True", "tRUE", true},   {"fontSize", "FONTSIZE", true}, {"@", "`", false},
      {"[x]", "{x}", false},    {"É", "é", false},              {"Tem", "Temp", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(startsWithIgnoringAsciiCase(c.a + "tail", c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(lowerAscii(c.a) == lowerAscii(c.b), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_FALSE(startsWithIgnoringAsciiCase("<!doc", "<!DOCTYPE"));
}

TEST(Text, Utf8EncodingAtTheEdgesOfEachLength) {
  const std::pair<char32_t, std::string> cases[] = {
      {0x7F, "\x7F"},         {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},  {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [c, bytes] : cases) {
    std::string out = "a";
    appendUtf8(out, c);
    EXPECT_EQ(out, "a" + bytes) << static_cast<unsigned long>(c);
  }
}

}  // namespace
}  // namespace ls
