/*
 * Tallies a filter's rules by state in one pass over its blocks, next to its names and unsaved
 * flag.
 */
#include "editor/editor_stats.h"

#include <filesystem>

#include "common/files.h"

#include "editor/state.h"

namespace ls {

EditorStats astComputeStats(const astEditorState* state) {
  EditorStats s;
  if (!state) return s;
  s.loaded = true;
  s.fileName = utf8FromPath(pathFromUtf8(state->filepath).filename());
  s.listedName = state->listedName;
  s.dirty = state->dirty;
  state->Blocks.forEach([&](size_t, const FilterBlock& b) {
    // A Show, a Hide and a Continue rule give total 2, show 1, hide 1.
    if (!b.isRule() || b.RuleData->HasContinue) return;
    const std::string& st = b.RuleData->State;
    ++s.total;
    if (st == kStateShow) ++s.show;
    else if (st == kStateHide) ++s.hide;
    else if (st == kStateDisabled) ++s.disabled;
  });
  return s;
}

}  // namespace ls
