// The bound operations of App: those that need the context it holds.
#include "acquire/export_game.h"
#include "acquire/import_local.h"
#include "app/app.h"
#include "clipboard/item_props.h"
#include "clipboard/item_text.h"
#include "editor/match_records.h"
#include "translate/mapping_manager.h"
#include "translate/replace_prompt.h"

namespace ls {

// ---- Background tasks ----
// A run that ends in the translation asks before it replaces outputs the
// player edited; a running task refuses the call anyway, without a question.
void App::RunAll() {
  if (!tasks_.IsRunning()) askBeforeReplacingEdits(env());
  tasks_.RunAll();
}
void App::TranslateFilters(bool dryRun) {
  if (!dryRun && !tasks_.IsRunning()) askBeforeReplacingEdits(env());
  tasks_.TranslateFilters(dryRun);
}

// ---- Acquisition ----
std::optional<std::vector<std::string>> App::ImportLocalFilters() { return importLocalFilters(env()); }
std::string App::ExportToGame() { return exportToGame(env()); }

// ---- Mapping manager ----
std::vector<MappingCategoryInfo> App::GetMappingCategories() { return getMappingCategories(mappings_, baseDir()); }
MappingPage App::GetMappingItems(const std::string& category, int offset, int limit) {
  return getMappingItems(mappings_, baseDir(), category, offset, limit);
}
void App::SaveMappingItem(const std::string& category, const std::string& en, const std::string& cn) {
  saveMappingItem(mappings_, baseDir(), category, en, cn);
}
void App::DeleteMappingItem(const std::string& category, const std::string& en) {
  deleteMappingItem(mappings_, baseDir(), category, en);
}
std::optional<MappingPage> App::SearchMapping(const std::string& query, int offset, int limit) {
  return searchMapping(mappings_, baseDir(), query, offset, limit);
}

// ---- Clipboard lookup ----
ClipboardItemInfo App::ParseClipboardItemFull(const std::string& text) { return ls::ParseClipboardItemFull(text); }
std::string App::ParseClipboardItem(const std::string& text) { return ls::ParseClipboardItem(text); }
std::optional<ItemMatchResult> App::EditorMatchItem(const std::string& text) {
  return editor_.EditorMatchItem(readCopiedItem(text));
}

}  // namespace ls
