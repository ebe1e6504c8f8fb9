#include "filter/source_parser.h"

#include <gtest/gtest.h>

#include "filter/writer.h"
#include "filter_test_util.h"

namespace ls {
namespace {

using Strings = std::vector<std::string>;

const RuleNode& read(const Strings& lines) {
  static FilterBlock keep;
  keep = parseSingleRuleBlock(lines);
  EXPECT_TRUE(keep.isRule());
  return *keep.RuleData;
}

TEST(SourceParser, HeaderAndNodeDefaults) {
  struct Case {
    Strings lines;
    const char* state;
  };
  const Case cases[] = {
      {{}, "show"},
      {{"hide", "BaseType == \"Divine Orb\""}, "hide"},
      {{"  SHOW # anything"}, "show"},
      {{"Hide", "Show"}, "show"},  // the last header wins
      {{"hideout"}, "hide"},        // only the first four letters count
  };
  for (const auto& c : cases) {
    const RuleNode& r = read(c.lines);
    EXPECT_EQ(r.State, c.state);
    EXPECT_EQ(r.Action, c.state);
    EXPECT_TRUE(r.Dirty);
    EXPECT_TRUE(r.ID.empty());
    EXPECT_TRUE(r.HeaderLine.empty());
    EXPECT_TRUE(r.Tags.empty());
    EXPECT_TRUE(r.OriginalLines.empty());
    EXPECT_TRUE(r.ExtraLines.empty());
    EXPECT_FALSE(r.HasContinue);
  }
}

TEST(SourceParser, ConditionsSplitAtWhiteSpaceAndReplaceEarlierLines) {
  const RuleNode& r = read({"hide", "BaseType == \"Divine Orb\"", "ItemLevel >= 60", "ItemLevel < 75",
                            "Rarity != Rare", "Quality = 5", "Corrupted", "  Class   \"Maps\"  "});
  EXPECT_EQ(r.Conditions.find("BaseType")->second.Values(), (Strings{"\"Divine", "Orb\""}));
  EXPECT_EQ(r.Conditions.find("ItemLevel")->second.lines(), (std::vector<ConditionLine>{{"<", {"75"}}}));
  // "!=" and "=" are not operators here: they stay among the values.
  EXPECT_EQ(r.Conditions.find("Rarity")->second.Operator(), "");
  EXPECT_EQ(r.Conditions.find("Rarity")->second.Values(), (Strings{"!=", "Rare"}));
  EXPECT_EQ(r.Conditions.find("Quality")->second.Values(), (Strings{"=", "5"}));
  EXPECT_FALSE(r.Conditions.contains("Corrupted"));  // fewer than two fields
  EXPECT_EQ(r.Conditions.find("Class")->second.Values(), (Strings{"\"Maps\""}));
}

TEST(SourceParser, StyleLines) {
  const RuleNode& r = read({"SetFontSize 40", "SetTextColor 1 2 3", "SetBorderColor 1 2", "SetBackgroundColor 4 5 6 7",
                            "PlayAlertSoundPositional 3 250", "CustomAlertSound \"a.mp3\" 300", "PlayEffect Red temp",
                            "MinimapIcon 1 Red", "Continue", "DisableDropSound True", "# SetFontSize 20"});
  const RuleStyleAST& s = r.Styles;
  EXPECT_EQ(s.FontSize, 40);
  EXPECT_EQ(s.TextColor, (Color{1, 2, 3, 255}));
  EXPECT_EQ(s.BorderColor, std::nullopt);
  EXPECT_EQ(s.BgColor, (Color{4, 5, 6, 7}));
  EXPECT_EQ(s.AlertSound, 3);
  EXPECT_EQ(s.AlertVolume, 250);
  EXPECT_TRUE(s.IsPositional);
  EXPECT_EQ(s.CustomSound, "\"a.mp3\"");
  EXPECT_EQ(s.EffectColor, "Red");
  EXPECT_TRUE(s.EffectTemp);  // any letter case in source text
  EXPECT_EQ(s.IconSize, std::nullopt);  // needs size, colour and shape
  EXPECT_FALSE(r.HasContinue);
  EXPECT_TRUE(r.ExtraLines.empty());

  const RuleNode& icon = read({"MinimapIcon 2 Blue Circle", "PlayAlertSound x"});
  EXPECT_EQ(icon.Styles.IconSize, 2);
  EXPECT_EQ(icon.Styles.IconColor, "Blue");
  EXPECT_EQ(icon.Styles.IconShape, "Circle");
  EXPECT_EQ(icon.Styles.AlertSound, 0);
  EXPECT_EQ(icon.Styles.AlertVolume, std::nullopt);
}

// The editor shows a disabled rule with every line commented out; reading
// that text back must give the disabled rule again, not an empty rule that
// shows every item.
TEST(SourceParser, AllCommentedTextIsADisabledRule) {
  FilterBlock original = test::parse("#Hide # $type->x $tier->y\n#\tClass == \"Maps\"\n#\tItemLevel >= 3\n#\tSetFontSize 35")[0];
  test::editRule(original, [](RuleNode&) {});
  std::string source;
  astWriteBlock(source, original);
  const RuleNode& r = read(test::splitLines(source));
  EXPECT_EQ(r.State, "disabled");
  EXPECT_EQ(r.Action, "hide");
  EXPECT_EQ(r.Conditions, original.RuleData->Conditions);
  EXPECT_EQ(r.Styles.FontSize, 35);

  struct Case {
    Strings lines;
    const char* state;
    const char* action;
  };
  const Case cases[] = {
      {{"# just a note"}, "disabled", "show"},
      {{"##Show", "##\tClass \"A\""}, "disabled", "show"},
      {{"", "  #Hide  ", ""}, "disabled", "hide"},
      {{"Show", "#\tClass \"A\""}, "show", "show"},  // one plain line: commented lines are skipped
      {{"", "   "}, "show", "show"},
  };
  for (const auto& c : cases) {
    const RuleNode& n = read(c.lines);
    EXPECT_EQ(n.State, c.state) << c.lines.size();
    EXPECT_EQ(n.Action, c.action);
  }
}

}  // namespace
}  // namespace ls
