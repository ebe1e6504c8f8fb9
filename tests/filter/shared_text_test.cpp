/*
 * Checks that a slice of a text points into its source's bytes and that a list of lines comes back
 * exactly as given, with empty lines and trailing carriage returns kept.
 */
#include "filter/shared_text.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

TEST(SharedText, SlicesShareTheBytesAndOutliveTheirSource) {
  SharedText part;
  {
    SharedText whole("Show # $type->currency $tier->t1");
    // Offset 7 skips "Show # ", and the 16 characters are "$type->currency" plus the space after
    // it.
    part = whole.sub(std::string_view(whole).substr(7, 16));
    EXPECT_EQ(part.data(), whole.data() + 7);
  }
  EXPECT_EQ(part, "$type->currency ");  // the bytes live as long as a slice does
  EXPECT_EQ(part.sub(0, 0), "");
  EXPECT_TRUE(SharedText().empty());
  EXPECT_EQ(SharedText(""), SharedText());
}

TEST(LineText, CountTellsNoLinesFromOneEmptyLine) {
  struct Case {
    std::vector<std::string> lines;
  };
  const Case cases[] = {{{}}, {{""}}, {{"", ""}}, {{"Show # x\r", "\tBaseType \"A\"\r"}}, {{"a", "", "b", ""}}};
  for (const auto& c : cases) {
    LineText t(c.lines);
    EXPECT_EQ(t.size(), c.lines.size());
    EXPECT_EQ(t.strings(), c.lines);
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.end()), c.lines);
  }
  // Both hold no characters at all, so equality has to take the line count into account.
  EXPECT_NE(LineText(std::vector<std::string>{}), LineText(std::vector<std::string>{""}));
  EXPECT_EQ(LineText(std::vector<std::string>{"a", "b"}).joined(), "a\nb");
}

}  // namespace
}  // namespace ls
