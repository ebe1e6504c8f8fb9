// The style view as the page reads it.
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/style_view.h"

namespace ls {

RuleStyle EditorSession::EditorGetRuleStyle(int index) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState || index < 0 || static_cast<size_t>(index) >= astState->Blocks.size()) return RuleStyle{};
  const FilterBlock& b = astState->Blocks[static_cast<size_t>(index)];
  if (!b.isRule()) return RuleStyle{};
  return astGetRuleStyle(*b.RuleData, &astState->mapping);
}

}  // namespace ls
