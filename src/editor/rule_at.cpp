/*
 * Checks that block indices still hold the rules whose IDs were seen there, before an edit uses
 * them.
 */
#include "editor/rule_at.h"

#include "common/status.h"
#include "editor/state.h"

namespace ls {

int currentIndex(const astEditorState& st, const RuleAt& rule) {
  if (!rule.seenId) return rule.index;
  // The order matters: range first, then isRule(), and only then is RuleData read.
  const bool holds = rule.index >= 0 && static_cast<size_t>(rule.index) < st.Blocks.size() &&
                     st.Blocks[static_cast<size_t>(rule.index)].isRule() &&
                     st.Blocks[static_cast<size_t>(rule.index)].RuleData->ID == *rule.seenId;
  if (!holds) throw UserError(kRuleChanged);
  return rule.index;
}

std::vector<int> currentIndices(const astEditorState& st, const RulesAt& rules) {
  if (!rules.seenIds) return rules.indices;
  for (size_t i = 0; i < rules.indices.size(); ++i) {
    // Called for its throw alone: one stale rule refuses the whole list. An index beyond the end
    // of seenIds is compared with an empty ID.
    currentIndex(st, RuleAt(rules.indices[i], i < rules.seenIds->size() ? (*rules.seenIds)[i] : std::string()));
  }
  return rules.indices;
}

}  // namespace ls
