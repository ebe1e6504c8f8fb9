// The read-only views of the editor page as operations of the backend
// object: categories, the category tree, the rule list, a rule's text, the
// change list and the tier list. Each holds EditorSession::mu for the whole call, so a
// view never sees half of an edit; none of them changes the editor state.
// With no filter loaded the lists are null and the rule text is "".
#include <mutex>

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
// query at once. Reading the configuration does not take EditorSession::mu, which the
// callers hold.
std::vector<catDef> EditorSession::getActiveCategories() const {
  const Config config = env_().config();
  std::vector<catDef> rows = categoryTable(config.gameVersion);
  if (astState) {
    const TagMap& vocabulary = categoryVocabulary(isPoe2(config), languageOf(config) == "tw");
    std::vector<catDef> derived = derivedCategories(astState->Blocks, rows, vocabulary);
    rows.insert(rows.end(), std::make_move_iterator(derived.begin()), std::make_move_iterator(derived.end()));
  }
  return rows;
}

std::optional<catDef> EditorSession::activeCategory(std::string_view name) const {
  const std::vector<catDef> rows = getActiveCategories();
  if (const catDef* c = findCategory(rows, name)) return *c;
  return std::nullopt;
}

std::optional<std::vector<CategoryInfo>> EditorSession::EditorGetCategories() {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  return nullWhenEmpty(categoryCounts(astState->Blocks, getActiveCategories()));
}

std::optional<std::vector<CategoryTreeNode>> EditorSession::EditorGetCategoryTree() {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  return nullWhenEmpty(categoryTree(astState->Blocks, getActiveCategories()));
}

std::optional<std::vector<EditorRule>> EditorSession::EditorGetRules(const std::string& categoryOrText, const std::string& tierOp,
                                                           int tierValue, const std::string& ilvlOp, int ilvlValue) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  const std::optional<catDef> category = activeCategory(categoryOrText);
  RuleFilter filter;
  filter.category = category ? &*category : nullptr;
  filter.text = categoryOrText;
  filter.tierOp = tierOp;
  filter.tierValue = tierValue;
  filter.ilvlOp = ilvlOp;
  filter.ilvlValue = ilvlValue;
  return nullWhenEmpty(listRules(astState->Blocks, filter));
}

std::string EditorSession::EditorGetRuleContent(int index) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return "";
  return ruleContent(astState->Blocks, index);
}

std::optional<std::vector<ChangeInfo>> EditorSession::EditorGetChanges() {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  return nullWhenEmpty(changeList(astState->Blocks, astState->originalBlks));
}

std::optional<std::vector<TierListTier>> EditorSession::EditorGetTierList(const std::string& category) {
  std::lock_guard<std::mutex> lock(mu);
  if (!astState) return std::nullopt;
  const std::optional<catDef> c = activeCategory(category);
  if (!c) return std::nullopt;
  return nullWhenEmpty(buildTierList(astState->Blocks, *c, &astState->mapping));
}

}  // namespace ls
