// The bound operations that belong to one feature each, handed to it.
#include "acquire/export_game.h"
#include "acquire/import_local.h"
#include "app/app.h"
#include "clipboard/item_text.h"
#include "editor/basetype_moves.h"
#include "editor/category_records.h"
#include "editor/editor_stats.h"
#include "editor/rule_patch.h"
#include "editor/rule_structure.h"
#include "editor/search_records.h"
#include "editor/style_view.h"
#include "editor/tier_list.h"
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
bool App::IsRunning() { return tasks_.IsRunning(); }
void App::CancelRunning() { tasks_.CancelRunning(); }
TaskState App::GetTaskState() { return tasks_.GetTaskState(); }
void App::DownloadFilters(bool force, const std::string& tag) { tasks_.DownloadFilters(force, tag); }
void App::FetchMapping(bool force) { tasks_.FetchMapping(force); }
void App::TranslateFilters(bool dryRun) {
  if (!dryRun && !tasks_.IsRunning()) askBeforeReplacingEdits(env());
  tasks_.TranslateFilters(dryRun);
}
void App::PriceRefreshGlobalDB(const std::string& league, int game) { tasks_.PriceRefreshGlobalDB(league, game); }

// ---- Editor ----
std::optional<std::vector<std::string>> App::EditorAvailableFilters() { return editor_.EditorAvailableFilters(); }
void App::EditorLoadFilter(const std::string& name) { editor_.EditorLoadFilter(name); }
std::string App::EditorOpenFilterFile() { return editor_.EditorOpenFilterFile(); }
EditorStats App::EditorGetStats() { return editor_.EditorGetStats(); }
std::string App::EditorUndo() { return editor_.EditorUndo(); }
void App::EditorSave() { editor_.EditorSave(); }
void App::EditorDiscardChanges() { editor_.EditorDiscardChanges(); }
RuleStyle App::EditorGetRuleStyle(int index) { return editor_.EditorGetRuleStyle(index); }
PatchResult App::EditorUpdateRulePatch(const std::string& id, const std::string& patch) {
  return editor_.EditorUpdateRulePatch(id, patch);
}
void App::EditorUpdateColor(RuleAt index, const std::string& kind, int r, int g, int b, int a) {
  editor_.EditorUpdateColor(index, kind, r, g, b, a);
}
void App::EditorUpdateFontSize(RuleAt index, int size) { editor_.EditorUpdateFontSize(index, size); }
void App::EditorUpdateSound(RuleAt index, int sound, int volume) { editor_.EditorUpdateSound(index, sound, volume); }
void App::EditorUpdateCustomSound(RuleAt index, const std::string& file) { editor_.EditorUpdateCustomSound(index, file); }
void App::EditorUpdateEffect(RuleAt index, const std::string& color, bool temp) {
  editor_.EditorUpdateEffect(index, color, temp);
}
void App::EditorUpdateMinimapIcon(RuleAt index, int size, const std::string& color, const std::string& shape) {
  editor_.EditorUpdateMinimapIcon(index, size, color, shape);
}
std::optional<std::vector<CategoryInfo>> App::EditorGetCategories() { return editor_.EditorGetCategories(); }
std::optional<std::vector<CategoryTreeNode>> App::EditorGetCategoryTree() { return editor_.EditorGetCategoryTree(); }
std::optional<std::vector<EditorRule>> App::EditorGetRules(const std::string& categoryOrText, const std::string& tierOp,
                                                           int tierValue, const std::string& ilvlOp, int ilvlValue) {
  return editor_.EditorGetRules(categoryOrText, tierOp, tierValue, ilvlOp, ilvlValue);
}
std::string App::EditorGetRuleContent(int index) { return editor_.EditorGetRuleContent(index); }
std::optional<std::vector<ChangeInfo>> App::EditorGetChanges() { return editor_.EditorGetChanges(); }
std::optional<std::vector<TierListTier>> App::EditorGetTierList(const std::string& category) {
  return editor_.EditorGetTierList(category);
}
// ---- Rule search ----
std::optional<std::vector<EditorRule>> App::EditorSearch(const std::string& query) { return editor_.EditorSearch(query); }
std::optional<std::vector<EditorRule>> App::EditorSearchItem(const ClipboardItemInfo& item) {
  return editor_.EditorSearchItem(item);
}

// ---- Editor: rule structure, source view and base-type moves ----
void App::EditorUpdateRuleCondition(RuleAt index, const std::string& keyword, const std::string& op,
                                    const std::vector<std::string>& values) {
  editor_.EditorUpdateRuleCondition(index, keyword, op, values);
}
NewRuleResult App::EditorCreateRule(const std::string& category) { return editor_.EditorCreateRule(category); }
void App::EditorDeleteRule(RuleAt index) { editor_.EditorDeleteRule(index); }
int App::EditorDuplicateRule(RuleAt index) { return editor_.EditorDuplicateRule(index); }
std::string App::EditorGetRuleSource(int index) { return editor_.EditorGetRuleSource(index); }
void App::EditorUpdateRuleSource(RuleAt index, const std::string& text) { editor_.EditorUpdateRuleSource(index, text); }
std::optional<std::vector<EditorRule>> App::EditorGetMoveTargets(int source) {
  return editor_.EditorGetMoveTargets(source);
}
std::string App::EditorMoveBaseType(const std::string& name, RuleAt source, RuleAt target) {
  return editor_.EditorMoveBaseType(name, source, target);
}
std::string App::EditorRemoveBaseType(const std::string& name, RuleAt index) {
  return editor_.EditorRemoveBaseType(name, index);
}
int App::EditorExtractBaseType(const std::string& name, RuleAt index) { return editor_.EditorExtractBaseType(name, index); }
EditItemResult App::EditorEditItem(const std::string& name, RuleAt index) { return editor_.EditorEditItem(name, index); }

// ---- Editor: rule states, strictness, presets, redo ----
int App::EditorChangeState(const RulesAt& indices, const std::string& state) {
  return editor_.EditorChangeState(indices, state);
}
int App::EditorApplyStrictness(int level) { return editor_.EditorApplyStrictness(level); }
std::vector<std::string> App::EditorGetPresets() { return editor_.EditorGetPresets(); }
int App::EditorApplyPreset(const std::string& name) { return editor_.EditorApplyPreset(name); }
std::string App::EditorRedo() { return editor_.EditorRedo(); }

// ---- Acquisition ----
std::optional<std::vector<std::string>> App::ImportLocalFilters() { return importLocalFilters(env()); }
std::string App::ExportToGame() { return exportToGame(env()); }

// ---- Mapping manager ----
std::vector<MappingCategoryInfo> App::GetMappingCategories() { return getMappingCategories(baseDir()); }
std::vector<MappingItem> App::GetMappingItems(const std::string& category) {
  return getMappingItems(baseDir(), category);
}
void App::SaveMappingItem(const std::string& category, const std::string& en, const std::string& cn) {
  saveMappingItem(baseDir(), category, en, cn);
}
void App::DeleteMappingItem(const std::string& category, const std::string& en) {
  deleteMappingItem(baseDir(), category, en);
}
std::optional<std::vector<MappingItem>> App::SearchMapping(const std::string& query) {
  return searchMapping(baseDir(), query);
}

// ---- Prices ----
bool App::PriceIsSortable(const std::string& category) { return price_.PriceIsSortable(category); }
std::optional<std::vector<TierThreshold>> App::PriceGetDefaults(const std::string& category) {
  return price_.PriceGetDefaults(category);
}
std::vector<std::string> App::PriceGetLeagues(int game) { return price_.PriceGetLeagues(game); }
std::vector<PriceItem> App::PriceFetchPrices(const std::string& category, const std::string& league, int game) {
  return price_.PriceFetchPrices(category, league, game);
}
PriceSortPreview App::PriceGetPreview(const std::string& category, const std::string& league, int game,
                                      const std::vector<TierThreshold>& thresholds) {
  return price_.PriceGetPreview(category, league, game, thresholds);
}
int App::PriceApplySort(const std::string& category, const std::string& league, int game,
                        const std::vector<TierThreshold>& thresholds) {
  return price_.PriceApplySort(category, league, game, thresholds);
}
std::optional<JsonTree> App::PriceLoadGlobalDB() { return price_.PriceLoadGlobalDB(); }

// ---- Clipboard lookup ----
bool App::GetOverlayEnabled() { return overlay_.GetOverlayEnabled(); }
void App::SetOverlayEnabled(bool on) { overlay_.SetOverlayEnabled(on); }
ClipboardItemInfo App::ParseClipboardItemFull(const std::string& text) { return ls::ParseClipboardItemFull(text); }
std::string App::ParseClipboardItem(const std::string& text) { return ls::ParseClipboardItem(text); }

}  // namespace ls
