// The rule searches as operations of the backend object. Each takes the
// editor lock only to take a snapshot of the loaded filter (the block list is
// shared in chunks, the tables are fixed at load) and searches outside it.
#include <mutex>
#include <optional>

#include "common/status.h"
#include "editor/editor_session.h"
#include "editor/search.h"
#include "editor/search_text.h"
#include "editor/state.h"

namespace ls {
namespace {

SearchTables tablesOf(const astEditorState& s) { return {s.mapping, s.altMapping, s.altTagsMap}; }

// What a search works on, taken under the editor lock.
struct SearchSnapshot {
  std::shared_ptr<const astEditorState> state;  // keeps the tables alive
  BlockList blocks;
  std::shared_ptr<SearchIndex> index;
};

// Nothing when no filter is loaded. `index` gives the state's search index.
std::optional<SearchSnapshot> takeSnapshot(const EditorAccess& editor, auto&& index) {
  const std::shared_ptr<astEditorState>& state = editor.loaded();
  if (!state) return std::nullopt;
  return SearchSnapshot{state, state->Blocks, index(editor)};
}

}  // namespace

std::shared_ptr<SearchIndex> EditorSession::searchIndex(const EditorAccess& editor) {
  const std::shared_ptr<astEditorState>& state = editor.loaded();
  if (!searchIndex_ || searchIndexState_.lock() != state) {
    searchIndex_ = std::make_shared<SearchIndex>(state->mapping, state->altMapping);
    searchIndexState_ = state;
  }
  return searchIndex_;
}

std::optional<std::vector<EditorRule>> EditorSession::EditorSearch(const std::string& query) {
  requireSearchText(query);
  const std::optional<SearchSnapshot> snap =
      takeSnapshot(access(), [&](const EditorAccess& editor) { return searchIndex(editor); });
  if (!snap) return std::nullopt;
  std::lock_guard<std::mutex> lock(searchMu_);
  std::vector<EditorRule> rows = searchRules(snap->blocks, query, tablesOf(*snap->state), *snap->index);
  if (rows.empty()) return std::nullopt;
  return rows;
}

std::optional<std::vector<EditorRule>> EditorSession::EditorSearchItem(const ClipboardItemInfo& item) {
  const std::optional<SearchSnapshot> snap =
      takeSnapshot(access(), [&](const EditorAccess& editor) { return searchIndex(editor); });
  if (!snap) return std::nullopt;
  std::lock_guard<std::mutex> lock(searchMu_);
  std::vector<scoredRule> scored = scoreItemRules(snap->blocks, item, tablesOf(*snap->state), *snap->index);
  if (scored.empty()) return std::nullopt;
  std::vector<EditorRule> rows;
  rows.reserve(scored.size());
  for (scoredRule& r : scored) rows.push_back(std::move(r.Rule));
  return rows;
}

}  // namespace ls
