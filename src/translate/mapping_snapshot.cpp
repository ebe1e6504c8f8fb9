#include "translate/mapping_snapshot.h"

#include <algorithm>

#include "translate/lower_case.h"
#include "translate/mapping_tree.h"

namespace ls {
namespace {

using nlohmann::json;

// The text items of every category of `file`, category by category in name
// order, each category's in name order.
void forEachEntry(const json& file, bool custom, auto&& fn) {
  const json* cats = objectMember(file, "categories");
  if (!cats) return;
  for (auto it = cats->begin(); it != cats->end(); ++it) {
    const json* items = objectMember(*it, "items");
    if (!items) continue;
    const std::string* category = &it.key();
    forEachTextItem(*items, [&](const std::string& en, const std::string& cn) {
      fn(MappingEntry{&en, &cn, category, custom});
    });
  }
}

}  // namespace

MappingSnapshot::MappingSnapshot(json db, json custom) : db_(std::move(db)), custom_(std::move(custom)) {
  // Both files keep their items in name order, so a category's list is the
  // merge of its two runs.
  std::map<std::string_view, std::vector<MappingEntry>, std::less<>> fromDb, fromUser;
  forEachEntry(db_, false, [&](const MappingEntry& e) { fromDb[*e.category].push_back(e); });
  forEachEntry(custom_, true, [&](const MappingEntry& e) { fromUser[*e.category].push_back(e); });
  const std::vector<MappingEntry> none;
  auto runOf = [&](const auto& runs, std::string_view name) -> const std::vector<MappingEntry>& {
    const auto it = runs.find(name);
    return it == runs.end() ? none : it->second;
  };
  std::vector<std::string_view> names;
  for (const auto& [name, run] : fromDb) names.push_back(name);
  for (const auto& [name, run] : fromUser) names.push_back(name);
  for (std::string_view name : names) {
    auto& list = byCategory_[std::string(name)];
    if (!list.empty()) continue;
    const auto& a = runOf(fromDb, name);
    const auto& b = runOf(fromUser, name);
    list.reserve(a.size() + b.size());
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
      if (j == b.size() || (i < a.size() && *a[i].en < *b[j].en)) {
        list.push_back(a[i++]);
      } else {
        if (i < a.size() && *a[i].en == *b[j].en) ++i;  // the user's replaces the database's
        list.push_back(b[j++]);
      }
    }
  }
}

const std::vector<MappingEntry>& MappingSnapshot::category(const std::string& name) const {
  static const std::vector<MappingEntry> kNone;
  const auto it = byCategory_.find(name);
  return it == byCategory_.end() ? kNone : it->second;
}

void MappingSnapshot::indexForSearch() const {
  // Every entry in the order a later one replaces an earlier one of the
  // same name; a stable sort by name then leaves the winner last in its run.
  std::vector<MappingEntry> all;
  forEachEntry(db_, false, [&](const MappingEntry& e) { all.push_back(e); });
  forEachEntry(custom_, true, [&](const MappingEntry& e) { all.push_back(e); });
  std::stable_sort(all.begin(), all.end(), [](const MappingEntry& a, const MappingEntry& b) { return *a.en < *b.en; });
  for (size_t i = 0; i < all.size(); ++i) {
    if (i + 1 < all.size() && *all[i + 1].en == *all[i].en) continue;
    everyName_.push_back(all[i]);
    lowerEn_.push_back(lowerCaseText(*all[i].en));
    lowerCn_.push_back(lowerCaseText(*all[i].cn));
  }
}

std::vector<const MappingEntry*> MappingSnapshot::search(std::string_view lowerNeedle) const {
  std::call_once(indexed_, [this] { indexForSearch(); });
  std::vector<const MappingEntry*> hits;
  for (size_t i = 0; i < everyName_.size(); ++i) {
    if (lowerEn_[i].find(lowerNeedle) != std::string::npos || lowerCn_[i].find(lowerNeedle) != std::string::npos) {
      hits.push_back(&everyName_[i]);
    }
  }
  return hits;
}

}  // namespace ls
