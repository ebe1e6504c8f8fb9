#pragma once
// The category panel: the flat list of categories with counts, and the
// two-level tree. Both count the view rules (see category_match.h) in block
// order and leave out categories without rules.

#include <vector>

#include "editor/block_list.h"
#include "editor/category_records.h"
#include "editor/category_tables.h"

namespace ls {

// Counts are independent per category: a rule is counted in every category
// it belongs to ("crafting->generalgear" in "制作" and in "制作底材"). Table
// order.
std::vector<CategoryInfo> categoryCounts(const BlockList& blocks, const std::vector<catDef>& table);

// A category whose path is "<p>->…" is the child of the row with path "<p>",
// when the table has one; one level only. A rule that belongs to a child is
// not counted on the parent. A parent with rules of its own lists all its
// children, empty ones included; otherwise only the children with rules.
// Top-level nodes in table order, children in table order.
std::vector<CategoryTreeNode> categoryTree(const BlockList& blocks, const std::vector<catDef>& table);

}  // namespace ls
