/*
 * Turns rule values into folded search names and caches them per node and per distinct value. A
 * search calls of() for a rule, which sends its values through prepare(); prune() later drops
 * entries of departed nodes but leaves the names. englishNames() works from a separate reverse
 * map.
 */
#include "editor/search_index.h"

#include "common/text.h"
#include "editor/search_text.h"
#include "translate/lower_case.h"

namespace ls {

const SearchName* SearchIndex::prepare(std::string_view value) {
  const std::string_view v = unquoted(value);
  if (auto it = byValue_.find(v); it != byValue_.end()) return it->second;
  std::string buf;
  SearchName& n = names_.emplace_back();
  n.value = v;
  // The result may view buf, so it is copied into the record before the next fold overwrites buf.
  n.folded = search::folded(v, buf);
  if (auto it = mapping_.find(v); it != mapping_.end()) {
    n.mapped = search::folded(it->second, buf);
    n.hasMapped = true;
  }
  if (auto it = altMapping_.find(v); it != altMapping_.end()) {
    n.altMapped = search::folded(it->second, buf);
    n.hasAltMapped = true;
  }
  // The key must view the record's own string: v points into the caller's text, which may die
  // before the index does.
  byValue_.emplace(n.value, &n);
  return &n;
}

const SearchNames& SearchIndex::of(const std::shared_ptr<const RuleNode>& node) {
  auto [it, added] = nodes_.try_emplace(node.get());
  if (!added) return it->second.names;
  it->second.node = node;
  SearchNames& names = it->second.names;
  if (auto c = node->Conditions.find("BaseType"); c != node->Conditions.end()) {
    names.hasBaseType = true;
    for (std::string_view v : c->second.Values()) names.baseTypes.push_back(prepare(v));
  }
  if (auto c = node->Conditions.find("Class"); c != node->Conditions.end()) {
    names.hasClass = true;
    for (std::string_view v : c->second.Values()) names.classes.push_back(prepare(v));
  }
  return names;
}

std::vector<std::string> SearchIndex::englishNames(std::string_view folded) {
  if (!reverseMade_) {
    reverseMade_ = true;
    reverse_.reserve(mapping_.size());
    std::string buf;
    for (const auto& [en, tr] : mapping_) {
      std::string_view key = search::folded(tr, buf);
      // A key inside buf would change on the next pass, so it gets its own string; an unfolded key
      // can keep viewing the table.
      if (key.data() == buf.data()) key = folded_.emplace_back(buf);
      reverse_.emplace(key, en);
    }
  }
  std::vector<std::string> out;
  auto [first, last] = reverse_.equal_range(folded);
  for (auto it = first; it != last; ++it) out.push_back(lowerCaseText(it->second));
  return out;
}

void SearchIndex::prune(const BlockList& blocks) {
  // With 1000 blocks, nothing is swept until more than 2000 nodes are held, so most searches skip
  // the walk.
  if (nodes_.size() <= 2 * blocks.size()) return;
  std::unordered_map<const RuleNode*, Entry> kept;
  blocks.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    if (auto it = nodes_.find(b.RuleData.get()); it != nodes_.end()) kept.insert(nodes_.extract(it));
  });
  nodes_ = std::move(kept);
}

}  // namespace ls
