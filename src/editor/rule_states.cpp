#include "editor/rule_states.h"

#include <algorithm>

#include "common/status.h"
#include "editor/category_records.h"
#include "editor/state.h"

namespace ls {

void keepCommentsCommented(RuleNode& n) {
  if (n.ReadDisabled) return;  // its "#" lines are the disablement's
  for (std::string& line : n.ExtraLines) {
    const size_t text = line.find_first_not_of("#\t ");
    if (!line.starts_with('#') || text == std::string::npos || line[text] < 'A' || line[text] > 'Z') continue;
    line = "#\t# " + line.substr(text);
  }
}

int astChangeState(astEditorState& st, const std::vector<int>& indices, const std::string& state) {
  // Another text would drop the rules out of every count and view.
  if (state != kStateShow && state != kStateHide && state != kStateDisabled) throw UserError("无效的状态: " + state);
  std::vector<int> kept;
  for (int i : indices) {
    if (i < 0 || static_cast<size_t>(i) >= st.Blocks.size()) continue;
    const FilterBlock& b = st.Blocks[static_cast<size_t>(i)];
    if (!b.isRule() || b.RuleData->State == state) continue;
    // A rule emptied of its base types stays off until it holds one again:
    // on, it would catch every item of its class.
    if (b.RuleData->EmptiedOfBaseTypes && state != kStateDisabled) continue;
    // An index given twice is one rule, changed and counted once.
    if (std::find(kept.begin(), kept.end(), i) == kept.end()) kept.push_back(i);
  }
  if (kept.empty()) return 0;
  st.saveBlockUndo(std::string(stateDisplayName(state)) + " " + std::to_string(kept.size()) + " 条规则", kept);
  for (int i : kept) {
    st.editRule(i, [&](RuleNode& n) {
      n.State = state;
      if (state != kStateDisabled) n.Action = state;
      if (state == kStateDisabled) keepCommentsCommented(n);
      if (!n.ID.empty()) st.playerStates[n.ID] = state;
    });
  }
  return static_cast<int>(kept.size());
}

}  // namespace ls
