#pragma once
// The editor of the one loaded filter: its state, the lock that guards it,
// and every editor operation the page calls. The state is reached only
// through an EditorAccess, which holds the lock while it lives.
//
// Most operations take the access as their first parameter: they run whole
// under the lock, which the binding table (or run(), for other callers)
// takes for them once the arguments are read. The others take it
// themselves, only for a moment: loading reads and parses the file without
// it and takes it to install the new state, and a search takes it for a
// snapshot.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "editor/rule_at.h"
#include "workspace/work_env.h"

namespace ls {

struct astEditorState;
class BlockList;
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
struct NameCheck;
struct MyEditsView;
struct PatchResult;
struct PresetInfo;
struct StrictnessInfo;
struct RuleStyle;
class SearchIndex;
struct TierListTier;
class EditorAccess;

class EditorSession {
 public:
  // `env` gives the work directory, configuration and shell of the moment.
  explicit EditorSession(std::function<WorkEnv()> env);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Takes the editor lock; the loaded filter is reached through the guard.
  EditorAccess access();
  // The guard only when the lock is free at once (tests of who holds it).
  std::optional<EditorAccess> tryAccess();
  // Runs a locked operation as the binding does: the lock is taken after
  // the arguments are evaluated and held for the operation's whole run.
  template <class R, class... P>
  R run(R (EditorSession::*op)(const EditorAccess&, P...), std::type_identity_t<P>... args);

  // Runs `commit` (a game-version switch) and then drops the loaded filter,
  // holding the lock throughout. With unsaved edits it throws UserError
  // `whenDirty` and runs nothing; when `commit` throws, the filter stays.
  void unloadAfter(const std::function<void()>& commit, const char* whenDirty);

  // ---- Files, counts, undo, save ----
  // Null (nullopt) when the output folder holds no filter.
  std::optional<std::vector<std::string>> EditorAvailableFilters();
  // Loads a filter of the output folder by its listed name and remembers it
  // as the one the editor opens next time.
  void EditorLoadFilter(const std::string& name);
  // The filter the editor opens: the one loaded last when it is still
  // listed, else the recommended level (3-STRICT), else the first listed;
  // "" when there is none.
  std::string EditorPreferredFilter();
  // The lookups outside the editor (the overlay, copied items) work before
  // the editor was ever opened: they load the first filter the output folder
  // offers when none is loaded. False when there is none to load; throws as
  // EditorLoadFilter does.
  bool EditorLoadFirstFilterIfNone();
  // Names the loaded filter's tiers, categories and items anew in the
  // configured script, after a change of translation language. The
  // document, its unsaved edits and both journals stay; nothing happens
  // when no filter is loaded. Throws when a table cannot be read.
  void relabel();
  // The chosen file's base name; "" when the dialog was cancelled.
  std::string EditorOpenFilterFile();
  EditorStats EditorGetStats(const EditorAccess& editor);
  // The undone entry's description.
  std::string EditorUndo(const EditorAccess& editor);
  void EditorSave(const EditorAccess& editor);
  // The save of the overlay's one-click action: the edit it saves stays one
  // undo step in the editor.
  void saveKeepingJournal(const EditorAccess& editor);
  // Returns the loaded filter to its state at load or last save, with an
  // empty journal; nothing when none is loaded.
  void EditorDiscardChanges(const EditorAccess& editor);

  // ---- Style view and style edits ----
  // The default style when no filter is loaded or `index` is not a rule.
  RuleStyle EditorGetRuleStyle(const EditorAccess& editor, int index);
  PatchResult EditorUpdateRulePatch(const EditorAccess& editor, const std::string& id, const std::string& patch);
  void EditorUpdateColor(const EditorAccess& editor, RuleAt index, const std::string& kind, int r, int g, int b, int a);
  void EditorUpdateFontSize(const EditorAccess& editor, RuleAt index, int size);
  void EditorUpdateSound(const EditorAccess& editor, RuleAt index, int sound, int volume);
  void EditorUpdateCustomSound(const EditorAccess& editor, RuleAt index, const std::string& file);
  void EditorUpdateEffect(const EditorAccess& editor, RuleAt index, const std::string& color, bool temp);
  void EditorUpdateMinimapIcon(const EditorAccess& editor, RuleAt index, int size, const std::string& color,
                               const std::string& shape);

  // ---- Category views and tier list: read only; null lists when no filter
  // is loaded or nothing is found ----
  // The categories a name is looked up among: the game version's table,
  // copied, and with a filter loaded the rows derived from it (see
  // category_derived.h).
  std::vector<catDef> getActiveCategories(const EditorAccess& editor);
  // The first active category named `name`, byte for byte; every operation
  // that takes a category name looks it up here.
  std::optional<catDef> activeCategory(const EditorAccess& editor, std::string_view name);
  std::optional<std::vector<CategoryInfo>> EditorGetCategories(const EditorAccess& editor);
  std::optional<std::vector<CategoryTreeNode>> EditorGetCategoryTree(const EditorAccess& editor);
  // `categoryOrText`: a category name, else a text searched in the rules' tags.
  std::optional<std::vector<EditorRule>> EditorGetRules(const EditorAccess& editor, const std::string& categoryOrText,
                                                        const std::string& tierOp, int tierValue,
                                                        const std::string& ilvlOp, int ilvlValue);
  std::string EditorGetRuleContent(const EditorAccess& editor, int index);
  std::optional<std::vector<ChangeInfo>> EditorGetChanges(const EditorAccess& editor);
  std::optional<std::vector<TierListTier>> EditorGetTierList(const EditorAccess& editor, const std::string& category);

  // ---- Rule structure, source view and base-type moves: each edit records
  // one undo entry; "未加载过滤器" when no filter is loaded ----
  void EditorUpdateRuleCondition(const EditorAccess& editor, RuleAt index, const std::string& keyword,
                                 const std::string& op, const std::vector<std::string>& values);
  NewRuleResult EditorCreateRule(const EditorAccess& editor, const std::string& category);  // where it went
  void EditorDeleteRule(const EditorAccess& editor, RuleAt index);
  int EditorDuplicateRule(const EditorAccess& editor, RuleAt index);  // the copy's index
  std::string EditorGetRuleSource(const EditorAccess& editor, int index);
  void EditorUpdateRuleSource(const EditorAccess& editor, RuleAt index, const std::string& text);
  // Null when no filter is loaded, `source` holds no rule, or none is found.
  std::optional<std::vector<EditorRule>> EditorGetMoveTargets(const EditorAccess& editor, int source);
  // Both return the notice of a rule they emptied and disabled, else "".
  std::string EditorMoveBaseType(const EditorAccess& editor, const std::string& name, RuleAt source, RuleAt target);
  std::string EditorRemoveBaseType(const EditorAccess& editor, const std::string& name, RuleAt index);
  int EditorExtractBaseType(const EditorAccess& editor, const std::string& name, RuleAt index);  // the new rule's index
  EditItemResult EditorEditItem(const EditorAccess& editor, const std::string& name, RuleAt index);

  // ---- Rule states, strictness, presets, redo ----
  // Each returns the number of rules changed ("回归默认": rule blocks replaced).
  int EditorChangeState(const EditorAccess& editor, const RulesAt& indices, const std::string& state);
  // The set's own file of the level in the output folder, when it is of
  // the loaded filter's release, gives the states (see strictness.h).
  int EditorApplyStrictness(const EditorAccess& editor, int level);
  StrictnessInfo EditorGetStrictness(const EditorAccess& editor);
  std::vector<std::string> EditorGetPresets();
  std::vector<PresetInfo> EditorGetPresetInfo(const EditorAccess& editor);
  int EditorApplyPreset(const EditorAccess& editor, const std::string& name);
  // The redone entry's description.
  std::string EditorRedo(const EditorAccess& editor);

  // ---- Item names the game knows (known_names.h) ----
  NameCheck EditorCheckNames(const EditorAccess& editor);
  // Takes every unknown BaseType value out of its rule, one undo step;
  // returns how many.
  int EditorRemoveUnknownNames(const EditorAccess& editor);
  // ---- The player's edits kept across versions of the filter set ("我的
  // 修改", editor/edits_files.h) ----
  // The loaded filter's recorded edits; an empty view when none is loaded.
  MyEditsView EditorGetMyEdits(const EditorAccess& editor);
  // Drop an edit from the record (`index` as listed) or all of them; an
  // applied one is also taken back in the loaded filter, as one undo step,
  // so that the next save does not record it again.
  MyEditsView EditorDropMyEdit(const EditorAccess& editor, int index);
  MyEditsView EditorDropAllMyEdits(const EditorAccess& editor);
  // Applies the recorded edits to the loaded filter (one undo step when it
  // changes) and returns "已重新应用我的修改: <file>: 应用 N 项, 无法应用 M 项".
  std::string EditorReapplyMyEdits(const EditorAccess& editor);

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

 private:
  // Reads and parses `path` without the lock, then installs it; on an error
  // the earlier state stays. With `onlyIfNone` it is installed only when no
  // filter was loaded meanwhile; false when it was not.
  bool load(const Config& config, const std::string& path, const std::string& listedName, bool onlyIfNone = false);
  // The output folder's file of filter `name` ("3-STRICT" or a file's own
  // name); UserError for a name that is no plain name or has no file.
  std::string filterPathOf(const std::string& name, const Config& c) const;
  // Records the player's edits of the filter just saved (edits_files.h).
  void recordEdits(const EditorAccess& editor);
  std::function<WorkEnv()> env_;

  // The editor lock: guards state_ and everything reachable from it.
  std::mutex mu_;
  // The loaded filter; null when none is loaded.
  std::shared_ptr<astEditorState> state_;

  // ---- Rule search ----
  // The loaded filter's search index, made anew when another filter was
  // loaded since. Callers search with it holding only `searchMu_`, not the
  // editor lock, so that a search never holds up the editor.
  std::shared_ptr<SearchIndex> searchIndex(const EditorAccess& editor);
  std::mutex searchMu_;  // one search at a time uses the index
  std::shared_ptr<SearchIndex> searchIndex_;  // shared: its type stays incomplete here
  std::weak_ptr<astEditorState> searchIndexState_;  // the state it was made for

  // ---- Item lookup ----
  // The game-side reading of the document a lookup last matched against,
  // kept while the document stays the same block for block: preparing it
  // costs far more than one match.
  struct PreparedMatcher;
  std::shared_ptr<const PreparedMatcher> preparedMatcher(const BlockList& blocks);
  std::mutex matcherMu_;
  std::shared_ptr<const PreparedMatcher> matcher_;
};

// The editor lock, held from the guard's making to its end (on every way out
// of an operation, errors included), and the loaded filter behind it.
class EditorAccess {
 public:
  EditorAccess(EditorAccess&&) = default;
  EditorAccess& operator=(EditorAccess&&) = delete;

  // The loaded filter's state; null when none is loaded.
  astEditorState* state() const { return loaded_->get(); }
  // The state, or UserError(`whenNone`) when no filter is loaded.
  astEditorState& require(const char* whenNone = "未加载过滤器") const;
  // The loaded filter itself: to keep it, or to put another in its place.
  std::shared_ptr<astEditorState>& loaded() const { return *loaded_; }

 private:
  friend class EditorSession;
  EditorAccess(std::unique_lock<std::mutex> lock, std::shared_ptr<astEditorState>& loaded)
      : lock_(std::move(lock)), loaded_(&loaded) {}

  std::unique_lock<std::mutex> lock_;
  std::shared_ptr<astEditorState>* loaded_;
};

template <class R, class... P>
R EditorSession::run(R (EditorSession::*op)(const EditorAccess&, P...), std::type_identity_t<P>... args) {
  const EditorAccess editor = access();
  return (this->*op)(editor, std::forward<P>(args)...);
}

}  // namespace ls
