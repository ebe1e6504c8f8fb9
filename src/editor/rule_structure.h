#pragma once
// Edits that change which rules exist: deletion, duplication and creation of
// a rule inside a category. Each records one full journal entry before it
// changes anything (the block list changes length) and marks the state
// dirty; a failing edit records nothing and changes nothing.

#include <string>
#include <vector>

#include "common/page_record.h"
#include "editor/category_tables.h"

namespace ls {

struct astEditorState;

// Removes the rule block; the raw blocks around it (its blank lines) stay.
// UserError "无效的规则索引: <index>" out of range, "索引 <index> 不是规则块"
// for a block that is not a rule.
void astDeleteRule(astEditorState& st, int index);

// Inserts a copy of the rule at `index` (new ID, dirty, everything else the
// original's) and returns `index`: the copy comes first, the original moves
// to index + 1. UserError "无效索引" for anything but a rule.
int astDuplicateRule(astEditorState& st, int index);

// Where a new rule went, for the player: its block index and a phrase.
struct NewRuleResult {
  int Index = 0;
  std::string Placement;
};

// A new shown rule in the category named `name` (looked up in
// `categories`), modelled on the category's first rule: its Class condition
// alone, its styles, a tier "custom_<6 hex digits>". It must be able to
// fire: it goes before the category's first rule that would catch every item
// it could ("位于「<tier>」之前"), at the category's top when a rule before
// that may or may not catch them ("位于分类顶部"), else after the category's
// last rule ("位于分类末尾"). UserError "未找到分类: <name>" or
// "分类「<name>」中没有可作为模板的规则".
NewRuleResult astCreateRule(astEditorState& st, const std::vector<catDef>& categories, const std::string& name);

template <>
struct page::Record<NewRuleResult> {
  static constexpr const char* name = "NewRuleResult";
  static constexpr const char* doc = "Where a rule made by \"+ 新建规则\" went.";
  static void fields(auto& f) {
    f("index", &NewRuleResult::Index, "Block index of the new rule.");
    f("placement", &NewRuleResult::Placement, "Where it went, as the player reads it.");
  }
};

}  // namespace ls
