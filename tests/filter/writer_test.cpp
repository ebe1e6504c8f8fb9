/*
 * Checks how parsed blocks become filter text again. Most tests parse a text, change the rule
 * through editRule, regenerate its lines and compare them with the expected layout; a few call the
 * header, style and condition formatters directly on values built by hand. Writing a whole
 * document returns untouched blocks as read and lays out only edited rules anew, and its two
 * forms, a list of lines and one appended text, have to agree.
 */
#include "filter/writer.h"

#include <gtest/gtest.h>

#include "filter/parser.h"
#include "filter_test_util.h"

namespace ls {
namespace {

using test::editRule;
using test::parse;
using Strings = std::vector<std::string>;

// The lines of the one rule in `text` after `edit`, regenerated.
template <typename F>
Strings regenerated(const std::string& text, F&& edit) {
  // Parses afresh on each call, so an edit made for one case cannot reach the next case that uses
  // the same text.
  auto blocks = parse(text);
  // Only the first rule is edited and returned; comment blocks before it are passed over and later
  // rules are ignored.
  for (auto& b : blocks) {
    if (b.isRule()) {
      editRule(b, edit);
      return astGenerateRuleLines(*b.RuleData);
    }
  }
  // ADD_FAILURE rather than a fatal assertion, because gtest's fatal assertions can only be used
  // in functions returning void.
  ADD_FAILURE() << "no rule";
  return {};
}

// The edit changes nothing, so differences from the input come from regeneration alone, such as
// spacing, line order and an added alpha value.
Strings regenerated(const std::string& text) {
  return regenerated(text, [](RuleNode&) {});
}

TEST(Writer, UnchangedDocumentKeepsItsBytes) {
  // Between them the texts have no content at all, a lone line end, CRLF ends, a missing final
  // line end, uneven spacing and a commented-out rule. Each must come back byte for byte.
  const char* texts[] = {
      "",
      "\n",
      "Show # $type->x\r\n\tClass \"A\"\r\n\r\n# end\r\n",
      "# no final line end\nHide # $type->y\n  BaseType   ==  \"A\"\t\"B\"  \n\tSetTextColor 1 2 3",
      "#Show # $type->z\n#\tClass \"A\"\n#\n",
  };
  for (const char* t : texts) {
    auto blocks = parse(t);
    EXPECT_EQ(astDocumentText(blocks), t);
    EXPECT_EQ(test::joinLines(generateFromAST(blocks)), t);
  }
}

TEST(Writer, OnlyChangedRulesChange) {
  const std::string text = "# c\r\nShow # $type->a\r\n  Class  \"A\"\r\n\r\nShow # $type->b\r\n\tClass \"B\"\r\n";
  auto blocks = parse(text);
  // The blocks are the comment, the first rule, the blank line and the second rule, so index 3 is
  // the second rule.
  editRule(blocks[3], [](RuleNode& n) { n.Styles.FontSize = 40; });
  // The first rule keeps its CRLF ends, its two-space indent and its double space, while the
  // edited one gets a tab indent and plain "\n" ends.
  EXPECT_EQ(astDocumentText(blocks),
            "# c\r\nShow # $type->a\r\n  Class  \"A\"\r\n\r\nShow # $type->b\n\tClass \"B\"\n\tSetFontSize 40\n");
  EXPECT_EQ(test::joinLines(generateFromAST(blocks)), astDocumentText(blocks));
}

TEST(Writer, CanonicalLayout) {
  const std::string text =
      "Show # $type->a $tier->b\n"
      "  # a comment\n"
      "\tMinimapIcon 1 Red Star\n"
      "\tContinue\n"
      "\tSetTextColor 255 0 0\n"
      "\tBaseType    ==   \"Chaos Orb\"\n"
      "\tDisableDropSound True\n"
      "\tPlayAlertSound 1 300\n"
      "\tClass \"Currency\"\n"
      "\t\n"
      "\tItemLevel >=60\n"
      "\tPlayEffect Red Temp\n"
      "\tSetBackgroundColor 0 0 0\n"
      "\tSetFontSize 45\n"
      "\tSetBorderColor 1 2 3 4";
  // Conditions come first, then style lines, then extra lines in the order read, and Continue
  // last. Values are normalised on the way: "255 0 0" gains the alpha 255, ">=60" becomes ">= 60",
  // and the line holding just a tab is gone.
  EXPECT_EQ(regenerated(text), (Strings{
                                   "Show # $type->a $tier->b",
                                   "\tClass \"Currency\"",
                                   "\tBaseType == \"Chaos Orb\"",
                                   "\tItemLevel >= 60",
                                   "\tSetTextColor 255 0 0 255",
                                   "\tSetBorderColor 1 2 3 4",
                                   "\tSetBackgroundColor 0 0 0 255",
                                   "\tSetFontSize 45",
                                   "\tPlayAlertSound 1 300",
                                   "\tPlayEffect Red Temp",
                                   "\tMinimapIcon 1 Red Star",
                                   "  # a comment",
                                   "\tDisableDropSound True",
                                   "\tContinue",
                               }));
}

// For a disabled rule the action picks the word after the "#": "Show # $type->a $tier->b" with
// state disabled and action hide becomes "#Hide # $type->a $tier->b". The text after the keyword
// is carried over, but a header that does not start with a keyword, like "Odd header", is replaced
// by the bare one.
TEST(Writer, HeaderFollowsTheState) {
  struct Case {
    const char* header;
    const char* state;
    const char* action;
    const char* want;
  };
  const Case cases[] = {
      {"Show # $type->a $tier->b", "hide", "hide", "Hide # $type->a $tier->b"},
      {"Show # $type->a $tier->b", "disabled", "hide", "#Hide # $type->a $tier->b"},
      {"#Hide # $type->a", "show", "show", "Show # $type->a"},
      {"#Hide # $type->a", "disabled", "show", "#Show # $type->a"},
      {"", "show", "show", "Show"},
      {"", "hide", "hide", "Hide"},
      {"", "disabled", "show", "#Show"},
      {"", "disabled", "hide", "#Hide"},
      {"Odd header", "show", "show", "Show"},
      {"Show # x", "weird", "show", "Show # x"},  // unknown state: the header as read
  };
  for (const auto& c : cases) {
    RuleNode n;
    n.HeaderLine = SharedText(c.header);
    n.State = c.state;
    n.Action = c.action;
    EXPECT_EQ(astBuildHeaderLine(n), c.want) << c.header << " / " << c.state;
  }
}

TEST(Writer, DisablingAndEnablingARule) {
  const std::string text = "Show # $type->a\n\tClass \"A\"\n\t# kept comment\n\tSetFontSize 40\n\tContinue";
  // State and Action are set separately: the state comments the rule out, and the action decides
  // the keyword left behind the "#".
  const Strings disabled = regenerated(text, [](RuleNode& n) {
    n.State = "disabled";
    n.Action = "hide";
  });
  // Every line gets its "#" in front of the tab, so the note that already had one now has two. The
  // font size moves ahead of the note because style lines are written before extra lines.
  EXPECT_EQ(disabled, (Strings{"#Hide # $type->a", "#\tClass \"A\"", "#\tSetFontSize 40", "#\t# kept comment", "#\tContinue"}));

  // Read back, the disabled rule keeps its continue flag and is enabled again
  // with plain tabs; the extra line read with "#" keeps it.
  auto back = parse(test::joinLines(disabled));
  const RuleNode& d = test::onlyRule(back);
  EXPECT_TRUE(d.HasContinue);
  EXPECT_TRUE(d.ContinueLine);
  // Only the state needs to change to enable the rule; the action was already read back as hide
  // from "#Hide".
  const Strings enabled = regenerated(test::joinLines(disabled), [](RuleNode& n) { n.State = n.Action = "hide"; });
  EXPECT_EQ(enabled, (Strings{"Hide # $type->a", "\tClass \"A\"", "\tSetFontSize 40", "#\t# kept comment", "\tContinue"}));
}

// A commented-out rule carries conditions the model does not know as extra
// lines; enabling the rule must enable them too, or it would match more items.
TEST(Writer, EnablingARuleReadDisabledEnablesItsUnknownConditions) {
  const std::string text =
      "#Show # $type->a\r\n#\tUnidentifiedItemTier >= 3\r\n#  CorruptedMods 0\r\n#\t# note\r\n# lower case\r\n"
      "#\tSetFontSize 40\r\n";
  const Strings enabled = regenerated(text, [](RuleNode& n) { n.State = "show"; });
  // The two lines that read like conditions lose their "#", while the note and the lower-case line
  // keep theirs. Extra lines also keep the "\r" they were read with, which the regenerated header
  // and font size do not have.
  EXPECT_EQ(enabled, (Strings{"Show # $type->a", "\tSetFontSize 40", "\tUnidentifiedItemTier >= 3\r",
                              "  CorruptedMods 0\r", "#\t# note\r", "# lower case\r"}));
  // Only the action changes here, so the rule stays disabled and its unknown condition must stay
  // commented out. Index 2 is the first extra line, after the header and the font size.
  const Strings stillDisabled = regenerated(text, [](RuleNode& n) { n.Action = "hide"; });
  EXPECT_EQ(stillDisabled[2], "#\tUnidentifiedItemTier >= 3\r");

  // A line commented out inside an active rule stays commented out.
  const Strings active = regenerated("Show # $type->a\n\t#SetFontSize 40\n\tClass \"A\"", [](RuleNode&) {});
  // Extra lines follow the conditions and this rule has no Continue, so the commented-out line is
  // the last one.
  EXPECT_EQ(active.back(), "\t#SetFontSize 40");
}

TEST(Writer, StyleLines) {
  struct Case {
    const char* name;
    RuleStyleAST styles;
    Strings lines;
  };
  // Starts from a default style, so a case sets only the fields it is about and all others stay
  // unset.
  auto style = [](auto fill) {
    RuleStyleAST s;
    fill(s);
    return s;
  };
  // An icon without a shape gives no line at all, whereas an icon size of 0 is a real value and is
  // written, so the writer must test whether a size is set and not whether it is nonzero.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"sound without volume", style([](auto& s) { s.AlertSound = 3; }), {"\tPlayAlertSound 3"}},
      {"positional sound", style([](auto& s) { s.AlertSound = 5, s.AlertVolume = 200, s.IsPositional = true; }),
       {"\tPlayAlertSoundPositional 5 200"}},
      {"custom sound hides the built-in one",
       style([](auto& s) { s.AlertSound = 5, s.AlertVolume = 200, s.CustomSound = "\"x.mp3\""; }),
       {"\tCustomAlertSound \"x.mp3\""}},
      {"icon needs size, colour and shape", style([](auto& s) { s.IconSize = 1, s.IconColor = "Red"; }), {}},
      {"icon", style([](auto& s) { s.IconSize = 0, s.IconColor = "Red", s.IconShape = "Star"; }), {"\tMinimapIcon 0 Red Star"}},
      {"effect", style([](auto& s) { s.EffectColor = "Blue", s.EffectTemp = true; }), {"\tPlayEffect Blue Temp"}},
      {"all, in table order", style([](auto& s) {
         // The fields are filled in the reverse of the order in which their lines are expected.
         s.IconSize = 2, s.IconColor = "Blue", s.IconShape = "Moon";
         s.EffectColor = "Blue";
         s.CustomSound = "c.mp3";
         s.FontSize = 18;
         s.BgColor = Color{7, 8, 9, 10};
         s.BorderColor = Color{4, 5, 6, 7};
         s.TextColor = Color{1, 2, 3, 4};
       }),
       {"\tSetTextColor 1 2 3 4", "\tSetBorderColor 4 5 6 7", "\tSetBackgroundColor 7 8 9 10", "\tSetFontSize 18",
        "\tCustomAlertSound c.mp3", "\tPlayEffect Blue", "\tMinimapIcon 2 Blue Moon"}},
  };
  for (const auto& c : cases) EXPECT_EQ(astGenerateStyleLines("\t", c.styles), c.lines) << c.name;
}

TEST(Writer, FileCustomSoundStaysAnExtraLineBesideTheEditorOne) {
  const Strings lines = regenerated("Show # $type->a\n\tCustomAlertSound \"1.mp3\" 300\n\tPlayAlertSound 2",
                                    [](RuleNode& n) { n.Styles.CustomSound = "\"new.mp3\""; });
  // The sound with a volume does not fit the CustomSound field, so setting that field adds a line
  // and leaves the one from the file in place. The built-in sound 2 disappears because a custom
  // sound takes its place.
  EXPECT_EQ(lines, (Strings{"Show # $type->a", "\tCustomAlertSound \"new.mp3\"", "\tCustomAlertSound \"1.mp3\" 300"}));
}

TEST(Writer, ConditionLines) {
  struct Case {
    const char* keyword;
    const char* op;
    Strings values;
    const char* want;
  };
  // Missing parts leave no stray spaces: without an operator the values follow the keyword
  // directly, and an operator without values ends the line.
  const Case cases[] = {
      {"Corrupted", "", {}, "Corrupted"},
      {"ItemLevel", ">=", {}, "ItemLevel >="},
      {"Rarity", "", {"Normal", "Magic"}, "Rarity Normal Magic"},
      {"BaseType", "==", {"\"Chaos Orb\"", "\"A\""}, "BaseType == \"Chaos Orb\" \"A\""},
  };
  for (const auto& c : cases) EXPECT_EQ(astFormatConditionLine(c.keyword, c.op, c.values), c.want);
}

// A keyword read on several lines is written on several lines: joined after
// the first operator, bounds like ">= 60" and "< 75" would become ">= 60 75".
TEST(Writer, RepeatedConditionKeepsItsLinesUntilEdited) {
  const std::string text =
      "Show # $type->a\n\tHasExplicitMod >=2 \"Tyrannical\"\n\tItemLevel >= 60\n\tClass \"Rings\"\n"
      "\tHasExplicitMod \"Merciless\" \"Dictator's\"\n\tItemLevel < 75";
  // Both ItemLevel lines come out together although a HasExplicitMod line stood between them in
  // the text, and each keeps its own operator and values. The spacing is still normalised, so
  // ">=2" becomes ">= 2".
  EXPECT_EQ(regenerated(text), (Strings{"Show # $type->a", "\tClass \"Rings\"", "\tItemLevel >= 60", "\tItemLevel < 75",
                                        "\tHasExplicitMod >= 2 \"Tyrannical\"",
                                        "\tHasExplicitMod \"Merciless\" \"Dictator's\""}));

  struct Case {
    const char* name;
    // A plain function pointer is enough because the edits capture nothing.
    void (*edit)(Condition&);
    Strings itemLevelLines;
  };
  // Each case starts from the two lines ">= 60" and "< 75". Removing 60 empties the first line, so
  // the second one, operator included, is all that remains.
  const Case cases[] = {
      {"set replaces all lines", [](Condition& c) { c.set(">=", {"75"}); }, {"\tItemLevel >= 75"}},
      {"removing a value drops its emptied line", [](Condition& c) { c.removeValue("75"); }, {"\tItemLevel >= 60"}},
      {"removing the first line's value promotes the next", [](Condition& c) { c.removeValue("60"); },
       {"\tItemLevel < 75"}},
      {"an added value goes to the first line", [](Condition& c) { c.appendValue("61"); },
       {"\tItemLevel >= 60 61", "\tItemLevel < 75"}},
  };
  for (const auto& c : cases) {
    // The text already has ItemLevel, so the index operator finds the parsed condition and does
    // not add an empty one.
    const Strings lines = regenerated(text, [&](RuleNode& n) { c.edit(n.Conditions["ItemLevel"]); });
    Strings itemLevel;
    for (const auto& l : lines) {
      if (l.starts_with("\tItemLevel")) itemLevel.push_back(l);
    }
    EXPECT_EQ(itemLevel, c.itemLevelLines) << c.name;
  }
}

TEST(Writer, KeywordsOutsideTheKeyOrderComeAfterTheKnownOnes) {
  // Scourged is added last but written before ZNew and ANew, because it has a place in the key
  // order and they do not.
  const Strings lines = regenerated("Show # $type->a\n\tClass \"A\"", [](RuleNode& n) {
    n.Conditions["ZNew"].set("==", {"1"});
    n.Conditions["ANew"].set("", {"2"});
    n.Conditions["Scourged"].set("", {"False"});
  });
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "\tClass \"A\"");
  EXPECT_EQ(lines[2], "\tScourged False");
  EXPECT_EQ((Strings{lines[3], lines[4]}), (Strings{"\tZNew == 1", "\tANew 2"}));  // any order
}

// Lines the model cannot hold come back as read until their group is edited.
TEST(Writer, StyleLinesTheModelCannotHold) {
  // A lone "-1" icon, a two-number colour, a sound named by a word and a repeated font size do not
  // fit the style fields. The border colour does.
  const std::string text =
      "Show # $type->a\n\tMinimapIcon -1\n\tSetTextColor 255 0\n\tPlayAlertSound ShVaal 200\n"
      "\tSetFontSize 30\n\tSetFontSize 40\n\tPlayEffect Red temp\n\tSetBorderColor 1 2 3";
  // Lines that do not fit keep their wording but still move to their group's place in the table
  // order. Only the border colour is rewritten, from "1 2 3" to "1 2 3 255"; "temp" keeps its
  // lower case because the effect was not edited.
  EXPECT_EQ(regenerated(text), (Strings{"Show # $type->a", "\tSetTextColor 255 0", "\tSetBorderColor 1 2 3 255",
                                        "\tSetFontSize 30", "\tSetFontSize 40", "\tPlayAlertSound ShVaal 200",
                                        "\tPlayEffect Red temp", "\tMinimapIcon -1"}));

  struct Case {
    const char* name;
    void (*edit)(RuleStyleAST&);
    Strings want;
  };
  // Changing the sound to 4 gives "4 200": the volume was read from the line even though "ShVaal"
  // is not a number. Removing the sound therefore resets both fields.
  const Case cases[] = {
      {"icon set", [](RuleStyleAST& s) { s.IconSize = 1, s.IconColor = "Red", s.IconShape = "Star"; },
       {"\tMinimapIcon 1 Red Star"}},
      {"font size changed", [](RuleStyleAST& s) { s.FontSize = 35; }, {"\tSetFontSize 35"}},
      {"sound changed", [](RuleStyleAST& s) { s.AlertSound = 4; }, {"\tPlayAlertSound 4 200"}},
      {"sound removed", [](RuleStyleAST& s) { s.AlertSound.reset(), s.AlertVolume.reset(); }, {}},
      {"custom sound set", [](RuleStyleAST& s) { s.CustomSound = "x.mp3"; }, {"\tCustomAlertSound x.mp3"}},
      {"text colour set", [](RuleStyleAST& s) { s.TextColor = Color{1, 1, 1, 1}; }, {"\tSetTextColor 1 1 1 1"}},
      {"effect made permanent", [](RuleStyleAST& s) { s.EffectTemp = false, s.EffectColor = "Blue"; },
       {"\tPlayEffect Blue"}},
  };
  for (const auto& c : cases) {
    const Strings before = regenerated(text);
    const Strings after = regenerated(text, [&](RuleNode& n) { c.edit(n.Styles); });
    // Lines that changed: gone from `before`, new in `after`.
    Strings added;
    // Compares by content and not by position, so a line that only moved does not count as added.
    for (const auto& l : after) {
      if (std::find(before.begin(), before.end(), l) == before.end()) added.push_back(l);
    }
    EXPECT_EQ(added, c.want) << c.name;
    // The unedited rule has 8 lines, so an edit may leave at most 9.
    EXPECT_LT(after.size(), before.size() + 2) << c.name;
  }
  // Editing the font size drops both of the old lines.
  const Strings sized = regenerated(text, [](RuleNode& n) { n.Styles.FontSize = 35; });
  EXPECT_EQ(std::count_if(sized.begin(), sized.end(), [](const auto& l) { return l.starts_with("\tSetFontSize"); }), 1);
}

TEST(Writer, ContinueOnlyWhenTheRuleHadTheLine) {
  // The word inside a value makes the rule count as continuing for the
  // views, but writing a real "Continue" would change what the game shows.
  EXPECT_EQ(regenerated("Show # $type->a\n\tBaseType \"Continue Orb\""),
            (Strings{"Show # $type->a", "\tBaseType \"Continue Orb\""}));
  // The rule records whether it had the line, not how often, so two Continue lines are written as
  // one.
  EXPECT_EQ(regenerated("Show # $type->a\n\tClass \"A\"\n\tContinue\n\tContinue"),
            (Strings{"Show # $type->a", "\tClass \"A\"", "\tContinue"}));
  // Setting ContinueLine is enough to get the line written, even for a rule read without one.
  EXPECT_EQ(regenerated("Show # $type->a", [](RuleNode& n) { n.ContinueLine = true; }),
            (Strings{"Show # $type->a", "\tContinue"}));
}

TEST(Writer, DocumentTextEqualsJoinedLines) {
  // Gives five blocks: the comment, rule x, the blank line, the disabled rule y and rule z.
  auto blocks = parse("# a\r\nShow # $type->x\r\n\tClass \"A\"\r\n\r\n#Show # $type->y\n#\tClass \"B\"\nShow # z");
  ASSERT_EQ(blocks.size(), 5u);
  editRule(blocks[1], [](RuleNode& n) { n.Styles.FontSize = 33; });
  editRule(blocks[3], [](RuleNode& n) { n.State = "show"; });
  // A clean rule without lines as read adds nothing.
  auto noLines = std::make_shared<RuleNode>(*blocks[4].RuleData);
  // Only the copy loses its lines, and it then replaces the node in the block. It is not passed
  // through editRule, so it is not regenerated from its fields either.
  noLines->OriginalLines = LineText();
  blocks[4].RuleData = noLines;
  blocks.push_back(FilterBlock{"Rule", SharedText(), nullptr});  // a rule block without a node
  // Neither the rule without a node nor the block of another type may add text, not even a line
  // end.
  blocks.push_back(FilterBlock{"Other", SharedText("ignored"), nullptr});

  // The text is not empty beforehand, which shows that the document is appended and that what was
  // there stays.
  std::string text = "prefix:";
  astAppendDocument(text, blocks);
  EXPECT_EQ(text, "prefix:" + test::joinLines(generateFromAST(blocks)));
  // The blank line keeps its "\r" between the two regenerated rules. Rule z adds neither text nor
  // a separator, so the result ends right after the Class line of rule y.
  EXPECT_EQ(text, "prefix:# a\r\nShow # $type->x\n\tClass \"A\"\n\tSetFontSize 33\n\r\nShow # $type->y\n\tClass \"B\"");
}

TEST(Writer, WriteBlockRegeneratesEveryLineFollowedByALineEnd) {
  auto blocks = parse("# raw\r\nShow # $type->x\r\n   Class    \"A\"\r\n");
  std::string out;
  // A block that is not a rule is written from its raw text, so its "\r" stays and the line end
  // follows it.
  astWriteBlock(out, blocks[0]);
  astWriteBlock(out, blocks[1]);  // clean, regenerated all the same
  astWriteBlock(out, FilterBlock{"Rule", SharedText(), nullptr});
  // Unlike the document text, which puts line ends only between lines, every line here is followed
  // by one, the last included. The rule block without a node writes nothing.
  EXPECT_EQ(out, "# raw\r\nShow # $type->x\n\tClass \"A\"\n");
}

}  // namespace
}  // namespace ls
