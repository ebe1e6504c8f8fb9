/*
 * Checks how the words after a style keyword become fields of a RuleStyleAST, and whether the
 * reader reports that those fields hold the line exactly. Two tables do most of the work: one
 * feeds split words to two colour functions, the other applies one line to a fresh style and
 * compares both the returned flag and the whole struct. The last test applies a sequence of lines
 * to one shared style, so the order of its calls matters.
 */
#include "filter/parse_style.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

// The number of words decides: fewer than three give no colour, a missing fourth becomes alpha
// 255, and a fifth is dropped. Words that are not integers count as 0, so "red", "2", "x3", "-4"
// becomes Color{0, 2, 0, -4}.
TEST(ParseStyle, ColorFields) {
  struct Case {
    std::vector<std::string_view> fields;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"255", "0"}, std::nullopt},
      {{"255", "0", "0"}, Color{255, 0, 0, 255}},
      {{"1", "2", "3", "4"}, Color{1, 2, 3, 4}},
      {{"1", "2", "3", "4", "5"}, Color{1, 2, 3, 4}},
      {{"red", "2", "x3", "-4"}, Color{0, 2, 0, -4}},
      {{"300", "0", "0", "300"}, Color{300, 0, 0, 300}},  // no range check
  };
  for (const auto& c : cases) {
    // Both functions must agree on every row, so a change made to only one of them fails here.
    EXPECT_EQ(astParseColorFields(c.fields), c.color);
    EXPECT_EQ(parseColor(c.fields), c.color);
  }
}

// Each line is applied to an empty style; `exact` says whether the model
// holds the line as written.
TEST(ParseStyle, LinesFillTheModelAndReportWhatTheyCannotHold) {
  struct Case {
    const char* keyword;
    const char* rest;
    RuleStyleAST want;
    bool exact;
  };
  // Starts from a default style and sets only the named fields. A row with {} therefore demands
  // that the line leaves the style untouched.
  auto style = [](auto fill) {
    RuleStyleAST s;
    fill(s);
    return s;
  };
  // A false flag does not mean that nothing was set: "255 007 0" yields 255, 7, 0 but loses the
  // zeros as written. Extra blanks between numbers do not count as a loss.
  const Case cases[] = {
      {"SetTextColor", "255 0 0", style([](auto& s) { s.TextColor = Color{255, 0, 0, 255}; }), true},
      {"SetTextColor", "255 0 0 200", style([](auto& s) { s.TextColor = Color{255, 0, 0, 200}; }), true},
      {"SetBorderColor", "1  2\t3", style([](auto& s) { s.BorderColor = Color{1, 2, 3, 255}; }), true},
      {"SetBackgroundColor", "0 0 0 180", style([](auto& s) { s.BgColor = Color{0, 0, 0, 180}; }), true},
      {"SetTextColor", "255 0", {}, false},  // too few numbers: nothing set
      {"SetTextColor", "255 0 0 255 9", style([](auto& s) { s.TextColor = Color{255, 0, 0, 255}; }), false},
      {"SetTextColor", "255 007 0", style([](auto& s) { s.TextColor = Color{255, 7, 0, 255}; }), false},
      {"SetFontSize", "45", style([](auto& s) { s.FontSize = 45; }), true},
      {"SetFontSize", "", {}, false},
      {"SetFontSize", "big", style([](auto& s) { s.FontSize = 0; }), false},
      {"SetFontSize", "+40", style([](auto& s) { s.FontSize = 40; }), false},
      {"PlayAlertSound", "1 300", style([](auto& s) { s.AlertSound = 1, s.AlertVolume = 300; }), true},
      {"PlayAlertSound", "6", style([](auto& s) { s.AlertSound = 6; }), true},
      {"PlayAlertSound", "ShAlchemy 300", style([](auto& s) { s.AlertSound = 0, s.AlertVolume = 300; }), false},
      {"PlayAlertSound", "", {}, false},
      {"PlayAlertSoundPositional", "2 100",
       style([](auto& s) { s.AlertSound = 2, s.AlertVolume = 100, s.IsPositional = true; }), true},
      {"PlayEffect", "Red", style([](auto& s) { s.EffectColor = "Red"; }), true},
      {"PlayEffect", "Red Temp", style([](auto& s) { s.EffectColor = "Red", s.EffectTemp = true; }), true},
      // "Temp" is case-sensitive in a file.
      {"PlayEffect", "Red temp", style([](auto& s) { s.EffectColor = "Red"; }), false},
      {"PlayEffect", "", {}, false},
      {"MinimapIcon", "0 Red Star", style([](auto& s) { s.IconSize = 0, s.IconColor = "Red", s.IconShape = "Star"; }), true},
      {"MinimapIcon", "-1", {}, false},
      {"MinimapIcon", "1 Red", {}, false},
      {"MinimapIcon", "x Red Star",
       style([](auto& s) { s.IconSize = 0, s.IconColor = "Red", s.IconShape = "Star"; }), false},
      {"CustomAlertSound", "\"a.mp3\"", {}, false},  // not a style action of the file reader
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.rest);
    RuleStyleAST got;
    EXPECT_EQ(astParseStyleLine(c.keyword, c.rest, got), c.exact);
    EXPECT_EQ(got, c.want);
  }
}

TEST(ParseStyle, LaterLinesUpdateWhatEarlierLinesSet) {
  RuleStyleAST s;
  astParseStyleLine("PlayAlertSoundPositional", "3 200", s);
  astParseStyleLine("PlayAlertSound", "5", s);
  // A sound without a volume keeps the earlier volume; the keyword decides.
  EXPECT_EQ(s.AlertSound, 5);
  EXPECT_EQ(s.AlertVolume, 200);
  EXPECT_FALSE(s.IsPositional);

  // Unlike the volume above, Temp is not carried over: the second line lacks it, so the flag must
  // go back to false.
  astParseStyleLine("PlayEffect", "Blue Temp", s);
  astParseStyleLine("PlayEffect", "Green", s);
  EXPECT_EQ(s.EffectColor, "Green");
  EXPECT_FALSE(s.EffectTemp);

  astParseStyleLine("SetTextColor", "1 2 3", s);
  astParseStyleLine("SetTextColor", "9 9", s);  // too short: the colour stays
  EXPECT_EQ(s.TextColor, (Color{1, 2, 3, 255}));
}

}  // namespace
}  // namespace ls
