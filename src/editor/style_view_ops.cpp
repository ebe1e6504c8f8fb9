// The style view as the page reads it.
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/style_view.h"

namespace ls {

RuleStyle EditorSession::EditorGetRuleStyle(const EditorAccess& editor, int index) {
  const astEditorState* st = editor.state();
  if (!st || index < 0 || static_cast<size_t>(index) >= st->Blocks.size()) return RuleStyle{};
  const FilterBlock& b = st->Blocks[static_cast<size_t>(index)];
  if (!b.isRule()) return RuleStyle{};
  return astGetRuleStyle(*b.RuleData, &st->mapping);
}

}  // namespace ls
