// Bound operations over the loaded document as a whole: counts, undo, redo,
// save.
#include "editor/editor_session.h"
#include "editor/state.h"
#include "editor/editor_save.h"
#include "editor/editor_stats.h"
#include "editor/edits_files.h"

namespace ls {

EditorStats EditorSession::EditorGetStats(const EditorAccess& editor) {
  return astComputeStats(editor.state());
}

std::string EditorSession::EditorUndo(const EditorAccess& editor) {
  return editor.require().astUndo();
}

std::string EditorSession::EditorRedo(const EditorAccess& editor) {
  return editor.require().astRedo();
}

void EditorSession::EditorDiscardChanges(const EditorAccess& editor) {
  astEditorState* st = editor.state();
  if (!st) return;
  st->Blocks = st->originalBlks;  // the baseline's blocks were never edited in place
  st->clearJournal();
  st->dirty = false;
}

void EditorSession::EditorSave(const EditorAccess& editor) {
  if (Status s = astSaveFile(editor.require()); !s.ok()) throw UserError(s.error);
  recordEdits(editor);
}

void EditorSession::saveKeepingJournal(const EditorAccess& editor) {
  if (Status s = astSaveFile(editor.require(), true); !s.ok()) throw UserError(s.error);
  recordEdits(editor);
}

void EditorSession::recordEdits(const EditorAccess& editor) {
  // The file is saved: a record that cannot be read or written does not
  // undo that. It is left as it is, and the "我的修改" view shows why.
  const WorkEnv env = env_();
  (void)recordSavedEdits(env.workDir, env.config(), editor.require());
}

}  // namespace ls
