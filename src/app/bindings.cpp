// The table of every operation the page may call. Each is declared once here;
// decoding, encoding and the page's TypeScript wrappers follow from it, and
// the records it involves are described beside their structs.
#include "app/app.h"
#include "app/binding.h"
#include "app/task_state.h"
#include "clipboard/overlay_records.h"
#include "editor/basetype_moves.h"
#include "editor/category_records.h"
#include "editor/editor_stats.h"
#include "editor/rule_patch.h"
#include "editor/rule_structure.h"
#include "editor/search_records.h"
#include "editor/style_view.h"
#include "editor/tier_list.h"
#include "translate/mapping_records.h"

namespace ls {

using binding::bind;

const Dispatcher& appDispatcher() {
  static const Dispatcher table({
      // Window and work directory
      bind("GetBaseDir", &App::GetBaseDir),
      bind("SelectWorkDir", &App::SelectWorkDir),
      bind("OpenOutputDir", &App::OpenOutputDir),
      bind("SetAlwaysOnTop", &App::SetAlwaysOnTop, {"on"}),
      bind("WindowMinimise", &App::WindowMinimise),
      // Workspace configuration
      bind("GetStatus", &App::GetStatus),
      bind("GetActiveProfile", &App::GetActiveProfile),
      bind("UpdateActiveProfile", &App::UpdateActiveProfile, {"profile"}),
      bind("GetGameVersion", &App::GetGameVersion),
      bind("SetGameVersion", &App::SetGameVersion, {"version"}),
      bind("GetLanguage", &App::GetLanguage),
      bind("SetLanguage", &App::SetLanguage, {"language"}),
      bind("SetGameDir", &App::SetGameDir),
      // Rule style view
      bind("EditorGetRuleStyle", &App::EditorGetRuleStyle, {"index"}),

      // Background tasks
      bind("RunAll", &App::RunAll),
      bind("IsRunning", &App::IsRunning),
      bind("CancelRunning", &App::CancelRunning),
      bind("GetTaskState", &App::GetTaskState),
      bind("DownloadFilters", &App::DownloadFilters, {"force", "tag"}),
      bind("FetchMapping", &App::FetchMapping, {"force"}),
      bind("TranslateFilters", &App::TranslateFilters, {"dryRun"}),

      // Editor
      bind("EditorAvailableFilters", &App::EditorAvailableFilters),
      bind("EditorLoadFilter", &App::EditorLoadFilter, {"name"}),
      bind("EditorLoadFirstFilterIfNone", &App::EditorLoadFirstFilterIfNone),
      bind("EditorOpenFilterFile", &App::EditorOpenFilterFile),
      bind("EditorGetStats", &App::EditorGetStats),
      bind("EditorUndo", &App::EditorUndo),
      bind("EditorSave", &App::EditorSave),
      bind("EditorDiscardChanges", &App::EditorDiscardChanges),
      bind("EditorUpdateRulePatch", &App::EditorUpdateRulePatch, {"id", "patch"}),
      bind("EditorUpdateColor", &App::EditorUpdateColor, {"index", "kind", "r", "g", "b", "a"}),
      bind("EditorUpdateFontSize", &App::EditorUpdateFontSize, {"index", "size"}),
      bind("EditorUpdateSound", &App::EditorUpdateSound, {"index", "sound", "volume"}),
      bind("EditorUpdateCustomSound", &App::EditorUpdateCustomSound, {"index", "file"}),
      bind("EditorUpdateEffect", &App::EditorUpdateEffect, {"index", "color", "temp"}),
      bind("EditorUpdateMinimapIcon", &App::EditorUpdateMinimapIcon, {"index", "size", "color", "shape"}),
      bind("EditorGetCategories", &App::EditorGetCategories),
      bind("EditorGetCategoryTree", &App::EditorGetCategoryTree),
      bind("EditorGetRules", &App::EditorGetRules, {"categoryOrText", "tierOp", "tierValue", "ilvlOp", "ilvlValue"}),
      bind("EditorGetRuleContent", &App::EditorGetRuleContent, {"index"}),
      bind("EditorGetChanges", &App::EditorGetChanges),
      bind("EditorGetTierList", &App::EditorGetTierList, {"category"}),
      // Editor: rule structure, source view and base-type moves
      bind("EditorUpdateRuleCondition", &App::EditorUpdateRuleCondition, {"index", "keyword", "op", "values"}),
      bind("EditorCreateRule", &App::EditorCreateRule, {"category"}),
      bind("EditorDeleteRule", &App::EditorDeleteRule, {"index"}),
      bind("EditorDuplicateRule", &App::EditorDuplicateRule, {"index"}),
      bind("EditorGetRuleSource", &App::EditorGetRuleSource, {"index"}),
      bind("EditorUpdateRuleSource", &App::EditorUpdateRuleSource, {"index", "text"}),
      bind("EditorGetMoveTargets", &App::EditorGetMoveTargets, {"source"}),
      bind("EditorMoveBaseType", &App::EditorMoveBaseType, {"name", "source", "target"}),
      bind("EditorRemoveBaseType", &App::EditorRemoveBaseType, {"name", "index"}),
      bind("EditorExtractBaseType", &App::EditorExtractBaseType, {"name", "index"}),
      bind("EditorEditItem", &App::EditorEditItem, {"name", "index"}),

      // Editor: rule states, strictness, presets, redo
      bind("EditorChangeState", &App::EditorChangeState, {"indices", "state"}),
      bind("EditorApplyStrictness", &App::EditorApplyStrictness, {"level"}),
      bind("EditorGetPresets", &App::EditorGetPresets),
      bind("EditorApplyPreset", &App::EditorApplyPreset, {"name"}),
      bind("EditorRedo", &App::EditorRedo),
      bind("QuickFilterAction", &App::QuickFilterAction, {"indices", "state"}),

      // Rule search
      bind("EditorSearch", &App::EditorSearch, {"query"}),
      bind("EditorSearchItem", &App::EditorSearchItem, {"item"}),

      // Acquisition
      bind("ImportLocalFilters", &App::ImportLocalFilters),
      bind("ExportToGame", &App::ExportToGame),

      // Translation and mapping
      bind("GetMappingCategories", &App::GetMappingCategories),
      bind("GetMappingItems", &App::GetMappingItems, {"category"}),
      bind("SaveMappingItem", &App::SaveMappingItem, {"category", "en", "cn"}),
      bind("DeleteMappingItem", &App::DeleteMappingItem, {"category", "en"}),
      bind("SearchMapping", &App::SearchMapping, {"query"}),

      // Prices
      bind("PriceIsSortable", &App::PriceIsSortable, {"category"}),
      bind("PriceGetDefaults", &App::PriceGetDefaults, {"category"}),
      bind("PriceGetLeagues", &App::PriceGetLeagues, {"game"}),
      bind("PriceFetchPrices", &App::PriceFetchPrices, {"category", "league", "game"}),
      bind("PriceGetPreview", &App::PriceGetPreview, {"category", "league", "game", "thresholds"}),
      bind("PriceApplySort", &App::PriceApplySort, {"category", "league", "game", "thresholds"}),
      bind("PriceLoadGlobalDB", &App::PriceLoadGlobalDB),
      bind("PriceRefreshGlobalDB", &App::PriceRefreshGlobalDB, {"league", "game"}),

      // Clipboard lookup
      bind("GetOverlayEnabled", &App::GetOverlayEnabled),
      bind("SetOverlayEnabled", &App::SetOverlayEnabled, {"on"}),
      bind("ParseClipboardItemFull", &App::ParseClipboardItemFull, {"text"}),
      bind("ParseClipboardItem", &App::ParseClipboardItem, {"text"}),
  }, {
      // Clipboard lookup: the argument of "overlay-item"
      [](page::TsInterfaces& ts) { page::tsType<OverlayResult>("", &ts); },
  });
  return table;
}

}  // namespace ls
