/*
 * Loads the first filter on offer when the editor has none; only the check of the state holds the
 * lock.
 */
#include "editor/first_filter.h"

#include <mutex>

#include "editor/editor_session.h"

namespace ls {

bool loadFirstFilterIfNone(EditorSession& editor) {
  {
    std::lock_guard<std::mutex> lock(editor.mu);
    if (editor.astState) return true;
  }
  const auto names = editor.EditorAvailableFilters();
  if (!names || names->empty()) return false;
  editor.EditorLoadFilter(names->front());
  return true;
}

}  // namespace ls
