// Bound operations of rule states: the S/H/D buttons, the strictness slider
// and the presets. Each holds EditorSession::mu for its whole run.
#include "editor/editor_access.h"
#include "editor/editor_session.h"
#include "editor/rule_at.h"
#include "editor/rule_states.h"
#include "editor/strictness.h"

namespace ls {

int EditorSession::EditorChangeState(const RulesAt& indices, const std::string& state) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astChangeState(st, currentIndices(st, indices), state);
}

int EditorSession::EditorApplyStrictness(int level) {
  EditorAccess editor(*this);
  return astApplyStrictness(editor.require(), level);
}

std::vector<std::string> EditorSession::EditorGetPresets() { return presetNames(); }

int EditorSession::EditorApplyPreset(const std::string& name) {
  EditorAccess editor(*this);
  return astApplyPreset(editor.require(), name);
}

}  // namespace ls
