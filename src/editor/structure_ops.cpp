// Bound operations of the rule structure edits, the source view and the
// tier list's item edits. Each holds EditorSession::mu for its whole run and fails
// with "未加载过滤器" when no filter is loaded (the move targets are null).
#include "editor/basetype_moves.h"
#include "editor/condition_edit.h"
#include "editor/editor_access.h"
#include "editor/editor_session.h"
#include "editor/move_targets.h"
#include "editor/rule_at.h"
#include "editor/rule_source.h"
#include "editor/rule_structure.h"

namespace ls {

void EditorSession::EditorUpdateRuleCondition(RuleAt index, const std::string& keyword, const std::string& op,
                                              const std::vector<std::string>& values) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  astUpdateRuleCondition(st, currentIndex(st, index), keyword, op, values);
}

NewRuleResult EditorSession::EditorCreateRule(const std::string& category) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astCreateRule(st, getActiveCategories(), category);
}

void EditorSession::EditorDeleteRule(RuleAt index) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  astDeleteRule(st, currentIndex(st, index));
}

int EditorSession::EditorDuplicateRule(RuleAt index) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astDuplicateRule(st, currentIndex(st, index));
}

std::string EditorSession::EditorGetRuleSource(int index) {
  EditorAccess editor(*this);
  return astGetRuleSource(editor.require(), index);
}

void EditorSession::EditorUpdateRuleSource(RuleAt index, const std::string& text) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  astUpdateRuleSource(st, currentIndex(st, index), text);
}

std::optional<std::vector<EditorRule>> EditorSession::EditorGetMoveTargets(int source) {
  EditorAccess editor(*this);
  if (!editor.state()) return std::nullopt;
  return astGetMoveTargets(*editor.state(), getActiveCategories(), source);
}

std::string EditorSession::EditorMoveBaseType(const std::string& name, RuleAt source, RuleAt target) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astMoveBaseType(st, name, currentIndex(st, source),
                         currentIndex(st, target));
}

std::string EditorSession::EditorRemoveBaseType(const std::string& name, RuleAt index) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astRemoveBaseType(st, name, currentIndex(st, index));
}

int EditorSession::EditorExtractBaseType(const std::string& name, RuleAt index) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astExtractBaseType(st, name, currentIndex(st, index));
}

EditItemResult EditorSession::EditorEditItem(const std::string& name, RuleAt index) {
  EditorAccess editor(*this);
  astEditorState& st = editor.require();
  return astEditItem(st, name, currentIndex(st, index));
}

}  // namespace ls
