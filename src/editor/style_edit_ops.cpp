// Bound operations of the rule inspector's style edits and the tier list's
// colour patch. Each holds EditorSession::mu for its whole run.
#include "editor/editor_session.h"
#include "editor/editor_access.h"
#include "editor/rule_at.h"
#include "editor/rule_patch.h"
#include "editor/style_edits.h"

namespace ls {
namespace {
// With no filter loaded the style edits answer as for an index without a rule.
constexpr const char* kNoRule = "无效的规则索引";
}  // namespace

PatchResult EditorSession::EditorUpdateRulePatch(const std::string& id, const std::string& patch) {
  EditorAccess editor(*this);
  return astPatchRule(editor.require(), id, patch);
}

void EditorSession::EditorUpdateColor(RuleAt index, const std::string& kind, int r, int g, int b, int a) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateColor(st, currentIndex(st, index), kind, r, g, b, a);
}

void EditorSession::EditorUpdateFontSize(RuleAt index, int size) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateFontSize(st, currentIndex(st, index), size);
}

void EditorSession::EditorUpdateSound(RuleAt index, int sound, int volume) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateSound(st, currentIndex(st, index), sound, volume);
}

void EditorSession::EditorUpdateCustomSound(RuleAt index, const std::string& file) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateCustomSound(st, currentIndex(st, index), file);
}

void EditorSession::EditorUpdateEffect(RuleAt index, const std::string& color, bool temp) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateEffect(st, currentIndex(st, index), color, temp);
}

void EditorSession::EditorUpdateMinimapIcon(RuleAt index, int size, const std::string& color, const std::string& shape) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require(kNoRule);
  astUpdateMinimapIcon(st, currentIndex(st, index), size, color, shape);
}

}  // namespace ls
