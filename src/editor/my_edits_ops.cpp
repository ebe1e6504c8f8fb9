// Bound operations of the "我的修改" view: the loaded filter's recorded
// edits, dropping them, and applying them again on demand.
#include <algorithm>

#include "common/status.h"
#include "editor/edits_apply.h"
#include "editor/edits_files.h"
#include "editor/edits_records.h"
#include "editor/editor_session.h"
#include "editor/state.h"

namespace ls {
namespace {

// Keeps the record with the path it was read from, so that store() writes back to the same place.
struct Loaded {
  std::string file;  // "" when the filter has no baseline
  std::string path;
  EditsRecord record;
};

// The loaded filter's record; UserError when it cannot be read.
Loaded loadedRecord(const WorkEnv& env, const astEditorState& st) {
  Loaded out;
  const Config c = env.config();
  out.file = trackedFilterFile(env.workDir, c, st);
  if (out.file.empty()) throw UserError("该过滤器不是翻译生成的，没有记录我的修改");
  out.path = editsRecordPath(env.workDir, c, out.file);
  if (Status s = readEditsRecord(out.path, out.record); !s.ok()) throw UserError(s.error);
  return out;
}

void store(const Loaded& l) {
  if (Status s = writeEditsRecord(l.path, l.record); !s.ok()) throw UserError(s.error);
}

// Takes applied edits back in the loaded document, newest first, as one
// undo step: dropped, they must not come back with the next save.
void takeBack(astEditorState& st, const std::vector<MyEdit>& edits, const std::string& description) {
  // A later edit may build on an earlier one, so the last is undone first: applied edits 1, 2, 3
  // are reversed as 3, 2, 1. An edit not marked Applied has nothing to take back.
  std::vector<MyEdit> reversed;
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    if (it->Applied) reversed.push_back(reversedEdit(*it));
  }
  if (reversed.empty()) return;
  // The label goes on whatever entry tops the undo stack, so it is set only when something
  // changed; otherwise it would rename an unrelated earlier step.
  if (applyMyEdits(st, reversed).Changed) st.undoStack.back().Description = description;
}

}  // namespace

// Puts a read failure into the view instead of throwing as loadedRecord does. Without an open
// filter the view is empty; for an untracked one it holds just the file name.
MyEditsView EditorSession::EditorGetMyEdits(const EditorAccess& editor) {
  MyEditsView view;
  const astEditorState* st = editor.state();
  if (!st) return view;
  const WorkEnv env = env_();
  const Config c = env.config();
  view.Filter = st->filepath.substr(st->filepath.find_last_of("/\\") + 1);
  const std::string file = trackedFilterFile(env.workDir, c, *st);
  view.Tracked = !file.empty();
  if (!view.Tracked) return view;
  EditsRecord record;
  if (Status s = readEditsRecord(editsRecordPath(env.workDir, c, file), record); !s.ok()) {
    view.Error = s.error;
    return view;
  }
  view.Report = record.Report;
  for (size_t i = 0; i < record.Edits.size(); ++i) {
    const MyEdit& e = record.Edits[i];
    // The first value is the edit's position in the record, which EditorDropMyEdit takes back. A
    // drop shifts the later positions, so a page must use the view that the drop returns.
    view.Edits.push_back({static_cast<int>(i), editKindLabel(e), ruleRefLabel(e.Rule), editDetail(e), e.Applied, e.Reason});
  }
  return view;
}

MyEditsView EditorSession::EditorDropMyEdit(const EditorAccess& editor, int index) {
  astEditorState& st = editor.require();
  Loaded l = loadedRecord(env_(), st);
  if (index < 0 || static_cast<size_t>(index) >= l.record.Edits.size()) {
    throw UserError("无效的修改序号: " + std::to_string(index));
  }
  // A copy, because the erase below destroys the element that takeBack still needs.
  const MyEdit dropped = l.record.Edits[static_cast<size_t>(index)];
  l.record.Edits.erase(l.record.Edits.begin() + index);
  // Written before the document is touched: if this throws, the rules and the undo stack are as
  // they were.
  store(l);
  takeBack(st, {dropped}, "放弃我的修改");
  return EditorGetMyEdits(editor);
}

MyEditsView EditorSession::EditorDropAllMyEdits(const EditorAccess& editor) {
  astEditorState& st = editor.require();
  Loaded l = loadedRecord(env_(), st);
  const std::vector<MyEdit> dropped = std::move(l.record.Edits);
  // A moved-from vector has no promised content; clear() makes it surely empty before it is
  // written.
  l.record.Edits.clear();
  store(l);
  takeBack(st, dropped, "放弃全部我的修改");
  return EditorGetMyEdits(editor);
}

std::string EditorSession::EditorReapplyMyEdits(const EditorAccess& editor) {
  astEditorState& st = editor.require();
  Loaded l = loadedRecord(env_(), st);
  const ApplyCounts counts = applyMyEdits(st, l.record.Edits);
  // The report needs the counts, so applying comes before storing here.
  l.record.Report = reapplyReport(l.file, counts);
  store(l);
  return l.record.Report;
}

}  // namespace ls
