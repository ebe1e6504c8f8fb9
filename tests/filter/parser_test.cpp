/*
 * Checks how filter text is cut into raw and rule blocks, what each rule's model holds, and that
 * writing the blocks back gives the same text. The first test compares only block kinds and line
 * counts; the later ones look into single rules for metadata, conditions, styles and leftover
 * lines. Most cases go from text through the parser to the model, and some continue through the
 * writer, because a line the model cannot express must still survive regeneration.
 */
#include "filter/parser.h"

#include <gtest/gtest.h>

#include "filter/writer.h"
#include "filter_test_util.h"

namespace ls {
namespace {

using test::onlyRule;
using test::parse;
using Strings = std::vector<std::string>;

// A document's shape: "raw:<lines>" or "rule:<lines>" per block.
std::vector<std::string> shape(const std::vector<FilterBlock>& blocks) {
  // Rules count their stored lines, while raw blocks count the pieces of their text. Splitting
  // yields one piece even for empty text, so an empty file is "raw:1" and a single line end is
  // "raw:2".
  std::vector<std::string> out;
  for (const auto& b : blocks) {
    if (b.isRule()) {
      out.push_back("rule:" + std::to_string(b.RuleData->OriginalLines.size()));
    } else {
      out.push_back("raw:" + std::to_string(test::splitLines(b.OriginalText).size()));
    }
  }
  return out;
}

TEST(Parser, WhereRulesBeginAndEnd) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> shape;
  };
  // A block becomes a rule only if its header has a comment with white space after the "#". A
  // truly empty line ends a rule, but a line of spaces stays in it. A disabled rule also ends at a
  // lone "#", at an uncommented line and at the separator forms listed below, while other "#"
  // lines remain part of it.
  const Case cases[] = {
      {"empty file", "", {"raw:1"}},
      {"only a line end", "\n", {"raw:2"}},
      {"Show without comment", "Show\n\tBaseType \"A\"", {"raw:2"}},
      {"Hide without comment", "Hide\n\tBaseType \"A\"", {"raw:2"}},
      {"no white space after #", "Show #$type->x\n\tBaseType \"A\"", {"raw:2"}},
      {"byte-order mark before the header", "\xEF\xBB\xBFShow # $type->x\n\tClass \"A\"", {"raw:2"}},
      {"header on the last line", "# c\nShow # $type->x", {"raw:1", "rule:1"}},
      {"blank line ends a rule", "Show # x\n\tClass \"A\"\n\n# after", {"rule:2", "raw:2"}},
      {"CR-only line ends a rule", "Show # x\r\n\tClass \"A\"\r\n\r\n", {"rule:2", "raw:2"}},
      {"a line of spaces does not", "Show # x\n\tClass \"A\"\n   \n\tSetFontSize 40\n", {"rule:4", "raw:1"}},
      {"adjacent rules", "Show # a\n\tClass \"A\"\nHide # b\n\tClass \"B\"", {"rule:2", "rule:2"}},
      {"a disabled header ends an active rule", "Show # a\n#Hide # b\n#\tClass \"B\"", {"rule:1", "rule:2"}},
      {"disabled: empty line", "#Show # a\n#\tClass \"A\"\n\n", {"rule:2", "raw:2"}},
      {"disabled: a lone #", "#Show # a\n#\tClass \"A\"\n#\n", {"rule:2", "raw:2"}},
      {"disabled: active header", "#Show # a\n#\tClass \"A\"\nShow # b", {"rule:2", "rule:1"}},
      {"disabled: disabled header", "#Show # a\n#Hide # b", {"rule:1", "rule:1"}},
      {"disabled: uncommented line", "#Show # a\n#\tClass \"A\"\n\tClass \"B\"", {"rule:2", "raw:1"}},
      {"disabled: # >>>", "#Show # a\n# >>> next", {"rule:1", "raw:1"}},
      {"disabled: #===", "#Show # a\n#=====", {"rule:1", "raw:1"}},
      {"disabled: #---", "#Show # a\n#-----", {"rule:1", "raw:1"}},
      {"disabled: other # lines belong", "#Show # a\n# note\n#Continue\n##x\n#\tClass \"A\"", {"rule:5"}},
      {"disabled: \"# \\t\" lines belong", "#Show # a\n# \tClass \"A\"", {"rule:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto blocks = parse(c.text);
    EXPECT_EQ(shape(blocks), c.shape);
    // Every line is in exactly one block, in order.
    EXPECT_EQ(test::joinLines(generateFromAST(blocks)), c.text);
  }
}

TEST(Parser, RuleFieldsFromALoneRule) {
  auto blocks = parse("#Hide # %H4 $type->maps->blight $tier->t3\n#\tClass == \"Maps\"\n#\tSetFontSize 40\n#\tNote here");
  const RuleNode& r = onlyRule(blocks);
  // The leading "#" affects only the state. The action is still read from the word behind it, so a
  // disabled Hide remains a "hide" rule.
  EXPECT_EQ(r.State, "disabled");
  EXPECT_EQ(r.Action, "hide");
  EXPECT_EQ(r.HeaderLine, "#Hide # %H4 $type->maps->blight $tier->t3");
  EXPECT_EQ(r.Meta.TypePath, "maps->blight");
  EXPECT_EQ(r.Meta.Tier, "t3");
  EXPECT_EQ(r.Meta.TierNum, 3);  // "t<digits>" at the start of the tier
  EXPECT_EQ(r.Meta.HideTier, 4);
  // No tag map is passed here, so the translated names fall back to the path and the tier as
  // written.
  EXPECT_EQ(r.Meta.TypeCn, "maps->blight");
  EXPECT_EQ(r.Meta.TierCn, "t3");
  EXPECT_EQ(r.Meta.OriginalIdx, 0);
  EXPECT_FALSE(r.Dirty);
  EXPECT_EQ(r.ID.size(), 8u);
  EXPECT_EQ(r.Conditions.find("Class")->second.Values(), (Strings{"\"Maps\""}));
  EXPECT_EQ(r.Styles.FontSize, 40);
  EXPECT_EQ(r.ExtraLines, (Strings{"#\tNote here"}));  // as read, "#" included
}

TEST(Parser, MetadataFollowsTheDocument) {
  const TagMap tags = {{"currency", "通货"}, {"t1", "一阶"}};
  auto blocks = parse("# head\nShow # $type->currency $tier->t1\n\tClass \"A\"\n\nShow # $type->maps\n\tClass \"B\"", tags);
  auto rules = test::rulesOf(blocks);
  ASSERT_EQ(rules.size(), 2u);
  // The index counts blocks, not rules: the head comment is 0, the first rule 1, the blank line
  // between them 2 and the second rule 3.
  EXPECT_EQ(rules[0]->Meta.OriginalIdx, 1);
  EXPECT_EQ(rules[1]->Meta.OriginalIdx, 3);
  EXPECT_EQ(rules[0]->Meta.TypeCn, "通货");
  EXPECT_EQ(rules[0]->Meta.TierCn, "一阶");
  EXPECT_EQ(rules[1]->Meta.TypeCn, "maps");
  EXPECT_EQ(rules[1]->Meta.TierCn, "");  // no tier, no translation
  EXPECT_NE(rules[0]->ID, rules[1]->ID);
  // Reading again gives equal documents with new IDs.
  auto again = parse("# head\nShow # $type->currency $tier->t1\n\tClass \"A\"\n\nShow # $type->maps\n\tClass \"B\"", tags);
  // IDs are drawn anew on each read, so they cannot be used to match rules between two reads of
  // the same text.
  EXPECT_NE(test::rulesOf(again)[0]->ID, rules[0]->ID);
}

// Lines are split at "\n" alone, which leaves a "\r" at the end of each. Stored lines and raw text
// must keep it so that the file can be written back unchanged; the header and the condition values
// drop it because they are compared and interpreted.
TEST(Parser, CrlfStaysInLinesButNotInTheHeader) {
  auto blocks = parse("# c\r\nShow # $type->x\r\n\tClass \"A\"\r\n\tDisableDropSound True\r\n\r\n");
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].OriginalText, "# c\r");
  const RuleNode& r = *blocks[1].RuleData;
  EXPECT_EQ(r.HeaderLine, "Show # $type->x");
  EXPECT_EQ(r.OriginalLines.strings(), (Strings{"Show # $type->x\r", "\tClass \"A\"\r", "\tDisableDropSound True\r"}));
  EXPECT_EQ(r.ExtraLines, (Strings{"\tDisableDropSound True\r"}));
  EXPECT_EQ(r.Conditions.find("Class")->second.Values(), (Strings{"\"A\""}));  // values are trimmed
  EXPECT_EQ(blocks[2].OriginalText, "\r\n");
}

// Body lines of one rule and what they give.
TEST(Parser, BodyLines) {
  // Puts the body under a fixed header and returns the rule of the first block. The pointer is
  // returned by value, since the block list is a temporary that is gone after this statement.
  auto rule = [](const std::string& body) { return parse("Show # $type->x\n" + body).at(0).RuleData; };

  {
    SCOPED_TRACE("a repeated keyword keeps each line and merges the view");
    auto r = rule("\tItemLevel >= 60\n\tItemLevel < 75");
    const Condition& c = r->Conditions.find("ItemLevel")->second;
    // The merged view takes the operator of the first line and the values of both, so it no longer
    // shows that 75 belongs to "<". Code that needs the pairs must use lines().
    EXPECT_EQ(c.Operator(), ">=");
    EXPECT_EQ(c.Values(), (Strings{"60", "75"}));
    EXPECT_EQ(c.lines(), (std::vector<ConditionLine>{{">=", {"60"}}, {"<", {"75"}}}));
    EXPECT_EQ(r->Meta.Ilvl, 75);
  }
  {
    SCOPED_TRACE("item level comes from the last integer ItemLevel line");
    // "x" is not an integer, so the second line is passed over and 60 from the first one stands.
    EXPECT_EQ(rule("\tItemLevel >= 60\n\tItemLevel < x")->Meta.Ilvl, 60);
    EXPECT_EQ(rule("\tItemLevel >= -5")->Meta.Ilvl, -5);
    EXPECT_EQ(rule("\tItemLevel >= +5")->Meta.Ilvl, 5);
    EXPECT_EQ(rule("\tDropLevel >= 5")->Meta.Ilvl, std::nullopt);
  }
  {
    SCOPED_TRACE("quoted values");
    auto r = rule("\tBaseType == \"Chaos Orb\" \"Exalted Orb\"\n\tClass \"Unterminated name");
    EXPECT_EQ(r->Conditions.find("BaseType")->second.Operator(), "==");
    EXPECT_EQ(r->Conditions.find("BaseType")->second.Values(), (Strings{"\"Chaos Orb\"", "\"Exalted Orb\""}));
    EXPECT_EQ(r->Conditions.find("Class")->second.Values(), (Strings{"\"Unterminated name"}));
  }
  {
    SCOPED_TRACE("a keyword alone is a condition without values");
    auto r = rule("\tCorrupted");
    EXPECT_EQ(r->Conditions.find("Corrupted")->second.lines(), (std::vector<ConditionLine>{{"", {}}}));
  }
  {
    SCOPED_TRACE("Continue");
    // The two flags answer different questions. HasContinue is set by the word appearing in the
    // body, even inside the name "Continue Orb", while ContinueLine needs a line that consists of
    // the keyword.
    auto exact = rule("\tClass \"A\"\n\tContinue");
    EXPECT_TRUE(exact->HasContinue);
    EXPECT_TRUE(exact->ContinueLine);
    EXPECT_TRUE(exact->ExtraLines.empty());
    auto merely = rule("\tBaseType \"Continue Orb\"");
    EXPECT_TRUE(merely->HasContinue);
    EXPECT_FALSE(merely->ContinueLine);
    auto none = rule("\tClass \"A\"");
    EXPECT_FALSE(none->HasContinue);
  }
  {
    SCOPED_TRACE("style lines");
    auto r = rule("\tSetTextColor 255 0 0\n\tSetBorderColor 255 0\n\tPlayEffect Red temp\n\tMinimapIcon -1\n"
                  "\tPlayAlertSound Word 200\n\tCustomAlertSound \"a.mp3\"");
    EXPECT_EQ(r->Styles.TextColor, (Color{255, 0, 0, 255}));
    EXPECT_EQ(r->Styles.BorderColor, std::nullopt);
    EXPECT_EQ(r->Styles.EffectColor, "Red");
    EXPECT_FALSE(r->Styles.EffectTemp);
    EXPECT_EQ(r->Styles.IconSize, std::nullopt);
    EXPECT_EQ(r->Styles.AlertSound, 0);
    EXPECT_EQ(r->Styles.AlertVolume, 200);
    EXPECT_EQ(r->Styles.CustomSound, std::nullopt);
    // Style lines are never extra lines; a file's CustomAlertSound is.
    EXPECT_EQ(r->ExtraLines, (Strings{"\tCustomAlertSound \"a.mp3\""}));
  }
  {
    SCOPED_TRACE("lines the model cannot hold are remembered per group");
    auto r = rule("\tMinimapIcon -1\n\tSetFontSize 30\n\tSetFontSize 40\n\tSetTextColor 1 2 3");
    // An entry pairs the canonical line for the final value with all lines of its group as
    // written. Font size ends at 40 but keeps both lines; "MinimapIcon -1" sets nothing, so its
    // canonical line is empty. The text colour is held exactly and gets no entry. Entries are
    // ordered by group, not by position: the icon line comes first in the text but second here.
    std::vector<VerbatimStyle> want = {
        {StyleGroup::FontSize, "SetFontSize 40", {"SetFontSize 30", "SetFontSize 40"}},
        {StyleGroup::MinimapIcon, "", {"MinimapIcon -1"}},
    };
    EXPECT_EQ(r->Styles.Verbatim, want);
  }
}

// The game stops reading a line's values at a "#" outside quotes.
TEST(Parser, ValuesEndAtAComment) {
  const std::string text =
      "#Show # $type->x $tier->t1\n"
      "#\tBaseType == \"Orb # One\" \"Two\"   # the good ones\n"
      "#\tSetBackgroundColor 20 110 220   # BACKGROUND: dark\n"
      "#\tSetFontSize 40 #big\n"
      "#\tSetTextColor 1 2 3 4";
  auto blocks = parse(text);
  const RuleNode& r = onlyRule(blocks);
  EXPECT_EQ(r.Conditions.find("BaseType")->second.Values(), (Strings{"\"Orb # One\"", "\"Two\""}));
  EXPECT_EQ(r.Styles.BgColor, (Color{20, 110, 220, 255}));  // opaque, as the game draws it
  EXPECT_EQ(r.Styles.FontSize, 40);
  EXPECT_TRUE(r.ExtraLines.empty());

  // Enabled and disabled again, the commented style lines come back as
  // written; the uncommented one in its canonical form.
  auto node = std::make_shared<RuleNode>(r);
  // Without this mark the writer could return the stored lines, and the new state would not show
  // in the output.
  node->Dirty = true;
  node->State = "show";
  // Conditions are written from their values, so the comment after BaseType is not repeated.
  // Styles come in a fixed order, which moves SetTextColor ahead of the background although it was
  // last in the text.
  EXPECT_EQ(astGenerateRuleLines(*node),
            (Strings{"Show # $type->x $tier->t1", "\tBaseType == \"Orb # One\" \"Two\"", "\tSetTextColor 1 2 3 4",
                     "\tSetBackgroundColor 20 110 220   # BACKGROUND: dark", "\tSetFontSize 40 #big"}));
  // Disabling puts "#" in front of the whole line, before its tab, and leaves the trailing comment
  // alone.
  node->State = "disabled";
  const auto again = astGenerateRuleLines(*node);
  EXPECT_EQ(again[3], "#\tSetBackgroundColor 20 110 220   # BACKGROUND: dark");
  EXPECT_EQ(again[4], "#\tSetFontSize 40 #big");
}

TEST(Parser, DisabledRuleBodies) {
  auto blocks = parse("#Show # $type->x\n#\tItemLevel >= 3\n##\tSetFontSize 35\n#\tContinue\n# note with Continue\n#  \t");
  const RuleNode& r = onlyRule(blocks);
  // The header and the final blank "#" line are counted too; that blank line belongs to the rule
  // but yields neither a condition nor an extra line.
  EXPECT_EQ(r.OriginalLines.size(), 6u);
  EXPECT_EQ(r.Conditions.find("ItemLevel")->second.Values(), (Strings{"3"}));
  EXPECT_EQ(r.Styles.FontSize, 35);  // every leading "#" is removed
  EXPECT_TRUE(r.ContinueLine);
  EXPECT_TRUE(r.HasContinue);
  EXPECT_EQ(r.ExtraLines, (Strings{"# note with Continue"}));

  // Only "#\t" and "# \t" lines of a disabled rule make it continue.
  auto otherBlocks = parse("#Show # $type->x\n# note with Continue\n#Continue");
  const RuleNode& other = onlyRule(otherBlocks);
  // The reverse of the "Continue Orb" case: stripping "#" from "#Continue" leaves the keyword, so
  // ContinueLine is set while HasContinue is not. Neither flag implies the other.
  EXPECT_FALSE(other.HasContinue);
  EXPECT_TRUE(other.ContinueLine);
}

TEST(Parser, LinesOverloadReadsTheJoinedText) {
  // The empty last element stands for the line end after the third line; without it the joined
  // text would stop at "\r".
  const Strings lines = {"# c\r", "Show # $type->x\r", "\tClass \"A\"\r", ""};
  auto fromLines = parseToAST(lines, {});
  auto fromText = parse(test::joinLines(lines));
  // The loop indexes both lists with one counter, so a size difference has to stop the test. IDs
  // are not compared, as each read draws its own.
  ASSERT_EQ(fromLines.size(), fromText.size());
  for (size_t i = 0; i < fromLines.size(); ++i) {
    EXPECT_EQ(fromLines[i].Type, fromText[i].Type);
    EXPECT_EQ(fromLines[i].OriginalText, fromText[i].OriginalText);
    EXPECT_EQ(fromLines[i].isRule(), fromText[i].isRule());
  }
  EXPECT_EQ(test::joinLines(generateFromAST(fromLines)), test::joinLines(lines));
}

}  // namespace
}  // namespace ls
