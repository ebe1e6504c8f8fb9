#include "editor/category_changes.h"

#include <string>
#include <unordered_map>

namespace ls {
namespace {

ChangeInfo row(const RuleNode& shown, std::string_view oldState, std::string_view newState) {
  return {shown.Meta.TypeCn.str(), shown.Meta.TierCn.str(), shown.Meta.TierNum, std::string(oldState),
          std::string(newState)};
}

}  // namespace

std::vector<ChangeInfo> changeList(const BlockList& current, const BlockList& baseline) {
  // Baseline rules by ID, in block order. A rule without an ID (read from
  // source text) has no identity and pairs with nothing.
  std::vector<const RuleNode*> before;
  std::unordered_map<std::string_view, size_t> byID;
  baseline.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    if (!b.RuleData->ID.empty()) byID.emplace(b.RuleData->ID, before.size());
    before.push_back(b.RuleData.get());
  });

  std::vector<const RuleNode*> partner(before.size(), nullptr);
  std::vector<std::pair<const RuleNode*, long>> now;  // current rule, its baseline position or -1
  current.forEach([&](size_t, const FilterBlock& b) {
    if (!b.isRule()) return;
    const RuleNode* n = b.RuleData.get();
    long at = -1;
    if (!n->ID.empty()) {
      auto it = byID.find(n->ID);
      // The first rule with an ID takes the partner; a copy that kept the ID is new.
      if (it != byID.end() && !partner[it->second]) {
        at = static_cast<long>(it->second);
        partner[it->second] = n;
      }
    }
    now.emplace_back(n, at);
  });

  std::vector<ChangeInfo> out;
  size_t next = 0;  // baseline position up to which deleted rules were listed
  auto listDeletedUpTo = [&](size_t end) {
    for (; next < end; ++next) {
      if (!partner[next]) out.push_back(row(*before[next], stateDisplayName(before[next]->State), kNoState));
    }
  };
  for (const auto& [n, at] : now) {
    if (at < 0) {
      out.push_back(row(*n, kNoState, stateDisplayName(n->State)));
      continue;
    }
    listDeletedUpTo(static_cast<size_t>(at));
    if (next <= static_cast<size_t>(at)) next = static_cast<size_t>(at) + 1;
    const RuleNode& old = *before[static_cast<size_t>(at)];
    if (old.State != n->State) out.push_back(row(*n, stateDisplayName(old.State), stateDisplayName(n->State)));
  }
  listDeletedUpTo(before.size());
  return out;
}

}  // namespace ls
