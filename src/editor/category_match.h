#pragma once
// Which rules the category views see, and which category a rule belongs to.

#include <cstddef>
#include <string_view>

#include "editor/block_list.h"
#include "filter/model.h"

namespace ls {

// The rules of every category, count, list and search: rule blocks with a
// node, without "Continue". A continuing rule only decorates items that a
// later rule shows, so it has no place of its own in a category.
inline bool isViewRule(const FilterBlock& block) { return block.isRule() && !block.RuleData->HasContinue; }

// Visits the view rules in block order: f(index, node).
template <class F>
void forEachViewRule(const BlockList& blocks, F&& f) {
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (isViewRule(b)) f(i, *b.RuleData);
  });
}

// Whether a rule's type path T belongs to the category path P: T == P, or,
// when not exact, T begins with P followed by "-". So "exoticbases" is not
// below "exotic", while "exotic->fractured" is.
bool matchesCategory(const RuleNode& node, std::string_view path, bool exact);

}  // namespace ls
