// The table of every operation the page may call. Each row binds a member of
// the feature object that does the work (or of App, for the few that join
// features); decoding, encoding and the page's TypeScript wrappers follow
// from it, and the records it involves are described beside their structs.
// A new operation is one member on its feature, one row here and a run of
// scripts/gen-ts.sh. An editor operation takes the EditorAccess first: its
// row runs it under the editor lock.
#include "app/app.h"
#include "app/binding.h"
#include "app/page_events.h"
#include "app/task_state.h"
#include "editor/basetype_moves.h"
#include "editor/category_records.h"
#include "editor/editor_stats.h"
#include "editor/edits_records.h"
#include "editor/match_records.h"
#include "editor/name_check_records.h"
#include "editor/rule_patch.h"
#include "editor/rule_state_names.h"
#include "editor/rule_structure.h"
#include "editor/state_records.h"
#include "editor/search_records.h"
#include "editor/style_view.h"
#include "editor/tier_list.h"
#include "translate/mapping_records.h"

namespace ls {

using binding::bind;

// The rule states as the page names them: the type EditorChangeState takes
// and the label of each, from the editor's one list.
static void declareRuleStates(page::TsInterfaces& ts) {
  // These three strings grow side by side in one pass over kRuleStateNames, so the union type, the
  // array and the label record hold the same states in the same order. A state added to that list
  // reaches all three with no change here.
  std::string type, list, labels;
  // The order of kRuleStateNames is carried straight into RULE_STATES, so reordering the entries
  // there also reorders what the page offers.
  for (const RuleStateName& s : kRuleStateNames) {
    // Single quotes turn the state into a TypeScript string literal. Nothing is escaped, here or
    // for the label below, so neither text may hold an apostrophe, a backslash or a line break.
    const std::string quoted = "'" + std::string(s.state) + "'";
    // The separator goes before each piece except the first, which the still empty string gives
    // away. States A and B give 'A' | 'B'. The list needs at least one entry, since an empty union
    // would leave "export type RuleState = ;", which TypeScript rejects.
    type += (type.empty() ? "" : " | ") + quoted;
    // The same quoted literals, joined by commas to form the array's elements: 'A', 'B'.
    list += (list.empty() ? "" : ", ") + quoted;
    // Here the state is an unquoted object key and only the label is quoted, so a state A labelled
    // X gives A: 'X'. A state must therefore be a valid TypeScript property name as it stands,
    // with no space or hyphen.
    labels += (labels.empty() ? "" : ", ") + std::string(s.state) + ": '" + std::string(s.label) + "'";
  }
  // Sets this block off from declarations already written to the shared text; when it comes first,
  // no blank line is put at the top.
  if (!ts.text.empty()) ts.text += '\n';
  // Neighbouring literals are joined before any + is applied, so the doc comment and "export type"
  // form one literal, and each + then has a std::string on one side. The generated Record type
  // makes the TypeScript compiler demand a label for every member of the union, which the single
  // loop above supplies.
  ts.text += "/** A rule's state, as EditorChangeState takes it and the rule rows give it. */\n"
             "export type RuleState = " + type + ";\n\n"
             "/** The states in the order the page offers them. */\n"
             "export const RULE_STATES: readonly RuleState[] = [" + list + "];\n\n"
             "/** The name the player reads for each state. */\n"
             "export const RULE_STATE_LABELS: Readonly<Record<RuleState, string>> = { " + labels + " };\n";
}

// Each row pairs the name the page calls with a member function, whose class decides which object
// of App it runs on. The names in braces follow the C++ parameter order and are not checked
// against it: a missing one becomes "arg1", "arg2" and so on, an extra one is dropped.
// QuickFilterAction shows the rule references: it declares indices and state, so the page sends
// indices, state and then ids, the last read from slot 2. Being a member of App, it gets no editor
// lock from its row.
const Dispatcher& appDispatcher() {
  // A function-local static is built once, on the first call, and the language makes other threads
  // wait until that is done. No App is needed for this, because each row receives it only when it
  // is called. The second list holds functions that write TypeScript not derived from a row's
  // signature: QuickFilterAction, for one, takes its state as a plain std::string, from which the
  // RuleState union could not be worked out.
  static const Dispatcher table({
      // Window and work directory
      bind("GetBaseDir", &App::GetBaseDir),
      bind("SelectWorkDir", &App::SelectWorkDir),
      bind("OpenOutputDir", &App::OpenOutputDir),
      bind("SetAlwaysOnTop", &App::SetAlwaysOnTop, {"on"}),
      bind("WindowMinimise", &App::WindowMinimise),
      bind("PageShown", &App::PageShown, {"paintMs"}),
      // Workspace configuration
      bind("GetStatus", &App::GetStatus),
      bind("GetActiveProfile", &App::GetActiveProfile),
      bind("UpdateActiveProfile", &App::UpdateActiveProfile, {"profile"}),
      bind("GetGameVersion", &App::GetGameVersion),
      bind("SetGameVersion", &App::SetGameVersion, {"version"}),
      bind("GetLanguage", &App::GetLanguage),
      bind("SetLanguage", &App::SetLanguage, {"language"}),
      bind("GetForceUpdate", &App::GetForceUpdate),
      bind("SetForceUpdate", &App::SetForceUpdate, {"on"}),
      bind("SetGameDir", &App::SetGameDir),
      bind("GetGameDir", &App::GetGameDir),
      // Rule style view
      bind("EditorGetRuleStyle", &EditorSession::EditorGetRuleStyle, {"index"}),

      // Background tasks
      bind("RunAll", &App::RunAll),
      bind("IsRunning", &TaskRunner::IsRunning),
      bind("CancelRunning", &TaskRunner::CancelRunning),
      bind("GetTaskState", &TaskRunner::GetTaskState),
      bind("DownloadFilters", &TaskRunner::DownloadFilters, {"force", "tag"}),
      bind("FetchMapping", &TaskRunner::FetchMapping, {"force"}),
      bind("TranslateFilters", &App::TranslateFilters, {"dryRun"}),

      // Editor
      bind("EditorAvailableFilters", &EditorSession::EditorAvailableFilters),
      bind("EditorLoadFilter", &EditorSession::EditorLoadFilter, {"name"}),
      bind("EditorPreferredFilter", &EditorSession::EditorPreferredFilter),
      bind("EditorLoadFirstFilterIfNone", &EditorSession::EditorLoadFirstFilterIfNone),
      bind("EditorOpenFilterFile", &EditorSession::EditorOpenFilterFile),
      bind("EditorGetStats", &EditorSession::EditorGetStats),
      bind("EditorUndo", &EditorSession::EditorUndo),
      bind("EditorSave", &EditorSession::EditorSave),
      bind("EditorDiscardChanges", &EditorSession::EditorDiscardChanges),
      bind("EditorUpdateRulePatch", &EditorSession::EditorUpdateRulePatch, {"id", "patch"}),
      bind("EditorUpdateColor", &EditorSession::EditorUpdateColor, {"index", "kind", "r", "g", "b", "a"}),
      bind("EditorUpdateFontSize", &EditorSession::EditorUpdateFontSize, {"index", "size"}),
      bind("EditorUpdateSound", &EditorSession::EditorUpdateSound, {"index", "sound", "volume"}),
      bind("EditorUpdateCustomSound", &EditorSession::EditorUpdateCustomSound, {"index", "file"}),
      bind("EditorUpdateEffect", &EditorSession::EditorUpdateEffect, {"index", "color", "temp"}),
      bind("EditorUpdateMinimapIcon", &EditorSession::EditorUpdateMinimapIcon, {"index", "size", "color", "shape"}),
      bind("EditorGetCategories", &EditorSession::EditorGetCategories),
      bind("EditorGetCategoryTree", &EditorSession::EditorGetCategoryTree),
      bind("EditorGetRules", &EditorSession::EditorGetRules, {"categoryOrText", "tierOp", "tierValue", "ilvlOp", "ilvlValue"}),
      bind("EditorGetRuleContent", &EditorSession::EditorGetRuleContent, {"index"}),
      bind("EditorGetChanges", &EditorSession::EditorGetChanges),
      bind("EditorGetTierList", &EditorSession::EditorGetTierList, {"category"}),
      // Editor: rule structure, source view and base-type moves
      bind("EditorUpdateRuleCondition", &EditorSession::EditorUpdateRuleCondition, {"index", "keyword", "op", "values"}),
      bind("EditorCreateRule", &EditorSession::EditorCreateRule, {"category"}),
      bind("EditorDeleteRule", &EditorSession::EditorDeleteRule, {"index"}),
      bind("EditorDuplicateRule", &EditorSession::EditorDuplicateRule, {"index"}),
      bind("EditorGetRuleSource", &EditorSession::EditorGetRuleSource, {"index"}),
      bind("EditorUpdateRuleSource", &EditorSession::EditorUpdateRuleSource, {"index", "text"}),
      bind("EditorGetMoveTargets", &EditorSession::EditorGetMoveTargets, {"source"}),
      bind("EditorMoveBaseType", &EditorSession::EditorMoveBaseType, {"name", "source", "target"}),
      bind("EditorRemoveBaseType", &EditorSession::EditorRemoveBaseType, {"name", "index"}),
      bind("EditorExtractBaseType", &EditorSession::EditorExtractBaseType, {"name", "index"}),
      bind("EditorEditItem", &EditorSession::EditorEditItem, {"name", "index"}),

      // Editor: rule states, strictness, presets, redo
      bind("EditorChangeState", &EditorSession::EditorChangeState, {"indices", "state"}),
      bind("EditorApplyStrictness", &EditorSession::EditorApplyStrictness, {"level"}),
      bind("EditorGetStrictness", &EditorSession::EditorGetStrictness),
      bind("EditorGetPresets", &EditorSession::EditorGetPresets),
      bind("EditorGetPresetInfo", &EditorSession::EditorGetPresetInfo),
      bind("EditorCheckNames", &EditorSession::EditorCheckNames),
      bind("EditorRemoveUnknownNames", &EditorSession::EditorRemoveUnknownNames),
      bind("EditorApplyPreset", &EditorSession::EditorApplyPreset, {"name"}),
      bind("EditorRedo", &EditorSession::EditorRedo),
      // Editor: the player's edits kept across versions of the filter set
      bind("EditorGetMyEdits", &EditorSession::EditorGetMyEdits),
      bind("EditorDropMyEdit", &EditorSession::EditorDropMyEdit, {"index"}),
      bind("EditorDropAllMyEdits", &EditorSession::EditorDropAllMyEdits),
      bind("EditorReapplyMyEdits", &EditorSession::EditorReapplyMyEdits),
      bind("QuickFilterAction", &App::QuickFilterAction, {"indices", "state"}),

      // Rule search
      bind("EditorSearch", &EditorSession::EditorSearch, {"query"}),
      bind("EditorSearchItem", &EditorSession::EditorSearchItem, {"item"}),

      // Acquisition
      bind("ImportLocalFilters", &App::ImportLocalFilters),
      bind("ExportToGame", &App::ExportToGame),

      // Translation and mapping
      bind("GetMappingCategories", &App::GetMappingCategories),
      bind("GetMappingItems", &App::GetMappingItems, {"category", "offset", "limit"}),
      bind("SaveMappingItem", &App::SaveMappingItem, {"category", "en", "cn"}),
      bind("DeleteMappingItem", &App::DeleteMappingItem, {"category", "en"}),
      bind("SearchMapping", &App::SearchMapping, {"query", "offset", "limit"}),

      // Prices
      bind("PriceIsSortable", &PriceService::PriceIsSortable, {"category"}),
      bind("PriceGetDefaults", &PriceService::PriceGetDefaults, {"category"}),
      bind("PriceGetLeagues", &PriceService::PriceGetLeagues),
      bind("PriceFetchPrices", &PriceService::PriceFetchPrices, {"category", "league"}),
      bind("PriceGetPreview", &PriceService::PriceGetPreview, {"category", "league", "thresholds"}),
      bind("PriceApplySort", &PriceService::PriceApplySort, {"category", "league", "thresholds"}),
      bind("PriceLoadGlobalDB", &PriceService::PriceLoadGlobalDB),
      bind("PriceRefreshGlobalDB", &TaskRunner::PriceRefreshGlobalDB, {"league"}),

      // Clipboard lookup
      bind("GetOverlayEnabled", &OverlaySwitch::GetOverlayEnabled),
      bind("SetOverlayEnabled", &OverlaySwitch::SetOverlayEnabled, {"on"}),
      bind("ParseClipboardItemFull", &App::ParseClipboardItemFull, {"text"}),
      bind("ParseClipboardItem", &App::ParseClipboardItem, {"text"}),
      bind("EditorMatchItem", &App::EditorMatchItem, {"text"}),
  }, {declareEventRecords, declareRuleStates});
  // Every caller gets the same object, which lasts until the program ends and is not the caller's
  // to free. Though the table is const, each method's remembered reply length still changes behind
  // a shared pointer. It is atomic, and it only sizes a reserve, so a stale value from another
  // call can cost a reallocation or some spare memory but cannot alter a reply.
  return table;
}

}  // namespace ls
