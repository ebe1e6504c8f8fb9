#include "editor/category_derived.h"

#include <array>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "editor/category_match.h"
#include "translate/shipped_annotations.h"

namespace ls {
namespace {

constexpr std::string_view kArrow = "->";
// The name of the row of rules without a type tag.
constexpr std::string_view kUntypedName = "未分类";

bool taken(const std::vector<catDef>& rows, const RuleNode& node) {
  for (const catDef& c : rows) {
    if (matchesCategory(node, c.Path, c.Exact)) return true;
  }
  return false;
}

const catDef* rowWithPath(const std::vector<catDef>& rows, std::string_view path) {
  for (const catDef& c : rows) {
    if (c.Path == path) return &c;
  }
  return nullptr;
}

// The row that takes type path `t`, which no table row takes.
catDef rowFor(std::string_view t, const std::vector<catDef>& table) {
  catDef row;
  row.Derived = true;
  if (t.empty()) {
    row.Exact = true;  // not exact, it would also take paths beginning with "-"
    return row;
  }
  const size_t arrow = t.find(kArrow);
  const std::string_view top = t.substr(0, arrow);
  const catDef* parent = rowWithPath(table, top);
  if (arrow == std::string_view::npos || !parent) {
    row.Path = std::string(top);
    return row;
  }
  // Only an exact parent leaves its sub-types untaken.
  const std::string_view rest = t.substr(arrow + kArrow.size());
  row.Path = std::string(top) + std::string(kArrow) + std::string(rest.substr(0, rest.find(kArrow)));
  if (rowWithPath(table, row.Path)) row.Path = std::string(t);  // under an exact child row
  return row;
}

std::string_view lastToken(std::string_view path) {
  const size_t arrow = path.rfind(kArrow);
  return arrow == std::string_view::npos ? path : path.substr(arrow + kArrow.size());
}

void nameRows(std::vector<catDef>& rows, const std::vector<catDef>& table, const TagMap& vocabulary,
              const TagMap* more) {
  std::set<std::string, std::less<>> names;
  for (const catDef& c : table) {
    names.insert(c.Name);
    // The page shows the row in the chosen script: a derived row must not
    // read the same in either.
    names.insert(std::string(traditionalCategoryName(c.Name)));
  }
  // Top-level rows first: a whole type (all of "leveling") has a better
  // claim to its plain label than a sub-type of the same token.
  std::vector<catDef*> order;
  for (catDef& row : rows) {
    if (row.Path.find(kArrow) == std::string::npos) order.push_back(&row);
  }
  for (catDef& row : rows) {
    if (row.Path.find(kArrow) != std::string::npos) order.push_back(&row);
  }
  for (catDef* r : order) {
    catDef& row = *r;
    const std::string_view token = lastToken(row.Path);
    if (row.Path.empty()) {
      row.Name = kUntypedName;
    } else {
      row.Name = std::string(token);
      for (const TagMap* labels : {&vocabulary, more}) {
        if (!labels) continue;
        auto it = labels->find(token);
        if (it == labels->end() || it->second.empty()) continue;
        row.Name = it->second;
        break;
      }
    }
    const std::string label = row.Name;
    if (names.contains(row.Name)) row.Name = label + " (" + std::string(token) + ")";
    if (names.contains(row.Name)) row.Name = label + " (" + row.Path + ")";
    names.insert(row.Name);
  }
}

TagMap decodeTags(std::string_view text) {
  TagMap tags;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return tags;
  auto it = j.find("tags");
  if (it == j.end() || !it->is_object()) return tags;
  for (const auto& [k, v] : it->items()) {
    if (v.is_string()) tags.emplace(k, v.get<std::string>());
  }
  return tags;
}

}  // namespace

std::vector<catDef> derivedCategories(const BlockList& blocks, const std::vector<catDef>& table,
                                      const TagMap& vocabulary, const TagMap* more) {
  std::vector<catDef> rows;
  std::unordered_set<std::string_view> seen;  // views into the nodes, alive for the call
  forEachViewRule(blocks, [&](size_t, const RuleNode& node) {
    if (!seen.insert(node.Meta.TypePath.view()).second) return;
    if (taken(table, node) || taken(rows, node)) return;
    rows.push_back(rowFor(node.Meta.TypePath.view(), table));
  });
  nameRows(rows, table, vocabulary, more);
  return rows;
}

const TagMap& categoryVocabulary(bool poe2, bool traditional) {
  static std::array<TagMap, 4> tables;
  static std::array<std::once_flag, 4> decoded;
  const size_t i = (poe2 ? 2 : 0) + (traditional ? 1 : 0);
  std::call_once(decoded[i], [&] { tables[i] = decodeTags(shippedAnnotationText(poe2, traditional)); });
  return tables[i];
}

}  // namespace ls
