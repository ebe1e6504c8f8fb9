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

// The source view shows a rule in the writer's layout; its conditions must
// read back as the file reader reads them, or an unchanged text would split
// quoted names, fold a keyword's lines into one and lose operators.
TEST(SourceParser, ConditionsReadAsInAFile) {
  const RuleNode& r = read({"hide", "BaseType == \"Divine Orb\" Wisdom", "ItemLevel >= 60", "ItemLevel < 75",
                            "Rarity != Rare", "Quality = 5", "Corrupted", "  Class   \"Maps\"  "});
  EXPECT_EQ(r.Conditions.find("BaseType")->second.Values(), (Strings{"\"Divine Orb\"", "Wisdom"}));
  EXPECT_EQ(r.Conditions.find("ItemLevel")->second.lines(),
            (std::vector<ConditionLine>{{">=", {"60"}}, {"<", {"75"}}}));
  EXPECT_EQ(r.Meta.Ilvl, 75);
  EXPECT_EQ(r.Conditions.find("Rarity")->second.Operator(), "!=");
  EXPECT_EQ(r.Conditions.find("Rarity")->second.Values(), (Strings{"Rare"}));
  EXPECT_EQ(r.Conditions.find("Quality")->second.Operator(), "=");
  EXPECT_TRUE(r.Conditions.find("Corrupted")->second.Values().empty());
  EXPECT_EQ(r.Conditions.find("Class")->second.Values(), (Strings{"\"Maps\""}));
}

TEST(SourceParser, StyleLines) {
  const RuleNode& r = read({"SetFontSize 40", "SetTextColor 1 2 3", "SetBorderColor 1 2", "SetBackgroundColor 4 5 6 7",
                            "PlayAlertSoundPositional 3 250", "CustomAlertSound \"a b.mp3\"", "PlayEffect Red temp",
                            "MinimapIcon 1 Red"});
  const RuleStyleAST& s = r.Styles;
  EXPECT_EQ(s.FontSize, 40);
  EXPECT_EQ(s.TextColor, (Color{1, 2, 3, 255}));
  EXPECT_EQ(s.BorderColor, std::nullopt);
  EXPECT_EQ(s.BgColor, (Color{4, 5, 6, 7}));
  EXPECT_EQ(s.AlertSound, 3);
  EXPECT_EQ(s.AlertVolume, 250);
  EXPECT_TRUE(s.IsPositional);
  EXPECT_EQ(s.CustomSound, "\"a b.mp3\"");  // one quoted file name, spaces and all
  EXPECT_EQ(s.EffectColor, "Red");
  EXPECT_TRUE(s.EffectTemp);  // any letter case in source text
  EXPECT_EQ(s.IconSize, std::nullopt);  // needs size, colour and shape
  EXPECT_FALSE(r.HasContinue);
  EXPECT_TRUE(r.ExtraLines.empty());
  // Lines the model cannot hold are written back as typed, not dropped (the
  // custom sound stands for the built-in one).
  EXPECT_EQ(astGenerateRuleLines(r),
            (Strings{"Show", "\tSetTextColor 1 2 3 255", "\tSetBorderColor 1 2", "\tSetBackgroundColor 4 5 6 7",
                     "\tSetFontSize 40", "\tCustomAlertSound \"a b.mp3\"",
                     "\tPlayEffect Red Temp", "\tMinimapIcon 1 Red"}));

  const RuleNode& icon = read({"MinimapIcon 2 Blue Circle", "PlayAlertSound x"});
  EXPECT_EQ(icon.Styles.IconSize, 2);
  EXPECT_EQ(icon.Styles.IconColor, "Blue");
  EXPECT_EQ(icon.Styles.IconShape, "Circle");
  EXPECT_EQ(icon.Styles.AlertSound, 0);
  EXPECT_EQ(icon.Styles.AlertVolume, std::nullopt);
}

// What the reader cannot classify stays with the rule as an extra line, in
// order, so a source edit keeps what the text says.
TEST(SourceParser, UnclassifiedLinesAreKept) {
  struct Case {
    Strings lines;
    Strings extra;
    bool continues;
  };
  const Case cases[] = {
      {{"Show", "\tCustomAlertSound \"1maybevaluable.mp3\" 300"}, {"\tCustomAlertSound \"1maybevaluable.mp3\" 300"}, false},
      {{"Show", "\tDisableDropSound", "  UnidentifiedItemTier >= 3  ", "\tFoulborn True"},
       {"\tDisableDropSound", "  UnidentifiedItemTier >= 3", "\tFoulborn True"}, false},
      {{"Show", "\t# a note", "\tContinue"}, {"\t# a note"}, true},
      // A header inside the body would split the rule when the file is read again.
      {{"Show", "\tClass \"A\"", "#Show # $type->x"}, {}, false},
      // A commented-out rule keeps its extra lines with their "#"; a banner
      // would end it.
      {{"#Show", "#\tUnidentifiedItemTier 3", "#===== banner"}, {"#\tUnidentifiedItemTier 3"}, false},
  };
  for (const auto& c : cases) {
    const RuleNode& n = read(c.lines);
    EXPECT_EQ(n.ExtraLines, c.extra) << c.lines[1];
    EXPECT_EQ(n.HasContinue, c.continues);
    EXPECT_EQ(n.ContinueLine, c.continues);
  }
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
      {{"Show", "#\tClass \"A\""}, "show", "show"},  // one plain line: the rule is active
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
