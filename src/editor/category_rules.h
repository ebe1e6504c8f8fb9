#pragma once
// The rule list of the category panel and the text of one rule.

#include <string>
#include <string_view>
#include <vector>

#include "editor/block_list.h"
#include "editor/category_records.h"
#include "editor/category_tables.h"

namespace ls {

// What a rule must pass to be listed.
struct RuleFilter {
  // The rule belongs to this category; when null, `text` occurs in the
  // rule's TypeCn (or TypeCn + "/" + TierCn when TierCn is not empty), its
  // TypePath or its Tier. Empty text lets every rule pass.
  const catDef* category = nullptr;
  std::string_view text;
  // "<", ">", "<=", ">=", "==" or "!=" against the rule's tier number. "" and
  // "all" skip the step, and so does a rule without a tier number; any other
  // operator excludes the rule.
  std::string_view tierOp;
  int tierValue = 0;
  // The same against the item level, skipped only for "" and for a rule
  // without an item level; "all" excludes every rule that has one.
  std::string_view ilvlOp;
  int ilvlValue = 0;
};

// The view rules that pass, as full summary rows, in block order.
std::vector<EditorRule> listRules(const BlockList& blocks, const RuleFilter& filter);

// The text of the rule block at `index`: its lines as read, or regenerated
// when it was edited, each followed by "\n". "" when the index is out of
// range or the block is no rule with a node.
std::string ruleContent(const BlockList& blocks, int index);

}  // namespace ls
