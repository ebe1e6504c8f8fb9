#pragma once
// The editor of the one loaded filter: its state, the lock that guards it,
// and every editor operation the page calls. Each operation holds `mu` (the
// backend's one editor lock) for its whole run; loading reads and parses the
// file without it and takes it only to install the new state.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/rule_at.h"
#include "workspace/work_env.h"

namespace ls {

struct astEditorState;
struct AltLanguageData;
struct catDef;
struct CategoryInfo;
struct CategoryTreeNode;
struct ChangeInfo;
struct ClipboardItemInfo;
struct CopiedItem;
struct ItemMatchResult;
struct EditorRule;
struct EditItemResult;
struct NewRuleResult;
struct EditorStats;
struct PatchResult;
struct RuleStyle;
class SearchIndex;
struct TierListTier;

class EditorSession {
 public:
  // `env` gives the work directory, configuration and shell of the moment.
  explicit EditorSession(std::function<WorkEnv()> env);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Runs `commit` (a game-version switch) and then drops the loaded filter,
  // holding the lock throughout. With unsaved edits it throws UserError
  // `whenDirty` and runs nothing; when `commit` throws, the filter stays.
  void unloadAfter(const std::function<void()>& commit, const char* whenDirty);

  // ---- Files, counts, undo, save ----
  // Null (nullopt) when the output folder holds no filter.
  std::optional<std::vector<std::string>> EditorAvailableFilters();
  void EditorLoadFilter(const std::string& name);
  // The lookups outside the editor (the overlay, copied items) work before
  // the editor was ever opened: they load the first filter the output folder
  // offers when none is loaded. False when there is none to load; throws as
  // EditorLoadFilter does.
  bool EditorLoadFirstFilterIfNone();
  // The chosen file's base name; "" when the dialog was cancelled.
  std::string EditorOpenFilterFile();
  EditorStats EditorGetStats();
  // The undone entry's description.
  std::string EditorUndo();
  void EditorSave();
  // The save of the overlay's one-click action: the edit it saves stays one
  // undo step in the editor.
  void saveKeepingJournal();
  // Returns the loaded filter to its state at load or last save, with an
  // empty journal; nothing when none is loaded.
  void EditorDiscardChanges();

  // ---- Style view and style edits ----
  // The default style when no filter is loaded or `index` is not a rule.
  RuleStyle EditorGetRuleStyle(int index);
  PatchResult EditorUpdateRulePatch(const std::string& id, const std::string& patch);
  void EditorUpdateColor(RuleAt index, const std::string& kind, int r, int g, int b, int a);
  void EditorUpdateFontSize(RuleAt index, int size);
  void EditorUpdateSound(RuleAt index, int sound, int volume);
  void EditorUpdateCustomSound(RuleAt index, const std::string& file);
  void EditorUpdateEffect(RuleAt index, const std::string& color, bool temp);
  void EditorUpdateMinimapIcon(RuleAt index, int size, const std::string& color, const std::string& shape);

  // ---- Category views and tier list: read only; null lists when no filter
  // is loaded or nothing is found ----
  // The categories a name is looked up among: the game version's table,
  // copied, and with a filter loaded the rows derived from it (see
  // category_derived.h). Callers hold `mu`.
  std::vector<catDef> getActiveCategories() const;
  // The first active category named `name`, byte for byte; every operation
  // that takes a category name looks it up here. Callers hold `mu`.
  std::optional<catDef> activeCategory(std::string_view name) const;
  std::optional<std::vector<CategoryInfo>> EditorGetCategories();
  std::optional<std::vector<CategoryTreeNode>> EditorGetCategoryTree();
  // `categoryOrText`: a category name, else a text searched in the rules' tags.
  std::optional<std::vector<EditorRule>> EditorGetRules(const std::string& categoryOrText, const std::string& tierOp,
                                                        int tierValue, const std::string& ilvlOp, int ilvlValue);
  std::string EditorGetRuleContent(int index);
  std::optional<std::vector<ChangeInfo>> EditorGetChanges();
  std::optional<std::vector<TierListTier>> EditorGetTierList(const std::string& category);

  // ---- Rule structure, source view and base-type moves: each edit records
  // one undo entry; "未加载过滤器" when no filter is loaded ----
  void EditorUpdateRuleCondition(RuleAt index, const std::string& keyword, const std::string& op,
                                 const std::vector<std::string>& values);
  NewRuleResult EditorCreateRule(const std::string& category);  // where the new rule went
  void EditorDeleteRule(RuleAt index);
  int EditorDuplicateRule(RuleAt index);  // the copy's index
  std::string EditorGetRuleSource(int index);
  void EditorUpdateRuleSource(RuleAt index, const std::string& text);
  // Null when no filter is loaded, `source` holds no rule, or none is found.
  std::optional<std::vector<EditorRule>> EditorGetMoveTargets(int source);
  // Both return the notice of a rule they emptied and disabled, else "".
  std::string EditorMoveBaseType(const std::string& name, RuleAt source, RuleAt target);
  std::string EditorRemoveBaseType(const std::string& name, RuleAt index);
  int EditorExtractBaseType(const std::string& name, RuleAt index);  // the new rule's index
  EditItemResult EditorEditItem(const std::string& name, RuleAt index);

  // ---- Rule states, strictness, presets, redo ----
  // Each returns the number of rules changed ("回归默认": rule blocks replaced).
  int EditorChangeState(const RulesAt& indices, const std::string& state);
  int EditorApplyStrictness(int level);
  std::vector<std::string> EditorGetPresets();
  int EditorApplyPreset(const std::string& name);
  // The redone entry's description.
  std::string EditorRedo();

  // ---- Rule search: read only; null when no filter is loaded or nothing
  // matches ----
  // Rules whose tags or item names, in English or either script, match
  // `query`; block order. Null for an empty query.
  std::optional<std::vector<EditorRule>> EditorSearch(const std::string& query);
  // The rules that would catch a copied item, best match first. Null when
  // the item has neither base type nor class.
  std::optional<std::vector<EditorRule>> EditorSearchItem(const ClipboardItemInfo& item);
  // The rule the game applies to a copied item, worked out as the game does
  // over the loaded filter with its unsaved edits. Null when no filter is
  // loaded.
  std::optional<ItemMatchResult> EditorMatchItem(const CopiedItem& item);

  // The other language's item names and tag translations.
  AltLanguageData loadAltLanguageData() const;

  // The editor lock: guards astState and everything reachable from it.
  std::mutex mu;
  // The loaded filter; null when none is loaded.
  std::shared_ptr<astEditorState> astState;

 private:
  // Reads and parses `path` without the lock, then installs it; on an error
  // the earlier state stays.
  void load(const Config& config, const std::string& path);
  std::function<WorkEnv()> env_;

  // ---- Rule search ----
  // The loaded filter's search index, made anew when another filter was
  // loaded since. Callers hold `mu`; they search with it holding only
  // `searchMu_`, so that a search never holds up the editor.
  std::shared_ptr<SearchIndex> searchIndex();
  std::mutex searchMu_;  // one search at a time uses the index
  std::shared_ptr<SearchIndex> searchIndex_;  // shared: its type stays incomplete here
  std::weak_ptr<astEditorState> searchIndexState_;  // the state it was made for
};

}  // namespace ls
