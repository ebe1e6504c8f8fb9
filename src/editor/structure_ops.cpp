// Bound operations of the rule structure edits, the source view and the
// tier list's item edits. Each holds App.mu for its whole run and fails
// with "未加载过滤器" when no filter is loaded (the move targets are null).
#include "editor/basetype_moves.h"
#include "editor/condition_edit.h"
#include "editor/editor_access.h"
#include "editor/editor_session.h"
#include "editor/move_targets.h"
#include "editor/rule_source.h"
#include "editor/rule_structure.h"

namespace ls {

void EditorSession::EditorUpdateRuleCondition(int index, const std::string& keyword, const std::string& op,
                                              const std::vector<std::string>& values) {
  EditorAccess editor(*this);
  astUpdateRuleCondition(editor.require(), index, keyword, op, values);
}

NewRuleResult EditorSession::EditorCreateRule(const std::string& category) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astCreateRule(st, getActiveCategories(), category);
}

void EditorSession::EditorDeleteRule(int index) {
  EditorAccess editor(*this);
  astDeleteRule(editor.require(), index);
}

int EditorSession::EditorDuplicateRule(int index) {
  EditorAccess editor(*this);
  return astDuplicateRule(editor.require(), index);
}

std::string EditorSession::EditorGetRuleSource(int index) {
  EditorAccess editor(*this);
  return astGetRuleSource(editor.require(), index);
}

void EditorSession::EditorUpdateRuleSource(int index, const std::string& text) {
  EditorAccess editor(*this);
  astUpdateRuleSource(editor.require(), index, text);
}

std::optional<std::vector<EditorRule>> EditorSession::EditorGetMoveTargets(int source) {
  EditorAccess editor(*this);
  if (!editor.state()) return std::nullopt;
  return astGetMoveTargets(*editor.state(), getActiveCategories(), source);
}

std::string EditorSession::EditorMoveBaseType(const std::string& name, int source, int target) {
  EditorAccess editor(*this);
  return astMoveBaseType(editor.require(), name, source, target);
}

std::string EditorSession::EditorRemoveBaseType(const std::string& name, int index) {
  EditorAccess editor(*this);
  return astRemoveBaseType(editor.require(), name, index);
}

int EditorSession::EditorExtractBaseType(const std::string& name, int index) {
  EditorAccess editor(*this);
  return astExtractBaseType(editor.require(), name, index);
}

EditItemResult EditorSession::EditorEditItem(const std::string& name, int index) {
  EditorAccess editor(*this);
  return astEditItem(editor.require(), name, index);
}

}  // namespace ls
