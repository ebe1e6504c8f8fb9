// Bound operations of the rule inspector's style edits and the tier list's
// colour patch. Each holds App.mu for its whole run.
#include "editor/editor_session.h"
#include "editor/editor_access.h"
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

void EditorSession::EditorUpdateColor(int index, const std::string& kind, int r, int g, int b, int a) {
  EditorAccess editor(*this);
  astUpdateColor(editor.require(kNoRule), index, kind, r, g, b, a);
}

void EditorSession::EditorUpdateFontSize(int index, int size) {
  EditorAccess editor(*this);
  astUpdateFontSize(editor.require(kNoRule), index, size);
}

void EditorSession::EditorUpdateSound(int index, int sound, int volume) {
  EditorAccess editor(*this);
  astUpdateSound(editor.require(kNoRule), index, sound, volume);
}

void EditorSession::EditorUpdateCustomSound(int index, const std::string& file) {
  EditorAccess editor(*this);
  astUpdateCustomSound(editor.require(kNoRule), index, file);
}

void EditorSession::EditorUpdateEffect(int index, const std::string& color, bool temp) {
  EditorAccess editor(*this);
  astUpdateEffect(editor.require(kNoRule), index, color, temp);
}

void EditorSession::EditorUpdateMinimapIcon(int index, int size, const std::string& color, const std::string& shape) {
  EditorAccess editor(*this);
  astUpdateMinimapIcon(editor.require(kNoRule), index, size, color, shape);
}

}  // namespace ls
