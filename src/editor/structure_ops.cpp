// Bound operations of the rule structure edits, the source view and the
// tier list's item edits. Each runs under the editor lock and fails
// with "未加载过滤器" when no filter is loaded (the move targets are null).
#include "editor/basetype_moves.h"
#include "editor/condition_edit.h"
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/move_targets.h"
#include "editor/rule_at.h"
#include "editor/rule_source.h"
#include "editor/rule_structure.h"

namespace ls {

// The pattern of the edits here: require() fails first when nothing is loaded, then currentIndex
// turns the caller's RuleAt into a block index of the loaded state, and the ast function does the
// work on that index.
void EditorSession::EditorUpdateRuleCondition(const EditorAccess& editor, RuleAt index, const std::string& keyword, const std::string& op,
                                              const std::vector<std::string>& values) {
  astEditorState& st = editor.require();
  astUpdateRuleCondition(st, currentIndex(st, index), keyword, op, values);
}

NewRuleResult EditorSession::EditorCreateRule(const EditorAccess& editor, const std::string& category) {
  astEditorState& st = editor.require();
  // The categories are read through the same EditorAccess, so they and the new rule belong to one
  // locked state.
  return astCreateRule(st, getActiveCategories(editor), category);
}

void EditorSession::EditorDeleteRule(const EditorAccess& editor, RuleAt index) {
  astEditorState& st = editor.require();
  astDeleteRule(st, currentIndex(st, index));
}

int EditorSession::EditorDuplicateRule(const EditorAccess& editor, RuleAt index) {
  astEditorState& st = editor.require();
  return astDuplicateRule(st, currentIndex(st, index));
}

std::string EditorSession::EditorGetRuleSource(const EditorAccess& editor, int index) {
  // Takes the index as given, without currentIndex; writing the text back through
  // EditorUpdateRuleSource does resolve its RuleAt.
  return astGetRuleSource(editor.require(), index);
}

void EditorSession::EditorUpdateRuleSource(const EditorAccess& editor, RuleAt index, const std::string& text) {
  astEditorState& st = editor.require();
  astUpdateRuleSource(st, currentIndex(st, index), text);
}

std::optional<std::vector<EditorRule>> EditorSession::EditorGetMoveTargets(const EditorAccess& editor, int source) {
  // Asks state() instead of require(), so that a missing filter gives a null answer and not an
  // error. A caller must keep null apart from an empty list.
  if (!editor.state()) return std::nullopt;
  return astGetMoveTargets(*editor.state(), getActiveCategories(editor), source);
}

std::string EditorSession::EditorMoveBaseType(const EditorAccess& editor, const std::string& name, RuleAt source, RuleAt target) {
  astEditorState& st = editor.require();
  // Both ends are resolved before the move begins, against the same state, so nothing the move
  // changes can shift the meaning of the second RuleAt.
  return astMoveBaseType(st, name, currentIndex(st, source),
                         currentIndex(st, target));
}

std::string EditorSession::EditorRemoveBaseType(const EditorAccess& editor, const std::string& name, RuleAt index) {
  astEditorState& st = editor.require();
  return astRemoveBaseType(st, name, currentIndex(st, index));
}

int EditorSession::EditorExtractBaseType(const EditorAccess& editor, const std::string& name, RuleAt index) {
  astEditorState& st = editor.require();
  // The RuleAt names the rule the item is taken from, and is resolved before the extraction alters
  // any block.
  return astExtractBaseType(st, name, currentIndex(st, index));
}

EditItemResult EditorSession::EditorEditItem(const EditorAccess& editor, const std::string& name, RuleAt index) {
  astEditorState& st = editor.require();
  return astEditItem(st, name, currentIndex(st, index));
}

}  // namespace ls
