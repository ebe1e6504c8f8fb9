#include "price/price_lines.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ls {
namespace {

bool fewListings(const ItemLine& l) { return l.listings && *l.listings <= kFewListings; }

// The variant a gem rule means: the lowest level, then the lowest quality.
bool gemBefore(const ItemLine& a, const ItemLine& b) {
  return std::tie(a.gemLevel, a.gemQuality) < std::tie(b.gemLevel, b.gemQuality);
}

}  // namespace

std::vector<PriceItem> chooseLines(const std::vector<ItemLine>& lines) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<const ItemLine*>> byName;
  for (const ItemLine& l : lines) {
    // Linked and corrupted items are tiered by rules of their own.
    if (l.links >= 5 || l.corrupted) continue;
    auto [it, fresh] = byName.try_emplace(l.item.Name);
    if (fresh) order.push_back(l.item.Name);
    it->second.push_back(&l);
  }
  std::vector<PriceItem> out;
  out.reserve(order.size());
  for (const std::string& name : order) {
    std::vector<const ItemLine*> c = byName[name];
    if (std::any_of(c.begin(), c.end(), [](const ItemLine* l) { return !fewListings(*l); })) {
      std::erase_if(c, [](const ItemLine* l) { return fewListings(*l); });
    }
    const ItemLine* best = c.front();
    for (const ItemLine* l : c) {
      if (best->gem && l->gem ? gemBefore(*l, *best) : l->item.ChaosValue > best->item.ChaosValue) best = l;
    }
    out.push_back(best->item);
  }
  return out;
}

}  // namespace ls
