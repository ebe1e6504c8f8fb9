// The checker of one rule's text as the game reads it: every rule of the
// real filters passes, and each kind of line the game refuses is refused
// with its line and reason.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filter/model.h"
#include "filter/rule_check.h"
#include "filter/text_util.h"
#include "filter_test_util.h"
#include "support/test_support.h"

namespace ls {
namespace {

using Strings = std::vector<std::string>;

// Guards against a checker that is too strict. The first refused rule stops the test and is shown
// with its file, its reason and the offending line.
TEST(RuleCheck, EveryRuleOfTheRealFiltersPasses) {
  size_t rules = 0;
  for (const std::string& path : test::realFilterFiles()) {
    for (const FilterBlock& b : test::parse(test::readOrFail(path))) {
      if (!b.isRule()) continue;
      ++rules;
      Strings lines;
      // Stored lines keep the "\r" of CRLF files, so the line end is removed before the checker
      // sees them.
      for (const std::string& l : b.RuleData->OriginalLines.strings()) lines.emplace_back(stripLineEnd(l));
      const auto problem = checkRuleText(lines);
      // Problem lines count from 1, hence the subtraction for the index. The message is built only
      // when the assertion fails, so the empty result is not dereferenced.
      ASSERT_FALSE(problem) << path << "\n" << problem->message() << "\n" << lines[problem->line - 1];
    }
  }
  EXPECT_GT(rules, 5000u);
}

TEST(RuleCheck, RefusesWhatTheGameRefusesWithLineAndReason) {
  struct Case {
    Strings text;
    const char* message;  // "" when the text passes
  };
  const Case cases[] = {
      {{"Show", "\tBaseType == \"Chaos Orb\"", "\tSetFontSiz 40"}, "第 3 行: 未知关键字 SetFontSiz"},
      {{"Show", "\tSetTextColor 300 0 0 255"}, "第 2 行: 颜色值 超出范围: 300（应为 0-255）"},
      {{"Show", "\tBaseType == \"Chaos Orb"}, "第 2 行: 引号未闭合"},
      {{"Shw", "\tBaseType == \"Chaos Orb\""}, "第 1 行: 规则开头应为 Show 或 Hide，不是 Shw"},
      {{"# note", "Shw # $type->currency"}, "第 2 行: 规则开头应为 Show 或 Hide，不是 Shw"},
      {{"Minimal", "\tRarity Rare"}, "第 1 行: 规则开头应为 Show 或 Hide，不是 Minimal"},
      {{"Show", "\tRarity === Rare"}, "第 2 行: 无效的运算符 ==="},
      {{"Show", "\tNope 1"}, "第 2 行: 未知关键字 Nope"},
      {{"Show", "\tSetFontSize 1000"}, "第 2 行: 字号 超出范围: 1000（应为 18-45）"},
      {{"Show", "\tSetFontSize 17"}, "第 2 行: 字号 超出范围: 17（应为 18-45）"},
      {{"Show", "\tPlayAlertSound 99 9999"}, "第 2 行: 音效编号 超出范围: 99（应为 1-16）"},
      {{"Show", "\tPlayAlertSound 3 301"}, "第 2 行: 音量 超出范围: 301（应为 0-300）"},
      {{"Show", "\tMinimapIcon 9 Plaid Blob"}, "第 2 行: 小地图图标大小 超出范围: 9（应为 0-2）"},
      {{"Show", "\tMinimapIcon 1 Plaid Star"}, "第 2 行: 无效的图标颜色: Plaid"},
      {{"Show", "\tMinimapIcon 1 Red Blob"}, "第 2 行: 无效的图标形状: Blob"},
      {{"Show", "\tPlayEffect Mauve"}, "第 2 行: 无效的光柱颜色: Mauve"},
      {{"Show", "\tSetBorderColor 1 2"}, "第 2 行: SetBorderColor 需要 3 或 4 个数值，这里有 2 个"},
      {{"Show", "\tItemLevel >= high"}, "第 2 行: ItemLevel 的值无效: high"},
      {{"Show", "\tItemLevel >="}, "第 2 行: ItemLevel 缺少值"},
      {{"Show", "\tCorrupted Maybe"}, "第 2 行: Corrupted 只能跟一个 True 或 False"},
      {{"Show", "\tBaseType > \"Chaos Orb\""}, "第 2 行: BaseType 不能用运算符 >"},
      {{"Show", "\tBaseType == \"A\"\"B\""}, "第 2 行: 引号后缺少空格"},
      {{"Show", std::string("\tBaseType == \"A\0B\"", 18)}, "第 2 行: 含有控制字符"},
      {{"Show", "\tContinue 1"}, "第 2 行: Continue 后不能有值"},
      {{"Show", "\tRarity Rare", "Hide"}, "第 3 行: 一段源码只能有一条规则: 多余的 Hide"},
      {{"Show Rarity Rare"}, "第 1 行: Show 后只能有注释"},
      {{"\tRarity Rare"}, "第 1 行: 缺少规则开头 Show 或 Hide"},
      {{"#Show", "#\tSetFontSiz 40"}, "第 2 行: 未知关键字 SetFontSiz"},  // disabled: read as enabled
      // What passes: comments, trailing comments, counts, a disabled rule's comment lines.
      {{"Show # $type->currency", "\t# my note", "\tHasExplicitMod >=2 \"Tyrannical\" \"Merciless\"",
        "\tSetBackgroundColor 20 110 220   # BACKGROUND", "\tMinimapIcon -1", "\tPlayEffect Red Temp",
        "\tCustomAlertSound \"a b.mp3\" 300", "\tSockets >= 5RGB", "\tContinue"},
       ""},
      {{"#Show # $type->maps", "#\tMapTier >= 14", "# a comment", "#\t# Rarity Rare"}, ""},
  };
  for (const Case& c : cases) {
    const auto problem = checkRuleText(c.text);
    // No problem is mapped to an empty message, so one comparison serves both kinds of row and the
    // wording must match exactly. The last line of the text identifies a failing row.
    EXPECT_EQ(problem ? problem->message() : "", c.message) << c.text.back();
  }
  // The table refuses this same text with default options, so only the flag can make it pass.
  EXPECT_FALSE(checkRuleText(Strings{"Minimal", "\tRarity Rare"}, {.allowMinimal = true}));
}

}  // namespace
}  // namespace ls
