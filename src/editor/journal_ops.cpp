// Bound operations over the loaded document as a whole: counts, undo, redo,
// save.
#include "editor/editor_session.h"
#include "editor/editor_access.h"
#include "editor/editor_save.h"
#include "editor/editor_stats.h"

namespace ls {

EditorStats EditorSession::EditorGetStats() {
  EditorAccess editor(*this);
  return astComputeStats(editor.state());
}

std::string EditorSession::EditorUndo() {
  EditorAccess editor(*this);
  return editor.require().astUndo();
}

std::string EditorSession::EditorRedo() {
  EditorAccess editor(*this);
  return editor.require().astRedo();
}

void EditorSession::EditorDiscardChanges() {
  EditorAccess editor(*this);
  astEditorState* st = editor.state();
  if (!st) return;
  st->Blocks = st->originalBlks;  // the baseline's blocks were never edited in place
  st->clearJournal();
  st->dirty = false;
}

void EditorSession::EditorSave() {
  EditorAccess editor(*this);
  if (Status s = astSaveFile(editor.require()); !s.ok()) throw UserError(s.error);
}

void EditorSession::saveKeepingJournal() {
  EditorAccess editor(*this);
  if (Status s = astSaveFile(editor.require(), true); !s.ok()) throw UserError(s.error);
}

}  // namespace ls
