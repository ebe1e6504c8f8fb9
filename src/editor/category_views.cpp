/*
 * Counts the view rules per category for the flat list and the two-level tree. Both test each rule
 * against every table row in a single pass; the flat list counts every hit, the tree only hits
 * that no child row takes as well. Rows, nodes, child lists and flags all share the table's index,
 * so empty categories may be dropped only after counting.
 */
#include "editor/category_views.h"

#include <string_view>

#include "editor/category_match.h"

namespace ls {
namespace {

CategoryTreeNode emptyNode(const catDef& c) {
  CategoryTreeNode n;
  n.Name = c.Name;
  n.Path = c.Path;
  n.Exact = c.Exact;
  return n;
}

// children[p]: the rows whose parent is row p, in table order. A row is a
// child when the part of its path before the first "->" is another row's path.
std::vector<std::vector<size_t>> childRows(const std::vector<catDef>& table, std::vector<bool>& isChild) {
  std::vector<std::vector<size_t>> children(table.size());
  isChild.assign(table.size(), false);
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string_view path = table[i].Path;
    const size_t arrow = path.find("->");
    if (arrow == std::string_view::npos) continue;
    // Only the first level is looked up: "a->b->c" hangs under "a", never under "a->b". A parent's
    // path therefore has no arrow, and no child can itself be a parent.
    const std::string_view parent = path.substr(0, arrow);
    for (size_t p = 0; p < table.size(); ++p) {
      if (table[p].Path == parent) {
        children[p].push_back(i);
        isChild[i] = true;
        // Stops at the first row with that path, so a child has one parent even if the table
        // repeats a path.
        break;
      }
    }
  }
  return children;
}

}  // namespace

std::vector<CategoryInfo> categoryCounts(const BlockList& blocks, const std::vector<catDef>& table) {
  std::vector<CategoryInfo> rows(table.size());
  for (size_t c = 0; c < table.size(); ++c) {
    rows[c].Name = table[c].Name;
    rows[c].Path = table[c].Path;
    rows[c].Exact = table[c].Exact;
  }
  forEachViewRule(blocks, [&](size_t, const RuleNode& node) {
    for (size_t c = 0; c < table.size(); ++c) {
      if (matchesCategory(node, table[c].Path, table[c].Exact)) rows[c].count(node.State);
    }
  });
  std::vector<CategoryInfo> out;
  for (CategoryInfo& r : rows) {
    if (r.Total > 0) out.push_back(std::move(r));
  }
  return out;
}

std::vector<CategoryTreeNode> categoryTree(const BlockList& blocks, const std::vector<catDef>& table) {
  const size_t n = table.size();
  std::vector<bool> isChild;
  const std::vector<std::vector<size_t>> children = childRows(table, isChild);
  std::vector<CategoryTreeNode> nodes;
  nodes.reserve(n);
  for (const catDef& c : table) nodes.push_back(emptyNode(c));

  std::vector<char> belongs(n);
  forEachViewRule(blocks, [&](size_t, const RuleNode& node) {
    // Membership is settled for all rows before counting, because a child may stand before or
    // after its parent in the table.
    for (size_t c = 0; c < n; ++c) belongs[c] = matchesCategory(node, table[c].Path, table[c].Exact);
    for (size_t c = 0; c < n; ++c) {
      if (!belongs[c]) continue;
      bool inChild = false;
      for (size_t k : children[c]) inChild = inChild || belongs[k];
      if (!inChild) nodes[c].count(node.State);
    }
  });

  std::vector<CategoryTreeNode> out;
  for (size_t p = 0; p < n; ++p) {
    if (isChild[p]) continue;
    CategoryTreeNode& parent = nodes[p];
    // `sum` only decides whether the parent is shown; its Total stays its own count. With own
    // count 0 and children of 3 and 0, the sum is 3 and just the first child is listed; with own
    // count 2, both are.
    int sum = parent.Total;
    for (size_t k : children[p]) {
      if (nodes[k].Total > 0 || parent.Total > 0) {
        // Copying is enough here: a child never has children, and the loop skips it as a top-level
        // node.
        parent.Children.push_back(nodes[k]);
        sum += nodes[k].Total;
      }
    }
    if (sum > 0) out.push_back(std::move(parent));
  }
  return out;
}

}  // namespace ls
