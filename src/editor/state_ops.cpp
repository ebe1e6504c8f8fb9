// Bound operations of rule states: the S/H/D buttons, the strictness slider
// and the presets. Each but the preset list runs under the editor lock.
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/rule_at.h"
#include "editor/rule_states.h"
#include "editor/strictness.h"

namespace ls {

int EditorSession::EditorChangeState(const EditorAccess& editor, const RulesAt& indices, const std::string& state) {
  astEditorState& st = editor.require();
  return astChangeState(st, currentIndices(st, indices), state);
}

int EditorSession::EditorApplyStrictness(const EditorAccess& editor, int level) {
  return astApplyStrictness(editor.require(), level);
}

std::vector<std::string> EditorSession::EditorGetPresets() { return presetNames(); }

int EditorSession::EditorApplyPreset(const EditorAccess& editor, const std::string& name) {
  return astApplyPreset(editor.require(), name);
}

}  // namespace ls
