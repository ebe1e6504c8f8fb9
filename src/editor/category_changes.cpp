#include "editor/category_changes.h"

#include <algorithm>

namespace ls {

std::vector<ChangeInfo> changeList(const BlockList& current, const BlockList& baseline) {
  std::vector<ChangeInfo> out;
  const size_t n = std::min(current.size(), baseline.size());
  current.forEach([&](size_t i, const FilterBlock& now) {
    if (i >= n || !now.isRule()) return;
    const FilterBlock& before = baseline[i];
    if (!before.isRule()) return;
    const RuleNode& a = *now.RuleData;
    const RuleNode& b = *before.RuleData;
    if (a.State == b.State) return;
    out.push_back({a.Meta.TypeCn.str(), a.Meta.TierCn.str(), a.Meta.TierNum,
                   std::string(stateDisplayName(b.State)), std::string(stateDisplayName(a.State))});
  });
  return out;
}

}  // namespace ls
