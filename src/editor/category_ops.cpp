// The read-only views of the editor page as operations of the backend
// object: categories, the category tree, the rule list, a rule's text, the
// change list and the tier list. Each holds App.mu for the whole call, so a
// view never sees half of an edit; none of them changes the editor state.
// With no filter loaded the lists are null and the rule text is "".
#include <mutex>

#include "editor/editor_session.h"
#include "editor/category_changes.h"
#include "editor/category_rules.h"
#include "editor/category_views.h"
#include "editor/state.h"
#include "editor/tier_list.h"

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
// query at once. Reading the configuration does not take App.mu, which the
// callers hold.
std::vector<catDef> EditorSession::getActiveCategories() const { return categoryTable(env_().config().gameVersion); }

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
  const std::vector<catDef> table = getActiveCategories();
  RuleFilter filter;
  filter.category = findCategory(table, categoryOrText);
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
  const std::vector<catDef> table = getActiveCategories();
  const catDef* c = findCategory(table, category);
  if (!c) return std::nullopt;
  return nullWhenEmpty(buildTierList(astState->Blocks, *c, &astState->mapping));
}

}  // namespace ls
