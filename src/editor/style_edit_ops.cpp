// Bound operations of the rule inspector's style edits and the tier list's
// colour patch. Each runs under the editor lock.
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/rule_at.h"
#include "editor/rule_patch.h"
#include "editor/style_edits.h"

namespace ls {
namespace {
// With no filter loaded the style edits answer as for an index without a rule.
constexpr const char* kNoRule = "无效的规则索引";
}  // namespace

PatchResult EditorSession::EditorUpdateRulePatch(const EditorAccess& editor, const std::string& id, const std::string& patch) {
  return astPatchRule(editor.require(), id, patch);
}

void EditorSession::EditorUpdateColor(const EditorAccess& editor, RuleAt index, const std::string& kind, int r, int g, int b, int a) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateColor(st, currentIndex(st, index), kind, r, g, b, a);
}

void EditorSession::EditorUpdateFontSize(const EditorAccess& editor, RuleAt index, int size) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateFontSize(st, currentIndex(st, index), size);
}

void EditorSession::EditorUpdateSound(const EditorAccess& editor, RuleAt index, int sound, int volume) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateSound(st, currentIndex(st, index), sound, volume);
}

void EditorSession::EditorUpdateCustomSound(const EditorAccess& editor, RuleAt index, const std::string& file) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateCustomSound(st, currentIndex(st, index), file);
}

void EditorSession::EditorUpdateEffect(const EditorAccess& editor, RuleAt index, const std::string& color, bool temp) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateEffect(st, currentIndex(st, index), color, temp);
}

void EditorSession::EditorUpdateMinimapIcon(const EditorAccess& editor, RuleAt index, int size, const std::string& color, const std::string& shape) {
  astEditorState& st = editor.require(kNoRule);
  astUpdateMinimapIcon(st, currentIndex(st, index), size, color, shape);
}

}  // namespace ls
