// The read-only views of the editor page as operations of the backend
// object: categories, the category tree, the rule list, a rule's text, the
// change list and the tier list. Each runs under the editor lock, so a view
// never sees half of an edit; none of them changes the editor state. With no
// filter loaded the lists are null and the rule text is "".
#include "editor/editor_session.h"
#include "editor/category_changes.h"
#include "editor/category_derived.h"
#include "editor/category_rules.h"
#include "editor/category_views.h"
#include "editor/state.h"
#include "editor/tier_list.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// Empty lists go to the page as null, like a list that was never filled.
template <class T>
std::optional<std::vector<T>> nullWhenEmpty(std::vector<T> v) {
  if (v.empty()) return std::nullopt;
  return v;
}

}  // namespace

// Read afresh on every call, so switching the game version changes the next
// query at once. Reading the configuration takes no lock of the editor's.
std::vector<catDef> EditorSession::getActiveCategories(const EditorAccess& editor) {
  const Config config = env_().config();
  std::vector<catDef> rows = categoryTable(config.gameVersion);
  if (const astEditorState* st = editor.state()) {
    // The configured script's shipped labels first, so that switching the
    // script renames the rows at once; then the loaded filter's own (the
    // user's entries and those composed for tokens of another release).
    const TagMap& vocabulary = categoryVocabulary(isPoe2(config), languageOf(config) == "tw");
    std::vector<catDef> derived = derivedCategories(st->Blocks, rows, vocabulary, &st->tagsMap);
    rows.insert(rows.end(), std::make_move_iterator(derived.begin()), std::make_move_iterator(derived.end()));
  }
  return rows;
}

std::optional<catDef> EditorSession::activeCategory(const EditorAccess& editor, std::string_view name) {
  const std::vector<catDef> rows = getActiveCategories(editor);
  if (const catDef* c = findCategory(rows, name)) return *c;
  return std::nullopt;
}

std::optional<std::vector<CategoryInfo>> EditorSession::EditorGetCategories(const EditorAccess& editor) {
  if (!editor.state()) return std::nullopt;
  return nullWhenEmpty(categoryCounts(editor.state()->Blocks, getActiveCategories(editor)));
}

std::optional<std::vector<CategoryTreeNode>> EditorSession::EditorGetCategoryTree(const EditorAccess& editor) {
  if (!editor.state()) return std::nullopt;
  return nullWhenEmpty(categoryTree(editor.state()->Blocks, getActiveCategories(editor)));
}

std::optional<std::vector<EditorRule>> EditorSession::EditorGetRules(const EditorAccess& editor,
                                                                     const std::string& categoryOrText,
                                                                     const std::string& tierOp, int tierValue,
                                                                     const std::string& ilvlOp, int ilvlValue) {
  if (!editor.state()) return std::nullopt;
  const std::optional<catDef> category = activeCategory(editor, categoryOrText);
  RuleFilter filter;
  filter.category = category ? &*category : nullptr;
  filter.text = categoryOrText;
  filter.tierOp = tierOp;
  filter.tierValue = tierValue;
  filter.ilvlOp = ilvlOp;
  filter.ilvlValue = ilvlValue;
  return nullWhenEmpty(listRules(editor.state()->Blocks, filter));
}

std::string EditorSession::EditorGetRuleContent(const EditorAccess& editor, int index) {
  if (!editor.state()) return "";
  return ruleContent(editor.state()->Blocks, index);
}

std::optional<std::vector<ChangeInfo>> EditorSession::EditorGetChanges(const EditorAccess& editor) {
  const astEditorState* st = editor.state();
  if (!st) return std::nullopt;
  return nullWhenEmpty(changeList(st->Blocks, st->originalBlks, &st->mapping));
}

std::optional<std::vector<TierListTier>> EditorSession::EditorGetTierList(const EditorAccess& editor,
                                                                           const std::string& category) {
  astEditorState* st = editor.state();
  if (!st) return std::nullopt;
  const std::optional<catDef> c = activeCategory(editor, category);
  if (!c) return std::nullopt;
  return nullWhenEmpty(buildTierList(st->Blocks, *c, &st->mapping));
}

}  // namespace ls
