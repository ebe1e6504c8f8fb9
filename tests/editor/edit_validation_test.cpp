// What an edit may write into a filter: text the game reads, values that stay
// one value, names the game knows, and only the real rule states. Every
// refusal leaves the rule, the journal and the file as they were.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_records.h"
#include "editor_fixture.h"

namespace ls {
namespace {

using test::EditorTest;
using test::errorOf;
using test::kDisabledRule;
using test::kRawBlock;
using test::kShowRule;
using Strings = std::vector<std::string>;

// Adds the check shared by the refusal tests: no undo step, no unsaved mark, and blocks equal to
// those from the load. It holds only while no edit has been accepted since loading, so tests call
// it before their first valid edit.
struct EditValidation : EditorTest {
  void expectNothingChanged(const std::string& what) {
    EXPECT_TRUE(state().undoStack.empty()) << what;
    EXPECT_FALSE(state().dirty) << what;
    EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector()) << what;
  }
};

TEST_F(EditValidation, SourceTextTheGameRefusesIsRefusedWithLineAndReason) {
  loadText();
  struct Case {
    // A std::string and not a C string, because one of the texts contains a NUL.
    std::string text;
    const char* error;
  };
  // Line numbers start at 1 with the header line. Where several values are wrong, the first is
  // named: 99 is reported before 9999, and the icon size 9 before its colour and shape.
  const Case cases[] = {
      {"Show\n\tBaseType == \"Chaos Orb\"\n\tSetFontSiz 40", "第 3 行: 未知关键字 SetFontSiz"},
      {"Show\n\tSetTextColor 300 0 0 255", "第 2 行: 颜色值 超出范围: 300（应为 0-255）"},
      {"Show\n\tBaseType == \"Chaos Orb", "第 2 行: 引号未闭合"},
      {"Shw\n\tBaseType == \"Chaos Orb\"", "第 1 行: 规则开头应为 Show 或 Hide，不是 Shw"},
      {"Show\n\tSetFontSize 1000", "第 2 行: 字号 超出范围: 1000（应为 18-45）"},
      {"Show\n\tPlayAlertSound 99 9999", "第 2 行: 音效编号 超出范围: 99（应为 1-16）"},
      {"Show\n\tMinimapIcon 9 Plaid Blob", "第 2 行: 小地图图标大小 超出范围: 9（应为 0-2）"},
      {"Show\n\tRarity === Rare", "第 2 行: 无效的运算符 ==="},
      {"Show\n\tNope 1", "第 2 行: 未知关键字 Nope"},
      {std::string("Show\n\tBaseType == \"Chaos\0Orb\"", 27), "第 2 行: 含有控制字符"},
      {"Show\n\tRarity Rare\nHide\n\tRarity Magic", "第 3 行: 一段源码只能有一条规则: 多余的 Hide"},
  };
  // All cases run on one loaded filter, so an edit that slipped through would also show in the
  // check at the end.
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRuleSource, kShowRule, c.text); }), c.error) << c.text;
  }
  // A block that is not a rule has no tag comment: as a rule it would be
  // gone after the next load.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRuleSource, kRawBlock, "Show\n\tClass \"Boots\""); }), "该行不是规则");
  expectNothingChanged("source");
}

TEST_F(EditValidation, ConditionValuesThatWouldNotReadBackAreRefused) {
  loadText();
  struct Case {
    const char* keyword;
    const char* op;
    Strings values;
    const char* error;
  };
  // Some messages depend on how the line would be read. In "#5" the "#" starts a comment, which
  // leaves no value. "~" is not taken for an operator and is reported as a value. The outer quotes
  // of a name are allowed, so only the one inside "Cha"os" is refused.
  const Case cases[] = {
      {"Rarity", "", {"Rare\nShow\n\tSetFontSize 45"}, "条件值不能包含换行符"},
      {"Rarity", "", {std::string("Ra\0re", 5)}, "条件值不能包含控制字符"},
      {"Rarity", "===", {"Rare"}, "无效的运算符 ==="},
      {"Rarity", "~", {"Rare"}, "Rarity 的值无效: ~"},
      {"Nope", "", {"1"}, "未知的条件关键字 Nope"},
      {"ItemLevel", ">=", {"#5"}, "ItemLevel 缺少值"},
      {"ItemLevel", ">=", {"many"}, "ItemLevel 的值无效: many"},
      {"BaseType", "==", {"Chaos\nOrb"}, "物品名称不能包含换行符"},
      {"BaseType", "==", {"\"Cha\"os\""}, "物品名称不能包含双引号"},
      {"HasExplicitMod", "", {"\"Tyran\nnical\""}, "条件值不能包含换行符"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, c.keyword, c.op, c.values); }), c.error)
        << c.keyword;
  }
  expectNothingChanged("conditions");
}

TEST_F(EditValidation, ChineseNamesAreWrittenAsTheEnglishNamesTheyMean) {
  // Keys are the English names and values the Chinese ones, so an edit looks names up from value
  // to key. The file is in place before the filter is loaded.
  work.write("mappings/poe1/cn/mapping.json", R"({"Chaos Orb":"混沌石","Divine Orb":"神圣石","Boots":"鞋子"})");
  loadText();
  // Covers three ways to a valid name: a Chinese name that is translated, an English name from the
  // mapping, and an unquoted one that only the filter knows. All three are stored in quotes.
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "BaseType", "==", {"\"混沌石\"", "\"Divine Orb\"", "Orb of Alchemy"});
  EXPECT_EQ(node(kShowRule).Conditions.find("BaseType")->second.Values(),
            (Strings{"\"Chaos Orb\"", "\"Divine Orb\"", "\"Orb of Alchemy\""}));  // the last one the filter holds
  app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "Class", "==", {"\"鞋子\""});
  EXPECT_EQ(node(kShowRule).Conditions.find("Class")->second.Values(), (Strings{"\"Boots\""}));

  // Refused because neither source knows the name. The message quotes it without its quotation
  // marks and speaks of an item name here, of an item class below.
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "BaseType", "==", {"\"崇高石\""}); }),
            "未知的物品名称「崇高石」: 映射中没有这个中文名，过滤器中也没有这个英文名");
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUpdateRuleCondition, kShowRule, "Class", "==", {"\"Boats\""}); }),
            "未知的物品类别「Boats」: 映射中没有这个中文名，过滤器中也没有这个英文名");
}

TEST_F(EditValidation, StyleEditsRefuseWhatTheGameRefuses) {
  loadText();
  struct Case {
    // Each edit is wrapped in a function because the calls take different arguments. It runs only
    // inside errorOf, which turns the refusal into text.
    std::function<void()> edit;
    const char* error;
  };
  const Case cases[] = {
      {[&] { app.editor().run(&EditorSession::EditorUpdateCustomSound, kShowRule, std::string("a\0.mp3", 6)); }, "音效文件名不能包含控制字符"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateCustomSound, kShowRule, "\"a\"b.mp3\""); }, "音效文件名不能包含双引号"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateFontSize, kShowRule, 1000); }, "字号范围: 18-45"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateSound, kShowRule, 99, 9999); }, "音效编号范围: 1-16"},
      {[&] { app.editor().run(&EditorSession::EditorUpdateMinimapIcon, kShowRule, 9, "Plaid", "Blob"); }, "小地图图标大小范围: 0-2"},
  };
  // The index labels a failure, since a stored function cannot be printed.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errorOf(cases[i].edit), cases[i].error) << i;
  expectNothingChanged("styles");
  // A bare name would end at its first space for the game: it is quoted.
  app.editor().run(&EditorSession::EditorUpdateCustomSound, kShowRule, "C:\\Sounds\\my sound.mp3");
  // Only the quotes are added; the backslashes and the space of the path stay as given.
  EXPECT_EQ(node(kShowRule).Styles.CustomSound, "\"C:\\Sounds\\my sound.mp3\"");
}

TEST_F(EditValidation, OnlyTheRealStatesAreAccepted) {
  loadText();
  // The state must match exactly: a capital letter or a trailing space is enough for a refusal.
  for (const char* state : {"bogus", "", "Show", "disabled "}) {
    EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorChangeState, {kShowRule, kDisabledRule}, state); }),
              std::string("无效的状态: ") + state);
  }
  expectNothingChanged("states");
  // The result is the number of rules changed. It also shows that the refusals above did not block
  // a valid change of the same rule.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorChangeState, {kShowRule}, "hide"), 1);
}

// A condition commented out inside an active rule stays commented out when
// the whole rule is disabled: it does not come back on the next load.
TEST_F(EditValidation, DisablingARuleKeepsItsCommentedOutConditionsOut) {
  loadText("Show # $type->currency $tier->t1\n\tBaseType == \"Chaos Orb\"\n#\tRarity Rare\n\tSetFontSize 40\n");
  // A copy, because the node is replaced by the edit and the reload below.
  const RuleNode was = node(0);
  app.editor().run(&EditorSession::EditorChangeState, {0}, "disabled");
  app.editor().run(&EditorSession::EditorSave);
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(node(0).State, "disabled");
  // Equal conditions mean that Rarity did not come back, although on disk its line is now one
  // commented line among others.
  EXPECT_EQ(node(0).Conditions, was.Conditions);
  // Enabling the rule again must not bring the Rarity line to life either.
  app.editor().run(&EditorSession::EditorChangeState, {0}, "show");
  EXPECT_EQ(node(0).Conditions, was.Conditions);
}

TEST_F(EditValidation, SearchTextIsLimitedInLength) {
  loadText();
  // 101 is the first length over the limit.
  EXPECT_EQ(errorOf([&] { app.editor().EditorSearch(std::string(101, 'a')); }), "搜索文本过长（最多 100 个字符）");
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "混";
  // A limit counted in bytes would already refuse this text at its 34th character.
  EXPECT_EQ(errorOf([&] { app.editor().EditorSearch(chinese); }), "<no error>");  // 100 characters, 300 bytes
  EXPECT_TRUE(app.editor().EditorSearch("Chaos"));
}

}  // namespace
}  // namespace ls
