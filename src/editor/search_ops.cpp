// The rule searches as operations of the backend object. Each holds App.mu
// for the whole call and only reads the editor state.
#include <mutex>

#include "editor/editor_session.h"
#include "editor/search.h"
#include "editor/state.h"

namespace ls {
namespace {

SearchTables tablesOf(const astEditorState& s) { return {s.mapping, s.altMapping, s.altTagsMap}; }

}  // namespace

SearchIndex& EditorSession::searchIndex() {
  if (!searchIndex_ || searchIndexState_.lock() != astState) {
    searchIndex_ = std::make_shared<SearchIndex>(astState->mapping, astState->altMapping);
    searchIndexState_ = astState;
  }
  return *searchIndex_;
}

std::optional<std::vector<EditorRule>> EditorSession::EditorSearch(const std::string& query) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  std::vector<EditorRule> rows = searchRules(astState->Blocks, query, tablesOf(*astState), searchIndex());
  if (rows.empty()) return std::nullopt;
  return rows;
}

std::optional<std::vector<EditorRule>> EditorSession::EditorSearchItem(const ClipboardItemInfo& item) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  std::vector<scoredRule> scored = scoreItemRules(astState->Blocks, item, tablesOf(*astState), searchIndex());
  if (scored.empty()) return std::nullopt;
  std::vector<EditorRule> rows;
  rows.reserve(scored.size());
  for (scoredRule& r : scored) rows.push_back(std::move(r.Rule));
  return rows;
}

}  // namespace ls
