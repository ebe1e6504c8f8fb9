// Condition edits, deletion, duplication, creation and the source view and
// edit of rules, on a small document.
#include <gtest/gtest.h>

#include "common/files.h"
#include "editor/rule_patch.h"
#include "editor/rule_structure.h"
#include "editor_fixture.h"
#include "filter/parser.h"
#include "filter/writer.h"

namespace ls {
namespace {

using test::EditorTest;
using test::errorOf;
using test::kDisabledRule;
using test::kHideRule;
using test::kRawBlock;
using test::kShowRule;
using Strings = std::vector<std::string>;

// The saved file's lines, split at "\n".
Strings lines(const std::string& text) {
  // The result has one element more than the text has line feeds, so a text that ends in "\n"
  // gives a last empty string and an empty text gives one. A "\r" stays at the end of its line,
  // which lets the tests compare line ends as well.
  Strings out;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    // On the last piece nl is npos, and the length becomes a huge number that substr cuts to what
    // is left of the text.
    out.push_back(text.substr(from, nl - from));
    if (nl == std::string::npos) return out;
    from = nl + 1;
  }
}

struct Structure : EditorTest {
  // Saves first and then reads the file from disk, so a call is an edit step of its own and not a
  // mere look: some tests call it only for the save.
  std::string saved() {
    app.editor().run(&EditorSession::EditorSave);
    // An unreadable file gives a text that no test expects, so the comparison fails and prints it.
    return readFile(outputFile(test::kLevelFile)).value_or("<unreadable>");
  }
};

TEST_F(Structure, ConditionEditSetsOrRemovesOneCondition) {
  struct Case {
    const char* keyword;
    const char* op;
    // The values are passed as they stand in the file, quotes included, one string for each value.
    Strings values;
    const char* line;  // the rule's line for the keyword afterwards; "" when it has none
  };
  // An empty list, one empty string and the word "null" all mean that the condition goes away.
  // Removing a condition that the rule lacks is allowed and is no error.
  const Case cases[] = {
      {"BaseType", "==", {"\"Orb of Alchemy\""}, "\tBaseType == \"Orb of Alchemy\""},
      {"BaseType", "", {}, ""},
      {"BaseType", "==", {""}, ""},
      {"BaseType", "==", {"null"}, ""},
      {"Identified", "", {"null"}, ""},  // the page's "any" of a condition the rule lacks
      {"Identified", "", {"\"True\""}, "\tIdentified \"True\""},
      {"Rarity", "", {"Normal", "Magic"}, "\tRarity Normal Magic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.op);
    // Each row starts from a fresh load, so the stack size of 1 below is the entry of this edit.
    loadText();
    app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, c.keyword, c.op, c.values);
    // An entry is recorded in every row, even in the one that removes a condition the rule does
    // not have.
    EXPECT_EQ(state().undoStack.back().Description, std::string("修改条件 ") + c.keyword);
    EXPECT_EQ(state().undoStack.size(), 1u);
    EXPECT_TRUE(state().dirty);
    auto it = node(kShowRule).Conditions.find(c.keyword);
    if (*c.line == 0) {
      EXPECT_EQ(it, node(kShowRule).Conditions.end());
    } else {
      ASSERT_NE(it, node(kShowRule).Conditions.end());
      EXPECT_EQ(it->second.Operator(), c.op);
      EXPECT_EQ(it->second.Values(), c.values);
    }
    // The generated text is checked besides the model, because an edit could set the condition and
    // still leave the old line in place.
    const std::string text = app.editor().run(&EditorSession::EditorGetRuleContent, kShowRule);
    if (*c.line) {
      EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
    }
    if (!*c.line) {
      // The leading tab ties the search to the start of a condition line.
      EXPECT_EQ(text.find(std::string("\t") + c.keyword), std::string::npos) << text;
    }
  }
}

// The saved file differs from the one before in the keyword's line alone;
// the rest of the rule keeps its order, spacing and line ends.
TEST_F(Structure, ConditionEditChangesOnlyItsLineInTheFile) {
  // The text holds what an edit could disturb: CRLF line ends, three spaces in SetFontSize, a
  // keyword on two lines with a style line between them, and a commented-out rule. The blank line
  // is a block too, so the rules are blocks 0 and 2.
  const std::string crlf =
      "Show # $type->x $tier->t1\r\n"
      "\tMirrored False\r\n"
      "\tItemLevel >= 60\r\n"
      "\tSetFontSize   40\r\n"
      "\tItemLevel < 75\r\n"
      "\tBaseType == \"A\" \"B\"\r\n"
      "\r\n"
      "#Hide # $type->x $tier->t2\r\n"
      "#\tClass \"Maps\"\r\n"
      "#\tSetFontSize 30\r\n";
  struct Case {
    int rule;
    const char* keyword;
    const char* op;
    Strings values;
    // Holds the lines of the edited rule alone, each with its "\r"; the loop adds the untouched
    // lines around them.
    Strings expected;  // the file's lines afterwards
  };
  const Case cases[] = {
      {0, "BaseType", "==", {"\"A\""},
       {"Show # $type->x $tier->t1\r", "\tMirrored False\r", "\tItemLevel >= 60\r", "\tSetFontSize   40\r",
        "\tItemLevel < 75\r", "\tBaseType == \"A\"\r"}},
      // A keyword on two lines becomes one line where the first was.
      {0, "ItemLevel", ">=", {"75"},
       {"Show # $type->x $tier->t1\r", "\tMirrored False\r", "\tItemLevel >= 75\r", "\tSetFontSize   40\r",
        "\tBaseType == \"A\" \"B\"\r"}},
      {0, "ItemLevel", "", {}, {"Show # $type->x $tier->t1\r", "\tMirrored False\r", "\tSetFontSize   40\r",
                                "\tBaseType == \"A\" \"B\"\r"}},
      // A new keyword follows the last condition line.
      {0, "Corrupted", "", {"False"},
       {"Show # $type->x $tier->t1\r", "\tMirrored False\r", "\tItemLevel >= 60\r", "\tSetFontSize   40\r",
        "\tItemLevel < 75\r", "\tBaseType == \"A\" \"B\"\r", "\tCorrupted False\r"}},
      // A commented-out rule gets its condition commented out too.
      {2, "MapTier", ">=", {"16"}, {"#Hide # $type->x $tier->t2\r", "#\tClass \"Maps\"\r", "#\tMapTier >= 16\r",
                                    "#\tSetFontSize 30\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " on rule " + std::to_string(c.rule));
    loadText(crlf);
    app.editor().run(&EditorSession::EditorUpdateRuleCondition, c.rule, c.keyword, c.op, c.values);
    const Strings before = lines(crlf);
    const Strings after = lines(saved());
    const size_t ruleStart = c.rule == 0 ? 0 : 7;
    const size_t ruleLen = c.rule == 0 ? 6 : 3;
    Strings expected(before.begin(), before.begin() + static_cast<long>(ruleStart));
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    // The rest is taken from behind the old rule by its old length, since the edit may have made
    // it longer or shorter: dropping ItemLevel turns 6 lines into 4.
    expected.insert(expected.end(), before.begin() + static_cast<long>(ruleStart + ruleLen), before.end());
    EXPECT_EQ(after, expected);
    // Read again, the rule is what the edit made of it.
    const std::vector<FilterBlock> again = parseToAST(
        Strings(after.begin() + static_cast<long>(ruleStart), after.begin() + static_cast<long>(ruleStart + c.expected.size())),
        {});
    // Stops here if the lines split into several blocks or none, because the next line reads the
    // first one.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].RuleData->Conditions, node(c.rule).Conditions);
  }
}

TEST_F(Structure, ConditionEditKeepsTheItemLevelInStep) {
  loadText("Show # $type->x $tier->t1\n\tItemLevel >= 60\n\tItemLevel < 75\n");
  // With two ItemLevel lines the later one gives the rule's level, so it is 75 and not 60.
  EXPECT_EQ(node(0).Meta.Ilvl, 75);
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, 0, "ItemLevel", ">=", {"82"});
  // The edit puts one line in place of both, and the stored level must follow it; otherwise the 75
  // would outlive its line.
  EXPECT_EQ(node(0).Meta.Ilvl, 82);
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, 0, "ItemLevel", "", {});
  // Without the condition there is no level at all, which is not the same as level 0.
  EXPECT_EQ(node(0).Meta.Ilvl, std::nullopt);
}

// A keyword the game reads but the model does not hold is read back as a
// line of its own after the style lines, so the edit writes it there; a name
// typed without quotes is written in quotes, as one value.
TEST_F(Structure, ConditionEditOutsideTheModelsWordsIsALineOfItsOwn) {
  loadText();
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "Foulborn", "", {"True"});
  // The line is kept as ready text with its tab, outside the conditions, so a lookup by keyword
  // there would not find it.
  EXPECT_EQ(node(kShowRule).ExtraLines, (Strings{"\tFoulborn True"}));
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "BaseType", "==", {"Chaos Orb"});
  // The space does not split the name: one value goes in and one quoted value is stored.
  EXPECT_EQ(node(kShowRule).Conditions.find("BaseType")->second.Values(), (Strings{"\"Chaos Orb\""}));
  const Strings rule = astGenerateRuleLines(node(kShowRule));
  EXPECT_EQ(rule[1], "\tBaseType == \"Chaos Orb\"");
  EXPECT_EQ(rule.back(), "\tFoulborn True");
  // A copy, since the load below replaces the document that the node belongs to.
  const RuleNode shown = node(kShowRule);
  saved();
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(astGenerateRuleLines(node(kShowRule)), astGenerateRuleLines(shown));

  app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "Foulborn", "", {});
  // An empty value list removes a line kept outside the conditions as well, just as it removes a
  // condition.
  EXPECT_TRUE(node(kShowRule).ExtraLines.empty());
}

TEST_F(Structure, StructureEditsRejectBadIndicesAndRecordNothing) {
  loadText();
  // As an index this is the first one past the end, the closest value that must be refused.
  const int size = static_cast<int>(state().Blocks.size());
  struct Case {
    std::function<void()> edit;
    const char* error;
  };
  // Each method has its own wording for a bad index, and a block that is no rule may get another
  // message than an index out of range. The last two rows are about categories: one that does not
  // exist, and one that exists but has no rule in this filter to copy from.
  const Case cases[] = {
      {[&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, -1, "Rarity", "", {"Rare"}); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, size, "Rarity", "", {"Rare"}); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, kRawBlock, "Rarity", "", {"Rare"}); }, "该行不是规则"},
      {[&] { app.editor().run(&EditorSession::EditorDeleteRule, size); }, ("无效的规则索引: " + std::to_string(size)).c_str()},
      {[&] { app.editor().run(&EditorSession::EditorDeleteRule, -3); }, "无效的规则索引: -3"},
      {[&] { app.editor().run(&EditorSession::EditorDeleteRule, kRawBlock); }, "索引 0 不是规则块"},
      {[&] { app.editor().run(&EditorSession::EditorDuplicateRule, kRawBlock); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorDuplicateRule, size); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorGetRuleSource, size); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateRuleSource, -1, "Show"); }, "无效索引"},
      {[&] { app.editor().run(&EditorSession::EditorCreateRule, "没有"); }, "未找到分类: 没有"},
      {[&] { app.editor().run(&EditorSession::EditorCreateRule, "命运卡"); }, "分类「命运卡」中没有可作为模板的规则"},
  };
  // This message names the index, here the block count, which is known only once the filter is
  // loaded. The loop compares it with row 3, so a row added before that one moves the number in
  // the loop.
  const std::string deleteError = "无效的规则索引: " + std::to_string(size);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string want = i == 3 ? deleteError : cases[i].error;
    EXPECT_EQ(errorOf(cases[i].edit), want) << i;
  }
  // All rows ran on the same document, so this covers them together: no refused edit left an
  // entry, a dirty flag or a changed block.
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_FALSE(state().dirty);
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
}

TEST_F(Structure, NoFilterLoaded) {
  // The indices and arguments would be valid for a loaded filter, so the missing filter is the
  // only reason to refuse. Reading the source is refused in the same way as the edits.
  for (auto& edit : std::vector<std::function<void()>>{
           [&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, 1, "Rarity", "", {"Rare"}); }, [&] { app.editor().run(&EditorSession::EditorCreateRule, "通货"); },
           [&] { app.editor().run(&EditorSession::EditorDeleteRule, 1); }, [&] { app.editor().run(&EditorSession::EditorDuplicateRule, 1); },
           [&] { app.editor().run(&EditorSession::EditorGetRuleSource, 1); }, [&] { app.editor().run(&EditorSession::EditorUpdateRuleSource, 1, "Show"); }}) {
    EXPECT_EQ(errorOf(edit), "未加载过滤器");
  }
}

TEST_F(Structure, DeleteKeepsTheBlankLinesAroundAndUndoRestoresTheRule) {
  loadText();
  const size_t before = state().Blocks.size();
  app.editor().run(&EditorSession::EditorDeleteRule, kHideRule);
  // Exactly one block goes; the blank lines are blocks of their own and stay.
  EXPECT_EQ(state().Blocks.size(), before - 1);
  EXPECT_EQ(state().Blocks[2].Type, "Raw");
  EXPECT_EQ(state().Blocks[3].Type, "Raw");  // two blank blocks now follow each other
  EXPECT_EQ(state().undoStack.back().Description, "删除规则");
  const std::string text = saved();
  EXPECT_EQ(text.find("Orb of Alchemy"), std::string::npos);
  // The three line feeds in a row are the end of the last rule line and the two blank lines, one
  // from before the deleted rule and one from after it.
  EXPECT_NE(text.find("\tSetFontSize 40\n\tPlayAlertSoundPositional 2 150\n\n\n#Show # $type->maps"), std::string::npos)
      << text;

  loadText();
  app.editor().run(&EditorSession::EditorDeleteRule, kHideRule);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "删除规则");
  // Undo brings back the text of the rule as well as its place, so the saved file equals the
  // loaded one.
  EXPECT_EQ(saved(), test::kSmallFilter);
}

TEST_F(Structure, DuplicateInsertsTheCopyFirstAndBothAreRulesAfterReload) {
  loadText();
  const std::string id = node(kShowRule).ID;
  // The index returned is that of the copy, which takes the place of the original and moves it
  // down by one.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorDuplicateRule, kShowRule), kShowRule);
  EXPECT_EQ(state().undoStack.back().Description, "复制规则");
  // The copy gets a new ID and the original keeps its own, so a patch addressed to the old ID
  // still reaches the original, now at the next index.
  EXPECT_NE(node(kShowRule).ID, id);
  EXPECT_EQ(node(kShowRule).ID.size(), 8u);
  // The copy has no text in the file yet, so it is marked to be written from the model.
  EXPECT_TRUE(node(kShowRule).Dirty);
  EXPECT_EQ(node(kShowRule + 1).ID, id);
  EXPECT_EQ(node(kShowRule).Conditions, node(kShowRule + 1).Conditions);
  EXPECT_EQ(node(kShowRule).Meta, node(kShowRule + 1).Meta);
  saved();
  app.editor().EditorLoadFilter("3-STRICT");
  // No blank block stands between the two, so the second header alone must start a new rule when
  // the file is read.
  EXPECT_TRUE(state().Blocks[kShowRule].isRule());
  EXPECT_TRUE(state().Blocks[kShowRule + 1].isRule());
  EXPECT_EQ(node(kShowRule).Conditions, node(kShowRule + 1).Conditions);
}

TEST_F(Structure, CreateModelsTheRuleOnTheCategorysFirstRule) {
  // The blocks are 0 currency, 2 its essence subcategory, 4 currency again, 6 maps and 8 other,
  // with a blank one after each but the last. The subcategory between the two currency rules shows
  // whether the category is matched exactly.
  const std::string text =
      "Show # $type->currency $tier->t1\n\tClass \"Currency\"\n\tBaseType \"Divine Orb\"\n\tSetFontSize 45\n\n"
      "Hide # $type->currency->essence $tier->t1\n\tBaseType \"Essence\"\n\n"
      "Hide # $type->currency $tier->t2\n\tBaseType \"Chaos Orb\"\n\n"
      "Show # $type->maps $tier->t1\n\tMapTier >= 16\n\tSetTextColor 1 2 3\n\n"
      "Show # $type->other $tier->x\n";
  loadText(text);
  const NewRuleResult made = app.editor().run(&EditorSession::EditorCreateRule, "通货");
  const int at = made.Index;
  EXPECT_EQ(at, 5);  // after the category's last rule (block 4), not after the essence
  EXPECT_EQ(made.Placement, "位于分类末尾");
  EXPECT_EQ(state().undoStack.back().Description, "在「通货」中新建规则");
  const RuleNode& n = node(at);
  EXPECT_EQ(n.State, "show");
  // Of the template's two conditions only Class is taken over. With the BaseType as well the new
  // rule would match nothing but the Divine Orb, like the template.
  EXPECT_EQ(n.Conditions.size(), 1u);
  EXPECT_EQ(n.Conditions.find("Class")->second.Values(), (Strings{"\"Currency\""}));
  // The look comes from the category's first rule, block 0, and not from its last one, which the
  // new rule follows.
  EXPECT_EQ(n.Styles, node(0).Styles);
  EXPECT_EQ(n.Meta.TypePath, "currency");
  EXPECT_EQ(n.Meta.TierCn, "自定义");
  EXPECT_EQ(n.Meta.TypeCn, node(0).Meta.TypeCn);
  // The tier is a generated name and not a numbered one, so it has no number.
  EXPECT_EQ(n.Meta.TierNum, std::nullopt);
  EXPECT_EQ(n.Meta.OriginalIdx, 0);
  EXPECT_TRUE(n.Dirty);
  const std::string tier = n.Meta.Tier.str();
  // The name is "custom_" with 7 characters and 6 hexadecimal digits, 13 in all. The digits are
  // checked by kind and not by value.
  ASSERT_EQ(tier.size(), 13u);
  EXPECT_EQ(tier.substr(0, 7), "custom_");
  EXPECT_EQ(tier.find_first_not_of("0123456789abcdef", 7), std::string::npos);
  // The header and the tags must carry the same tier name as the metadata, because after a save
  // and a load the header is where category and tier are read from.
  EXPECT_EQ(n.HeaderLine, "Show # $type->currency $tier->" + tier);
  EXPECT_EQ(n.Tags, (StringList{"$type->currency", "$tier->" + tier}));

  // A template without a Class condition gives a rule without conditions.
  const int map = app.editor().run(&EditorSession::EditorCreateRule, "地图").Index;
  EXPECT_TRUE(node(map).Conditions.empty());
  // The template gives three numbers for its text colour, and the missing alpha counts as 255.
  EXPECT_EQ(node(map).Styles.TextColor, (Color{1, 2, 3, 255}));

  // Saved and read again, the new rules are rules of their categories.
  saved();
  app.editor().EditorLoadFilter("3-STRICT");
  // The index still holds after the reload because the maps rule was added further down and moved
  // nothing before it.
  EXPECT_EQ(node(at).Meta.TypePath, "currency");
  EXPECT_EQ(node(at).Meta.Tier, tier);
  // A load starts with an empty journal, so the two creations can no longer be undone.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "没有可撤销的操作");
}

// A new rule must be able to fire: it goes before the first rule of the
// category that would take every item it could match.
TEST_F(Structure, CreatePutsTheNewRuleWhereItCanFire) {
  // This rule is the template in every row, so the new rule gets the condition Class == "Stackable
  // Currency". It is no obstacle itself, since its BaseType takes only the Divine Orb. With its
  // blank line it fills blocks 0 and 1.
  const std::string head =
      "Show # $type->currency $tier->t1\n\tClass == \"Stackable Currency\"\n\tBaseType == \"Divine Orb\"\n\n";
  struct Case {
    const char* what;
    std::string rest;  // blocks 2 and 4
    int index;
    const char* placement;
  };
  // What counts is whether an earlier rule takes everything the new one could match. The Chaos Orb
  // rule takes only one item, so the new rule goes past it and stops at block 4. A class list that
  // includes the new rule's class covers it, and so does a rule without conditions. Where nothing
  // covers it, it goes behind block 4, to index 5.
  const Case cases[] = {
      {"catch-all", "Hide # $type->currency $tier->t5\n\tBaseType == \"Chaos Orb\"\n\n"
                    "Show # $type->currency $tier->restex\n\tClass == \"Stackable Currency\"\n",
       4, "位于「restex」之前"},
      {"wider class", "Show # $type->currency $tier->t2\n\tClass == \"Currency\" \"Stackable Currency\"\n\n"
                      "Show # $type->currency $tier->t3\n\tClass == \"Stackable Currency\"\n",
       2, "位于「T2」之前"},
      {"no conditions", "Show # $type->currency $tier->t2\n\tSetFontSize 40\n\n"
                        "Show # $type->currency $tier->t3\n\tClass == \"Stackable Currency\"\n",
       2, "位于「T2」之前"},
      // Off, or letting items fall through: it leaves the new rule its items.
      {"off or continuing", "#Show # $type->currency $tier->t2\n#\tClass == \"Stackable Currency\"\n\n"
                            "Show # $type->currency $tier->deco\n\tClass == \"Stackable Currency\"\n\tContinue\n",
       5, "位于分类末尾"},
      // A partial class name may or may not cover it: the category's top.
      {"unsure", "Show # $type->currency $tier->t2\n\tClass \"Stackable\"\n\n"
                 "Show # $type->currency $tier->t3\n\tClass == \"Stackable Currency\"\n",
       0, "位于分类顶部"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(head + c.rest);
    const NewRuleResult made = app.editor().run(&EditorSession::EditorCreateRule, "通货");
    EXPECT_EQ(made.Index, c.index);
    // The placement text names the rule in front of which the new one was put, "T2" for tier t2
    // and the raw name for a tier such as "restex".
    EXPECT_EQ(made.Placement, c.placement);
    EXPECT_EQ(node(made.Index).Meta.TierCn, "自定义");
  }
}

TEST_F(Structure, SourceViewShowsTheCanonicalText) {
  loadText();
  // A block that is no rule can be viewed too and gives its own text.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleSource, kRawBlock), "# sample");
  // The text has no line end after the last line, so a caller that appends a line has to begin
  // with "\n".
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleSource, kShowRule),
            "Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n\tSetFontSize 40\n"
            "\tPlayAlertSoundPositional 2 150");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleSource, kDisabledRule),
            "#Show # $type->maps $tier->t3\n#\tMapTier >= 14\n#\tCustomAlertSound \"maps.mp3\"");
}

TEST_F(Structure, SourceEditKeepsTheRulesIdentity) {
  loadText();
  // Copied before the edit, because the block's node is compared with its former self afterwards.
  const RuleNode was = node(kShowRule);
  // The text has a bare "Hide" without type or tier, and CRLF line ends. So the identity has to
  // come from the old rule, and the "\r" must not end up in the values.
  app.editor().run(&EditorSession::EditorUpdateRuleSource, kShowRule, "Hide\r\n\tBaseType == \"Divine Orb\" \"Exalted Orb\"\r\n\tItemLevel >= 70\r\n"
                                        "\tSetFontSize 33\r\n\tDisableDropSound True\r\n");
  EXPECT_EQ(state().undoStack.back().Description, "修改源码");
  const RuleNode& n = node(kShowRule);
  EXPECT_EQ(n.ID, was.ID);
  // The stored header stays as it was read, with "Show", although the rule now hides. The state
  // decides the word that is written, as the saved text below shows.
  EXPECT_EQ(n.HeaderLine, was.HeaderLine);
  EXPECT_EQ(n.Tags, was.Tags);
  EXPECT_EQ(n.Meta.TypePath, "currency");
  EXPECT_EQ(n.Meta.Tier, "t1");
  EXPECT_EQ(n.Meta.Ilvl, 70);  // the text's item level
  EXPECT_EQ(n.State, "hide");
  EXPECT_EQ(n.Conditions.find("BaseType")->second.Values(), (Strings{"\"Divine Orb\"", "\"Exalted Orb\""}));
  // A line that is neither a condition nor a style the model holds is kept as text and not
  // dropped.
  EXPECT_EQ(n.ExtraLines, (Strings{"\tDisableDropSound True"}));
  EXPECT_TRUE(n.Dirty);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUpdateRulePatch, was.ID, R"({"fontSize":41})").id, was.ID) << "still patchable by its ID";

  // Saved and read again it is a rule of its category and tier.
  const std::string text = saved();
  // The header is the new action with the old tags, and the font size is the 41 of the patch, not
  // the 33 of the source edit before it.
  EXPECT_NE(text.find("Hide # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Exalted Orb\"\n"
                      "\tItemLevel >= 70\n\tSetFontSize 41\n\tDisableDropSound True\n"),
            std::string::npos)
      << text;
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_TRUE(state().Blocks[kShowRule].isRule());
  EXPECT_EQ(node(kShowRule).Meta.TypePath, "currency");
}

TEST_F(Structure, SourceOfADisabledRuleReadsBackDisabled) {
  loadText();
  const std::string source = app.editor().run(&EditorSession::EditorGetRuleSource, kDisabledRule);
  // The view's text already has "#" before each line, so the added line needs one as well and a
  // "\n" in front.
  app.editor().run(&EditorSession::EditorUpdateRuleSource, kDisabledRule, source + "\n#\tItemLevel >= 2");
  // The "#" of the header is read as the disabled state, while the word behind it still gives the
  // action, here "show".
  EXPECT_EQ(node(kDisabledRule).State, "disabled");
  EXPECT_EQ(node(kDisabledRule).Action, "show");
  EXPECT_EQ(node(kDisabledRule).Conditions.find("MapTier")->second.Values(), (Strings{"14"}));
  EXPECT_EQ(node(kDisabledRule).Styles.CustomSound, "\"maps.mp3\"");
  const std::string text = saved();
  // ItemLevel was added at the end but is written before MapTier: a changed rule is generated in a
  // fixed order of keywords and not in the order it was typed.
  EXPECT_NE(text.find("#Show # $type->maps $tier->t3\n#\tItemLevel >= 2\n#\tMapTier >= 14\n"
                      "#\tCustomAlertSound \"maps.mp3\"\n\n"),
            std::string::npos)
      << text;
}

// Reading back the text the view shows changes nothing: the file is
// written as it was read.
TEST_F(Structure, UnchangedSourceLeavesTheFileAsItWas) {
  loadText();
  for (int i : {kShowRule, kHideRule, kDisabledRule, test::kContinueRule}) {
    // Hands each rule the text just read from it, for a shown, a hidden, a disabled and a
    // continuing rule.
    app.editor().run(&EditorSession::EditorUpdateRuleSource, i, app.editor().run(&EditorSession::EditorGetRuleSource, i));
    // A dirty rule would be generated anew when saved and could lose its original spacing, so an
    // edit without a difference must leave the mark unset.
    EXPECT_FALSE(node(i).Dirty) << i;
  }
  // The edits are recorded all the same, one entry for each of the four rules.
  EXPECT_EQ(state().undoStack.size(), 4u);
  EXPECT_EQ(saved(), test::kSmallFilter);
}

}  // namespace
}  // namespace ls
